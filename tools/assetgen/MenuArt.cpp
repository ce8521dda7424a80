/*
 * Renders the menu's art with cairo and writes it out as image sets, sprite sheets, localized text
 * images, contact PNGs and a scene file. Each build step has a matching job-key function that
 * hashes the tool hash, a label and the input files that step reads, so the caller can tell when
 * that step's outputs are stale. Page art is either drawn from a named shape or rendered from an
 * OpenMoji SVG and then changed by a fixed chain of steps. Page sheets are also composed into a
 * preview of the page at rest by walking its node tree. Every builder stops at the first failure
 * and leaves a message in `error`, usually prefixed with the file or frame it was working on.
 */
#include "MenuArt.h"

#include <cmath>
#include <functional>
#include <map>
#include <sstream>

#include "BundleLayout.h"
#include "CairoCanvas.h"
#include "Hashing.h"
#include "MenuLayout.h"
#include "MenuScene.h"
#include "TextArt.h"

namespace assetgen {
namespace {

constexpr double kPi = 3.14159265358979323846;

// Converts 0..255 channels to cairo's 0..1 range; `alpha` is already in 0..1.
void setColour(cairo_t* cr, const Rgb& c, double alpha = 1.0)
{
    cairo_set_source_rgba(cr, c.r / 255.0, c.g / 255.0, c.b / 255.0, alpha);
}

// Traces the four corner arcs clockwise in y-down space, starting at the top-right. The new
// sub-path keeps the outline from being joined to any earlier current point. `r` is used as given
// for all four corners.
void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r)
{
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -kPi / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, kPi / 2);
    cairo_arc(cr, x + r, y + h - r, r, kPi / 2, kPi);
    cairo_arc(cr, x + r, y + r, r, kPi, 3 * kPi / 2);
    cairo_close_path(cr);
}

// A rounded panel with a border, the look every menu button shares.
void panel(cairo_t* cr, double w, double h, double radius, const Rgb& fill, const Rgb& border, double borderWidth)
{
    // The path is inset by half the border width because cairo centres strokes on the path. For
    // example, a border of 8 puts the path at 4, so the stroke covers 0..8 and stays inside the
    // w×h canvas.
    roundedRect(cr, borderWidth / 2, borderWidth / 2, w - borderWidth, h - borderWidth, radius);
    setColour(cr, fill);
    cairo_fill_preserve(cr);
    setColour(cr, border);
    cairo_set_line_width(cr, borderWidth);
    cairo_stroke(cr);
}

// The whole 72-unit box fills the side: some artworks reach its edges.
Image renderEmoji(const OpenMojiPackage& openmoji, const std::string& code, int side, std::string& error)
{
    // A missing file and a failed render both return an empty image. Callers test `empty()` and
    // pass `error` on.
    bool ok = false;
    std::string svg = readFile(openmoji.colorSvg(code), &ok);
    if (!ok) {
        error = "missing artwork " + code;
        return {};
    }
    Image image = renderSvg(svg, side, side, {0, 0, double(side), double(side)}, error);
    if (image.empty()) error = code + ": " + error;
    return image;
}

Image mirroredImage(const Image& src)
{
    // Flips horizontally by copying each 4-byte pixel from the mirrored column. Rows keep their
    // order.
    Image out(src.width(), src.height());
    for (int y = 0; y < src.height(); ++y)
        for (int x = 0; x < src.width(); ++x) {
            const uint8_t* s = src.pixel(src.width() - 1 - x, y);
            std::copy(s, s + 4, out.pixel(x, y));
        }
    return out;
}

// Keeps each pixel's brightness (its strongest channel, so black lines stay black and a
// bright red becomes a bright `tint`) and moves its colour towards `tint`.
Image recoloured(const Image& src, const Rgb& tint, double amount)
{
    Image out = src;
    for (int y = 0; y < out.height(); ++y)
        for (int x = 0; x < out.width(); ++x) {
            uint8_t* p = out.pixel(x, y);
            // The target colour is scaled by this brightness. Then each channel moves `amount` of
            // the way there and is kept no higher than the pixel's alpha.
            double light = std::max({p[0], p[1], p[2]});
            const uint8_t target[3] = {tint.r, tint.g, tint.b};
            for (int c = 0; c < 3; ++c) {
                double wanted = target[c] * light / 255.0;
                p[c] = static_cast<uint8_t>(std::min<double>(p[3], p[c] + (wanted - p[c]) * amount));
            }
        }
    return out;
}

