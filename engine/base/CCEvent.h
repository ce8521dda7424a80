#pragma once
#include "base/CCRef.h"

NS_CC_BEGIN

class Node;

// Something that happened (a touch, a key, a named custom event) on its way through the EventDispatcher.
class Event : public Ref {
public:
    enum class Type { TOUCH, KEYBOARD, ACCELERATION, MOUSE, FOCUS, GAME_CONTROLLER, CUSTOM };

    explicit Event(Type type) : _type(type) {}
    ~Event() override = default;

    Type getType() const { return _type; }
    // Ends the dispatch of this event: no further listener sees it.
    void stopPropagation() { _isStopped = true; }
    bool isStopped() const { return _isStopped; }
    // The node of the listener being called (null for fixed-priority listeners).
    Node* getCurrentTarget() { return _currentTarget; }

protected:
    friend class EventDispatcher;
    void setCurrentTarget(Node* target) { _currentTarget = target; }

    Type _type;
    bool _isStopped = false;
    Node* _currentTarget = nullptr;
};

NS_CC_END
