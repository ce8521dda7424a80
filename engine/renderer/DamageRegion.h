#pragma once
#include "renderer/CCRenderBackend.h"

NS_CC_BEGIN

// The part of a picture that changed between two frames, as one rectangle that grows to take in
// each changed box. It starts empty; setWhole() stands for "everything", used when what changed
// cannot be told.
class DamageRegion {
public:
    // A box in pixels (or texture coordinates), y up; left > right when empty.
    struct Box {
        float left = 1e30f, bottom = 1e30f, right = -1e30f, top = -1e30f;
        bool isEmpty() const { return left > right || bottom > top; }
        void add(float x, float y);
        void add(const Box& other);
        Box intersection(const Box& other) const;
    };

    void add(const Box& box);
    void add(const DamageRegion& other);
    void setWhole() { _whole = true; }
    bool isWhole() const { return _whole; }
    bool isEmpty() const { return !_whole && _box.isEmpty(); }
    const Box& getBox() const { return _box; }

    // Whole pixels that cover the region, grown by `margin` on each side and clipped to
    // `viewport`; the whole viewport when the region is whole, a zero-sized box when empty.
    PixelRect toPixels(const PixelRect& viewport, int margin) const;

private:
    Box _box;
    bool _whole = false;
};

NS_CC_END
