#include "IntroArt.h"

#include <cairo.h>

#include <cmath>
#include <map>

#include "CairoCanvas.h"
#include "Hashing.h"
#include "IntroTimeline.h"
#include "SheetPacker.h"

namespace assetgen {
namespace {

// Regions are drawn at up to twice their size in skeleton units (sharp on screens whose shorter
// side is up to 2152 pixels), as large as one 2048 x 2048 page allows.
const double kLargestPixelsPerUnit = 2.0;
const double kPixelsPerUnitStep = 0.1;
const int kMaxPageSide = 2048;
const char* const kFont = "Comfortaa";
const double kLetterUnits = 160;
const double kLetterOutlineUnits = 14;
const char* const kPageFile = "intro.png";

Image renderArtwork(const JobContext& context, const IntroArtwork& art, double pixelsPerUnit, std::string& error)
{
    bool ok = false;
    const std::string svg = readFile(context.openmoji.colorSvg(art.code), &ok);
    if (!ok) {
        error = std::string("OpenMoji ") + art.code + " is missing";
        return Image();
    }
    const int side = static_cast<int>(std::lround(art.size * pixelsPerUnit));
    return renderSvg(svg, side, side, {0, 0, double(side), double(side)}, error);
}

// A white letter with a black outline, its baseline `baseline` pixels from the top.
Image renderLetter(const char* character, double pixelsPerUnit, int& baseline)
{
    const double kLetterPixels = kLetterUnits * pixelsPerUnit;
    const int width = static_cast<int>(kLetterPixels * 1.1), height = static_cast<int>(kLetterPixels * 1.3);
    baseline = static_cast<int>(kLetterPixels);
    CairoCanvas canvas(width, height);
    cairo_t* cr = canvas.cr();
    cairo_select_font_face(cr, kFont, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, kLetterPixels);
    cairo_text_extents_t extents;
    cairo_text_extents(cr, character, &extents);
    cairo_move_to(cr, (width - extents.x_advance) / 2.0, baseline);
    cairo_text_path(cr, character);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // Stroked at twice the outline's width: the fill covers the inner half.
    cairo_set_line_width(cr, kLetterOutlineUnits * pixelsPerUnit * 2);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_stroke_preserve(cr);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_fill(cr);
    return canvas.toImage();
}

// The regions' images and their boxes on the bones, in skeleton units.
bool drawRegions(const JobContext& context, double pixelsPerUnit, std::vector<SheetFrame>& frames,
                 std::map<std::string, IntroRegion>& regions, std::string& error)
{
    for (const IntroArtwork& art : introArtwork()) {
        Image image = renderArtwork(context, art, pixelsPerUnit, error);
        if (image.empty()) return false;
        IntroRegion region{art.region, art.size, art.size};
        placeIntroRegion(region);
        regions[art.region] = region;
        frames.push_back({art.region, image});
    }
    for (const IntroLetter& letter : introLetters()) {
        int baseline = 0;
        Image image = renderLetter(letter.character, pixelsPerUnit, baseline);
        IntroRegion region{letter.region, image.width() / pixelsPerUnit, image.height() / pixelsPerUnit};
        // The bone stands on the baseline: the box's centre lies above it by half the box minus
        // what hangs below the baseline.
        region.y = (image.height() / 2.0 - (image.height() - baseline)) / pixelsPerUnit;
        regions[letter.region] = region;
        frames.push_back({letter.region, image});
    }
    return true;
}

// The atlas in the libGDX text form the Spine runtime reads: trimmed regions keep their
// untrimmed size ("orig") and where the trimmed box sits in it ("offset", from the bottom left).
std::string atlasText(const PackedSheet& sheet)
{
    std::string text = "\n" + std::string(kPageFile) + "\nsize: " + std::to_string(sheet.texture.width()) + "," +
                       std::to_string(sheet.texture.height()) +
                       "\nformat: RGBA8888\nfilter: Linear,Linear\nrepeat: none\n";
    for (const PackedFrame& f : sheet.frames) {
        const int offsetY = f.sourceHeight - (f.sourceRect.y + f.sourceRect.h);
        text += f.name + "\n  rotate: false\n  xy: " + std::to_string(f.sheetRect.x) + ", " +
                std::to_string(f.sheetRect.y) + "\n  size: " + std::to_string(f.sheetRect.w) + ", " +
                std::to_string(f.sheetRect.h) + "\n  orig: " + std::to_string(f.sourceWidth) + ", " +
                std::to_string(f.sourceHeight) + "\n  offset: " + std::to_string(f.sourceRect.x) + ", " +
                std::to_string(offsetY) + "\n  index: -1\n";
    }
    return text;
}

bool writeIntroFiles(const JobContext& context, const PackedSheet& sheet,
                     const std::map<std::string, IntroRegion>& regions, std::string& error)
{
    return context.out.writeImage(std::string("intro/") + kPageFile, sheet.texture, error) &&
           context.out.writeBytes("intro/intro.atlas", atlasText(sheet), error) &&
           context.out.writeBytes("intro/intro.json", introSkeletonJson(regions), error);
}

}  // namespace

std::string introArtJobKey(const JobContext& context)
{
    StampHasher hasher;
    hasher.add(context.toolHash);
    for (const IntroArtwork& art : introArtwork()) hasher.addFile(context.openmoji.colorSvg(art.code));
    return hasher.hex();
}

bool buildIntroArt(const JobContext& context, std::string& error)
{
    for (double pixelsPerUnit = kLargestPixelsPerUnit; pixelsPerUnit >= 1.0; pixelsPerUnit -= kPixelsPerUnitStep) {
        std::vector<SheetFrame> frames;
        std::map<std::string, IntroRegion> regions;
        if (!drawRegions(context, pixelsPerUnit, frames, regions, error)) return false;
        const PackedSheet sheet = packSheet(frames);
        if (!sheet.texture.empty() && sheet.texture.width() <= kMaxPageSide && sheet.texture.height() <= kMaxPageSide)
            return writeIntroFiles(context, sheet, regions, error);
    }
    error = "the intro's regions do not fit one 2048 x 2048 page";
    return false;
}

}  // namespace assetgen
