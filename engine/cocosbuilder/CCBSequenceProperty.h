/*
 * Holds the name, integer type and keyframes of one animated property as a reference-counted
 * object; the keyframes sit in a cocos2d::Vector, which retains each one, and the non-const getter
 * lets callers add keys in place.
 */
#pragma once
// The keys of one property of one node in one sequence.

#include <string>

#include "base/CCRef.h"
#include "base/CCVector.h"
#include "cocosbuilder/CCBKeyframe.h"

namespace cocosbuilder {

class CCBSequenceProperty : public cocos2d::Ref {
public:
    CCBSequenceProperty() = default;

    const std::string& getName() const { return _name; }
    void setName(const std::string& name) { _name = name; }

    int getType() const { return _type; }
    void setType(int type) { _type = type; }

    cocos2d::Vector<CCBKeyframe*>& getKeyframes() { return _keyframes; }
    const cocos2d::Vector<CCBKeyframe*>& getKeyframes() const { return _keyframes; }

private:
    std::string _name;
    int _type = 0;
    cocos2d::Vector<CCBKeyframe*> _keyframes;
};

}  // namespace cocosbuilder
