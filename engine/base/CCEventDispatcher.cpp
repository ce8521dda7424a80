/*
 * Routes events to registered listeners, keyed by listener ID: each ID maps to a ListenerVector
 * that holds fixed-priority and scene-graph listeners, and a second map records which listeners
 * belong to each node. A dispatch finds the ID, sorts that ID's lists only when they are stale,
 * then calls negative fixed listeners, then scene-graph listeners from the topmost node down, then
 * positive fixed listeners, stopping once a callback reports the event stopped. While any dispatch
 * is running, new listeners wait in _toAddedListeners and removed ones stay in place, only
 * unregistered; the outermost dispatch then sweeps them out and adds the waiting ones. Each
 * listener is retained on registration and released on removal. Touches are first offered one at a
 * time to one-by-one listeners, which may claim and swallow them, and the rest go to all-at-once
 * listeners as a batch.
 */
#include "base/CCEventDispatcher.h"

#include <algorithm>

#include "2d/CCNode.h"
#include "2d/CCScene.h"
#include "base/CCDirector.h"
#include "base/CCEventCustom.h"
#include "base/CCEventListenerCustom.h"
#include "base/CCEventListenerKeyboard.h"
#include "base/CCEventListenerTouch.h"
#include "base/CCEventTouch.h"

NS_CC_BEGIN

namespace {

// Custom events are keyed by their name, so a custom listener's ID is its event name; keyboard
// events use the keyboard listener's ID, and any type without a case here shares one fallback ID.
EventListener::ListenerID listenerIdFor(Event* event)
{
    switch (event->getType()) {
    case Event::Type::KEYBOARD: return EventListenerKeyboard::LISTENER_ID;
    case Event::Type::CUSTOM: return static_cast<EventCustom*>(event)->getEventName();
    case Event::Type::TOUCH: return EventListenerTouchOneByOne::LISTENER_ID;
    default: return "__cc_unsupported";
    }
}

// A listener object can sit in the dispatcher only once; after that, the listener's own
// checkAvailable() decides.
bool canRegister(EventListener* listener)
{
    if (listener->isRegistered()) {
        log("EventDispatcher: the listener is registered already; use clone() for a second registration");
        return false;
    }
    return listener->checkAvailable();
}

// This is checked at call time, so a listener removed or paused during the dispatch is skipped
// even though it is still in the vector being walked.
bool isCallable(EventListener* listener)
{
    return listener->isEnabled() && !listener->isPaused() && listener->isRegistered();
}

// Keeps the dispatch depth right on every way out of a dispatch.
class DispatchDepth {
public:
    // The guard's scope in dispatchEvent ends before cleanUpRemovedListeners runs, so the
    // outermost dispatch's cleanup sees depth 0 and does the sweep.
    explicit DispatchDepth(int& depth) : _depth(depth) { ++_depth; }
    ~DispatchDepth() { --_depth; }

private:
    int& _depth;
};

}  // namespace

EventDispatcher::EventDispatcher() = default;

EventDispatcher::~EventDispatcher()
{
    // With the depth forced to 0, every removal below takes effect at once instead of only
    // unregistering.
    _inDispatch = 0;
    removeAllEventListeners();
    cleanUpRemovedListeners();
    for (EventListener* listener : _toAddedListeners) listener->release();
    // Deletes any ListenerVector that is still left in the map.
    for (auto& entry : _listenerMap) delete entry.second;
}

// ---------------------------------------------------------------------------------------------
// Registration

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node)
{
    // Scene-graph listeners are ordered by where their node is drawn, so a node is required.
    if (listener == nullptr || node == nullptr) {
        log("EventDispatcher: a listener and a node are needed; nothing registered");
        return;
    }
    if (!canRegister(listener)) return;
    listener->setAssociatedNode(node);
    // Priority 0 marks a scene-graph listener; forceAddEventListener and setPriority use it to
    // tell the two kinds apart.
    listener->setFixedPriority(0);
    listener->setRegistered(true);
    // The listener starts paused and is resumed just below only if the node is already running; on
    // a node that is not running it receives nothing until resumeEventListenersForTarget covers
    // that node.
    listener->setPaused(true);
    addEventListener(listener);
    associateNode(node, listener);
    if (node->isRunning()) resumeEventListenersForTarget(node);
    // Bumps the scene generation so that scene-graph lists are sorted again at the next dispatch.
    setDirtyForNode(node);
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int fixedPriority)
{
    // Priority 0 is reserved for scene-graph listeners.
    if (listener == nullptr || fixedPriority == 0) {
        log("EventDispatcher: a fixed-priority listener needs a listener and a priority other than 0");
        return;
    }
    if (!canRegister(listener)) return;
    listener->setAssociatedNode(nullptr);
    listener->setFixedPriority(fixedPriority);
    listener->setRegistered(true);
    // Fixed-priority listeners are active at once, because no node's running state governs them.
    listener->setPaused(false);
    addEventListener(listener);
}

