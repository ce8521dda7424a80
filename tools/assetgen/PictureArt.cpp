/*
 * Turns one picture's colour and black SVGs into the layers the puzzle uses. These are the full
 * picture, its line art, a white cover, a shadow, the jigsaw pieces, dashes around its outline,
 * checkpoints and resting places for the pieces. buildPictureArt fits one viewport from a probe
 * render and draws both SVGs with it so the layers line up. Every later step works from the
 * full-colour render.
 */
#include "PictureArt.h"

#include <algorithm>
#include <cmath>

#include "BundleLayout.h"
#include "CairoCanvas.h"
#include "Hashing.h"

namespace assetgen {
namespace {

constexpr double kDocumentSize = 72.0;  // the artwork's view box
constexpr int kProbePixels = 288;       // size of the first render that finds the artwork's bounds

// Where the artwork's document must go so its drawn part is centred on the
// board with its longer side at kPictureFill of the board.
bool fitViewport(const std::string& svg, ViewRect& viewport, std::string& error)
{
    Image probe = renderSvg(svg, kProbePixels, kProbePixels, {0, 0, kProbePixels, kProbePixels}, error);
    if (probe.empty()) return false;
    PixelRect b = probe.opaqueBounds(0);
    if (b.empty()) {
        error = "artwork is empty";
        return false;
    }
    // The probe draws the 72-unit document at 288 pixels, so one probe pixel is a quarter unit and
    // the bounds become document units.
    double unit = kDocumentSize / kProbePixels;
    double bx = b.x * unit, by = b.y * unit, bw = b.w * unit, bh = b.h * unit;
    // scale is board pixels per document unit, chosen so the longer drawn side spans kPictureFill
    // of the board. The offsets then move the drawn box's centre to the board's centre.
    double scale = kPictureFill * kBoardPixels / std::max(bw, bh);
    viewport.w = viewport.h = kDocumentSize * scale;
    viewport.x = kBoardPixels / 2.0 - scale * (bx + bw / 2);
    viewport.y = kBoardPixels / 2.0 - scale * (by + bh / 2);
    return true;
}

Image whiteCover(const Image& full, const Image& lineArt)
{
    Image white = full.tinted(255, 255, 255);
    white.drawOver(lineArt, 0, 0);
    return white;
}

Image dashedStretch(const Outline& outline, double from, double to, const Rgb& colour)
{
    CairoCanvas canvas(kBoardPixels, kBoardPixels);
    cairo_t* cr = canvas.cr();
    std::vector<PointD> pts = outline.between(from, to);
    cairo_move_to(cr, pts[0].x, pts[0].y);
    for (size_t i = 1; i < pts.size(); ++i) cairo_line_to(cr, pts[i].x, pts[i].y);
    const double dashes[] = {26.0, 18.0};
    // Starting the pattern at from modulo 44 makes consecutive stretches continue one 26-on,
    // 18-off pattern, as if the outline were a single stroke.
    cairo_set_dash(cr, dashes, 2, std::fmod(from, dashes[0] + dashes[1]));
    cairo_set_line_width(cr, kDashWidth);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_source_rgb(cr, colour.r / 255.0, colour.g / 255.0, colour.b / 255.0);
    cairo_stroke(cr);
    return canvas.toImage();
}

PixelRect evenBox(const Image& image)
{
    PixelRect r = image.opaqueBounds(0);
    // An empty stretch gets a 4-pixel box at the board's centre.
    if (r.empty()) return {kBoardPixels / 2 - 2, kBoardPixels / 2 - 2, 4, 4};
    // Rounds the box out to even position and size: x 5 with width 10 becomes x 4 with width 12.
    int x0 = r.x & ~1, y0 = r.y & ~1;
    return {x0, y0, (r.x + r.w - x0 + 1) & ~1, (r.y + r.h - y0 + 1) & ~1};
}

std::vector<DashMark> buildDashes(const Image& full, const Rgb& colour)
{
    Outline outline = traceOutline(full);
    std::vector<DashMark> dashes;
    // Outlines of fewer than 8 points get no dashes.
    if (outline.points.size() < 8) return dashes;
    std::vector<double> marks = evenMarks(outline, dashMarkCount(outline.length));
    for (size_t i = 0; i < marks.size(); ++i) {
        // Each mark's stretch runs to the next mark; the last runs to the end of the outline,
        // closing the loop.
        double to = i + 1 < marks.size() ? marks[i + 1] : outline.length;
        DashMark mark;
        mark.position = outline.pointAt(marks[i]);
        Image stretch = dashedStretch(outline, marks[i], to, colour);
        mark.segmentBox = evenBox(stretch);
        mark.segment = stretch.crop(mark.segmentBox);
        dashes.push_back(std::move(mark));
    }
    return dashes;
}

// The outline is drawn straight on the pack's background: dark on light ones, light on dark ones.
Rgb dashColour(const PackEntry& pack)
{
    Rgb middle = pack.backgroundTop.mixed(pack.backgroundBottom, 0.5);
    // The weighted luminance of the gradient's midpoint picks the side. Below 0.45 the accent is
    // lightened halfway to white; otherwise it is moved 55% toward a dark grey-blue.
    double luminance = (0.2126 * middle.r + 0.7152 * middle.g + 0.0722 * middle.b) / 255.0;
    return luminance < 0.45 ? pack.accent.mixed({255, 255, 255}, 0.5) : pack.accent.mixed({40, 40, 60}, 0.55);
}

}  // namespace

uint32_t seedFor(const std::string& text)
{
    // The first 8 hex digits of SHA-256 give a 32-bit seed, so the same text always yields the
    // same seed.
    std::string hex = sha256Hex(text).substr(0, 8);
    return static_cast<uint32_t>(std::stoul(hex, nullptr, 16));
}

int dashMarkCount(double outlineLength)
{
    // One mark per 300 pixels of outline, clamped to 8..14: length 3000 gives 10, 1500 gives 8 and
    // 6000 gives 14.
    return std::clamp(static_cast<int>(std::lround(outlineLength / 300.0)), 8, 14);
}

std::vector<PointD> findCheckpoints(const Image& picture, int spacing)
{
    auto solid = [&](int x, int y, int limit) {
        return x >= 0 && y >= 0 && x < picture.width() && y < picture.height() && picture.alpha(x, y) >= limit;
    };
    std::vector<PointD> points;
    for (int y = spacing / 2; y < picture.height(); y += spacing) {
        for (int x = spacing / 2; x < picture.width(); x += spacing) {
            const int reach = 12;
            // A sample counts when it is nearly opaque and all four points 12 pixels away are at
            // least half opaque.
            if (solid(x, y, 200) && solid(x - reach, y, 128) && solid(x + reach, y, 128) && solid(x, y - reach, 128) &&
                solid(x, y + reach, 128))
                points.push_back({double(x), double(y)});
        }
    }
    // With fewer than 6 points the spacing halves and the search repeats, ending once spacing is
    // 16 or less; 64 goes to 32, then 16.
    if (points.size() < 6 && spacing > 16) return findCheckpoints(picture, spacing / 2);
    return points;
}

std::vector<PointD> restingPlacesFor(const std::vector<JigsawPiece>& pieces)
{
    const size_t n = pieces.size();
    std::vector<PointD> places;
    if (n <= 8) {
        // One column each side of the board, rows spread over the phone's height.
        int rows = static_cast<int>((n + 1) / 2);
        // Rows are at most 0.5 apart and span at most 0.9. With 8 pieces, 4 rows at spacing 0.3
        // sit at y 0.45, 0.15, -0.15 and -0.45.
        double spacing = rows > 1 ? std::min(0.5, 0.9 / (rows - 1)) : 0.0;
        for (int r = 0; r < rows; ++r) {
            double y = spacing * ((rows - 1) / 2.0 - r);
            places.push_back({0.72, y});
            // The back button sits in the top-left corner: the left column stays below it.
            places.push_back({-0.72, std::min(y, 0.33) - (y > 0.33 ? 0.02 * r : 0.0)});
        }
    } else {
        static const double grid[][2] = {
            {0.62, 0.45},   {-0.62, 0.33}, {0.62, 0.15},  {-0.62, 0.05},  {0.62, -0.15},  {-0.62, -0.2}, {0.62, -0.45},
            {-0.62, -0.45}, {0.86, 0.3},   {-0.86, 0.18}, {0.86, 0.0},    {-0.86, -0.08}, {0.86, -0.3},  {-0.86, -0.34},
            {0.35, 0.57},   {-0.3, 0.57},  {0.35, -0.57}, {-0.35, -0.57}, {0.0, -0.57},   {0.0, 0.57},   {0.74, 0.57},
            {-0.74, -0.57}, {0.74, -0.57}, {0.2, 0.6},    {-0.15, -0.6},  {0.5, 0.6},     {-0.5, -0.6}};
        // More than 8 pieces take the first entries of 27 fixed places.
        for (const auto& g : grid) places.push_back({g[0], g[1]});
    }
    // Leaves exactly n places; with an odd count up to 8, the last left place is dropped.
    places.resize(std::max(n, std::min(places.size(), n)));
    return places;
}

// The scene fades the shadow in to full opacity, so its faintness and soft edge live in the
// image: the picture's shape in black at about a quarter strength, blurred.
Image dropShadow(const Image& shape)
{
    return shape.tinted(0, 0, 0).withOpacity(kShadowStrength).blurred(kShadowBlurPixels);
}

bool buildPictureArt(const PictureEntry& entry, const PackEntry& pack, const std::string& colorSvgPath,
                     const std::string& blackSvgPath, PictureArt& art, std::string& error)
{
    bool okColor = false, okBlack = false;
    std::string colorSvg = readFile(colorSvgPath, &okColor), blackSvg = readFile(blackSvgPath, &okBlack);
    if (!okColor || !okBlack) {
        error = "missing artwork " + entry.code;
        return false;
    }
    ViewRect viewport;
    if (!fitViewport(colorSvg, viewport, error)) return false;
    // Both renders use the viewport fitted to the colour artwork, so the line art lines up with
    // it.
    art.full = renderSvg(colorSvg, kBoardPixels, kBoardPixels, viewport, error);
    art.lineArt = renderSvg(blackSvg, kBoardPixels, kBoardPixels, viewport, error);
    if (art.full.empty() || art.lineArt.empty()) return false;
    art.white = whiteCover(art.full, art.lineArt);
    art.shadow = dropShadow(art.white);
    // The seed mixes the code with the pack index, so the same artwork in two packs gets different
    // seeds while each rebuild repeats its cut.
    art.pieces = cutJigsaw(art.full, entry.pieces, seedFor(entry.code + "/" + std::to_string(entry.pack)));
    art.dashes = buildDashes(art.full, dashColour(pack));
    art.checkpoints = findCheckpoints(art.full, kCheckpointSpacing);
    art.restingPlaces = restingPlacesFor(art.pieces);
    return true;
}

}  // namespace assetgen
