#pragma once
#include <functional>
#include <vector>

#include "base/CCEventListener.h"
#include "base/CCTouch.h"

NS_CC_BEGIN

// Receives touches one at a time. onTouchBegan decides whether the listener claims the touch;
// only a claimed touch reaches onTouchMoved / onTouchEnded / onTouchCancelled.
class EventListenerTouchOneByOne : public EventListener {
public:
    static const std::string LISTENER_ID;

    static EventListenerTouchOneByOne* create();

    // A swallowing listener that claims a touch hides it from every listener after it.
    void setSwallowTouches(bool needSwallow) { _needSwallow = needSwallow; }
    bool isSwallowTouches() const { return _needSwallow; }

    EventListenerTouchOneByOne* clone() override;
    bool checkAvailable() override;

    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;

    EventListenerTouchOneByOne() = default;
    bool init();

private:
    friend class EventDispatcher;
    std::vector<Touch*> _claimedTouches;
    bool _needSwallow = false;
};

// Receives every unswallowed touch of a phase together.
class EventListenerTouchAllAtOnce : public EventListener {
public:
    static const std::string LISTENER_ID;

    static EventListenerTouchAllAtOnce* create();
    EventListenerTouchAllAtOnce* clone() override;
    bool checkAvailable() override;

    std::function<void(const std::vector<Touch*>&, Event*)> onTouchesBegan;
    std::function<void(const std::vector<Touch*>&, Event*)> onTouchesMoved;
    std::function<void(const std::vector<Touch*>&, Event*)> onTouchesEnded;
    std::function<void(const std::vector<Touch*>&, Event*)> onTouchesCancelled;

    EventListenerTouchAllAtOnce() = default;
    bool init();
};

NS_CC_END
