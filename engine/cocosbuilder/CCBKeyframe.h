#pragma once
// One key of a timeline: a time, the easing of the segment that starts here, and the value
// (sprite frames are kept as an object instead).

#include "base/CCRef.h"
#include "base/CCValue.h"
#include "cocosbuilder/CCBFileFormat.h"

namespace cocosbuilder {

class CCBKeyframe : public cocos2d::Ref {
public:
    using EasingType = cocosbuilder::EasingType;

    CCBKeyframe() = default;
    ~CCBKeyframe() override;

    const cocos2d::Value& getValue() const { return _value; }
    void setValue(const cocos2d::Value& value) { _value = value; }

    cocos2d::Ref* getObject() const { return _object; }
    void setObject(cocos2d::Ref* object);

    float getTime() const { return _time; }
    void setTime(float time) { _time = time; }

    EasingType getEasingType() const { return _easingType; }
    void setEasingType(EasingType easingType) { _easingType = easingType; }

    float getEasingOpt() const { return _easingOpt; }
    void setEasingOpt(float easingOpt) { _easingOpt = easingOpt; }

private:
    cocos2d::Value _value;
    cocos2d::Ref* _object = nullptr;
    float _time = 0.0f;
    EasingType _easingType = EasingType::LINEAR;
    float _easingOpt = 0.0f;
};

}  // namespace cocosbuilder
