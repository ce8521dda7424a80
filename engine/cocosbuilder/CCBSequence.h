#pragma once
// A named timeline of a scene file: its length, the sequence that follows it, and the
// callback and sound keys that fire on the document root while it plays.

#include <string>
#include <vector>

#include "base/CCRef.h"
#include "cocosbuilder/CCBDocument.h"

namespace cocosbuilder {

class CCBSequence : public cocos2d::Ref {
public:
    CCBSequence() = default;

    float getDuration() const { return _duration; }
    void setDuration(float duration) { _duration = duration; }

    const char* getName() const { return _name.c_str(); }
    void setName(const char* name) { _name = name; }

    int getSequenceId() const { return _sequenceId; }
    void setSequenceId(int sequenceId) { _sequenceId = sequenceId; }

    int getChainedSequenceId() const { return _chainedSequenceId; }
    void setChainedSequenceId(int chainedSequenceId) { _chainedSequenceId = chainedSequenceId; }

    const std::vector<CCBCallbackKeyDesc>& getCallbackKeys() const { return _callbackKeys; }
    void setCallbackKeys(std::vector<CCBCallbackKeyDesc> keys) { _callbackKeys = std::move(keys); }

    const std::vector<CCBSoundKeyDesc>& getSoundKeys() const { return _soundKeys; }
    void setSoundKeys(std::vector<CCBSoundKeyDesc> keys) { _soundKeys = std::move(keys); }

private:
    float _duration = 0.0f;
    std::string _name;
    int _sequenceId = 0;
    int _chainedSequenceId = -1;
    std::vector<CCBCallbackKeyDesc> _callbackKeys;
    std::vector<CCBSoundKeyDesc> _soundKeys;
};

}  // namespace cocosbuilder