EventListenerCustom* EventDispatcher::addCustomEventListener(const std::string& eventName,
                                                             const std::function<void(EventCustom*)>& callback)
{
    EventListenerCustom* listener = EventListenerCustom::create(eventName, callback);
    // Priority 1 is positive, so this listener runs after the negative fixed and scene-graph
    // listeners; among several listeners at priority 1, the stable sort keeps their registration
    // order.
    addEventListenerWithFixedPriority(listener, 1);
    return listener;
}

void EventDispatcher::addEventListener(EventListener* listener)
{
    // This is the dispatcher's own reference, released on removal. During a dispatch the listener
    // is queued, because the vectors are being walked by index; cleanUpRemovedListeners adds it
    // afterwards.
    listener->retain();
    if (_inDispatch > 0) {
        _toAddedListeners.push_back(listener);
    } else {
        forceAddEventListener(listener);
    }
}

void EventDispatcher::forceAddEventListener(EventListener* listener)
{
    // A reference to the map slot, so the vector is created in place for the first listener with
    // this ID.
    ListenerVector*& listeners = _listenerMap[listener->getListenerID()];
    if (listeners == nullptr) listeners = new ListenerVector();
    if (listener->getFixedPriority() == 0) {
        listeners->sceneGraph.push_back(listener);
        // Marks the scene-graph list as unsorted; the registration path also calls
        // setDirtyForNode, so the next sortEventListeners sorts it again.
        listeners->sortedGeneration = 0;
    } else {
        listeners->fixed.push_back(listener);
        // The new entry is appended in place; priority order is restored lazily in
        // sortEventListeners.
        listeners->fixedDirty = true;
    }
}

void EventDispatcher::associateNode(Node* node, EventListener* listener)
{
    _nodeListenersMap[node].push_back(listener);
}

void EventDispatcher::dissociateNode(Node* node, EventListener* listener)
{
    auto it = _nodeListenersMap.find(node);
    if (it == _nodeListenersMap.end()) return;
    auto& list = it->second;
    list.erase(std::remove(list.begin(), list.end(), listener), list.end());
    // The empty entry is dropped so that visitTarget no longer counts this node as owning
    // listeners.
    if (list.empty()) _nodeListenersMap.erase(it);
}

// ---------------------------------------------------------------------------------------------
// Removal

void EventDispatcher::removeEventListener(EventListener* listener)
{
    // Returns early for an unregistered listener, so removing it a second time does nothing.
    if (listener == nullptr || !listener->isRegistered()) return;
    listener->setRegistered(false);
    if (Node* node = listener->getAssociatedNode()) {
        dissociateNode(node, listener);
        setDirtyForNode(node);
    }
    // Without this, a re-registered listener would still get MOVED and ENDED calls for touches it
    // claimed before it was removed.
    if (listener->getType() == EventListener::Type::TOUCH_ONE_BY_ONE) {
        static_cast<EventListenerTouchOneByOne*>(listener)->_claimedTouches.clear();
    }

    // A pending listener never reached the vectors, so it is dropped and released right away, even
    // in the middle of a dispatch.
    auto pending = std::find(_toAddedListeners.begin(), _toAddedListeners.end(), listener);
    if (pending != _toAddedListeners.end()) {
        _toAddedListeners.erase(pending);
        listener->release();
        return;
    }
    // While a dispatch walks the vectors the listener stays in place, unregistered and skipped.
    if (_inDispatch == 0) removeListenerFromVectors(listener);
}

