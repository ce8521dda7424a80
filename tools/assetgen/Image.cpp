/*
 * Pixel operations on Image, whose bytes run R, G, B, A per pixel in rows with no padding, with
 * colour premultiplied by alpha. crop, halved, tinted, withOpacity, blurred and resized return new
 * images and leave the source as it was. drawOver, addInto and fill change the image in place.
 * drawOver and addInto place their source through combine, which clips it, so a source lying
 * partly or wholly outside the target changes only the pixels where the two overlap.
 */
#include "Image.h"

#include <algorithm>
#include <cmath>

namespace assetgen {

// Every byte starts at zero, which is fully transparent.
Image::Image(int width, int height) : width_(width), height_(height), data_(static_cast<size_t>(width) * height * 4, 0)
{}

PixelRect Image::opaqueBounds(uint8_t threshold) const
{
    // The bounds start inverted so the first qualifying pixel sets all four; maxX still at -1
    // afterwards means no pixel qualified.
    int minX = width_, minY = height_, maxX = -1, maxY = -1;
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            if (alpha(x, y) > threshold) {
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
                minY = std::min(minY, y);
                maxY = std::max(maxY, y);
            }
        }
    }
    if (maxX < 0) return {};
    // The max values are inclusive, hence + 1; example: opaque pixels only in columns 3 to 5 give
    // x 3 and w 3.
    return {minX, minY, maxX - minX + 1, maxY - minY + 1};
}

Image Image::crop(const PixelRect& r) const
{
    Image out(r.w, r.h);
    for (int y = 0; y < r.h; ++y) {
        int sy = r.y + y;
        // Rows and columns of r that fall outside the image stay transparent, so a crop can also
        // pad.
        if (sy < 0 || sy >= height_) continue;
        for (int x = 0; x < r.w; ++x) {
            int sx = r.x + x;
            if (sx < 0 || sx >= width_) continue;
            std::copy_n(pixel(sx, sy), 4, out.pixel(x, y));
        }
    }
    return out;
}

Image Image::halved() const
{
    // Odd sizes round up, and the clamp reuses the edge pixel; example: a width of 5 gives 3, and
    // output column 2 averages source column 4 with itself.
    Image out((width_ + 1) / 2, (height_ + 1) / 2);
    for (int y = 0; y < out.height_; ++y) {
        for (int x = 0; x < out.width_; ++x) {
            for (int c = 0; c < 4; ++c) {
                int sum = 0;
                for (int dy = 0; dy < 2; ++dy)
                    for (int dx = 0; dx < 2; ++dx) {
                        int sx = std::min(2 * x + dx, width_ - 1), sy = std::min(2 * y + dy, height_ - 1);
                        sum += pixel(sx, sy)[c];
                    }
                // Adding 2 rounds the mean of four to the nearest value.
                out.pixel(x, y)[c] = static_cast<uint8_t>((sum + 2) / 4);
            }
        }
    }
    return out;
}

template <typename Blend>
void Image::combine(const Image& src, int ox, int oy, Blend blend)
{
    for (int y = 0; y < src.height_; ++y) {
        int dy = oy + y;
        if (dy < 0 || dy >= height_) continue;
        for (int x = 0; x < src.width_; ++x) {
            int dx = ox + x;
            if (dx >= 0 && dx < width_) blend(src.pixel(x, y), pixel(dx, dy));
        }
    }
}

void Image::drawOver(const Image& src, int ox, int oy)
{
    combine(src, ox, oy, [](const uint8_t* s, uint8_t* d) {
        // Premultiplied source-over: source plus destination times (255 - source alpha) / 255,
        // rounded. For valid premultiplied input no channel exceeds its alpha, so the result stays
        // within 255.
        int inv = 255 - s[3];
        for (int c = 0; c < 4; ++c) d[c] = static_cast<uint8_t>(s[c] + (d[c] * inv + 127) / 255);
    });
}

void Image::addInto(const Image& src, int ox, int oy)
{
    combine(src, ox, oy, [](const uint8_t* s, uint8_t* d) {
        for (int c = 0; c < 4; ++c) d[c] = static_cast<uint8_t>(std::min(255, d[c] + s[c]));
    });
}

Image Image::tinted(uint8_t r, uint8_t g, uint8_t b) const
{
    Image out(width_, height_);
    for (size_t i = 0; i < data_.size(); i += 4) {
        int a = data_[i + 3];
        // Each channel becomes the new colour scaled by the pixel's alpha, so the result stays
        // premultiplied and the old colour is dropped.
        out.data_[i] = static_cast<uint8_t>((r * a + 127) / 255);
        out.data_[i + 1] = static_cast<uint8_t>((g * a + 127) / 255);
        out.data_[i + 2] = static_cast<uint8_t>((b * a + 127) / 255);
        out.data_[i + 3] = static_cast<uint8_t>(a);
    }
    return out;
}

