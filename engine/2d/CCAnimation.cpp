/*
 * Builds and copies the frame lists of sprite animations. Each AnimationFrame retains its sprite
 * frame. Animation keeps its frames in a Vector together with a running total of their delay
 * units. Each way of filling the list keeps that total current, and getDuration and Animate's
 * per-frame timing are computed from it.
 */
#include "2d/CCAnimation.h"

#include "2d/CCSpriteFrame.h"
#include "base/AutoreleasedCreate.h"
#include "base/CCDirector.h"
#include "base/ccMacros.h"
#include "renderer/CCTexture2D.h"
#include "renderer/CCTextureCache.h"

NS_CC_BEGIN

AnimationFrame* AnimationFrame::create(SpriteFrame* spriteFrame, float delayUnits, const ValueMap& userInfo)
{
    return createAutoreleased<AnimationFrame>(
        [&](AnimationFrame* frame) { return frame->initWithSpriteFrame(spriteFrame, delayUnits, userInfo); });
}

bool AnimationFrame::initWithSpriteFrame(SpriteFrame* spriteFrame, float delayUnits, const ValueMap& userInfo)
{
    // A null sprite frame fails init, so no frame is made.
    if (spriteFrame == nullptr) {
        CCLOG("AnimationFrame: the sprite frame must not be null");
        return false;
    }
    setSpriteFrame(spriteFrame);
    _delayUnits = delayUnits;
    _userInfo = userInfo;
    return true;
}

AnimationFrame::~AnimationFrame() { CC_SAFE_RELEASE(_spriteFrame); }

void AnimationFrame::setSpriteFrame(SpriteFrame* frame)
{
    if (frame == _spriteFrame) {
        return;
    }
    CC_SAFE_RETAIN(frame);
    CC_SAFE_RELEASE(_spriteFrame);
    _spriteFrame = frame;
}

AnimationFrame* AnimationFrame::clone() const
{
    // Deep copy: the sprite frame is cloned and the user info copied.
    return AnimationFrame::create(_spriteFrame->clone(), _delayUnits, _userInfo);
}

// ---------------------------------------------------------------------------------------

Animation* Animation::create()
{
    return createAutoreleased<Animation>([&](Animation* animation) { return animation->init(); });
}

Animation* Animation::createWithSpriteFrames(const Vector<SpriteFrame*>& frames, float delay, unsigned int loops)
{
    return createAutoreleased<Animation>(
        [&](Animation* animation) { return animation->initWithSpriteFrames(frames, delay, loops); });
}

Animation* Animation::create(const Vector<AnimationFrame*>& arrayOfAnimationFrameNames, float delayPerUnit,
                             unsigned int loops)
{
    return createAutoreleased<Animation>([&](Animation* animation) {
        return animation->initWithAnimationFrames(arrayOfAnimationFrameNames, delayPerUnit, loops);
    });
}

// An empty animation: no frames, zero delay per unit, one loop.
bool Animation::init() { return initWithSpriteFrames(Vector<SpriteFrame*>(), 0.0f, 1); }

bool Animation::initWithSpriteFrames(const Vector<SpriteFrame*>& frames, float delay, unsigned int loops)
{
    _delayPerUnit = delay;
    _loops = loops;
    // The list and the total are cleared first, because addSpriteFrame adds to both.
    _frames.clear();
    _totalDelayUnits = 0.0f;
    for (SpriteFrame* spriteFrame : frames) {
        addSpriteFrame(spriteFrame);
    }
    return true;
}

bool Animation::initWithAnimationFrames(const Vector<AnimationFrame*>& arrayOfAnimationFrames, float delayPerUnit,
                                        unsigned int loops)
{
    _delayPerUnit = delayPerUnit;
    _loops = loops;
    setFrames(arrayOfAnimationFrames);
    return true;
}

void Animation::setFrames(const Vector<AnimationFrame*>& frames)
{
    // The total is recomputed from the new list; the frame objects are shared with the caller's
    // Vector.
    _frames = frames;
    _totalDelayUnits = 0.0f;
    for (AnimationFrame* frame : _frames) {
        _totalDelayUnits += frame->getDelayUnits();
    }
}

void Animation::addSpriteFrame(SpriteFrame* spriteFrame)
{
    // Frames added this way weigh one delay unit each; with a delay of 0.1, four of them make a
    // 0.4 s pass.
    AnimationFrame* frame = AnimationFrame::create(spriteFrame, 1.0f, ValueMap());
    // When no frame is made, for example for a null sprite frame, the list and the total stay as
    // they were.
    if (frame == nullptr) {
        return;
    }
    _frames.pushBack(frame);
    _totalDelayUnits += 1.0f;
}

void Animation::addSpriteFrameWithFile(const std::string& filename)
{
    // The texture cache loads the image or reuses one already loaded, and the whole texture
    // becomes one frame.
    Texture2D* texture = Director::getInstance()->getTextureCache()->addImage(filename);
    if (texture == nullptr) {
        CCLOG("Animation: no frame added, cannot load '%s'", filename.c_str());
        return;
    }
    addSpriteFrameWithTexture(texture, Rect(Vec2::ZERO, texture->getContentSize()));
}

void Animation::addSpriteFrameWithTexture(Texture2D* texture, const Rect& rect)
{
    addSpriteFrame(SpriteFrame::createWithTexture(texture, rect));
}

Animation* Animation::clone() const
{
    // Copies the frame list, not the frames, so both animations share the same AnimationFrame
    // objects; the loops and delay per unit carry over, and the restore flag is then set on the
    // copy.
    Animation* copy = Animation::create(_frames, _delayPerUnit, _loops);
    if (copy != nullptr) {
        copy->setRestoreOriginalFrame(_restoreOriginalFrame);
    }
    return copy;
}

NS_CC_END