void EventDispatcher::removeListenerFromVectors(EventListener* listener)
{
    // A copy: releasing the listener below may destroy it.
    const EventListener::ListenerID id = listener->getListenerID();
    ListenerVector* listeners = findListeners(id);
    if (listeners == nullptr) return;
    for (auto* vector : {&listeners->fixed, &listeners->sceneGraph}) {
        auto it = std::find(vector->begin(), vector->end(), listener);
        if (it != vector->end()) {
            vector->erase(it);
            // Erasing from fixed makes firstPositive stale. For example, with priorities [-2,-1,3]
            // firstPositive is 2; after -2 is removed it must become 1, so the list is marked for
            // re-sorting.
            listeners->fixedDirty = listeners->fixedDirty || vector == &listeners->fixed;
            // The priority decides which vector a listener went into, so it is in only one of
            // them, and the loop can stop at the first match.
            listener->release();
            break;
        }
    }
    // Once the vector is empty it is deleted, so hasEventListener returns false for the ID.
    if (listeners->empty()) {
        _listenerMap.erase(id);
        delete listeners;
    }
}

void EventDispatcher::cleanUpRemovedListeners()
{
    // Nothing changes while a dispatch is running; the outermost dispatch's call does the work.
    if (_inDispatch > 0) return;
    // IDs are collected first, because erasing map entries inside the loop would invalidate its
    // iterator.
    std::vector<EventListener::ListenerID> emptied;
    for (auto& entry : _listenerMap) {
        ListenerVector* listeners = entry.second;
        for (auto* vector : {&listeners->fixed, &listeners->sceneGraph}) {
            for (auto it = vector->begin(); it != vector->end();) {
                if (!(*it)->isRegistered()) {
                    (*it)->release();
                    it = vector->erase(it);
                    listeners->fixedDirty = listeners->fixedDirty || vector == &listeners->fixed;
                } else {
                    ++it;
                }
            }
        }
        if (listeners->empty()) emptied.push_back(entry.first);
    }
    for (const auto& id : emptied) {
        delete _listenerMap[id];
        _listenerMap.erase(id);
    }
    // Listeners registered during the dispatch join now, in the order they came.
    std::vector<EventListener*> toAdd;
    // Swapping leaves the member empty; each listener carries over the reference taken in
    // addEventListener.
    toAdd.swap(_toAddedListeners);
    for (EventListener* listener : toAdd) forceAddEventListener(listener);
}

// Depth first: the node's own listeners come first, then each child's, in child order.
void EventDispatcher::collectNodeListeners(Node* target, bool recursive, std::vector<EventListener*>& out) const
{
    auto it = _nodeListenersMap.find(target);
    if (it != _nodeListenersMap.end()) out.insert(out.end(), it->second.begin(), it->second.end());
    if (recursive) {
        for (Node* child : target->getChildren()) collectNodeListeners(child, true, out);
    }
}

void EventDispatcher::removeEventListenersForTarget(Node* target, bool recursive)
{
    std::vector<EventListener*> listeners;
    // Listeners are gathered first, because removeEventListener edits _nodeListenersMap through
    // dissociateNode.
    collectNodeListeners(target, recursive, listeners);
    for (EventListener* listener : listeners) removeEventListener(listener);
}

void EventDispatcher::removeEventListenersForType(EventListener::Type listenerType)
{
    // Matches are copied out first, because a removal may erase from these vectors or delete a
    // ListenerVector.
    std::vector<EventListener*> matching;
    for (auto& entry : _listenerMap) {
        for (auto* vector : {&entry.second->fixed, &entry.second->sceneGraph}) {
            for (EventListener* listener : *vector) {
                if (listener->getType() == listenerType) matching.push_back(listener);
            }
        }
    }
    // Pending listeners are included so that they are cancelled as well.
    for (EventListener* listener : _toAddedListeners) {
        if (listener->getType() == listenerType) matching.push_back(listener);
    }
    for (EventListener* listener : matching) removeEventListener(listener);
}

void EventDispatcher::removeCustomEventListeners(const std::string& customEventName)
{
    std::vector<EventListener*> matching;
    if (ListenerVector* listeners = findListeners(customEventName)) {
        matching.insert(matching.end(), listeners->fixed.begin(), listeners->fixed.end());
        matching.insert(matching.end(), listeners->sceneGraph.begin(), listeners->sceneGraph.end());
    }
    for (EventListener* listener : _toAddedListeners) {
        if (listener->getListenerID() == customEventName) matching.push_back(listener);
    }
    for (EventListener* listener : matching) removeEventListener(listener);
}

