#pragma once
// Text drawn into images with one of the project's fonts (FreeType through
// cairo). A text is drawn only when the font has a glyph for every character
// of it, so no image ever shows a missing-glyph box.
#include <cairo.h>

#include <string>

#include "PackList.h"

namespace assetgen {

class FontFace {
public:
    FontFace() = default;
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    bool load(const std::string& path, std::string& error);
    // The first character of `utf8` the font cannot draw, as "U+XXXX"; empty when it can draw them all.
    std::string missingGlyph(const std::string& utf8) const;
    cairo_font_face_t* face() const { return face_; }

private:
    void* library_ = nullptr;  // FT_Library
    void* ftFace_ = nullptr;   // FT_Face
    cairo_font_face_t* face_ = nullptr;
};

// The bold rounded face the game's images use.
const char* const kDisplayFontPath = "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf";

struct TextStyle {
    double maxSize = 100;  // pixels; shrunk until the text fits
    Rgb fill{255, 255, 255};
    Rgb outline{40, 40, 60};
    double outlineWidth = 0;
};

// Draws `utf8` centred on (cx, cy) within maxWidth x maxHeight. False with
// `error` set when the font lacks a glyph.
bool drawText(cairo_t* cr, const FontFace& font, const std::string& utf8, double cx, double cy, double maxWidth,
              double maxHeight, const TextStyle& style, std::string& error);

}  // namespace assetgen
