/*
 * An event carrying one touch phase and the touches in it. The touch vector reserves MAX_TOUCHES
 * slots at construction, so filling it up to that many does not reallocate.
 */
#pragma once
#include <vector>

#include "base/CCEvent.h"
#include "base/CCTouch.h"

NS_CC_BEGIN

// A phase of one or more touches.
class EventTouch : public Event {
public:
    static constexpr int MAX_TOUCHES = 15;
    enum class EventCode { BEGAN, MOVED, ENDED, CANCELLED };

    EventTouch() : Event(Type::TOUCH) { _touches.reserve(MAX_TOUCHES); }

    EventCode getEventCode() const { return _eventCode; }
    const std::vector<Touch*>& getTouches() const { return _touches; }
    void setEventCode(EventCode eventCode) { _eventCode = eventCode; }
    // Copies the vector of pointers; the Touch objects themselves are neither copied nor retained.
    void setTouches(const std::vector<Touch*>& touches) { _touches = touches; }

private:
    EventCode _eventCode = EventCode::BEGAN;
    std::vector<Touch*> _touches;
};

NS_CC_END