Image rotatedImage(const Image& src, double degrees)
{
    // Rotates about the centre on a canvas of the same size. Any corners that turn past the edges
    // are cut off.
    CairoCanvas canvas(src.width(), src.height());
    cairo_translate(canvas.cr(), src.width() / 2.0, src.height() / 2.0);
    cairo_rotate(canvas.cr(), degrees * kPi / 180.0);
    canvas.paintImage(src, -src.width() / 2.0, -src.height() / 2.0);
    return canvas.toImage();
}

// A card's sky gradient runs from `top` to `bottom`. `ground` is then painted over it inside the
// card's clip.
struct CardLook {
    Rgb top, bottom;
    std::function<void(cairo_t*)> ground;  // drawn in card pixels, y down
};

// Heights are measured up from the card's bottom edge. `y0` is the height at the left edge, and
// `bump` bends the top curve up and down before it ends slightly above `y0` on the right. The
// shape is closed along the bottom and filled.
void hill(cairo_t* cr, double y0, double bump, const Rgb& colour)
{
    cairo_move_to(cr, 0, kCardHeight - y0);
    cairo_curve_to(cr, kCardWidth * 0.3, kCardHeight - y0 - bump, kCardWidth * 0.65, kCardHeight - y0 + bump * 0.6,
                   kCardWidth, kCardHeight - y0 - bump * 0.4);
    cairo_line_to(cr, kCardWidth, kCardHeight);
    cairo_line_to(cr, 0, kCardHeight);
    cairo_close_path(cr);
    setColour(cr, colour);
    cairo_fill(cr);
}

void disc(cairo_t* cr, double x, double y, double r, const Rgb& colour, double alpha = 1.0)
{
    // Like `hill`, `y` counts up from the card's bottom, so it is flipped into canvas coordinates
    // here.
    cairo_arc(cr, x, kCardHeight - y, r, 0, 2 * kPi);
    setColour(cr, colour, alpha);
    cairo_fill(cr);
}

CardLook cardLook(int pack)
{
    // Packs 0 to 7 each have their own sky and ground. Any other index falls through to the
    // default meadow with a pond.
    switch (pack) {
    case 0:
        return {{255, 243, 196}, {255, 211, 122}, [](cairo_t* cr) {
                    hill(cr, 200, 60, {143, 209, 106});
                    hill(cr, 90, 30, {110, 190, 90});
                }};
    case 1:
        return {{75, 59, 110}, {31, 24, 56}, [](cairo_t* cr) {
                    disc(cr, 130, 610, 70, {244, 238, 207});
                    hill(cr, 150, 70, {42, 33, 64});
                    cairo_move_to(cr, 0, kCardHeight - 75);
                    cairo_curve_to(cr, 300, kCardHeight - 40, 600, kCardHeight - 40, kCardWidth, kCardHeight - 75);
                    cairo_set_line_width(cr, 4);
                    setColour(cr, {120, 100, 80});
                    cairo_stroke(cr);
                }};
    case 2:
        return {{255, 227, 243}, {217, 184, 255}, [](cairo_t* cr) {
                    hill(cr, 190, 40, {155, 224, 122});
                    cairo_rectangle(cr, 0, kCardHeight - 150, kCardWidth, 50);
                    setColour(cr, {124, 200, 240});
                    cairo_fill(cr);
                    hill(cr, 100, 20, {130, 205, 100});
                }};
    case 3:
        return {{255, 238, 245}, {255, 201, 220}, [](cairo_t* cr) {
                    // Stripes 50 pixels wide run until the card's width is covered. Even indices
                    // are red and odd ones white, so the first stripe is red.
                    for (int i = 0; i * 50 < kCardWidth; ++i) {
                        cairo_rectangle(cr, i * 50, kCardHeight - 150, 50, 150);
                        setColour(cr, i % 2 ? Rgb{255, 255, 255} : Rgb{240, 90, 110});
                        cairo_fill(cr);
                    }
                }};
    case 4:
        return {{29, 43, 100}, {11, 16, 48}, [](cairo_t* cr) {
                    hill(cr, 140, 40, {138, 143, 163});
                    disc(cr, 250, 60, 30, {110, 114, 132});
                    disc(cr, 620, 40, 22, {110, 114, 132});
                    disc(cr, 880, 90, 18, {110, 114, 132});
                }};
    case 5: return {{216, 241, 255}, {169, 216, 245}, [](cairo_t* cr) { hill(cr, 140, 40, {255, 255, 255}); }};
    case 6: return {{191, 243, 255}, {58, 166, 217}, [](cairo_t*) {}};
    case 7:
        return {{255, 240, 217}, {255, 201, 138}, [](cairo_t* cr) {
                    for (int i = 0; i < 7; ++i) {
                        double x = i * 150 - 20, w = 130, h = 120 + (i % 3) * 40;
                        cairo_rectangle(cr, x, kCardHeight - 330 - h, w, h + 330);
                        setColour(cr, {240, 180, 120});
                        cairo_fill(cr);
                        cairo_move_to(cr, x - 10, kCardHeight - 330 - h);
                        cairo_line_to(cr, x + w / 2, kCardHeight - 330 - h - 60);
                        cairo_line_to(cr, x + w + 10, kCardHeight - 330 - h);
                        setColour(cr, {214, 110, 80});
                        cairo_fill(cr);
                    }
                    hill(cr, 120, 10, {200, 200, 190});
                }};
    default:
        return {{230, 247, 212}, {168, 217, 138}, [](cairo_t* cr) {
                    hill(cr, 200, 50, {124, 191, 90});
                    // The scale is undone before filling. The path keeps its ellipse shape, 150
                    // wide and 52.5 tall, because the path is not part of the saved graphics
                    // state.
                    cairo_save(cr);
                    cairo_translate(cr, 830, kCardHeight - 60);
                    cairo_scale(cr, 1.0, 0.35);
                    cairo_arc(cr, 0, 0, 150, 0, 2 * kPi);
                    cairo_restore(cr);
                    setColour(cr, {110, 198, 230});
                    cairo_fill(cr);
                }};
    }
}

