#pragma once
// A simple RGBA8 raster with premultiplied alpha, the form every step of the
// tool works in (cairo draws premultiplied; sums and downscales stay exact).
#include <cstddef>
#include <cstdint>
#include <vector>

namespace assetgen {

struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool empty() const { return w <= 0 || h <= 0; }
};

class Image {
public:
    Image() = default;
    Image(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }
    bool empty() const { return width_ == 0 || height_ == 0; }

    uint8_t* pixel(int x, int y) { return &data_[(static_cast<size_t>(y) * width_ + x) * 4]; }
    const uint8_t* pixel(int x, int y) const { return &data_[(static_cast<size_t>(y) * width_ + x) * 4]; }
    uint8_t alpha(int x, int y) const { return pixel(x, y)[3]; }
    std::vector<uint8_t>& bytes() { return data_; }
    const std::vector<uint8_t>& bytes() const { return data_; }

    // Smallest rectangle holding every pixel with alpha above `threshold`;
    // empty when there is none.
    PixelRect opaqueBounds(uint8_t threshold = 0) const;
    Image crop(const PixelRect& r) const;
    // Half size, each pixel the mean of a 2x2 block (sizes rounded up).
    Image halved() const;
    // Source-over of `src` with its top-left corner at (x, y).
    void drawOver(const Image& src, int x, int y);
    // Premultiplied add, clamped: used to check that parts sum to a whole.
    void addInto(const Image& src, int x, int y);
    // Keeps the shape, replaces colour by (r, g, b) at full strength.
    Image tinted(uint8_t r, uint8_t g, uint8_t b) const;
    // Every channel scaled by opacity / 255: the same image drawn fainter.
    Image withOpacity(uint8_t opacity) const;
    // Softened by three box blurs of `radius` pixels each way (close to a Gaussian); what lies
    // beyond the edges counts as transparent.
    Image blurred(int radius) const;
    // Scales to an exact size with a box filter (for previews and sheets).
    Image resized(int width, int height) const;
    void fill(uint8_t r, uint8_t g, uint8_t b, uint8_t a);

private:
    // Applies `blend(sourcePixel, destinationPixel)` where `src`, placed at (x, y), overlaps.
    template <typename Blend>
    void combine(const Image& src, int x, int y, Blend blend);

    int width_ = 0, height_ = 0;
    std::vector<uint8_t> data_;
};

}  // namespace assetgen