void EventDispatcher::removeAllEventListeners()
{
    std::vector<EventListener*> all;
    for (auto& entry : _listenerMap) {
        all.insert(all.end(), entry.second->fixed.begin(), entry.second->fixed.end());
        all.insert(all.end(), entry.second->sceneGraph.begin(), entry.second->sceneGraph.end());
    }
    all.insert(all.end(), _toAddedListeners.begin(), _toAddedListeners.end());
    // Each removal goes through removeEventListener, so during a dispatch the listeners are only
    // unregistered and are released later by cleanup.
    for (EventListener* listener : all) removeEventListener(listener);
}

// ---------------------------------------------------------------------------------------------
// Pause, priority, order

void EventDispatcher::pauseEventListenersForTarget(Node* target, bool recursive)
{
    std::vector<EventListener*> listeners;
    collectNodeListeners(target, recursive, listeners);
    // Pausing does not mark the order dirty; paused listeners keep their place and isCallable
    // skips them.
    for (EventListener* listener : listeners) listener->setPaused(true);
}

void EventDispatcher::resumeEventListenersForTarget(Node* target, bool recursive)
{
    std::vector<EventListener*> listeners;
    collectNodeListeners(target, recursive, listeners);
    for (EventListener* listener : listeners) listener->setPaused(false);
    // Resuming bumps the scene generation, so the node order is recomputed before the next
    // dispatch.
    setDirtyForNode(target);
}

void EventDispatcher::setPriority(EventListener* listener, int fixedPriority)
{
    // Applies only to fixed listeners: a scene-graph listener cannot take a fixed priority, and a
    // fixed one cannot move to 0.
    if (listener == nullptr || listener->getFixedPriority() == 0 || fixedPriority == 0) return;
    if (listener->getFixedPriority() == fixedPriority) return;
    listener->setFixedPriority(fixedPriority);
    // The fixed list is sorted again and firstPositive recomputed at the next dispatch of this ID.
    if (ListenerVector* listeners = findListeners(listener->getListenerID())) listeners->fixedDirty = true;
}

// There is one counter for all nodes: any call marks every ID's scene-graph list, and the node
// priorities, for recomputation.
void EventDispatcher::setDirtyForNode(Node*) { ++_sceneGeneration; }

bool EventDispatcher::hasEventListener(const EventListener::ListenerID& listenerID) const
{
    // Removed listeners that are not yet swept still count here, and queued ones do not count
    // until cleanup adds them.
    return findListeners(listenerID) != nullptr;
}

EventDispatcher::ListenerVector* EventDispatcher::findListeners(const EventListener::ListenerID& id) const
{
    auto it = _listenerMap.find(id);
    return it == _listenerMap.end() ? nullptr : it->second;
}

void EventDispatcher::sortEventListeners(const EventListener::ListenerID& id)
{
    ListenerVector* listeners = findListeners(id);
    // A list is never reordered while it is being dispatched (a nested dispatch of the same ID),
    // because that would shift the indices the outer loop is using.
    if (listeners == nullptr || listeners->dispatching > 0) return;
    if (listeners->fixedDirty) {
        auto& fixed = listeners->fixed;
        std::stable_sort(fixed.begin(), fixed.end(), [](EventListener* a, EventListener* b) {
            return a->getFixedPriority() < b->getFixedPriority();
        });
        // Fixed priorities are never 0, so this index splits them. For [-5,-1,2,7] it is 2:
        // indices 0 and 1 run before the scene-graph listeners, 2 and 3 after. If every priority
        // is negative, it equals the size.
        listeners->firstPositive = static_cast<size_t>(
            std::find_if(fixed.begin(), fixed.end(), [](EventListener* l) { return l->getFixedPriority() > 0; }) -
            fixed.begin());
        listeners->fixedDirty = false;
    }
    // The scene-graph list is sorted only when the scene generation has changed since its last
    // sort.
    if (!listeners->sceneGraph.empty() && listeners->sortedGeneration != _sceneGeneration) {
        sortSceneGraphListeners(listeners);
        listeners->sortedGeneration = _sceneGeneration;
    }
}

void EventDispatcher::sortSceneGraphListeners(ListenerVector* listeners)
{
    updateNodePriorities();
    auto priorityOf = [this](EventListener* listener) {
        auto it = _nodePriorityMap.find(listener->getAssociatedNode());
        // A node missing from the map (not in the running scene) gets 0, below every numbered
        // node, so its listeners run last among scene-graph listeners.
        return it == _nodePriorityMap.end() ? 0 : it->second;
    };
    std::stable_sort(listeners->sceneGraph.begin(), listeners->sceneGraph.end(),
                     [&](EventListener* a, EventListener* b) { return priorityOf(a) > priorityOf(b); });
}

