/*
 * Keys whole draw orders as lists of slot indices; apply copies the key in force into the
 * skeleton's draw order, and an empty list stands for the setup order.
 */
#include "spine/DrawOrderTimeline.h"

#include "spine/Skeleton.h"

namespace spine {

DrawOrderTimeline::DrawOrderTimeline(int frameCount)
    : _times(static_cast<size_t>(frameCount)), _drawOrders(static_cast<size_t>(frameCount))
{}

// The order is taken by value and moved into place.
void DrawOrderTimeline::setFrame(int frame, float time, std::vector<int> drawOrder)
{
    _times[frame] = time;
    _drawOrders[frame] = std::move(drawOrder);
}

void DrawOrderTimeline::apply(Skeleton& skeleton, float, float time, std::vector<Event*>*, const MixWeights& weights)
{
    const int frame = keyInForce(skeleton, _times, time, weights);
    if (frame < 0) {
        return;
    }
    const std::vector<int>& order = _drawOrders[frame];
    if (order.empty()) {
        resetToSetup(skeleton);
        return;
    }
    auto& drawOrder = skeleton.getDrawOrder();
    // Only the first order.size() entries are written, and each index must be a valid slot index.
    for (size_t i = 0; i < order.size(); ++i) {
        drawOrder[i] = skeleton.getSlots()[order[i]].get();
    }
}

void DrawOrderTimeline::resetToSetup(Skeleton& skeleton)
{
    auto& drawOrder = skeleton.getDrawOrder();
    for (size_t i = 0; i < drawOrder.size(); ++i) {
        // The setup order is slot index order.
        drawOrder[i] = skeleton.getSlots()[i].get();
    }
}

}  // namespace spine
