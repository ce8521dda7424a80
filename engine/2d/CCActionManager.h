#pragma once
// Steps every running action once per frame. The Director schedules update() ahead of every
// other per-frame callback, so actions move before nodes' own updates and timers.
#include <sys/types.h>

#include <functional>
#include <unordered_map>
#include <vector>

#include "base/CCRef.h"
#include "base/CCVector.h"
#include "platform/CCPlatformMacros.h"

NS_CC_BEGIN

class Action;
class Node;

class ActionManager : public Ref {
public:
    ActionManager() = default;
    ~ActionManager() override;

    // Starts `action` on `target` at once (start values are captured now). A target's first
    // action creates its entry, which keeps the target alive and starts paused if asked.
    void addAction(Action* action, Node* target, bool paused);

    void removeAllActions();
    // Removing never calls stop(): the target keeps what the last update set.
    void removeAllActionsFromTarget(Node* target);
    void removeAction(Action* action);
    // Removes the first action of `target` carrying `tag`.
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsByTag(int tag, Node* target);
    // Removes every action of `target` whose flags share a bit with `flags`.
    void removeActionsByFlags(unsigned int flags, Node* target);

    // The first action (in the order added) of `target` carrying `tag`.
    Action* getActionByTag(int tag, const Node* target) const;
    ssize_t getNumberOfRunningActionsInTarget(const Node* target) const;
    ssize_t getNumberOfRunningActionsInTargetByTag(const Node* target, int tag) const;
    ssize_t getNumberOfRunningActions() const;

    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    bool isTargetPaused(const Node* target) const;
    // Pauses every target that is running actions and returns them, for resumeTargets().
    Vector<Node*> pauseAllRunningActions();
    void resumeTargets(const Vector<Node*>& targetsToResume);

    void update(float dt);

private:
    struct Element;

    Element* findElement(const Node* target) const;
    void removeActionAtIndex(Element* element, long index);
    // Removes, in order, every action of `target` for which `matches` holds.
    void removeActionsMatching(Node* target, const std::function<bool(const Action*)>& matches);
    // Drops an entry: its actions are released without stop() and the target is released.
    void deleteElement(Element* element);
    void stepElement(Element* element, float dt);
    void compactElements();

    // Entries in the order their targets got a first action.
    std::vector<Element*> _elements;
    std::unordered_map<const Node*, Element*> _elementByTarget;
    Element* _currentElement = nullptr;
    bool _currentElementSalvaged = false;
    bool _updating = false;
};

NS_CC_END
