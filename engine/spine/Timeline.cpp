/*
 * Finds and blends keyframes for skeleton timelines. lastKeyAtOrBefore binary-searches a sorted
 * key-time array. Timeline::keyInForce uses it for keys that hold until the next one, and puts the
 * property back to setup before the first key when no lower track keys it. CurveTimeline keeps one
 * time, valuesPerFrame floats and one easing curve per frame, filled by setFrame and the curve
 * setters. sample finds the segment, eases its progress through getCurvePercent and blends the two
 * keys.
 */
#include "spine/Timeline.h"

#include <algorithm>

#include "spine/MathUtil.h"

namespace spine {

int lastKeyAtOrBefore(const std::vector<float>& times, float time)
{
    // upper_bound finds the first key strictly after `time`, so one less is the last key at or
    // before it. With times {0,1,2}, time 1 gives index 2 and returns 1, and time -0.5 gives 0 and
    // returns -1. Among keys sharing a time, the later one wins.
    return static_cast<int>(std::upper_bound(times.begin(), times.end(), time) - times.begin()) - 1;
}

int Timeline::keyInForce(Skeleton& skeleton, const std::vector<float>& times, float time, const MixWeights& weights)
{
    const int frame = lastKeyAtOrBefore(times, time);
    // The reset happens only when the weights say nothing below keys this property; otherwise the
    // pose found is left alone and -1 is still returned.
    if (frame < 0 && weights.setupBelow) {
        resetToSetup(skeleton);
    }
    return frame;
}

CurveTimeline::CurveTimeline(int frameCount, int valuesPerFrame)
    : _valuesPerFrame(valuesPerFrame),
      _times(static_cast<size_t>(frameCount)),
      _values(static_cast<size_t>(frameCount * valuesPerFrame)),
      _curves(static_cast<size_t>(frameCount))
{}

void CurveTimeline::setFrame(int frame, float time, const float* values)
{
    _times[frame] = time;
    std::copy(values, values + _valuesPerFrame, _values.begin() + frame * _valuesPerFrame);
}

void CurveTimeline::setLinear(int frame) { _curves[frame].type = CurveType::Linear; }

void CurveTimeline::setStepped(int frame) { _curves[frame].type = CurveType::Stepped; }

void CurveTimeline::setCurve(int frame, float cx1, float cy1, float cx2, float cy2)
{
    Curve& curve = _curves[frame];
    curve.type = CurveType::Bezier;
    for (int i = 0; i < kBezierSamples; ++i) {
        // The nine samples sit at t = 0.1 .. 0.9; the end points (0,0) and (1,1) are implied and
        // never stored.
        const float t = (i + 1) / 10.0f;
        const float u = 1 - t;
        curve.samples[i * 2] = 3 * u * u * t * cx1 + 3 * u * t * t * cx2 + t * t * t;
        curve.samples[i * 2 + 1] = 3 * u * u * t * cy1 + 3 * u * t * t * cy2 + t * t * t;
    }
}

float CurveTimeline::getCurvePercent(int frame, float percent) const
{
    const Curve& curve = _curves[frame];
    if (curve.type == CurveType::Linear) {
        return percent;
    }
    if (curve.type == CurveType::Stepped) {
        // Stepped returns 0 progress, so the value stays at the earlier key until the next key
        // takes over.
        return 0;
    }
    // Straight lines between the samples: find the first sample at or past `percent`.
    float previousX = 0, previousY = 0;
    for (int i = 0; i < kBezierSamples; ++i) {
        const float x = curve.samples[i * 2], y = curve.samples[i * 2 + 1];
        if (x >= percent) {
            // The x == previousX test avoids dividing by zero when two samples share an x. For
            // percent 0.05 and a first sample (0.1, 0.2), the result is 0 + 0.2 * 0.05 / 0.1 =
            // 0.1.
            return x == previousX ? y : previousY + (y - previousY) * (percent - previousX) / (x - previousX);
        }
        previousX = x;
        previousY = y;
    }
    // Past the last sample (t = 0.9) the line runs on to the implied end point (1,1).
    return previousX >= 1 ? 1 : previousY + (1 - previousY) * (percent - previousX) / (1 - previousX);
}

void CurveTimeline::sample(float time, float* out, bool angles) const
{
    const int frame = lastKeyAtOrBefore(_times, time);
    // The caller must have checked that `time` is at or after the first key, so that frame is at
    // least 0.
    const float* from = &_values[frame * _valuesPerFrame];
    // At or after the last key there is no next key, so the last key's values are copied
    // unchanged.
    if (frame + 1 >= getFrameCount()) {
        std::copy(from, from + _valuesPerFrame, out);
        return;
    }
    const float* to = from + _valuesPerFrame;
    const float span = _times[frame + 1] - _times[frame];
    // Two keys at the same time give a zero span, and the later key is then taken in full (linear
    // 1).
    const float linear = span > 0 ? (time - _times[frame]) / span : 1;
    const float percent = getCurvePercent(frame, linear);
    for (int i = 0; i < _valuesPerFrame; ++i) {
        // For angles the difference goes through wrapDegrees so that the turn takes the shorter
        // way round, as the header describes.
        const float change = angles ? wrapDegrees(to[i] - from[i]) : to[i] - from[i];
        out[i] = from[i] + change * percent;
    }
}

}  // namespace spine
