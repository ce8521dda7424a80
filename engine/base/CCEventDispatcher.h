#pragma once
#include <functional>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/CCEventListener.h"
#include "base/CCRef.h"

NS_CC_BEGIN

class Event;
class EventTouch;
class EventCustom;
class EventListenerCustom;
class Node;

// Hands events to listeners: negative fixed priorities first (ascending), then listeners tied to
// nodes (the node drawn on top first), then positive fixed priorities (ascending).
class EventDispatcher : public Ref {
public:
    EventDispatcher();
    ~EventDispatcher() override;

    // The listener is retained; it starts paused unless its node is running.
    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    // fixedPriority must not be 0 (that value belongs to the scene-graph listeners).
    void addEventListenerWithFixedPriority(EventListener* listener, int fixedPriority);
    // A custom listener with fixed priority 1.
    EventListenerCustom* addCustomEventListener(const std::string& eventName,
                                                const std::function<void(EventCustom*)>& callback);

    void removeEventListener(EventListener* listener);
    void removeEventListenersForType(EventListener::Type listenerType);
    void removeEventListenersForTarget(Node* target, bool recursive = false);
    void removeCustomEventListeners(const std::string& customEventName);
    void removeAllEventListeners();

    void pauseEventListenersForTarget(Node* target, bool recursive = false);
    void resumeEventListenersForTarget(Node* target, bool recursive = false);

    void setPriority(EventListener* listener, int fixedPriority);

    // A disabled dispatcher drops every event (used while a scene transition runs).
    void setEnabled(bool isEnabled) { _isEnabled = isEnabled; }
    bool isEnabled() const { return _isEnabled; }

    void dispatchEvent(Event* event);
    void dispatchCustomEvent(const std::string& eventName, void* optionalUserData = nullptr);
    bool hasEventListener(const EventListener::ListenerID& listenerID) const;

    // Called by nodes when the drawing order may have changed, so scene-graph listeners get re-sorted.
    void setDirtyForNode(Node* node);

private:
    struct ListenerVector {
        std::vector<EventListener*> fixed;       // sorted by priority, stable
        std::vector<EventListener*> sceneGraph;  // sorted topmost node first when the scene changes
        size_t firstPositive = 0;                // index in `fixed` of the first priority > 0
        bool fixedDirty = false;
        unsigned sortedGeneration = 0;
        int dispatching = 0;  // nested dispatches walking this vector; it is not re-sorted meanwhile
        bool empty() const { return fixed.empty() && sceneGraph.empty(); }
    };

    void addEventListener(EventListener* listener);
    void forceAddEventListener(EventListener* listener);
    ListenerVector* findListeners(const EventListener::ListenerID& id) const;
    void sortEventListeners(const EventListener::ListenerID& id);
    void sortSceneGraphListeners(ListenerVector* listeners);
    void updateNodePriorities();
    void visitTarget(Node* node, std::map<float, std::vector<Node*>>& byGlobalZ);
    void dispatchEventToListeners(ListenerVector* listeners, const std::function<bool(EventListener*)>& onEvent);
    void dispatchTouchEvent(EventTouch* event);
    void removeListenerFromVectors(EventListener* listener);
    void cleanUpRemovedListeners();
    void associateNode(Node* node, EventListener* listener);
    void dissociateNode(Node* node, EventListener* listener);
    void collectNodeListeners(Node* target, bool recursive, std::vector<EventListener*>& out) const;

    std::unordered_map<EventListener::ListenerID, ListenerVector*> _listenerMap;
    std::unordered_map<Node*, std::vector<EventListener*>> _nodeListenersMap;
    std::vector<EventListener*> _toAddedListeners;    // registered during a dispatch; join after it
    std::unordered_map<Node*, int> _nodePriorityMap;  // drawing-order index of nodes with listeners
    unsigned _priorityGeneration = 0;                 // _sceneGeneration the map was built for
    unsigned _sceneGeneration = 1;
    int _inDispatch = 0;
    bool _isEnabled = true;
};

NS_CC_END