// Numbers the nodes that own listeners in drawing order (grouped by global z), so the one drawn
// last, on top, gets the highest number. Nodes outside the running scene stay at 0.
void EventDispatcher::updateNodePriorities()
{
    // Priorities are reused until the scene generation changes.
    if (_priorityGeneration == _sceneGeneration) return;
    _nodePriorityMap.clear();
    Scene* root = Director::getInstance()->getRunningScene();
    if (root != nullptr) {
        std::map<float, std::vector<Node*>> byGlobalZ;
        visitTarget(root, byGlobalZ);
        // The map iterates global z in ascending order, and numbering starts at 1, which keeps 0
        // free for unnumbered nodes.
        int index = 0;
        for (auto& group : byGlobalZ) {
            for (Node* node : group.second) _nodePriorityMap[node] = ++index;
        }
    }
    _priorityGeneration = _sceneGeneration;
}

void EventDispatcher::visitTarget(Node* node, std::map<float, std::vector<Node*>>& byGlobalZ)
{
    // After sorting, children with negative local z come first, so the loop below can stop at the
    // first one that is 0 or more.
    node->sortAllChildren();
    const auto& children = node->getChildren();
    ssize_t i = 0;
    ssize_t count = children.size();
    // In-order walk: children below 0 come before the node. For node A with children B (z -1) and
    // C (z 0), all at global z 0, the numbers are B=1, A=2, C=3, so C's listeners are called
    // first.
    for (; i < count && children.at(i)->getLocalZOrder() < 0; ++i) visitTarget(children.at(i), byGlobalZ);
    // Only nodes that own listeners are numbered.
    if (_nodeListenersMap.count(node) != 0) byGlobalZ[node->getGlobalZOrder()].push_back(node);
    for (; i < count; ++i) visitTarget(children.at(i), byGlobalZ);
}

// ---------------------------------------------------------------------------------------------
// Dispatch

void EventDispatcher::dispatchEventToListeners(ListenerVector* listeners,
                                               const std::function<bool(EventListener*)>& onEvent)
{
    // sortEventListeners checks this counter and skips sorting while the list is being walked.
    ++listeners->dispatching;
    auto& fixed = listeners->fixed;
    auto& sceneGraph = listeners->sceneGraph;
    bool stopped = false;
    size_t i = 0;
    // Phase one covers fixed listeners with negative priority, in ascending order. Queued
    // additions keep the vectors from growing during the walk.
    for (; i < listeners->firstPositive && i < fixed.size() && !stopped; ++i) {
        if (isCallable(fixed[i]) && onEvent(fixed[i])) stopped = true;
    }
    // Phase two covers scene-graph listeners, topmost node first.
    for (size_t j = 0; j < sceneGraph.size() && !stopped; ++j) {
        if (isCallable(sceneGraph[j]) && onEvent(sceneGraph[j])) stopped = true;
    }
    // Phase three resumes at i and covers the positive fixed listeners; once a phase has stopped,
    // the later loops are skipped.
    for (; i < fixed.size() && !stopped; ++i) {
        if (isCallable(fixed[i]) && onEvent(fixed[i])) stopped = true;
    }
    --listeners->dispatching;
}

void EventDispatcher::dispatchEvent(Event* event)
{
    // A disabled dispatcher drops every event.
    if (!_isEnabled || event == nullptr) return;
    {
        DispatchDepth depth(_inDispatch);
        if (event->getType() == Event::Type::TOUCH) {
            dispatchTouchEvent(static_cast<EventTouch*>(event));
        } else {
            EventListener::ListenerID id = listenerIdFor(event);
            sortEventListeners(id);
            if (ListenerVector* listeners = findListeners(id)) {
                // A callback that returns true ends the walk; here that happens when a handler
                // calls stopPropagation.
                dispatchEventToListeners(listeners, [event](EventListener* listener) {
                    event->setCurrentTarget(listener->getAssociatedNode());
                    listener->_onEvent(event);
                    return event->isStopped();
                });
            }
        }
    }
    // Runs after the depth has been restored; nested dispatches return early from it, and only the
    // outermost one sweeps.
    cleanUpRemovedListeners();
}

void EventDispatcher::dispatchCustomEvent(const std::string& eventName, void* optionalUserData)
{
    // No event is built when nothing is registered under the name.
    if (!_isEnabled || findListeners(eventName) == nullptr) return;
    // The event lives on this stack frame, so it exists only for the duration of the dispatch.
    EventCustom event(eventName);
    event.setUserData(optionalUserData);
    dispatchEvent(&event);
}

