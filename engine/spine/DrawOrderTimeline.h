#pragma once
#include <vector>

#include "spine/Timeline.h"

namespace spine {

// Keys the order in which slots are drawn; each key holds until the next.
class DrawOrderTimeline : public Timeline {
public:
    explicit DrawOrderTimeline(int frameCount);

    // `drawOrder` lists slot indices back to front; empty means the setup order.
    void setFrame(int frame, float time, std::vector<int> drawOrder);

    void apply(Skeleton& skeleton, float lastTime, float time, std::vector<Event*>* events,
               const MixWeights& weights) override;
    void resetToSetup(Skeleton& skeleton) override;
    float getDuration() const override { return _times.empty() ? 0 : _times.back(); }
    int getPropertyId() const override { return makePropertyId(TimelineType::DrawOrder, 0); }

private:
    std::vector<float> _times;
    std::vector<std::vector<int>> _drawOrders;
};

}  // namespace spine
