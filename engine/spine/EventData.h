/*
 * Describes an event type that every key firing it shares: a name fixed at construction, plus
 * default int, float, string, audio path, volume and balance values, which Event copies when a key
 * is created.
 */
#pragma once
#include <string>

namespace spine {

// A named event of the skeleton with its default values.
class EventData {
public:
    explicit EventData(const std::string& name) : _name(name) {}

    const std::string& getName() const { return _name; }
    int getIntValue() const { return _intValue; }
    float getFloatValue() const { return _floatValue; }
    const std::string& getStringValue() const { return _stringValue; }
    const std::string& getAudioPath() const { return _audioPath; }
    float getVolume() const { return _volume; }
    float getBalance() const { return _balance; }

    void setIntValue(int value) { _intValue = value; }
    void setFloatValue(float value) { _floatValue = value; }
    void setStringValue(const std::string& value) { _stringValue = value; }
    void setAudioPath(const std::string& value) { _audioPath = value; }
    void setVolume(float value) { _volume = value; }
    void setBalance(float value) { _balance = value; }

private:
    std::string _name;
    int _intValue = 0;
    float _floatValue = 0;
    std::string _stringValue;
    std::string _audioPath;
    // Full volume unless the file says otherwise; the reader reads volume and balance only when an
    // audio path is set.
    float _volume = 1;
    float _balance = 0;
};

}  // namespace spine