Image Image::withOpacity(uint8_t opacity) const
{
    Image out(width_, height_);
    // Alpha is scaled along with colour, so the result remains valid premultiplied data.
    for (size_t i = 0; i < data_.size(); ++i) out.data_[i] = static_cast<uint8_t>((data_[i] * opacity + 127) / 255);
    return out;
}

namespace {

// One box blur along a line of `count` pixels, `stride` bytes apart, of one channel: each value
// becomes the mean of the 2 * radius + 1 values around it, zero beyond the ends.
void boxBlurLine(uint8_t* line, int count, size_t stride, int radius, std::vector<int>& scratch)
{
    // The values are copied out first because the line is overwritten while the window slides, and
    // later sums must see the original values.
    scratch.assign(static_cast<size_t>(count), 0);
    for (int i = 0; i < count; ++i) scratch[static_cast<size_t>(i)] = line[static_cast<size_t>(i) * stride];
    const int window = 2 * radius + 1;
    int sum = 0;
    // The sum is primed with the first radius values; each step then adds i + radius and drops i -
    // radius - 1. The divisor is always the full window, so near the ends it averages in zeros:
    // with radius 1, position 0 becomes (v0 + v1) / 3, rounded.
    for (int i = 0; i < radius && i < count; ++i) sum += scratch[static_cast<size_t>(i)];
    for (int i = 0; i < count; ++i) {
        if (i + radius < count) sum += scratch[static_cast<size_t>(i + radius)];
        if (i - radius - 1 >= 0) sum -= scratch[static_cast<size_t>(i - radius - 1)];
        line[static_cast<size_t>(i) * stride] = static_cast<uint8_t>((sum + window / 2) / window);
    }
}

}  // namespace

Image Image::blurred(int radius) const
{
    Image out = *this;
    // A radius of zero or less, or an empty image, returns an unchanged copy.
    if (radius <= 0 || empty()) return out;
    std::vector<int> scratch;
    const size_t rowBytes = static_cast<size_t>(width_) * 4;
    // Each pass blurs every channel along rows and then along columns; all four channels are
    // treated alike, which keeps the data premultiplied.
    for (int pass = 0; pass < 3; ++pass) {
        for (int channel = 0; channel < 4; ++channel) {
            for (int y = 0; y < height_; ++y)
                boxBlurLine(&out.data_[y * rowBytes + channel], width_, 4, radius, scratch);
            for (int x = 0; x < width_; ++x)
                boxBlurLine(&out.data_[static_cast<size_t>(x) * 4 + channel], height_, rowBytes, radius, scratch);
        }
    }
    return out;
}

Image Image::resized(int width, int height) const
{
    Image out(width, height);
    if (empty() || width <= 0 || height <= 0) return out;
    // Each output pixel averages the source block from floor(x * sx) up to floor((x + 1) * sx),
    // and at least one pixel when enlarging; example: from 1024 to 256, sx is 4 and output x
    // averages source columns 4x to 4x + 3.
    double sx = static_cast<double>(width_) / width, sy = static_cast<double>(height_) / height;
    for (int y = 0; y < height; ++y) {
        int y0 = static_cast<int>(std::floor(y * sy)),
            y1 = std::max(y0 + 1, static_cast<int>(std::floor((y + 1) * sy)));
        for (int x = 0; x < width; ++x) {
            int x0 = static_cast<int>(std::floor(x * sx)),
                x1 = std::max(x0 + 1, static_cast<int>(std::floor((x + 1) * sx)));
            int sum[4] = {0, 0, 0, 0}, count = 0;
            for (int yy = y0; yy < std::min(y1, height_); ++yy)
                for (int xx = x0; xx < std::min(x1, width_); ++xx) {
                    const uint8_t* p = pixel(xx, yy);
                    for (int c = 0; c < 4; ++c) sum[c] += p[c];
                    ++count;
                }
            for (int c = 0; c < 4 && count > 0; ++c)
                out.pixel(x, y)[c] = static_cast<uint8_t>((sum[c] + count / 2) / count);
        }
    }
    return out;
}

void Image::fill(uint8_t r, uint8_t g, uint8_t b, uint8_t a)
{
    for (size_t i = 0; i < data_.size(); i += 4) {
        // fill takes straight colour and stores it premultiplied; example: (255, 0, 0, 128) is
        // stored as (128, 0, 0, 128).
        data_[i] = static_cast<uint8_t>((r * a + 127) / 255);
        data_[i + 1] = static_cast<uint8_t>((g * a + 127) / 255);
        data_[i + 2] = static_cast<uint8_t>((b * a + 127) / 255);
        data_[i + 3] = a;
    }
}

}  // namespace assetgen
