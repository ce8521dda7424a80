#pragma once
#include <functional>
#include <string>

#include "base/CCRef.h"

NS_CC_BEGIN

class Event;
class Node;

// Receives events of one kind. Registered with the EventDispatcher either on a node (called in
// drawing order, topmost first) or with a fixed priority.
class EventListener : public Ref {
public:
    enum class Type {
        UNKNOWN,
        TOUCH_ONE_BY_ONE,
        TOUCH_ALL_AT_ONCE,
        KEYBOARD,
        MOUSE,
        ACCELERATION,
        FOCUS,
        GAME_CONTROLLER,
        CUSTOM
    };
    typedef std::string ListenerID;

    // Whether the listener has what it needs to be registered (a touch listener needs onTouchBegan).
    virtual bool checkAvailable() = 0;
    virtual EventListener* clone() = 0;

    // A disabled listener is skipped until enabled again; unlike pause, only the game sets this.
    void setEnabled(bool enabled) { _isEnabled = enabled; }
    bool isEnabled() const { return _isEnabled; }

    Type getType() const { return _type; }
    const ListenerID& getListenerID() const { return _listenerID; }
    bool isPaused() const { return _paused; }
    bool isRegistered() const { return _isRegistered; }
    int getFixedPriority() const { return _fixedPriority; }
    Node* getAssociatedNode() const { return _node; }

protected:
    EventListener() = default;
    bool init(Type type, const ListenerID& listenerID, const std::function<void(Event*)>& callback);

    friend class EventDispatcher;
    void setPaused(bool paused) { _paused = paused; }
    void setRegistered(bool registered) { _isRegistered = registered; }
    void setFixedPriority(int fixedPriority) { _fixedPriority = fixedPriority; }
    void setAssociatedNode(Node* node) { _node = node; }

    std::function<void(Event*)> _onEvent;
    Type _type = Type::UNKNOWN;
    ListenerID _listenerID;
    bool _isRegistered = false;
    int _fixedPriority = 0;
    Node* _node = nullptr;
    bool _paused = true;
    bool _isEnabled = true;
};

NS_CC_END
