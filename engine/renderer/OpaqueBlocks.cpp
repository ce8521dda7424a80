/*
 * Keeps one flag per 8-by-8 block of a texture, set only when every texel in that block has alpha
 * 255. The constructor sizes the grid and scans the whole image. update rescans only the blocks a
 * replaced rectangle touches. allOpaque answers from the flags alone, with no texel data.
 */
#include "renderer/OpaqueBlocks.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

NS_CC_BEGIN

OpaqueBlocks::OpaqueBlocks(const void* rgba, int width, int height)
    : _width(std::max(0, width)),
      _height(std::max(0, height)),
      _columns((_width + kBlockSize - 1) / kBlockSize),
      _rows((_height + kBlockSize - 1) / kBlockSize),
      _opaque(static_cast<size_t>(_columns) * _rows, false)
{
    // The grid rounds up and starts all false, so with null data nothing counts as opaque. For
    // example, a width of 20 gives 3 columns, and the last column holds texels 16 to 19.
    if (rgba) update(rgba, 0, 0, _width, _height);
}

void OpaqueBlocks::update(const void* rgba, int x, int y, int width, int height)
{
    if (!rgba || width <= 0 || height <= 0 || x < 0 || y < 0 || x + width > _width || y + height > _height) return;
    const auto* bytes = static_cast<const unsigned char*>(rgba);
    // Visits every block the rectangle touches. With y 5 and height 6 that is rows 0 and 1, since
    // 16 is not below 11.
    for (int row = y / kBlockSize; row * kBlockSize < y + height; ++row) {
        for (int column = x / kBlockSize; column * kBlockSize < x + width; ++column) {
            // The block's texels inside the texture, and whether the new rows hold all of them.
            const int left = column * kBlockSize, top = row * kBlockSize;
            const int right = std::min(left + kBlockSize, _width), bottom = std::min(top + kBlockSize, _height);
            // A block at the right or bottom edge of the texture is clipped first, so it counts as
            // filled when the rectangle reaches that edge.
            const bool filled = left >= x && top >= y && right <= x + width && bottom <= y + height;
            // The uploaded rows are `width` texels long, so the block is read at its offset inside
            // the rectangle rather than inside the texture.
            _opaque[static_cast<size_t>(row) * _columns + column] =
                filled && blockOpaque(bytes, width, left - x, top - y, right - left, bottom - top);
        }
    }
}

bool OpaqueBlocks::blockOpaque(const unsigned char* rgba, int stride, int x, int y, int width, int height) const
{
    // Every texel of a row ANDed together, four bytes at a time (the compiler does several rows'
    // texels at once): the alpha byte of the result is 255 only if every texel's is.
    for (int row = y; row < y + height; ++row) {
        const unsigned char* pixel = rgba + (static_cast<size_t>(row) * stride + x) * 4;
        uint32_t all = 0xFFFFFFFFu;
        for (int column = 0; column < width; ++column) {
            uint32_t texel;
            std::memcpy(&texel, pixel + static_cast<size_t>(column) * 4, sizeof texel);
            all &= texel;
        }
        unsigned char bytes[4];
        std::memcpy(bytes, &all, sizeof bytes);
        if (bytes[3] != 255) return false;
    }
    return true;
}

bool OpaqueBlocks::allOpaque(int left, int top, int right, int bottom) const
{
    if (left >= right || top >= bottom || left < 0 || top < 0 || right > _width || bottom > _height) return false;
    for (int row = top / kBlockSize; row <= (bottom - 1) / kBlockSize; ++row) {
        // The last block is inclusive: left 5 and right 17 check columns 0 to 2.
        for (int column = left / kBlockSize; column <= (right - 1) / kBlockSize; ++column) {
            if (!_opaque[static_cast<size_t>(row) * _columns + column]) return false;
        }
    }
    return true;
}

NS_CC_END
