#pragma once
#include <vector>

namespace spine {

class Skeleton;
class Event;

// What a timeline poses, for telling which animations key the same property.
enum class TimelineType { Rotate, Translate, Scale, Shear, Color, Attachment, DrawOrder, Event };

// The kind in the high bits, the bone or slot index below.
inline int makePropertyId(TimelineType type, int index) { return (static_cast<int>(type) << 24) + index; }
inline TimelineType timelineTypeOf(int propertyId) { return static_cast<TimelineType>(propertyId >> 24); }

// How a timeline's keyed value meets the pose it finds. A number property becomes
//     setup + keep * (current - setup) + take * (keyed - setup)
// so {keep 0, take 1} poses the keyed value alone, and {keep 1 - a, take a} moves the current
// value the fraction a of the way to the keyed one. An angle turns the shorter way from the
// current value. Before its first key a timeline keys nothing: with `setupBelow` it then brings
// the property towards its setup value with the same weights; without it (a lower track keys the
// property) it leaves the property alone. Attachment and draw-order timelines cannot fade: they
// either apply or not, and the animation state decides which.
struct MixWeights {
    float keep = 0;
    float take = 1;
    bool setupBelow = true;
};

// `keyed` mixed into `current` as the weights say.
inline float mixValue(float current, float setup, float keyed, const MixWeights& weights)
{
    if (weights.keep == 0 && weights.take == 1) {
        return keyed;
    }
    return setup + weights.keep * (current - setup) + weights.take * (keyed - setup);
}

class Timeline {
public:
    virtual ~Timeline() = default;

    // Poses the skeleton at `time`. Event keys in (lastTime, time] are appended to `events`.
    virtual void apply(Skeleton& skeleton, float lastTime, float time, std::vector<Event*>* events,
                       const MixWeights& weights) = 0;
    // Puts whatever this timeline keys back to the setup pose.
    virtual void resetToSetup(Skeleton& skeleton) = 0;
    // Time of the last key.
    virtual float getDuration() const = 0;
    // Equal for timelines that pose the same property.
    virtual int getPropertyId() const = 0;

protected:
    // For keys that hold until the next one: the key in force at `time`, or -1 before the first
    // key, where the property has then gone back to its setup value if nothing below keys it.
    int keyInForce(Skeleton& skeleton, const std::vector<float>& times, float time, const MixWeights& weights);
};

// Index of the last key whose time is at or before `time` (keys sorted by time); -1 if none.
int lastKeyAtOrBefore(const std::vector<float>& times, float time);

// A timeline whose keys hold numbers, eased from one key to the next by a per-key curve.
class CurveTimeline : public Timeline {
public:
    CurveTimeline(int frameCount, int valuesPerFrame);

    int getFrameCount() const { return static_cast<int>(_times.size()); }
    void setFrame(int frame, float time, const float* values);
    void setLinear(int frame);
    void setStepped(int frame);
    // A cubic Bezier from (0,0) to (1,1) with control points (cx1,cy1) and (cx2,cy2).
    void setCurve(int frame, float cx1, float cy1, float cx2, float cy2);
    // The eased progress for a linear progress `percent` through the segment after `frame`.
    float getCurvePercent(int frame, float percent) const;

    float getDuration() const override { return _times.empty() ? 0 : _times.back(); }

protected:
    bool isBeforeFirstKey(float time) const { return _times.empty() || time < _times.front(); }
    // The values at `time` (at or after the first key). With `angles`, the way from one key
    // to the next is the shorter way round.
    void sample(float time, float* out, bool angles) const;

private:
    enum class CurveType { Linear, Stepped, Bezier };
    static constexpr int kBezierSamples = 9;
    struct Curve {
        CurveType type = CurveType::Linear;
        float samples[kBezierSamples * 2] = {};  // (x, y) at parameter 0.1 .. 0.9
    };

    int _valuesPerFrame;
    std::vector<float> _times;
    std::vector<float> _values;
    std::vector<Curve> _curves;
};

}  // namespace spine
