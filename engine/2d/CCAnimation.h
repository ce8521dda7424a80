#pragma once
// Sprite-frame animations: a list of frames with relative delays, played by Animate.
#include <string>

#include "base/CCRef.h"
#include "base/CCValue.h"
#include "base/CCVector.h"
#include "math/CCGeometry.h"

NS_CC_BEGIN

class SpriteFrame;
class Texture2D;
class Node;

// One frame of an animation: a sprite frame shown for `delayUnits` units of the animation's
// delayPerUnit. A frame with user info announces itself when shown.
class AnimationFrame : public Ref {
public:
    // Sent as the user data of the "CCAnimationFrameDisplayedNotification" custom event.
    struct DisplayedEventInfo {
        Node* target;
        const ValueMap* userInfo;
    };

    static AnimationFrame* create(SpriteFrame* spriteFrame, float delayUnits, const ValueMap& userInfo);

    SpriteFrame* getSpriteFrame() const { return _spriteFrame; }
    void setSpriteFrame(SpriteFrame* frame);
    float getDelayUnits() const { return _delayUnits; }
    void setDelayUnits(float delayUnits) { _delayUnits = delayUnits; }
    const ValueMap& getUserInfo() const { return _userInfo; }
    ValueMap& getUserInfo() { return _userInfo; }
    void setUserInfo(const ValueMap& userInfo) { _userInfo = userInfo; }

    AnimationFrame* clone() const;

public:
    AnimationFrame() = default;
    ~AnimationFrame() override;
    bool initWithSpriteFrame(SpriteFrame* spriteFrame, float delayUnits, const ValueMap& userInfo);

protected:
    SpriteFrame* _spriteFrame = nullptr;
    float _delayUnits = 0.0f;
    ValueMap _userInfo;
};

class Animation : public Ref {
public:
    static Animation* create();
    // Frames added this way last one unit each; `delay` is the delay per unit.
    static Animation* createWithSpriteFrames(const Vector<SpriteFrame*>& frames, float delay = 0.0f,
                                             unsigned int loops = 1);
    static Animation* create(const Vector<AnimationFrame*>& arrayOfAnimationFrameNames, float delayPerUnit,
                             unsigned int loops = 1);

    void addSpriteFrame(SpriteFrame* frame);
    void addSpriteFrameWithFile(const std::string& filename);
    void addSpriteFrameWithTexture(Texture2D* texture, const Rect& rect);

    float getTotalDelayUnits() const { return _totalDelayUnits; }
    void setDelayPerUnit(float delayPerUnit) { _delayPerUnit = delayPerUnit; }
    float getDelayPerUnit() const { return _delayPerUnit; }
    // Length of one pass in seconds.
    float getDuration() const { return _totalDelayUnits * _delayPerUnit; }

    const Vector<AnimationFrame*>& getFrames() const { return _frames; }
    void setFrames(const Vector<AnimationFrame*>& frames);

    bool getRestoreOriginalFrame() const { return _restoreOriginalFrame; }
    void setRestoreOriginalFrame(bool restoreOriginalFrame) { _restoreOriginalFrame = restoreOriginalFrame; }
    unsigned int getLoops() const { return _loops; }
    void setLoops(unsigned int loops) { _loops = loops; }

    Animation* clone() const;

public:
    Animation() = default;
    bool init();
    bool initWithSpriteFrames(const Vector<SpriteFrame*>& frames, float delay = 0.0f, unsigned int loops = 1);
    bool initWithAnimationFrames(const Vector<AnimationFrame*>& arrayOfAnimationFrames, float delayPerUnit,
                                 unsigned int loops);

protected:
    float _totalDelayUnits = 0.0f;
    float _delayPerUnit = 0.0f;
    Vector<AnimationFrame*> _frames;
    bool _restoreOriginalFrame = false;
    unsigned int _loops = 1;
};

NS_CC_END
