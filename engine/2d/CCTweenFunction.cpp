/*
 * Implements easing curves that map a normalised time, 0 at the start and 1 at the end, to
 * animation progress. Most curves run from 0 to 1, while the back and elastic curves overshoot
 * that range along the way. tweenTo picks a curve by TweenType. It passes easingParam's first
 * value as the elastic period, or the whole array as Bézier control points for CUSTOM_EASING. The
 * in-out variants double the time, run the in-curve scaled by 0.5 on the first half and the
 * mirrored out-curve on the second.
 */
#include "2d/CCTweenFunction.h"

#include <cmath>

NS_CC_BEGIN

namespace tweenfunc {

namespace {
constexpr float kPi = 3.14159265358979323846f;
constexpr float kHalfPi = kPi / 2.0f;
// With this overshoot, backEaseIn dips to about -0.1 near t = 0.42 before rising to 1.
constexpr float kBackOvershoot = 1.70158f;
// The in-out variant uses 1.70158 × 1.525, about 2.595, as its overshoot.
constexpr float kBackInOutOvershoot = kBackOvershoot * 1.525f;
// This period is used by the elastic curves whenever easingParam is null.
constexpr float kDefaultElasticPeriod = 0.3f;

// The bouncing ball falling onto the floor: four parabolas of shrinking height.
float bounceTime(float time)
{
    // k equals 2.75², so the first parabola reaches exactly 1 at t = 1/2.75. Each later parabola
    // is centred in its interval with floors of 0.75, 0.9375 and 0.984375. At t = 1 the last one
    // gives 0.984375 + 7.5625 · (0.125/2.75)² = 1.
    const float k = 7.5625f;
    if (time < 1.0f / 2.75f) {
        return k * time * time;
    }
    if (time < 2.0f / 2.75f) {
        // Centring makes each segment return to 1 at its end. At t = 2/2.75 the shifted time is
        // 0.5/2.75, and k times its square is 0.25, so 0.75 + 0.25 = 1.
        time -= 1.5f / 2.75f;
        return k * time * time + 0.75f;
    }
    if (time < 2.5f / 2.75f) {
        time -= 2.25f / 2.75f;
        return k * time * time + 0.9375f;
    }
    time -= 2.625f / 2.75f;
    return k * time * time + 0.984375f;
}

// With shift = period/4, as every caller passes, this becomes -cos(2πt/period), which is -1 at t =
// 0. That makes elastic-out start at 0 and elastic-in end at 1.
float sineOfPhase(float time, float shift, float period) { return std::sin((time - shift) * kPi * 2.0f / period); }
}  // namespace

float linear(float time) { return time; }

float sineEaseIn(float time) { return 1.0f - std::cos(time * kHalfPi); }
float sineEaseOut(float time) { return std::sin(time * kHalfPi); }
// This is half a cosine wave: 0 at time 0, 0.5 at 0.5 and 1 at 1.
float sineEaseInOut(float time) { return -0.5f * (std::cos(kPi * time) - 1.0f); }

float quadEaseIn(float time) { return time * time; }
// Equals 1 - (1 - t)², so time 0.5 gives 0.75.
float quadEaseOut(float time) { return -time * (time - 2.0f); }
float quadEaseInOut(float time)
{
    time *= 2.0f;
    if (time < 1.0f) {
        return 0.5f * time * time;
    }
    time -= 1.0f;
    // Time 0.75 doubles to 1.5 and shifts to 0.5, giving -0.5 · (0.5 · -1.5 - 1) = 0.875.
    return -0.5f * (time * (time - 2.0f) - 1.0f);
}

float cubicEaseIn(float time) { return time * time * time; }
float cubicEaseOut(float time)
{
    // Shifting by 1 gives (t - 1)³ + 1, the in-curve mirrored through the point (1, 1).
    time -= 1.0f;
    return time * time * time + 1.0f;
}
float cubicEaseInOut(float time)
{
    time *= 2.0f;
    if (time < 1.0f) {
        return 0.5f * time * time * time;
    }
    time -= 2.0f;
    // After subtracting 2 the cube lies in [-1, 0], so the result climbs from 0.5 to 1 across the
    // second half.
    return 0.5f * (time * time * time + 2.0f);
}

float quartEaseIn(float time) { return time * time * time * time; }
float quartEaseOut(float time)
{
    time -= 1.0f;
    return -(time * time * time * time - 1.0f);
}
float quartEaseInOut(float time)
{
    time *= 2.0f;
    if (time < 1.0f) {
        return 0.5f * time * time * time * time;
    }
    time -= 2.0f;
    return -0.5f * (time * time * time * time - 2.0f);
}

float quintEaseIn(float time) { return time * time * time * time * time; }
float quintEaseOut(float time)
{
    time -= 1.0f;
    return time * time * time * time * time + 1.0f;
}
float quintEaseInOut(float time)
{
    time *= 2.0f;
    if (time < 1.0f) {
        return 0.5f * time * time * time * time * time;
    }
    time -= 2.0f;
    return 0.5f * (time * time * time * time * time + 2.0f);
}

// The curve is shifted down by 0.001 so it starts near zero; its end value is therefore 0.999.
float expoEaseIn(float time) { return time == 0.0f ? 0.0f : std::pow(2.0f, 10.0f * (time - 1.0f)) - 0.001f; }
// Time 1 is pinned because the formula alone gives 1 - 2^-10, about 0.99902.
float expoEaseOut(float time) { return time == 1.0f ? 1.0f : 1.0f - std::pow(2.0f, -10.0f * time); }
float expoEaseInOut(float time)
{
    // Both ends are pinned because the exponential branches give about 0.00049 at time 0 and
    // 0.99951 at time 1.
    if (time == 0.0f || time == 1.0f) {
        return time;
    }
    if (time < 0.5f) {
        return 0.5f * std::pow(2.0f, 10.0f * (time * 2.0f - 1.0f));
    }
    return 0.5f * (2.0f - std::pow(2.0f, -10.0f * (time * 2.0f - 1.0f)));
}

// Traces a quarter circle, flat at the start and vertical at the end.
float circEaseIn(float time) { return 1.0f - std::sqrt(1.0f - time * time); }
float circEaseOut(float time)
{
    time -= 1.0f;
    return std::sqrt(1.0f - time * time);
}
float circEaseInOut(float time)
{
    time *= 2.0f;
    if (time < 1.0f) {
        return -0.5f * (std::sqrt(1.0f - time * time) - 1.0f);
    }
    time -= 2.0f;
    return 0.5f * (std::sqrt(1.0f - time * time) + 1.0f);
}

float elasticEaseIn(float time, float period)
{
    // The ends are returned exactly. Between them the result is the sine shaped by a 2^(10t)
    // envelope.
    if (time == 0.0f || time == 1.0f) {
        return time;
    }
    const float shift = period / 4.0f;
    // Shifting moves time into [-1, 0], so the envelope 2^(10t) grows to 1 at the end, where the
    // overshoot is largest.
    time -= 1.0f;
    return -std::pow(2.0f, 10.0f * time) * sineOfPhase(time, shift, period);
}
float elasticEaseOut(float time, float period)
{
    if (time == 0.0f || time == 1.0f) {
        return time;
    }
    const float shift = period / 4.0f;
    return std::pow(2.0f, -10.0f * time) * sineOfPhase(time, shift, period) + 1.0f;
}
float elasticEaseInOut(float time, float period)
{
    if (time == 0.0f || time == 1.0f) {
        return time;
    }
    time = time * 2.0f - 1.0f;
    // A zero period is replaced by 0.45 before the quarter-period shift is computed.
    if (period == 0.0f) {
        period = 0.45f;
    }
    const float shift = period / 4.0f;
    if (time < 0.0f) {
        // On the first half the doubled and shifted time is negative, so this is the in-curve at
        // half height.
        return -0.5f * std::pow(2.0f, 10.0f * time) * sineOfPhase(time, shift, period);
    }
    return std::pow(2.0f, -10.0f * time) * sineOfPhase(time, shift, period) * 0.5f + 1.0f;
}

float backEaseIn(float time) { return time * time * ((kBackOvershoot + 1.0f) * time - kBackOvershoot); }
float backEaseOut(float time)
{
    time -= 1.0f;
    return time * time * ((kBackOvershoot + 1.0f) * time + kBackOvershoot) + 1.0f;
}
float backEaseInOut(float time)
{
    const float s = kBackInOutOvershoot;
    time *= 2.0f;
    if (time < 1.0f) {
        return time * time * ((s + 1.0f) * time - s) / 2.0f;
    }
    time -= 2.0f;
    return time * time * ((s + 1.0f) * time + s) / 2.0f + 1.0f;
}

float bounceEaseIn(float time) { return 1.0f - bounceTime(1.0f - time); }
float bounceEaseOut(float time) { return bounceTime(time); }
float bounceEaseInOut(float time)
{
    if (time < 0.5f) {
        // Both branches give 0.5 at time 0.5, since bounceTime(0) is 0.
        return (1.0f - bounceTime(1.0f - time * 2.0f)) * 0.5f;
    }
    return bounceTime(time * 2.0f - 1.0f) * 0.5f + 0.5f;
}

// easingParam holds four (x, y) control points; the curve's height follows their y values.
float customEase(float time, float* easingParam)
{
    if (easingParam == nullptr) {
        return time;
    }
    // Only odd indices are read, and time is used directly as the Bézier parameter. The x values
    // at indices 0, 2, 4 and 6 have no effect here.
    return bezieratFunction(easingParam[1], easingParam[3], easingParam[5], easingParam[7], time);
}

// Rate 2 gives t². easeOut uses 1/rate, so rate 2 gives √t and time 0.25 maps to 0.5.
float easeIn(float time, float rate) { return std::pow(time, rate); }
float easeOut(float time, float rate) { return std::pow(time, 1.0f / rate); }
float easeInOut(float time, float rate)
{
    time *= 2.0f;
    if (time < 1.0f) {
        return 0.5f * std::pow(time, rate);
    }
    // The second half mirrors the first. Time 0.75 with rate 2 doubles to 1.5 and gives 1 - 0.5 ·
    // 0.5² = 0.875.
    return 1.0f - 0.5f * std::pow(2.0f - time, rate);
}

float quadraticIn(float time) { return quadEaseIn(time); }
float quadraticOut(float time) { return quadEaseOut(time); }
float quadraticInOut(float time) { return quadEaseInOut(time); }

float bezieratFunction(float a, float b, float c, float d, float t)
{
    const float u = 1.0f - t;
    // Cubic Bernstein form: the value is a at t = 0 and d at t = 1, and t = 0.5 gives (a + 3b + 3c
    // + d) / 8.
    return u * u * u * a + 3.0f * t * u * u * b + 3.0f * t * t * u * c + t * t * t * d;
}

float tweenTo(float time, TweenType type, float* easingParam)
{
    // easingParam[0] serves both as the elastic period and, for custom easing, as the first
    // control point's x. A null array selects the 0.3 period.
    const float period = easingParam != nullptr ? easingParam[0] : kDefaultElasticPeriod;
    switch (type) {
    case CUSTOM_EASING: return customEase(time, easingParam);
    case Linear: return linear(time);
    case Sine_EaseIn: return sineEaseIn(time);
    case Sine_EaseOut: return sineEaseOut(time);
    case Sine_EaseInOut: return sineEaseInOut(time);
    case Quad_EaseIn: return quadEaseIn(time);
    case Quad_EaseOut: return quadEaseOut(time);
    case Quad_EaseInOut: return quadEaseInOut(time);
    case Cubic_EaseIn: return cubicEaseIn(time);
    case Cubic_EaseOut: return cubicEaseOut(time);
    case Cubic_EaseInOut: return cubicEaseInOut(time);
    case Quart_EaseIn: return quartEaseIn(time);
    case Quart_EaseOut: return quartEaseOut(time);
    case Quart_EaseInOut: return quartEaseInOut(time);
    case Quint_EaseIn: return quintEaseIn(time);
    case Quint_EaseOut: return quintEaseOut(time);
    case Quint_EaseInOut: return quintEaseInOut(time);
    case Expo_EaseIn: return expoEaseIn(time);
    case Expo_EaseOut: return expoEaseOut(time);
    case Expo_EaseInOut: return expoEaseInOut(time);
    case Circ_EaseIn: return circEaseIn(time);
    case Circ_EaseOut: return circEaseOut(time);
    case Circ_EaseInOut: return circEaseInOut(time);
    case Elastic_EaseIn: return elasticEaseIn(time, period);
    case Elastic_EaseOut: return elasticEaseOut(time, period);
    case Elastic_EaseInOut: return elasticEaseInOut(time, period);
    case Back_EaseIn: return backEaseIn(time);
    case Back_EaseOut: return backEaseOut(time);
    case Back_EaseInOut: return backEaseInOut(time);
    case Bounce_EaseIn: return bounceEaseIn(time);
    case Bounce_EaseOut: return bounceEaseOut(time);
    case Bounce_EaseInOut: return bounceEaseInOut(time);
    // TWEEN_EASING_MAX, and any value outside the listed cases, falls through to the linear
    // result.
    case TWEEN_EASING_MAX: break;
    }
    return time;
}

}  // namespace tweenfunc

NS_CC_END
