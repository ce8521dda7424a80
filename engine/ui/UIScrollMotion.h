#pragma once
// How scroll views move their content: a drag that stops at the edges (or, with bounce, goes past
// them at half the finger's speed), a throw that carries on after the finger lifts and settles,
// a spring back inside the edges, and timed scrolls by code. The views own the content node;
// this only computes where it goes, frame by frame.
#include "math/Vec2.h"

NS_CC_BEGIN
namespace ui {

// The positions the content may take: low <= position <= high on each axis.
struct ScrollLimits {
    Vec2 low;
    Vec2 high;

    Vec2 clamp(const Vec2& position) const;
    // Where a drag by `delta` takes content now at `from`: inside the limits, or with `bounce`
    // past them by half of what the finger asks.
    Vec2 drag(const Vec2& from, const Vec2& delta, bool bounce) const;
};

class ScrollMotion {
public:
    // A finger has to travel this far before a press becomes a drag.
    static constexpr float kDragStartInches = 7.0f / 160.0f;
    // How long `points` of the design resolution are on the screen, in inches.
    static float screenInches(float points);

    // The finger went down: a running scroll stops and the finger's speed is forgotten.
    void press();
    // The finger moved by `delta` (already reduced to the axes that scroll).
    void noteMove(const Vec2& delta);
    // The finger lifted with the content at `position`: past the limits it springs back over
    // `bounceBackDuration` seconds; otherwise, with `inertia`, a recent move throws it on, slowing
    // down and stopping at the limits.
    void release(const Vec2& position, const ScrollLimits& limits, bool inertia, float bounceBackDuration);

    // A timed scroll; `attenuated` starts fast and settles (quintic ease-out), otherwise linear.
    void scrollTo(const Vec2& from, const Vec2& to, float duration, bool attenuated);
    void stop() { _active = false; }
    bool isActive() const { return _active; }

    enum class Step { IDLE, MOVED, ARRIVED };
    // Advances the clock; while a scroll runs, `position` receives the content's next position.
    Step step(float dt, Vec2& position);

private:
    bool _active = false;
    bool _attenuated = true;
    float _duration = 0.0f;
    float _elapsed = 0.0f;
    Vec2 _start;
    Vec2 _target;
    // The finger's recent motion, for the throw.
    Vec2 _recentDelta;
    float _recentStart = 0.0f;
    float _lastMoveTime = 0.0f;
    float _clock = 0.0f;
};

}  // namespace ui
NS_CC_END