Image drawCard(int pack)
{
    CairoCanvas canvas(kCardWidth, kCardHeight);
    cairo_t* cr = canvas.cr();
    CardLook look = cardLook(pack);
    // Everything up to the reset is clipped to the card's rounded shape, so the gradient and
    // ground get rounded corners.
    roundedRect(cr, 0, 0, kCardWidth, kCardHeight, 56);
    cairo_clip(cr);
    cairo_pattern_t* gradient = cairo_pattern_create_linear(0, 0, 0, kCardHeight);
    cairo_pattern_add_color_stop_rgb(gradient, 0, look.top.r / 255.0, look.top.g / 255.0, look.top.b / 255.0);
    cairo_pattern_add_color_stop_rgb(gradient, 1, look.bottom.r / 255.0, look.bottom.g / 255.0, look.bottom.b / 255.0);
    cairo_set_source(cr, gradient);
    cairo_paint(cr);
    cairo_pattern_destroy(gradient);
    look.ground(cr);
    cairo_reset_clip(cr);
    // A 12-pixel stroke on a path inset by 6 covers the outer 0..12 band. This white border sits
    // entirely inside the card.
    roundedRect(cr, 6, 6, kCardWidth - 12, kCardHeight - 12, 52);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.95);
    cairo_set_line_width(cr, 12);
    cairo_stroke(cr);
    return canvas.toImage();
}

