#pragma once
// Turns a string into a premultiplied RGBA bitmap, for labels.
//
// Text goes through SDL2_ttf (FreeType with HarfBuzz shaping). Each character is drawn with the
// first font of a fallback chain that has a glyph for it, so Arabic, Hebrew, Thai, CJK and
// the other scripts the Noto family covers render even when the label's own font lacks them.
// Runs of right-to-left script are shaped right to left; a line whose first strong character
// is right-to-left is laid out from the right.
#include <cstdint>
#include <string>
#include <vector>

#include "base/ccTypes.h"

NS_CC_BEGIN

struct TextStyle {
    std::string fontFile;        // a resolved font file; empty = use systemFontName
    std::string systemFontName;  // e.g. "HelveticaNeue", "Arial-BoldMT"
    float pixelSize = 12.0f;     // glyph size in pixels
    float wrapWidth = 0.0f;      // pixels; 0 = lines break only at '\n'
    bool breakWithoutSpace = false;
    TextHAlignment hAlign = TextHAlignment::LEFT;
    float lineSpacing = 0.0f;         // extra pixels between lines
    float lineHeightOverride = 0.0f;  // pixels; 0 = the font's own
    Color4B textColor = Color4B::WHITE;
    int outlineSize = 0;  // pixels
    Color4B outlineColor = Color4B::BLACK;
};

struct RasterizedText {
    int width = 0;
    int height = 0;
    float lineHeight = 0.0f;
    std::vector<float> lineWidths;
    std::vector<uint8_t> pixels;  // width * height * 4, premultiplied RGBA, top row first
};

class TextRasterizer {
public:
    static TextRasterizer* getInstance();
    static void destroyInstance();

    // Lays out and draws `text`. Returns false (and logs) only when no font at all can be opened.
    // Empty text gives a 0 x 0 result and true.
    bool rasterize(const std::string& text, const TextStyle& style, RasterizedText* out);

    // The lines `text` breaks into under `style`, without drawing (for measuring).
    std::vector<std::string> breakLines(const std::string& text, const TextStyle& style);

    // The font file a system font name maps to on this machine.
    static std::string systemFontFile(const std::string& fontName);

    // Line height in pixels of the style's main font (ascender - descender, plus the outline).
    float lineHeight(const TextStyle& style);

    ~TextRasterizer();

private:
    TextRasterizer();
    struct FontSpec {
        std::string path;
        int index;
        int pixelSize;
        int outline;
    };
    struct FontHandle;
    struct Run;
    typedef std::vector<FontSpec> FontChain;

    FontHandle* openFont(const FontSpec& spec);
    FontChain fontChain(const TextStyle& style, int outline);
    FontHandle* primaryFont(const FontChain& chain);
    std::vector<Run> splitRuns(const std::u32string& line, const FontChain& chain);
    float measure(const std::u32string& text, const FontChain& chain);
    void drawLine(const std::u32string& line, const FontChain& chain, const Color4B& color, int x, int y,
                  int baselineAscent, RasterizedText* out);

    std::vector<FontHandle*> _fonts;
    bool _ready = false;
};

NS_CC_END
