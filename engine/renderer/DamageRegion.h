#pragma once
#include <vector>

#include "renderer/CCRenderBackend.h"

NS_CC_BEGIN

// The part of a picture that changed between two frames, as a few rectangles: things that
// change far apart (a bee in one corner, a cloud in the other) keep rectangles of their own,
// so that redrawing them costs their pixels rather than everything between them. Rectangles
// that overlap or lie close become one, and so does a list that would cost more to draw
// rectangle by rectangle than as one. It starts empty; setWhole() stands for "everything",
// used when what changed cannot be told.
class DamageRegion {
public:
    // A box in pixels (or texture coordinates), y up; left > right when empty.
    struct Box {
        float left = 1e30f, bottom = 1e30f, right = -1e30f, top = -1e30f;
        bool isEmpty() const { return left > right || bottom > top; }
        void add(float x, float y);
        void add(const Box& other);
        Box intersection(const Box& other) const;
        double area() const;
    };

    // The most rectangles toPixels() gives; more are merged, the closest first.
    static const int MOST_RECTANGLES = 16;
    // What drawing and showing one rectangle more costs, in pixels drawn (each draw call made
    // once more, one more copy to the window): two rectangles become one where the pixels
    // between them cost less than that.
    static constexpr double RECTANGLE_COST_PIXELS = 32.0 * 32.0;

    void add(const Box& box);
    void add(const DamageRegion& other);
    void setWhole() { _whole = true; }
    bool isWhole() const { return _whole; }
    bool isEmpty() const { return !_whole && _boxes.empty(); }

    // Whole pixels that cover the region, each rectangle grown by `margin` on each side and
    // clipped to `viewport`; no two of them share a pixel, and there are at most
    // MOST_RECTANGLES. The whole viewport when the region is whole, none when it is empty.
    std::vector<PixelRect> toPixels(const PixelRect& viewport, int margin) const;
    // `rects` merged the same way, for a task where each rectangle costs `rectangleCost` pixels.
    static std::vector<PixelRect> merged(const std::vector<PixelRect>& rects, double rectangleCost);
    // The box around `rects`; zero-sized at the viewport's corner when there are none.
    static PixelRect boundsOf(const std::vector<PixelRect>& rects, const PixelRect& viewport);

private:
    // Merges boxes until none overlap, none lie close, at most `most` remain and the list costs
    // less than the box around it; each box costs `rectangleCost` pixels more.
    static void merge(std::vector<Box>* boxes, size_t most, double rectangleCost);

    std::vector<Box> _boxes;  // as added, merged only once there are many
    bool _whole = false;
};

NS_CC_END