Image drawShape(const PageArt& art, int pack)
{
    // Cards have their own fixed size. Every other shape uses the art's width and height.
    if (art.shape == "card") return drawCard(pack);
    CairoCanvas canvas(art.width, art.height);
    cairo_t* cr = canvas.cr();
    double w = art.width, h = art.height;
    if (art.shape == "lid") {
        cairo_save(cr);
        // Same scale-then-restore trick as in the pond. The ellipse is inset by 1 pixel so that
        // its 2-pixel outline is not cut off at the canvas edge, and the line width stays
        // unscaled.
        cairo_translate(cr, w / 2, h / 2);
        cairo_scale(cr, w / 2 - 1, h / 2 - 1);
        cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
        cairo_restore(cr);
        setColour(cr, art.colour);
        cairo_fill_preserve(cr);
        setColour(cr, {40, 50, 30});
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
    } else if (art.shape == "eye") {
        cairo_save(cr);
        cairo_translate(cr, w / 2, h / 2);
        cairo_scale(cr, w / 2 - 1, h / 2 - 1);
        cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
        cairo_restore(cr);
        // The pupil reuses the outline's dark source and is a circle of radius h/4 at the centre.
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_fill_preserve(cr);
        cairo_set_source_rgb(cr, 0.15, 0.15, 0.2);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        cairo_arc(cr, w / 2, h / 2, h / 4, 0, 2 * kPi);
        cairo_fill(cr);
    } else if (art.shape == "water" || art.shape == "sand") {
        // Both lie inside the card: water along its top edge, sand along its bottom one.
        double top = art.shape == "water" ? 0 : h - kCardHeight;
        // The water canvas is treated as the top band of a card and the sand canvas as its bottom
        // band, so `top` puts the card's frame at the right offset. The inset of 12 lines the clip
        // up with the inner edge of `drawCard`'s 12-pixel border.
        roundedRect(cr, 12, top + 12, kCardWidth - 24, kCardHeight - 24, 46);
        cairo_clip(cr);
    }
    if (art.shape == "water") {
        // Soft light beams from the surface.
        for (int i = 0; i < 5; ++i) {
            // Each beam is 90 wide at the surface and 70 wide at the bottom, where it is shifted
            // left. Beam i starts at x = 80 + 210·i, so beam 0 runs from 80..170 at the top to
            // -30..40 at the bottom.
            double x = 80 + i * 210;
            cairo_move_to(cr, x, 0);
            cairo_line_to(cr, x + 90, 0);
            cairo_line_to(cr, x - 40, h);
            cairo_line_to(cr, x - 110, h);
            cairo_close_path(cr);
            cairo_set_source_rgba(cr, 1, 1, 1, 0.10);
            cairo_fill(cr);
        }
        cairo_rectangle(cr, 0, 0, w, 14);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.35);
        cairo_fill(cr);
    } else if (art.shape == "sand") {
        // The dune's top edge starts at 35% of the height on the left and ends at 20% on the
        // right. Below it the canvas is filled with sand.
        cairo_move_to(cr, 0, h * 0.35);
        cairo_curve_to(cr, w * 0.3, 0, w * 0.6, h * 0.55, w, h * 0.2);
        cairo_line_to(cr, w, h);
        cairo_line_to(cr, 0, h);
        cairo_close_path(cr);
        cairo_set_source_rgb(cr, 0.96, 0.86, 0.62);
        cairo_fill(cr);
    }
    return canvas.toImage();  // "box": transparent
}

}  // namespace

Image renderPageArt(const PageArt& art, const OpenMojiPackage& openmoji, int pack, std::string& error)
{
    // Without an emoji code the art is a drawn shape, and none of the emoji steps below apply.
    if (art.code.empty()) return drawShape(art, pack);
    // The square the artwork is drawn in: a thread or a squash changes only the height, a cut only the width.
    int side = !art.thread.empty() || art.squash != 1 ? art.width : art.height;
    // The steps run in a fixed order: rotate, tint, overlay, mirror, cut, squash, thread. Because
    // mirroring comes after the overlay, a mirrored image carries its overlay to the top-left
    // corner.
    Image image = renderEmoji(openmoji, art.code, side, error);
    if (image.empty()) return {};
    if (art.rotate != 0) image = rotatedImage(image, art.rotate);
    if (art.tintAmount > 0) image = recoloured(image, art.tint, art.tintAmount);
    if (!art.overlay.empty()) {
        // The overlay is 45% of the side, using integer division, and sits in the top-right
        // corner. For example, with side 200 it is 90 pixels square, drawn at x = 110.
        Image extra = renderEmoji(openmoji, art.overlay, side * 45 / 100, error);
        if (extra.empty()) return {};
        image.drawOver(extra, side - extra.width(), 0);
    }
    if (art.mirror) image = mirroredImage(image);
    if (art.cutFrom != 0 || art.cutTo != 1) {
        // The cut starts at `cutFrom` times the side and keeps `art.width` columns. For example,
        // with side 200 and cutFrom 0.5, the crop starts at x = 100. Only `cutFrom` sets the
        // offset here; `cutTo` only decides whether the cut is applied.
        int from = static_cast<int>(std::lround(art.cutFrom * side));
        image = image.crop({from, 0, art.width, art.height});
    }
    // Squashing scales the side×side square straight to the art's box; here the side is the width.
    if (art.squash != 1) image = image.resized(art.width, art.height);
    if (!art.thread.empty()) {
        CairoCanvas canvas(art.width, art.height);
        cairo_t* cr = canvas.cr();
        // The thread hangs from the top centre and ends 0.3·side below the top of the artwork. The
        // artwork itself is painted against the bottom of the box.
        cairo_move_to(cr, art.width / 2.0, 0);
        cairo_line_to(cr, art.width / 2.0, art.height - side * 0.7);
        cairo_set_source_rgba(cr, 0.9, 0.9, 0.95, 0.9);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
        canvas.paintImage(image, 0, art.height - side);
        image = canvas.toImage();
    }
    return image;
}