void EventDispatcher::dispatchTouchEvent(EventTouch* event)
{
    sortEventListeners(EventListenerTouchOneByOne::LISTENER_ID);
    sortEventListeners(EventListenerTouchAllAtOnce::LISTENER_ID);
    ListenerVector* oneByOne = findListeners(EventListenerTouchOneByOne::LISTENER_ID);
    ListenerVector* allAtOnce = findListeners(EventListenerTouchAllAtOnce::LISTENER_ID);
    if (oneByOne == nullptr && allAtOnce == nullptr) return;

    const EventTouch::EventCode code = event->getEventCode();
    // This is a copy, so unswallowed can shrink while the loop walks the original touches.
    const std::vector<Touch*> originalTouches = event->getTouches();
    std::vector<Touch*> unswallowed = originalTouches;

    if (oneByOne != nullptr) {
        // Each touch makes its own pass through the one-by-one listeners.
        for (Touch* touch : originalTouches) {
            bool swallowed = false;
            auto onTouch = [&](EventListener* base) {
                auto* listener = static_cast<EventListenerTouchOneByOne*>(base);
                event->setCurrentTarget(listener->getAssociatedNode());
                bool claimed = false;
                auto& claims = listener->_claimedTouches;
                if (code == EventTouch::EventCode::BEGAN) {
                    // At BEGAN, a listener claims the touch by returning true from onTouchBegan.
                    claimed = listener->onTouchBegan && listener->onTouchBegan(touch, event);
                    // The claim is recorded only if the listener is still registered, since the
                    // handler may have removed it.
                    if (claimed && listener->isRegistered()) claims.push_back(touch);
                } else {
                    // After BEGAN, a listener hears about a touch only if it claimed that touch.
                    auto claim = std::find(claims.begin(), claims.end(), touch);
                    if (claim != claims.end()) {
                        claimed = true;
                        if (code == EventTouch::EventCode::MOVED) {
                            if (listener->onTouchMoved) listener->onTouchMoved(touch, event);
                        } else {
                            // The claim ends with the touch, before the handler runs (it may re-register).
                            claims.erase(claim);
                            auto& handler = code == EventTouch::EventCode::ENDED ? listener->onTouchEnded
                                                                                 : listener->onTouchCancelled;
                            if (handler) handler(touch, event);
                        }
                    }
                }
                // Stopping the event ends all touch handling; the return after the walk below
                // skips the remaining touches and the all-at-once listeners.
                if (event->isStopped()) return true;
                // A swallowed touch reaches no further one-by-one listener and is removed from the
                // all-at-once batch. With touches t1 and t2, if t1 is swallowed the batch is [t2];
                // if both are swallowed, the batch is empty and all-at-once listeners are skipped.
                if (claimed && listener->isRegistered() && listener->isSwallowTouches()) {
                    unswallowed.erase(std::remove(unswallowed.begin(), unswallowed.end(), touch), unswallowed.end());
                    swallowed = true;
                    return true;
                }
                return false;
            };
            dispatchEventToListeners(oneByOne, onTouch);
            if (event->isStopped()) return;
            (void)swallowed;
        }
    }

    // All-at-once listeners run only if some touch was left unswallowed.
    if (allAtOnce != nullptr && !unswallowed.empty()) {
        auto onTouches = [&](EventListener* base) {
            auto* listener = static_cast<EventListenerTouchAllAtOnce*>(base);
            event->setCurrentTarget(listener->getAssociatedNode());
            // Every all-at-once listener receives the same unswallowed vector, in the phase given
            // by the event code.
            switch (code) {
            case EventTouch::EventCode::BEGAN:
                if (listener->onTouchesBegan) listener->onTouchesBegan(unswallowed, event);
                break;
            case EventTouch::EventCode::MOVED:
                if (listener->onTouchesMoved) listener->onTouchesMoved(unswallowed, event);
                break;
            case EventTouch::EventCode::ENDED:
                if (listener->onTouchesEnded) listener->onTouchesEnded(unswallowed, event);
                break;
            case EventTouch::EventCode::CANCELLED:
                if (listener->onTouchesCancelled) listener->onTouchesCancelled(unswallowed, event);
                break;
            }
            return event->isStopped();
        };
        dispatchEventToListeners(allAtOnce, onTouches);
    }
}

NS_CC_END
