/*
 * Plays an Animation on a Sprite as an interval action. Its duration is one pass times the loop
 * count, and update maps progress t to frames through per-frame start times computed once at init.
 * startWithTarget captures the sprite's current frame when the animation asks for it to be
 * restored, and stop puts that frame back. A cursor walks the frames in order and is reset by each
 * new loop; a frame that carries user info raises a custom event as it is shown.
 */
#include <cmath>

#include "2d/CCActionInterval.h"
#include "2d/CCAnimation.h"
#include "2d/CCSprite.h"
#include "2d/CCSpriteFrame.h"
#include "base/AutoreleasedCreate.h"
#include "base/CCDirector.h"
#include "base/CCEventCustom.h"
#include "base/CCEventDispatcher.h"
#include "base/ccMacros.h"

NS_CC_BEGIN

namespace {
// Listeners receive a DisplayedEventInfo under this event name.
const char* const kFrameDisplayedEvent = "CCAnimationFrameDisplayedNotification";

// Shows `frame` on `sprite` keeping the sprite's blend function, which a new frame would reset.
void showFrame(Sprite* sprite, SpriteFrame* frame)
{
    const BlendFunc blend = sprite->getBlendFunc();
    sprite->setSpriteFrame(frame);
    sprite->setBlendFunc(blend);
}
}  // namespace

Animate* Animate::create(Animation* animation)
{
    return createAutoreleased<Animate>([&](Animate* animate) { return animate->initWithAnimation(animation); });
}

Animate::~Animate()
{
    CC_SAFE_RELEASE(_animation);
    CC_SAFE_RELEASE(_origFrame);
}

bool Animate::initWithAnimation(Animation* animation)
{
    if (animation == nullptr) {
        CCLOG("Animate: the animation must not be null");
        return false;
    }
    // Example: 4 delay units at 0.1 s per unit with 3 loops give 0.4 × 3 = 1.2 s.
    ActionInterval::initWithDuration(animation->getDuration() * static_cast<float>(animation->getLoops()));
    setAnimation(animation);
    _nextFrame = 0;
    _executedLoops = 0;
    // Each frame starts at the share of delay units before it; with no units at all every
    // frame starts at once.
    const float totalUnits = animation->getTotalDelayUnits();
    float unitsBefore = 0.0f;
    _splitTimes.clear();
    for (AnimationFrame* frame : animation->getFrames()) {
        // Frames with 1, 2 and 1 units (4 in total) get start fractions of 0, 0.25 and 0.75 of one
        // pass.
        _splitTimes.push_back(totalUnits > 0.0f ? unitsBefore / totalUnits : 0.0f);
        unitsBefore += frame->getDelayUnits();
    }
    return true;
}

void Animate::setAnimation(Animation* animation)
{
    if (_animation == animation) {
        return;
    }
    // Retaining before releasing keeps a shared object alive across the swap.
    CC_SAFE_RETAIN(animation);
    CC_SAFE_RELEASE(_animation);
    _animation = animation;
}

// Works on a clone of the animation; Animation::clone keeps the same frame objects.
Animate* Animate::clone() const { return Animate::create(_animation->clone()); }

Animate* Animate::reverse() const
{
    // Each frame is cloned, in reverse order; the delay per unit, the loops and the restore flag
    // carry over.
    Vector<AnimationFrame*> reversedFrames;
    const Vector<AnimationFrame*>& frames = _animation->getFrames();
    for (auto it = frames.rbegin(); it != frames.rend(); ++it) {
        reversedFrames.pushBack((*it)->clone());
    }
    Animation* reversed = Animation::create(reversedFrames, _animation->getDelayPerUnit(), _animation->getLoops());
    reversed->setRestoreOriginalFrame(_animation->getRestoreOriginalFrame());
    return Animate::create(reversed);
}

void Animate::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    auto* sprite = dynamic_cast<Sprite*>(target);
    if (sprite == nullptr) {
        CCLOG("Animate: the target is not a Sprite; no frames will be shown");
    }
    // Drops any frame kept by an earlier run, so a restart captures the sprite's current frame
    // anew.
    CC_SAFE_RELEASE_NULL(_origFrame);
    if (sprite != nullptr && _animation->getRestoreOriginalFrame()) {
        _origFrame = sprite->getSpriteFrame();
        CC_SAFE_RETAIN(_origFrame);
    }
    // Restart from the first frame of the first loop.
    _nextFrame = 0;
    _executedLoops = 0;
}

void Animate::stop()
{
    // Restores only when a frame was captured at start and the flag is still set.
    auto* sprite = dynamic_cast<Sprite*>(_target);
    if (sprite != nullptr && _origFrame != nullptr && _animation->getRestoreOriginalFrame()) {
        showFrame(sprite, _origFrame);
    }
    ActionInterval::stop();
}

void Animate::update(float t)
{
    // A target that is not a sprite gets no frames, as the warning in startWithTarget says.
    auto* sprite = dynamic_cast<Sprite*>(_target);
    if (sprite == nullptr) {
        return;
    }
    // At t = 1 the scaling is skipped, so every frame from the cursor on has a start at or below
    // t, and the pass ends on the last frame.
    if (t < 1.0f) {
        // A new pass starts the frame cursor over.
        t *= static_cast<float>(_animation->getLoops());
        // Example: with 2 loops, t = 0.6 becomes 1.2; loop 1 is past the loops executed so far, so
        // the cursor resets and t becomes 0.2.
        const auto loopNumber = static_cast<unsigned int>(t);
        if (loopNumber > _executedLoops) {
            _nextFrame = 0;
            ++_executedLoops;
        }
        t = std::fmod(t, 1.0f);
    }

    const Vector<AnimationFrame*>& frames = _animation->getFrames();
    const int numberOfFrames = static_cast<int>(frames.size());
    // Shows every frame whose start has passed since the last update, so frames skipped over by a
    // long step are still set and still raise their events, in order.
    for (int i = _nextFrame; i < numberOfFrames && i < static_cast<int>(_splitTimes.size()); ++i) {
        if (_splitTimes[static_cast<std::size_t>(i)] > t) {
            break;
        }
        _currFrameIndex = i;
        AnimationFrame* frame = frames.at(i);
        showFrame(sprite, frame->getSpriteFrame());
        _nextFrame = i + 1;
        if (!frame->getUserInfo().empty()) {
            // info lives on the stack, so listeners may read it only during dispatchEvent.
            AnimationFrame::DisplayedEventInfo info{_target, &frame->getUserInfo()};
            EventCustom event(kFrameDisplayedEvent);
            event.setUserData(&info);
            Director::getInstance()->getEventDispatcher()->dispatchEvent(&event);
        }
    }
}

NS_CC_END