// Contact images are preview PNGs kept under the work folder, apart from the image sets.
std::string menuContactFile(const std::string& name) { return ".work/menu/" + name + ".png"; }

namespace {

// The page at rest, composed from its frames as the menu first shows it.
void composeNode(CairoCanvas& canvas, const PageNode& node, const std::map<std::string, Image>& frames, double alpha)
{
    // A hidden node hides its whole subtree. Node opacity (0..255) multiplies into the inherited
    // alpha and is passed down to the children.
    if (!node.visible) return;
    double a = alpha * node.opacity / 255.0;
    auto it = frames.find(node.frame);
    if (it != frames.end() && a > 0) {
        // Node positions count y upwards from the card's bottom, and anchors are fractions of the
        // node's size. For example, y = 100, height 50 and anchorY 0.5 give top = kCardHeight −
        // 125.
        double left = node.x - node.anchorX * node.width,
               top = kCardHeight - (node.y + (1 - node.anchorY) * node.height);
        canvas.paintImage(it->second, left, top, a);
    }
    // Children are visited even when this node has no frame, so group nodes without images still
    // show their contents.
    for (const PageNode& child : node.children) composeNode(canvas, child, frames, a);
}

std::string textsPath(const JobContext& context) { return context.resourcesDir + "/menu/titles.txt"; }

StampHasher baseHasher(const JobContext& context, const std::string& what)
{
    // Every job key starts from the tool hash and a label naming the job, so keys of different
    // jobs do not collide.
    StampHasher hasher;
    hasher.add(context.toolHash).add(what);
    return hasher;
}

bool writeTextImage(const JobContext& context, const FontFace& font, const std::string& path, int w, int h,
                    const std::function<void(cairo_t*)>& background, const std::string& text, double textLeft,
                    const TextStyle& style, std::string& error)
{
    CairoCanvas canvas(w, h);
    background(canvas.cr());
    // The text is kept 18% of the height from each edge and centred in the span from `textLeft` to
    // the right edge. For example, a 1100×130 image with textLeft 0 centres the text at 550 and
    // limits it to about 1053×83.
    double inset = h * 0.18;
    if (!drawText(canvas.cr(), font, text, (textLeft + w) / 2.0, h / 2.0, w - textLeft - 2 * inset, h - 2 * inset,
                  style, error)) {
        error = path + ": " + error;
        return false;
    }
    return context.out.writeImageSets(path, canvas.toImage(), error);
}

bool writeGateImages(const JobContext& context, const FontFace& font, std::string& error)
{
    // All gate images go under "parental-gate/". The && chain below stops at the first image that
    // fails to write.
    auto write = [&](const std::string& name, int w, int h, const std::function<void(cairo_t*)>& draw) {
        CairoCanvas canvas(w, h);
        draw(canvas.cr());
        return context.out.writeImageSets("parental-gate/" + name, canvas.toImage(), error);
    };
    const Rgb border{255, 180, 42}, key{91, 141, 239}, keyPressed{63, 111, 207}, back{143, 163, 200},
        backPressed{109, 130, 168};
    auto arrowKey = [&](const Rgb& fill) {
        // The fill is captured by value so the returned drawer stays valid after `arrowKey`
        // returns. The arrow points left, with its tip at x = 50.
        return [fill](cairo_t* cr) {
            panel(cr, 180, 150, 36, fill, {255, 255, 255}, 8);
            cairo_move_to(cr, 50, 75);
            cairo_line_to(cr, 90, 40);
            cairo_line_to(cr, 90, 62);
            cairo_line_to(cr, 135, 62);
            cairo_line_to(cr, 135, 88);
            cairo_line_to(cr, 90, 88);
            cairo_line_to(cr, 90, 110);
            cairo_close_path(cr);
            cairo_set_source_rgb(cr, 1, 1, 1);
            cairo_fill(cr);
        };
    };
    bool ok = write("empty-button.png", 64, 64, [](cairo_t*) {}) &&
              write("bg.png", 1400, 1000,
                    [&](cairo_t* cr) {
                        panel(cr, 1400, 1000, 70, {255, 248, 232}, border, 16);
                    }) &&
              write("close_button.png", 120, 120,
                    [](cairo_t* cr) {
                        cairo_arc(cr, 60, 60, 54, 0, 2 * kPi);
                        cairo_set_source_rgb(cr, 1.0, 0.35, 0.35);
                        cairo_fill_preserve(cr);
                        cairo_set_source_rgb(cr, 1, 1, 1);
                        cairo_set_line_width(cr, 8);
                        cairo_stroke(cr);
                        cairo_set_line_width(cr, 14);
                        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
                        cairo_move_to(cr, 40, 40), cairo_line_to(cr, 80, 80);
                        cairo_move_to(cr, 80, 40), cairo_line_to(cr, 40, 80);
                        cairo_stroke(cr);
                    }) &&
              write("field.png", 200, 200,
                    [](cairo_t* cr) {
                        panel(cr, 200, 200, 36, {255, 255, 255}, {201, 211, 230}, 8);
                    }) &&
              write("back_button_normal.png", 180, 150, arrowKey(back)) &&
              write("back_button_press.png", 180, 150, arrowKey(backPressed)) &&
              write("number_button_normal.png", 220, 170,
                    [&](cairo_t* cr) {
                        panel(cr, 220, 170, 40, key, {255, 255, 255}, 8);
                    }) &&
              write("number_button_press.png", 220, 170, [&](cairo_t* cr) {
                  panel(cr, 220, 170, 40, keyPressed, {255, 255, 255}, 8);
              });
    for (int digit = 0; ok && digit <= 9; ++digit) {
        for (bool white : {true, false}) {
            CairoCanvas canvas(100, 130);
            // Each digit is written twice, white ("_w") and dark ("_b"). A failed `drawText` ends
            // the function at once.
            TextStyle style{110, white ? Rgb{255, 255, 255} : Rgb{51, 51, 77}, {}, 0};
            if (!drawText(canvas.cr(), font, std::to_string(digit), 50, 65, 90, 110, style, error)) return false;
            ok = context.out.writeImageSets("parental-gate/" + std::to_string(digit) + (white ? "_w.png" : "_b.png"),
                                            canvas.toImage(), error);
        }
    }
    return ok;
}

bool writeArrows(const JobContext& context, std::string& error)
{
    for (int direction : {-1, 1}) {
        CairoCanvas canvas(kArrowPixels, kArrowPixels);
        cairo_t* cr = canvas.cr();
        double c = kArrowPixels / 2.0;
        cairo_arc(cr, c, c, c - 8, 0, 2 * kPi);
        cairo_set_source_rgb(cr, 1.0, 0.71, 0.16);
        cairo_fill_preserve(cr);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_set_line_width(cr, 10);
        cairo_stroke(cr);
        // For `direction` -1 the tip is on the left and for 1 on the right. Stroking with a round
        // join before filling gives the triangle rounded corners.
        cairo_move_to(cr, c + direction * 38, c);
        cairo_line_to(cr, c - direction * 22, c - 42);
        cairo_line_to(cr, c - direction * 22, c + 42);
        cairo_close_path(cr);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_set_line_width(cr, 14);
        cairo_stroke_preserve(cr);
        cairo_fill(cr);
        if (!context.out.writeImageSets(direction < 0 ? "arrow-button-left.png" : "arrow-button-right.png",
                                        canvas.toImage(), error))
            return false;
    }
    // Along with the arrows, a blank grid-sized image is written under `kEmptyGridFile`.
    return context.out.writeImageSets(kEmptyGridFile, Image(kGridWidth, kGridHeight), error);
}

}  // namespace

