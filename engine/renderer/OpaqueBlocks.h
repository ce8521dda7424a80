#pragma once
#include <vector>

#include "base/ccTypes.h"

NS_CC_BEGIN

// Which square blocks of a texture's texels are wholly opaque (alpha 255). A quad that shows
// only such texels at full opacity hides whatever was drawn under it, so a frame redrawn in
// parts can leave that out where the quad covers a part (most art in a sheet is opaque inside
// its outline).
class OpaqueBlocks {
public:
    // Texels per block side: small enough to follow outlines, large enough to keep the map small
    // (one bit per 64 texels).
    static constexpr int kBlockSize = 8;

    OpaqueBlocks() = default;
    // From tightly packed RGBA rows; null data (pixels to come from drawing) counts as not
    // opaque anywhere.
    OpaqueBlocks(const void* rgba, int width, int height);

    // Rows `rgba` of the texels from (x, y), `width` by `height`, replaced: blocks they fill are
    // looked at again, blocks they only partly cover are no longer taken as opaque.
    void update(const void* rgba, int x, int y, int width, int height);

    // Every texel of columns [left, right) and rows [top, bottom) (rows in upload order) is
    // opaque; false for an empty box or one reaching outside the texture.
    bool allOpaque(int left, int top, int right, int bottom) const;

    int getWidth() const { return _width; }
    int getHeight() const { return _height; }

private:
    bool blockOpaque(const unsigned char* rgba, int stride, int x, int y, int width, int height) const;

    int _width = 0;
    int _height = 0;
    int _columns = 0;
    int _rows = 0;
    std::vector<bool> _opaque;  // row by row, _columns a row
};

NS_CC_END
