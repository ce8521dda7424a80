/*
 * Runs actions on nodes, one entry per target with that target's actions in the order they were
 * added. Entries sit in a vector, which sets the stepping order, and in a map, which finds a
 * target's entry. addAction retains the target and the action and starts the action at once.
 * update steps each unpaused entry, then stops and removes finished actions. Removal may happen
 * while an action is stepping, so removals defer work: the action mid-step keeps an extra
 * reference, the entry being stepped is freed only after its step, and slots freed during update
 * are nulled and compacted when the outermost update ends.
 */
#include "2d/CCActionManager.h"

#include <algorithm>

#include "2d/CCAction.h"
#include "2d/CCNode.h"
#include "base/ccMacros.h"

NS_CC_BEGIN

struct ActionManager::Element {
    // The node these actions run on; addAction retains it and deleteElement releases it.
    Node* target = nullptr;
    // Actions in the order added, each holding the one reference taken in addAction.
    std::vector<Action*> actions;
    // Position of the action being stepped; moved back when earlier actions are removed.
    long actionIndex = 0;
    // The action whose step() is running, or null between steps; removal paths compare against it
    // to spot a self-removal.
    Action* currentAction = nullptr;
    // Set when the action being stepped was removed during its own step: it is kept alive
    // (one extra reference) until the step returns.
    bool currentActionSalvaged = false;
    // While set, update skips stepping this entry, but its actions stay in the list.
    bool paused = false;
};

// Releases every action without stop(), and every retained target.
ActionManager::~ActionManager() { removeAllActions(); }

ActionManager::Element* ActionManager::findElement(const Node* target) const
{
    auto found = _elementByTarget.find(target);
    return found == _elementByTarget.end() ? nullptr : found->second;
}

void ActionManager::addAction(Action* action, Node* target, bool paused)
{
    if (action == nullptr || target == nullptr) {
        CCLOG("ActionManager::addAction: action and target must be non-null");
        return;
    }
    // Only a target's first action creates its entry, so a target that already has one keeps its
    // paused state whatever `paused` says here.
    Element* element = findElement(target);
    if (element == nullptr) {
        element = new Element();
        element->target = target;
        element->paused = paused;
        // This reference is held until deleteElement drops the entry.
        target->retain();
        _elements.push_back(element);
        _elementByTarget[target] = element;
    }
    // An action already in this target's list is refused, and its reference count is left
    // unchanged.
    if (std::find(element->actions.begin(), element->actions.end(), action) != element->actions.end()) {
        CCLOG("ActionManager::addAction: this action is already running on the node; run a clone()");
        return;
    }
    action->retain();
    element->actions.push_back(action);
    // startWithTarget runs at once, even for a paused entry; only stepping waits.
    action->startWithTarget(target);
}

void ActionManager::removeAllActions()
{
    // Works on a copy, because outside update the removals erase from _elements and would shift a
    // live loop.
    const std::vector<Element*> elements = _elements;
    for (Element* element : elements) {
        // Skips slots nulled during update and entries that are no longer registered.
        if (element != nullptr && findElement(element->target) == element) {
            removeAllActionsFromTarget(element->target);
        }
    }
}

void ActionManager::removeAllActionsFromTarget(Node* target)
{
    Element* element = findElement(target);
    if (element == nullptr) {
        return;
    }
    // If this target's action is mid-step, take an extra reference so the releases below cannot
    // destroy it while its step() is still on the stack; stepElement drops that reference
    // afterwards.
    if (element->currentAction != nullptr && !element->currentActionSalvaged &&
        std::find(element->actions.begin(), element->actions.end(), element->currentAction) != element->actions.end()) {
        element->currentAction->retain();
        element->currentActionSalvaged = true;
    }
    std::vector<Action*> actions;
    actions.swap(element->actions);
    // -1 makes the stepping loop's increment land on 0, so the loop ends at once on the empty
    // list, or steps from the start any action added during this step.
    element->actionIndex = -1;
    // The entry being stepped is not freed here; update frees it after the step if it is still
    // empty.
    if (_currentElement == element) {
        _currentElementSalvaged = true;
    } else {
        deleteElement(element);
    }
    for (Action* action : actions) {
        action->release();
    }
}