bool parseMenuTexts(const std::string& text, std::vector<MenuTexts>& out, std::string& error)
{
    std::istringstream lines(text);
    std::string line;
    // `lineNo` counts every line, including blank and '#' lines, so the error points at the real
    // line in the file.
    for (int lineNo = 1; std::getline(lines, line); ++lineNo) {
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> fields;
        std::istringstream parts(line);
        for (std::string field; std::getline(parts, field, '|');) {
            // Only spaces are trimmed. A field of nothing but spaces becomes empty.
            size_t a = field.find_first_not_of(' '), b = field.find_last_not_of(' ');
            fields.push_back(a == std::string::npos ? "" : field.substr(a, b - a + 1));
        }
        // The folder field is used to build output paths. Rejecting '/' and ".." keeps each
        // language's images inside its own localization folder.
        if (fields.size() != 12 || fields[0].empty() || fields[0].find('/') != std::string::npos ||
            fields[0].find("..") != std::string::npos) {
            error = "menu/titles.txt line " + std::to_string(lineNo) + ": expected a language folder and 11 texts";
            return false;
        }
        // Fields 1 to 9 become the nine titles. The last two fields fill the remaining two
        // members, in order.
        out.push_back(
            {fields[0], std::vector<std::string>(fields.begin() + 1, fields.begin() + 10), fields[10], fields[11]});
    }
    if (out.empty()) error = "menu/titles.txt lists no language";
    return !out.empty();
}

