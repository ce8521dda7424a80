/*
 * Packs sprite frames into one texture and writes the matching plist. packSheet trims each frame
 * to its opaque box with trimmedBox and records the offset of that box's centre from the image's
 * centre. It then runs shelfPack at every power-of-two width from 64 to kMaxSide and keeps the
 * layout with the smallest rounded area. That layout is drawn into the texture, and the frames
 * come back sorted by name, the order plist writes them in.
 */
#include "SheetPacker.h"

#include <algorithm>
#include <cstdio>
#include <sstream>

namespace assetgen {
namespace {

// Gap in pixels between neighbouring frames, and between frames and the sheet's edges.
constexpr int kPadding = 2;
// Upper limit for both the sheet's width and its packed height.
constexpr int kMaxSide = 4096;

// Trimmed box whose centre stays on the original's pixel grid: the box's
// width and height keep the parity of the image's, so offsets are whole.
PixelRect trimmedBox(const Image& image)
{
    PixelRect r = image.opaqueBounds(0);
    if (r.empty()) {
        // With no opaque pixel, the box is 1 pixel on an odd side and 2 on an even one, centred: a
        // 4x5 image gives x 1, y 2, w 2, h 1.
        int w = 1 + (image.width() + 1) % 2, h = 1 + (image.height() + 1) % 2;
        return {image.width() / 2 - w / 2, image.height() / 2 - h / 2, w, h};
    }
    // Growing by one pixel fixes the parity, to the right when there is room and otherwise one
    // pixel to the left. For example, width 10 with bounds x 3, w 5 becomes w 6.
    if ((r.w - image.width()) % 2 != 0) {
        if (r.x + r.w < image.width())
            ++r.w;
        else
            --r.x, ++r.w;
    }
    if ((r.h - image.height()) % 2 != 0) {
        if (r.y + r.h < image.height())
            ++r.h;
        else
            --r.y, ++r.h;
    }
    return r;
}

// Sheets need not be powers of two (the engine draws sheets without
// mipmaps): only the height is rounded, to a multiple of four.
int roundedHeight(int v) { return (v + 3) & ~3; }

// Shelf packing at a given width: fills rows left to right, tallest first.
bool shelfPack(std::vector<PackedFrame>& frames, int width, int& usedHeight)
{
    int x = kPadding, y = kPadding, rowHeight = 0;
    for (auto& f : frames) {
        int w = f.sourceRect.w, h = f.sourceRect.h;
        // A frame wider than the sheet, counting padding on both sides, makes this width fail
        // outright.
        if (w + 2 * kPadding > width) return false;
        // When the row is full, a new shelf starts below the tallest frame of the last one. At
        // width 64, a 30-wide frame at x 2 moves x to 34, and the next 30-wide frame needs 34+30+2
        // = 66 > 64, so it wraps.
        if (x + w + kPadding > width) {
            x = kPadding;
            y += rowHeight + kPadding;
            rowHeight = 0;
        }
        f.sheetRect = {x, y, w, h};
        x += w + kPadding;
        rowHeight = std::max(rowHeight, h);
    }
    // Includes the bottom padding; the caller rounds it up to a multiple of four.
    usedHeight = y + rowHeight + kPadding;
    return usedHeight <= kMaxSide;
}

std::string number(double v)
{
    char buf[32];
    // %g keeps whole offsets free of decimals: 1 prints as 1 and 0.5 as 0.5.
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

}  // namespace

PackedSheet packSheet(const std::vector<SheetFrame>& input)
{
    std::vector<const SheetFrame*> order;
    for (const auto& f : input) order.push_back(&f);
    // Sorting pointers by name makes the result independent of the input order.
    std::sort(order.begin(), order.end(), [](const SheetFrame* a, const SheetFrame* b) { return a->name < b->name; });

    PackedSheet sheet;
    for (const SheetFrame* f : order) {
        PackedFrame p;
        p.name = f->name;
        p.sourceRect = trimmedBox(f->image);
        p.sourceWidth = f->image.width();
        p.sourceHeight = f->image.height();
        // Offsets run from the source centre to the trimmed box's centre, with x to the right and
        // y upward. A 10x10 image trimmed to x 4, y 2, w 4, h 4 gives offsetX 4+2-5 = 1 and
        // offsetY 5-(2+2) = 1.
        p.offsetX = p.sourceRect.x + p.sourceRect.w / 2.0 - p.sourceWidth / 2.0;
        p.offsetY = p.sourceHeight / 2.0 - (p.sourceRect.y + p.sourceRect.h / 2.0);
        sheet.frames.push_back(p);
    }
    std::vector<PackedFrame> byHeight = sheet.frames;
    // The sort is stable, so frames of equal height keep name order and the layout is the same on
    // every run.
    std::stable_sort(byHeight.begin(), byHeight.end(),
                     [](const PackedFrame& a, const PackedFrame& b) { return a.sourceRect.h > b.sourceRect.h; });

    long bestArea = -1;
    std::vector<PackedFrame> best;
    int bestW = 0, bestH = 0;
    // Seven widths are tried: 64, 128, and so on up to 4096.
    for (int width = 64; width <= kMaxSide; width *= 2) {
        std::vector<PackedFrame> attempt = byHeight;
        int used = 0;
        if (!shelfPack(attempt, width, used)) continue;
        int height = roundedHeight(used);
        long area = long(width) * height;
        // The smallest area wins; on a tie, the layout closer to square wins.
        if (bestArea < 0 || area < bestArea ||
            (area == bestArea && std::abs(width - height) < std::abs(bestW - bestH))) {
            bestArea = area;
            best = attempt;
            bestW = width;
            bestH = height;
        }
    }
    // If no width fits every frame within kMaxSide, the result is an empty sheet.
    if (bestArea < 0) return {};
    sheet.texture = Image(bestW, bestH);
    sheet.frames.clear();
    for (const auto& p : best) {
        // Finds the untrimmed image by name, taking the first input frame with that name.
        const SheetFrame* src =
            *std::find_if(order.begin(), order.end(), [&](const SheetFrame* f) { return f->name == p.name; });
        sheet.texture.drawOver(src->image.crop(p.sourceRect), p.sheetRect.x, p.sheetRect.y);
        sheet.frames.push_back(p);
    }
    // byHeight order served only the packing, so the frames go back to name order.
    std::sort(sheet.frames.begin(), sheet.frames.end(),
              [](const PackedFrame& a, const PackedFrame& b) { return a.name < b.name; });
    return sheet;
}

std::string PackedSheet::plist(const std::string& textureFileName) const
{
    std::ostringstream out;
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
           "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
           "<plist version=\"1.0\">\n<dict>\n  <key>frames</key>\n  <dict>\n";
    for (const auto& f : frames) {
        // Rects are written as {{x,y},{w,h}} and sizes as {w,h}; rotated is always false because
        // shelfPack never rotates a frame.
        out << "    <key>" << f.name << "</key>\n    <dict>\n"
            << "      <key>frame</key><string>{{" << f.sheetRect.x << "," << f.sheetRect.y << "},{" << f.sheetRect.w
            << "," << f.sheetRect.h << "}}</string>\n"
            << "      <key>offset</key><string>{" << number(f.offsetX) << "," << number(f.offsetY) << "}</string>\n"
            << "      <key>rotated</key><false/>\n"
            << "      <key>sourceColorRect</key><string>{{" << f.sourceRect.x << "," << f.sourceRect.y << "},{"
            << f.sourceRect.w << "," << f.sourceRect.h << "}}</string>\n"
            << "      <key>sourceSize</key><string>{" << f.sourceWidth << "," << f.sourceHeight << "}</string>\n"
            << "    </dict>\n";
    }
    // The same file name goes under both texture keys, and size is the texture's pixel size.
    out << "  </dict>\n  <key>metadata</key>\n  <dict>\n"
        << "    <key>format</key><integer>2</integer>\n"
        << "    <key>textureFileName</key><string>" << textureFileName << "</string>\n"
        << "    <key>realTextureFileName</key><string>" << textureFileName << "</string>\n"
        << "    <key>size</key><string>{" << texture.width() << "," << texture.height() << "}</string>\n"
        << "  </dict>\n</dict>\n</plist>\n";
    return out.str();
}

}  // namespace assetgen
