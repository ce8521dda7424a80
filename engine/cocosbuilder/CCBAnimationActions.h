#pragma once
// Small actions the timeline player needs beyond the engine's own: a plain (not shortest
// way) turn, a sprite-frame switch, a sound key, and the "instant" ease that jumps to the
// end value as soon as its segment starts.

#include <string>

#include "2d/CCActionEase.h"
#include "2d/CCActionInstant.h"
#include "2d/CCActionInterval.h"

namespace cocosbuilder {

class CCBRotateTo : public cocos2d::ActionInterval {
public:
    enum class Axis { ROTATION, SKEW_X, SKEW_Y };

    static CCBRotateTo* create(float duration, float angle, Axis axis = Axis::ROTATION);

    CCBRotateTo* clone() const override;
    CCBRotateTo* reverse() const override;
    void startWithTarget(cocos2d::Node* target) override;
    void update(float time) override;

private:
    float currentAngle() const;

    Axis _axis = Axis::ROTATION;
    float _startAngle = 0.0f;
    float _dstAngle = 0.0f;
    float _diffAngle = 0.0f;
};

class CCBSetSpriteFrame : public cocos2d::ActionInstant {
public:
    static CCBSetSpriteFrame* create(cocos2d::Ref* spriteFrame);
    ~CCBSetSpriteFrame() override;

    CCBSetSpriteFrame* clone() const override;
    CCBSetSpriteFrame* reverse() const override;
    void update(float time) override;

private:
    cocos2d::Ref* _spriteFrame = nullptr;
};

class CCBSoundEffect : public cocos2d::ActionInstant {
public:
    static CCBSoundEffect* create(const std::string& file, float pitch, float pan, float gain);

    CCBSoundEffect* clone() const override;
    CCBSoundEffect* reverse() const override;
    void update(float time) override;

private:
    std::string _soundFile;
    float _pitch = 1.0f;
    float _pan = 0.0f;
    float _gain = 1.0f;
};

class CCBEaseInstant : public cocos2d::ActionEase {
public:
    static CCBEaseInstant* create(cocos2d::ActionInterval* action);

    CCBEaseInstant* clone() const override;
    CCBEaseInstant* reverse() const override;
    void update(float time) override;
};

}  // namespace cocosbuilder