Image slotCard(const PackEntry& pack)
{
    CairoCanvas canvas(kSlotPixels, kSlotPixels);
    // A pale mix of the pack's top background colour and white, with the pack's accent as the
    // border.
    panel(canvas.cr(), kSlotPixels, kSlotPixels, 40, pack.backgroundTop.mixed({255, 255, 255}, 0.7), pack.accent, 8);
    return canvas.toImage();
}

std::string menuPageJobKey(const JobContext& context, int pack)
{
    StampHasher hasher = baseHasher(context, "page" + std::to_string(pack));
    // Only emoji frames add their name and SVG file to the key. Drawn shapes are covered by the
    // tool hash alone.
    for (const auto& [name, art] : buildPageSpec(pack).frames)
        if (!art.code.empty()) hasher.add(name).addFile(context.openmoji.colorSvg(art.code));
    return hasher.hex();
}

bool buildMenuPageSheet(const JobContext& context, int pack, std::string& error)
{
    PageSpec spec = buildPageSpec(pack);
    std::vector<SheetFrame> frames;
    std::map<std::string, Image> byName;
    for (const auto& [name, art] : spec.frames) {
        // Frames are rendered in the spec's order, and the first failure is reported with the
        // frame's name.
        Image image = renderPageArt(art, context.openmoji, pack, error);
        if (image.empty()) {
            error = name + ": " + error;
            return false;
        }
        frames.push_back({name, image});
        byName[name] = image;
    }
    if (!context.out.writeSheetSets(pageSheetBase(pack), frames, error)) return false;
    CairoCanvas page(kCardWidth, kCardHeight);
    composeNode(page, spec.card, byName, 1.0);
    // The preview is named with a 1-based number, so pack 0 writes "page1".
    return context.out.writeImage(menuContactFile("page" + std::to_string(pack + 1)), page.toImage(), error);
}

std::string menuCommonJobKey(const JobContext& context)
{
    // The key covers every decoration SVG that `buildMenuCommonSheet` renders.
    StampHasher hasher = baseHasher(context, "menu-common");
    for (int p = 0; p < kPackCount; ++p)
        for (const auto& code : menuDecorationCodes(p)) hasher.addFile(context.openmoji.colorSvg(code));
    return hasher.hex();
}

bool buildMenuCommonSheet(const JobContext& context, std::string& error)
{
    // Two blank frames come first: one anchor-sized and one page-sized.
    std::vector<SheetFrame> frames{{kMenuAnchorFrame, Image(kAnchorPixels, kAnchorPixels)},
                                   {kMenuPageFrame, Image(kPageWidth, kPageHeight)}};
    for (int p = 0; p < kPackCount; ++p) {
        Image strip(5 * kDecorationMenuPixels, kDecorationMenuPixels);  // for the contact sheet
        for (int i = 0; i < 5; ++i) {
            // The first five decoration codes of each pack are rendered, so each pack must list at
            // least five.
            Image image = renderEmoji(context.openmoji, menuDecorationCodes(p)[i], kDecorationMenuPixels, error);
            if (image.empty()) return false;
            frames.push_back({menuDecorationFrame(p, i), image});
            strip.drawOver(image, i * kDecorationMenuPixels, 0);
        }
        // Each pack's strip is written as a contact image as soon as it is complete. The sheet
        // itself is written only after all packs have rendered.
        if (!context.out.writeImage(menuContactFile("decorations" + std::to_string(p + 1)), strip, error)) return false;
    }
    return context.out.writeSheetSets(kMenuSheet, frames, error);
}

