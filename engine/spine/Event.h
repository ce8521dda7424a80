/*
 * Holds one keyed event occurrence. The constructor copies the int, float, string, volume and
 * balance defaults from its EventData, and the reader's event timeline then overrides them with a
 * key's own values through the setters. The time and the data reference are fixed at construction.
 */
#pragma once
#include <string>

#include "spine/EventData.h"

namespace spine {

// One key of an animation's event timeline: an event at a time, with its own values.
class Event {
public:
    Event(float time, const EventData& data)
        : _data(data),
          _time(time),
          _intValue(data.getIntValue()),
          _floatValue(data.getFloatValue()),
          _stringValue(data.getStringValue()),
          _volume(data.getVolume()),
          _balance(data.getBalance())
    {}

    const EventData& getData() const { return _data; }
    float getTime() const { return _time; }
    int getIntValue() const { return _intValue; }
    float getFloatValue() const { return _floatValue; }
    const std::string& getStringValue() const { return _stringValue; }
    float getVolume() const { return _volume; }
    float getBalance() const { return _balance; }

    void setIntValue(int value) { _intValue = value; }
    void setFloatValue(float value) { _floatValue = value; }
    void setStringValue(const std::string& value) { _stringValue = value; }
    void setVolume(float value) { _volume = value; }
    void setBalance(float value) { _balance = value; }

private:
    // Refers to the EventData rather than copying it, so the SkeletonData that owns that data must
    // outlive this event.
    const EventData& _data;
    float _time;
    int _intValue;
    float _floatValue;
    std::string _stringValue;
    float _volume;
    float _balance;
};

}  // namespace spine
