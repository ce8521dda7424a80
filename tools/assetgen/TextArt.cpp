/*
 * Draws UTF-8 text into cairo images with a FreeType font, shrinking it to fit a box and centring
 * it. FontFace owns the FreeType library, the FreeType face and the cairo face built on it, and
 * releases them in reverse order. drawText first asks missingGlyph to scan the whole string, so
 * nothing is drawn unless every non-space character maps to a glyph. The fitting, outline and fill
 * all happen between cairo_save and cairo_restore, so the caller's font, source and line settings
 * come back unchanged.
 */
#include "TextArt.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdio>

namespace assetgen {
namespace {

// Decodes one UTF-8 sequence at `i`, advancing it; invalid bytes give U+FFFD.
uint32_t nextCodePoint(const std::string& s, size_t& i)
{
    unsigned char c = static_cast<unsigned char>(s[i++]);
    // The lead byte's high bits give the count of continuation bytes: 0xF0 and up takes 3, 0xE0
    // takes 2, 0xC0 takes 1.
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    // A byte in 0x80–0xBF here is a stray continuation byte with no lead.
    if (c >= 0x80 && extra == 0) return 0xFFFD;
    // Keeps only the lead byte's payload bits: mask 0x1F for one extra byte, 0x0F for two, 0x07
    // for three; e.g. "é" (0xC3 0xA9) gives 0x03, then (0x03 << 6) | 0x29 = 0xE9.
    uint32_t cp = extra == 0 ? c : c & (0x3F >> extra);
    for (int k = 0; k < extra; ++k) {
        // A truncated sequence or a byte that is not 10xxxxxx gives U+FFFD and leaves `i` on the
        // offending byte.
        if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return 0xFFFD;
        cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
    }
    return cp;
}

}  // namespace

FontFace::~FontFace()
{
    if (face_) cairo_font_face_destroy(face_);
    if (ftFace_) FT_Done_Face(static_cast<FT_Face>(ftFace_));
    if (library_) FT_Done_FreeType(static_cast<FT_Library>(library_));
}

// Each handle is stored as soon as it exists, so after a failure the destructor still releases
// what was created.
bool FontFace::load(const std::string& path, std::string& error)
{
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    if (FT_Init_FreeType(&library) != 0) {
        error = "FreeType cannot start";
        return false;
    }
    library_ = library;
    if (FT_New_Face(library, path.c_str(), 0, &face) != 0) {
        error = "cannot read the font " + path;
        return false;
    }
    ftFace_ = face;
    face_ = cairo_ft_font_face_create_for_ft_face(face, 0);
    return true;
}

std::string FontFace::missingGlyph(const std::string& utf8) const
{
    FT_Face face = static_cast<FT_Face>(ftFace_);
    for (size_t i = 0; i < utf8.size();) {
        uint32_t cp = nextCodePoint(utf8, i);
        // Spaces are never checked against the font.
        if (cp == ' ') continue;
        // Invalid UTF-8 comes back as U+FFFD and is reported as missing even if the font has that
        // glyph; FreeType's index 0 means no glyph.
        if (cp == 0xFFFD || FT_Get_Char_Index(face, cp) == 0) {
            char name[16];
            std::snprintf(name, sizeof name, "U+%04X", cp);
            return name;
        }
    }
    return {};
}

bool drawText(cairo_t* cr, const FontFace& font, const std::string& utf8, double cx, double cy, double maxWidth,
              double maxHeight, const TextStyle& style, std::string& error)
{
    std::string missing = font.missingGlyph(utf8);
    if (!missing.empty()) {
        error = "the font has no glyph " + missing + " for \"" + utf8 + "\"";
        return false;
    }
    cairo_save(cr);
    cairo_set_font_face(cr, font.face());
    double size = style.maxSize;
    cairo_text_extents_t extents;
    // Each pass shrinks the size by 5% (100, 95, 90.25, ...) until the ink box fits both limits;
    // once the size drops below 8 the text is drawn even if it still overflows.
    for (;;) {
        cairo_set_font_size(cr, size);
        cairo_text_extents(cr, utf8.c_str(), &extents);
        if ((extents.width <= maxWidth && extents.height <= maxHeight) || size < 8) break;
        size *= 0.95;
    }
    // Subtracting the bearings centres the inked box rather than the pen origin, so glyphs with
    // descenders or side bearings still look centred.
    double x = cx - extents.width / 2 - extents.x_bearing;
    double y = cy - extents.height / 2 - extents.y_bearing;
    cairo_move_to(cr, x, y);
    cairo_text_path(cr, utf8.c_str());
    if (style.outlineWidth > 0) {
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        // The width is doubled because the stroke is centred on the outline and the later fill
        // covers its inner half, leaving outlineWidth visible outside.
        cairo_set_line_width(cr, style.outlineWidth * 2);
        cairo_set_source_rgb(cr, style.outline.r / 255.0, style.outline.g / 255.0, style.outline.b / 255.0);
        // stroke_preserve keeps the text path so the fill after it uses the same shape and paints
        // over the stroke's inner half.
        cairo_stroke_preserve(cr);
    }
    cairo_set_source_rgb(cr, style.fill.r / 255.0, style.fill.g / 255.0, style.fill.b / 255.0);
    cairo_fill(cr);
    cairo_restore(cr);
    return true;
}

}  // namespace assetgen