void ActionManager::removeAction(Action* action)
{
    if (action == nullptr) {
        return;
    }
    // Looks the action up by its original target, the node it was added with.
    Element* element = findElement(action->getOriginalTarget());
    if (element == nullptr) {
        return;
    }
    auto found = std::find(element->actions.begin(), element->actions.end(), action);
    if (found != element->actions.end()) {
        removeActionAtIndex(element, found - element->actions.begin());
    }
}

void ActionManager::removeActionByTag(int tag, Node* target)
{
    if (tag == Action::INVALID_TAG) {
        CCLOG("ActionManager::removeActionByTag: invalid tag");
        return;
    }
    Element* element = findElement(target);
    if (element == nullptr) {
        return;
    }
    for (std::size_t i = 0; i < element->actions.size(); ++i) {
        if (element->actions[i]->getTag() == tag) {
            removeActionAtIndex(element, static_cast<long>(i));
            return;
        }
    }
}

void ActionManager::removeAllActionsByTag(int tag, Node* target)
{
    if (tag == Action::INVALID_TAG) {
        CCLOG("ActionManager::removeAllActionsByTag: invalid tag");
        return;
    }
    removeActionsMatching(target, [tag](const Action* action) { return action->getTag() == tag; });
}

void ActionManager::removeActionsByFlags(unsigned int flags, Node* target)
{
    // Zero flags can match nothing, so nothing is searched.
    if (flags == 0) {
        return;
    }
    removeActionsMatching(target, [flags](const Action* action) { return (action->getFlags() & flags) != 0; });
}

void ActionManager::removeActionsMatching(Node* target, const std::function<bool(const Action*)>& matches)
{
    Element* element = findElement(target);
    // Removing the last action can drop the entry, so re-check it on every pass.
    while (element != nullptr && findElement(target) == element) {
        // Each pass searches from the start, because a removal shifts the later actions down.
        auto found = std::find_if(element->actions.begin(), element->actions.end(), matches);
        if (found == element->actions.end()) {
            return;
        }
        removeActionAtIndex(element, found - element->actions.begin());
    }
}

void ActionManager::removeActionAtIndex(Element* element, long index)
{
    // Held in a local because the erase below drops it from the list before the release.
    Action* action = element->actions[static_cast<std::size_t>(index)];
    // The action being removed is the one mid-step, so it is kept alive until stepElement drops
    // the extra reference.
    if (action == element->currentAction && !element->currentActionSalvaged) {
        action->retain();
        element->currentActionSalvaged = true;
    }
    element->actions.erase(element->actions.begin() + index);
    // Keeps the stepping cursor pointing at the right next action. Example: while stepping [A,B,C]
    // at index 1 (B), B removes A at index 0; the cursor goes to 0, and the loop's increment
    // reaches C, which is now at 1. Removing the current action itself (equal index) works the
    // same way.
    if (element->actionIndex >= index) {
        --element->actionIndex;
    }
    // An entry with no actions goes away, except the one being stepped, which update frees
    // afterwards.
    if (element->actions.empty()) {
        if (_currentElement == element) {
            _currentElementSalvaged = true;
        } else {
            deleteElement(element);
        }
    }
    // Released last, after the list and the cursor are consistent.
    action->release();
}

