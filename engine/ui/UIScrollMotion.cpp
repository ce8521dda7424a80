/*
 * Computes scroll content positions from finger input and a clock that only step() advances.
 * press, then noteMove for each move, then release, gather the finger's recent motion. On release
 * the content either springs back inside the limits or is thrown on by that motion. Each step()
 * then interpolates from the start to the target. The caller must call step every frame, even when
 * idle, because the throw window is measured on that clock.
 */
#include "ui/UIScrollMotion.h"

#include <algorithm>
#include <cmath>

#include "base/CCDirector.h"
#include "platform/CCGLView.h"

NS_CC_BEGIN
namespace ui {

namespace {
// The assumed screen density in pixels per inch for screenInches.
const float kScreenDpi = 160.0f;
// A move older than this when the finger lifts does not throw.
const float kThrowWindow = 0.1f;
// A throw travels 0.7 seconds' worth of the release velocity before clamping.
const float kInertiaMovementFactor = 0.7f;

// Goes from 0 at t = 0 to 1 at t = 1, rising steeply at first. For example, t = 0.5 gives 0.96875.
float quinticEaseOut(float t)
{
    float u = t - 1.0f;
    return u * u * u * u * u + 1.0f;
}
}  // namespace

Vec2 ScrollLimits::clamp(const Vec2& position) const
{
    // Each axis takes the minimum against high, then the maximum against low, so low wins if the
    // limits cross.
    return Vec2(std::max(low.x, std::min(high.x, position.x)), std::max(low.y, std::min(high.y, position.y)));
}

Vec2 ScrollLimits::drag(const Vec2& from, const Vec2& delta, bool bounce) const
{
    Vec2 wanted = from + delta;
    Vec2 inside = clamp(wanted);
    // Example: high.y = 0, from.y = 0 and delta.y = 10 give wanted 10 and inside 0, so the result
    // is 5.
    return bounce ? inside + (wanted - inside) * 0.5f : inside;
}

float ScrollMotion::screenInches(float points)
{
    GLView* view = Director::getInstance()->getOpenGLView();
    float scale = view ? view->getScaleX() : 1.0f;
    // The view's X scale turns design points into pixels, and the density turns pixels into
    // inches.
    return points * scale / kScreenDpi;
}

void ScrollMotion::press()
{
    stop();
    _recentDelta = Vec2::ZERO;
    _recentStart = _clock;
    _lastMoveTime = _clock;
}

void ScrollMotion::noteMove(const Vec2& delta)
{
    // A pause longer than the window drops the motion gathered before it.
    if (_clock - _lastMoveTime > kThrowWindow) _recentDelta = Vec2::ZERO;
    // The first move after a reset opens a new window at the current clock.
    if (_recentDelta.isZero()) _recentStart = _clock;
    _recentDelta += delta;
    _lastMoveTime = _clock;
}

void ScrollMotion::release(const Vec2& position, const ScrollLimits& limits, bool inertia, float bounceBackDuration)
{
    Vec2 inside = limits.clamp(position);
    // Being past the limits wins over any throw.
    if (position != inside) {
        scrollTo(position, inside, bounceBackDuration, true);
        return;
    }
    if (!inertia || _recentDelta.isZero() || _clock - _lastMoveTime > kThrowWindow) return;
    // The span is floored at one 60 Hz frame so a single quick move does not divide by nearly
    // zero. Example: 30 points over 0.05 s is 600 pt/s. The duration is the fourth root of 120,
    // about 3.31 s, and the target lies 420 points on, clamped to the limits.
    float span = std::max(_clock - _recentStart, 1.0f / 60.0f);
    Vec2 velocity = _recentDelta / span;
    float duration = std::max(0.1f, std::sqrt(std::sqrt(velocity.length() / 5.0f)));
    scrollTo(position, limits.clamp(position + velocity * kInertiaMovementFactor), duration, true);
}

void ScrollMotion::scrollTo(const Vec2& from, const Vec2& to, float duration, bool attenuated)
{
    _active = true;
    _attenuated = attenuated;
    _duration = duration;
    _elapsed = 0.0f;
    _start = from;
    _target = to;
}

ScrollMotion::Step ScrollMotion::step(float dt, Vec2& position)
{
    // The clock runs even when idle, which keeps noteMove and release timing correct.
    _clock += dt;
    if (!_active) return Step::IDLE;
    _elapsed += dt;
    // A zero duration arrives on the first step.
    float t = _duration > 0.0f ? std::min(1.0f, _elapsed / _duration) : 1.0f;
    float eased = _attenuated ? quinticEaseOut(t) : t;
    position = _start + (_target - _start) * eased;
    if (t < 1.0f) return Step::MOVED;
    _active = false;
    return Step::ARRIVED;
}

}  // namespace ui
NS_CC_END