std::string menuTextsJobKey(const JobContext& context)
{
    // The key hashes the same inputs `buildMenuTexts` reads: the titles file, the display font and
    // the padlock SVG.
    return baseHasher(context, "menu-texts")
        .addFile(textsPath(context))
        .addFile(kDisplayFontPath)
        .addFile(context.openmoji.colorSvg("1F512"))
        .hex();
}

bool buildMenuTexts(const JobContext& context, std::string& error)
{
    std::vector<MenuTexts> languages;
    FontFace font;
    if (!parseMenuTexts(readFile(textsPath(context)), languages, error) || !font.load(kDisplayFontPath, error))
        return false;
    // The padlock is rendered once and reused on every language's parents button. The arrows and
    // gate images do not depend on language and are written once, before the loop.
    Image padlock = renderEmoji(context.openmoji, "1F512", 76, error);
    if (padlock.empty() || !writeArrows(context, error) || !writeGateImages(context, font, error)) return false;
    const TextStyle onColour{96, {255, 255, 255}, {60, 50, 80}, 5};
    for (const MenuTexts& language : languages) {
        std::string folder = "localization/" + language.language + "/";
        for (int p = 0; p < kPackCount; ++p) {
            const Rgb accent = context.packs[p].accent;
            // Each pack's title is drawn on a pill in that pack's accent colour; the corner radius
            // is half the height.
            auto ribbon = [accent](cairo_t* cr) {
                panel(cr, kTitleWidth, kTitleHeight, kTitleHeight / 2.0, accent, {255, 255, 255}, 10);
            };
            if (!writeTextImage(context, font, folder + kTitleFiles[p], kTitleWidth, kTitleHeight, ribbon,
                                language.titles[p], 0, onColour, error))
                return false;
        }
        CairoCanvas parents(kParentButtonWidth, kParentButtonHeight);
        panel(parents.cr(), kParentButtonWidth, kParentButtonHeight, 36, {91, 141, 239}, {255, 255, 255}, 8);
        // The padlock sits 18 pixels in from the left and is centred vertically. The label is
        // centred in the span from x = 104 to 14 pixels from the right edge.
        parents.paintImage(padlock, 18, (kParentButtonHeight - padlock.height()) / 2.0);
        const TextStyle small{60, {255, 255, 255}, {40, 60, 120}, 3};
        if (!drawText(parents.cr(), font, language.parents, (104 + kParentButtonWidth - 14) / 2.0,
                      kParentButtonHeight / 2.0, kParentButtonWidth - 104 - 24, kParentButtonHeight - 44, small,
                      error) ||
            !context.out.writeImageSets(folder + "parent-btn.png", parents.toImage(), error))
            return false;
        const TextStyle dark{80, {51, 51, 77}, {}, 0};
        // The gate title has a transparent background and dark text with no outline.
        if (!writeTextImage(
                context, font, folder + "parental_gate_title.png", 1100, 130, [](cairo_t*) {}, language.gateTitle, 0,
                dark, error))
            return false;
    }
    return true;
}

std::string menuSceneJobKey(const JobContext& context)
{
    // Only the tool hash and the label go into this key; the page specs are not hashed.
    StampHasher hasher = baseHasher(context, "menu-scene");
    return hasher.hex();
}

bool buildMenuScene(const JobContext& context, std::string& error)
{
    std::vector<PageSpec> pages;
    for (int p = 0; p < kPackCount; ++p) pages.push_back(buildPageSpec(p));
    std::vector<uint8_t> bytes = writeMenuScene(pages, error);
    // An empty result from `writeMenuScene` counts as failure, and the file is not written.
    return !bytes.empty() && context.out.writeBytes(kMenuSceneFile, std::string(bytes.begin(), bytes.end()), error);
}

}  // namespace assetgen