void ActionManager::deleteElement(Element* element)
{
    // Detach first: releasing the target may destroy it, and its destructor calls back here.
    _elementByTarget.erase(element->target);
    // During update the slot is nulled rather than erased, so the loop's indices stay valid;
    // compactElements removes the nulls later.
    auto slot = std::find(_elements.begin(), _elements.end(), element);
    if (slot != _elements.end()) {
        if (_updating) {
            *slot = nullptr;
        } else {
            _elements.erase(slot);
        }
    }
    // The actions are taken out before the entry is freed, and released afterwards.
    std::vector<Action*> actions;
    actions.swap(element->actions);
    Node* target = element->target;
    delete element;
    for (Action* action : actions) {
        action->release();
    }
    // The target is released last; if this was its last reference, the node is destroyed here.
    target->release();
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const
{
    if (tag == Action::INVALID_TAG) {
        CCLOG("ActionManager::getActionByTag: invalid tag");
        return nullptr;
    }
    Element* element = findElement(target);
    if (element == nullptr) {
        return nullptr;
    }
    for (Action* action : element->actions) {
        if (action->getTag() == tag) {
            return action;
        }
    }
    return nullptr;
}

ssize_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const
{
    Element* element = findElement(target);
    return element == nullptr ? 0 : static_cast<ssize_t>(element->actions.size());
}

ssize_t ActionManager::getNumberOfRunningActionsInTargetByTag(const Node* target, int tag) const
{
    Element* element = findElement(target);
    if (element == nullptr || tag == Action::INVALID_TAG) {
        return 0;
    }
    return std::count_if(element->actions.begin(), element->actions.end(),
                         [tag](const Action* action) { return action->getTag() == tag; });
}

ssize_t ActionManager::getNumberOfRunningActions() const
{
    ssize_t count = 0;
    // Counts through the map, so the null slots left during update are never visited.
    for (const auto& entry : _elementByTarget) {
        count += static_cast<ssize_t>(entry.second->actions.size());
    }
    return count;
}

void ActionManager::pauseTarget(Node* target)
{
    if (Element* element = findElement(target)) {
        element->paused = true;
    }
}

void ActionManager::resumeTarget(Node* target)
{
    if (Element* element = findElement(target)) {
        element->paused = false;
    }
}

bool ActionManager::isTargetPaused(const Node* target) const
{
    Element* element = findElement(target);
    return element != nullptr && element->paused;
}

Vector<Node*> ActionManager::pauseAllRunningActions()
{
    Vector<Node*> paused;
    // Targets that are already paused are not returned, so resumeTargets later resumes only what
    // this call paused.
    for (Element* element : _elements) {
        if (element != nullptr && !element->paused) {
            element->paused = true;
            paused.pushBack(element->target);
        }
    }
    return paused;
}

void ActionManager::resumeTargets(const Vector<Node*>& targetsToResume)
{
    // resumeTarget ignores targets that have no entry.
    for (Node* target : targetsToResume) {
        resumeTarget(target);
    }
}

void ActionManager::stepElement(Element* element, float dt)
{
    // Actions appended while we walk (from callbacks) are stepped in this same pass.
    for (element->actionIndex = 0; element->actionIndex < static_cast<long>(element->actions.size());
         ++element->actionIndex) {
        // Indexed afresh on each pass rather than iterated, because a step may add actions to this
        // list or remove them.
        Action* action = element->actions[static_cast<std::size_t>(element->actionIndex)];
        element->currentAction = action;
        // Reset for each action; a removal path sets it when it takes the extra reference.
        element->currentActionSalvaged = false;
        action->step(dt);
        // The removal path already took the action out of the list and left one extra reference;
        // dropping that reference here may destroy the action.
        if (element->currentActionSalvaged) {
            // Removed during its own step: nothing more happens to it.
            element->currentAction = nullptr;
            action->release();
        } else if (action->isDone()) {
            action->stop();
            element->currentAction = nullptr;
            // Removed by lookup of the action itself, not by actionIndex.
            removeAction(action);
        }
        element->currentAction = nullptr;
    }
}

void ActionManager::update(float dt)
{
    // Saved so that a nested update, started from an action's step, restores the flag and leaves
    // compaction to the outermost call.
    const bool nested = _updating;
    _updating = true;
    // Entries created during this pass are appended and reached by this loop too.
    for (std::size_t i = 0; i < _elements.size(); ++i) {
        Element* element = _elements[i];
        if (element == nullptr) {
            continue;
        }
        if (element->target->getReferenceCount() == 1) {
            // Only we keep the node alive: nobody can see it any more.
            deleteElement(element);
            continue;
        }
        // Marks the entry so that removals during its step defer freeing it.
        _currentElement = element;
        _currentElementSalvaged = false;
        if (!element->paused) {
            stepElement(element, dt);
        }
        _currentElement = nullptr;
        // Freed only if a removal emptied it and nothing was added back during the step.
        if (_currentElementSalvaged && element->actions.empty()) {
            deleteElement(element);
        }
    }
    _updating = nested;
    if (!_updating) {
        compactElements();
    }
}

void ActionManager::compactElements()
{
    // Drops the slots nulled by deleteElement during update and keeps the rest in order.
    _elements.erase(std::remove(_elements.begin(), _elements.end(), nullptr), _elements.end());
}

NS_CC_END
