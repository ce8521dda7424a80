#pragma once
#include <vector>

namespace spine {

class Skeleton;
class Event;

// How a timeline's value meets the pose before its first key: the first track brings keyed
// properties back to the setup pose there, higher tracks leave them alone.
enum class MixBlend { Setup, First, Replace };

class Timeline {
public:
    virtual ~Timeline() = default;

    // Poses the skeleton at `time`. Event keys in (lastTime, time] are appended to `events`.
    virtual void apply(Skeleton& skeleton, float lastTime, float time, std::vector<Event*>* events,
                       MixBlend blend) = 0;
    // Puts whatever this timeline keys back to the setup pose.
    virtual void resetToSetup(Skeleton& skeleton) = 0;
    // Time of the last key.
    virtual float getDuration() const = 0;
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
