#include "renderer/DamageRegion.h"

#include <algorithm>
#include <cmath>

NS_CC_BEGIN

void DamageRegion::Box::add(float x, float y)
{
    left = std::min(left, x);
    right = std::max(right, x);
    bottom = std::min(bottom, y);
    top = std::max(top, y);
}

void DamageRegion::Box::add(const Box& other)
{
    if (other.isEmpty()) return;
    add(other.left, other.bottom);
    add(other.right, other.top);
}

DamageRegion::Box DamageRegion::Box::intersection(const Box& other) const
{
    Box inside;
    inside.left = std::max(left, other.left);
    inside.bottom = std::max(bottom, other.bottom);
    inside.right = std::min(right, other.right);
    inside.top = std::min(top, other.top);
    return inside;
}

double DamageRegion::Box::area() const
{
    return isEmpty() ? 0.0 : static_cast<double>(right - left) * static_cast<double>(top - bottom);
}

namespace {

// Sharing more than an edge.
bool overlap(const DamageRegion::Box& a, const DamageRegion::Box& b)
{
    return a.left < b.right && b.left < a.right && a.bottom < b.top && b.bottom < a.top;
}

DamageRegion::Box unionOf(const DamageRegion::Box& a, const DamageRegion::Box& b)
{
    DamageRegion::Box both = a;
    both.add(b);
    return both;
}

// The pixels drawn in vain when two boxes are drawn as the one around them.
double wasteOfMerging(const DamageRegion::Box& a, const DamageRegion::Box& b)
{
    return unionOf(a, b).area() - a.area() - b.area();
}

}  // namespace

void DamageRegion::merge(std::vector<Box>* boxes, size_t most, double rectangleCost)
{
    // Each merge leaves one box fewer, so this ends; the lists are short enough (a few dozen at
    // most) for pairs to be compared all over again each time.
    for (;;) {
        const size_t count = boxes->size();
        size_t first = 0, second = 0;
        double leastWaste = 0.0;
        bool found = false, overlapping = false;
        for (size_t i = 0; i < count && !overlapping; ++i) {
            for (size_t j = i + 1; j < count; ++j) {
                const Box& a = (*boxes)[i];
                const Box& b = (*boxes)[j];
                // Boxes that overlap would draw their shared pixels twice: always one.
                overlapping = overlap(a, b);
                const double waste = wasteOfMerging(a, b);
                if (overlapping || !found || waste < leastWaste) {
                    first = i;
                    second = j;
                    leastWaste = waste;
                    found = true;
                }
                if (overlapping) break;
            }
        }
        const bool merging = overlapping || (found && (leastWaste <= rectangleCost || count > most));
        if (!merging) break;
        (*boxes)[first].add((*boxes)[second]);
        boxes->erase(boxes->begin() + static_cast<std::ptrdiff_t>(second));
    }
    if (boxes->size() < 2) return;
    // Each rectangle costs its own passes over the frame's draw calls and a copy to the window:
    // where the pixels between them all cost less, one box is drawn.
    Box around;
    double drawn = 0.0;
    for (const Box& box : *boxes) {
        around.add(box);
        drawn += box.area();
    }
    if (around.area() <= drawn + rectangleCost * static_cast<double>(boxes->size() - 1)) {
        boxes->assign(1, around);
    }
}

void DamageRegion::add(const Box& box)
{
    if (_whole || box.isEmpty()) return;
    _boxes.push_back(box);
    // A frame may change hundreds of things; kept to a few dozen boxes, merging stays cheap.
    if (_boxes.size() > 2 * static_cast<size_t>(MOST_RECTANGLES)) {
        merge(&_boxes, MOST_RECTANGLES, RECTANGLE_COST_PIXELS);
    }
}

void DamageRegion::add(const DamageRegion& other)
{
    _whole = _whole || other._whole;
    for (const Box& box : other._boxes) add(box);
}

std::vector<PixelRect> DamageRegion::toPixels(const PixelRect& viewport, int margin) const
{
    if (_whole) return {viewport};
    // Clamped in floats first: a box far off the screen must not overflow an int.
    const float viewLeft = static_cast<float>(viewport.x), viewBottom = static_cast<float>(viewport.y);
    const float viewRight = viewLeft + viewport.width, viewTop = viewBottom + viewport.height;
    // Edges a rounding error away from a whole pixel are on it.
    const float slack = 1e-3f;
    std::vector<Box> boxes = _boxes;
    merge(&boxes, MOST_RECTANGLES, RECTANGLE_COST_PIXELS);
    std::vector<PixelRect> pixels;
    for (const Box& box : boxes) {
        Box covering;
        covering.left = std::max(viewLeft, std::floor(box.left + slack) - margin);
        covering.bottom = std::max(viewBottom, std::floor(box.bottom + slack) - margin);
        covering.right = std::min(viewRight, std::ceil(box.right - slack) + margin);
        covering.top = std::min(viewTop, std::ceil(box.top - slack) + margin);
        if (covering.left < covering.right && covering.bottom < covering.top) {
            pixels.push_back(PixelRect{static_cast<int>(covering.left), static_cast<int>(covering.bottom),
                                       static_cast<int>(covering.right - covering.left),
                                       static_cast<int>(covering.top - covering.bottom)});
        }
    }
    // Rounding out and the margin may have brought rectangles together.
    return merged(pixels, RECTANGLE_COST_PIXELS);
}

std::vector<PixelRect> DamageRegion::merged(const std::vector<PixelRect>& rects, double rectangleCost)
{
    // Whole pixels are exact in floats far beyond any window.
    std::vector<Box> boxes;
    for (const PixelRect& rect : rects) {
        Box box;
        box.add(static_cast<float>(rect.x), static_cast<float>(rect.y));
        box.add(static_cast<float>(rect.x + rect.width), static_cast<float>(rect.y + rect.height));
        boxes.push_back(box);
    }
    merge(&boxes, MOST_RECTANGLES, rectangleCost);
    std::vector<PixelRect> result;
    for (const Box& box : boxes) {
        result.push_back(PixelRect{static_cast<int>(box.left), static_cast<int>(box.bottom),
                                   static_cast<int>(box.right - box.left), static_cast<int>(box.top - box.bottom)});
    }
    return result;
}

PixelRect DamageRegion::boundsOf(const std::vector<PixelRect>& rects, const PixelRect& viewport)
{
    if (rects.empty()) return PixelRect{viewport.x, viewport.y, 0, 0};
    int left = rects[0].x, bottom = rects[0].y, right = left + rects[0].width, top = bottom + rects[0].height;
    for (const PixelRect& rect : rects) {
        left = std::min(left, rect.x);
        bottom = std::min(bottom, rect.y);
        right = std::max(right, rect.x + rect.width);
        top = std::max(top, rect.y + rect.height);
    }
    return PixelRect{left, bottom, right - left, top - bottom};
}

NS_CC_END
