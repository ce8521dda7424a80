/*
 * Renders label text into a premultiplied RGBA buffer with SDL_ttf. rasterize builds a font chain
 * (the label's font, then fallback files found on disk) and breaks the text into lines with
 * breakLines. It measures each line and sizes the buffer, then calls drawLine. drawLine uses
 * splitRuns to cut the line into runs that share one font and direction, renders each run in
 * white, and tints it into the buffer through blendSurface. Opened fonts are cached in _fonts by
 * path, face index, size and outline, and they stay open until the singleton is destroyed.
 * Outlined text uses a second chain opened at the outline width and is drawn beneath the plain
 * text.
 */
#include "2d/TextRasterizer.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "base/CCConsole.h"
#include "base/TextUtf8.h"

NS_CC_BEGIN

namespace {

// findFontFile searches these directories in order, and the first directory holding the file wins.
const char* const kFontDirs[] = {
    "/usr/share/fonts/opentype/inter/",  "/usr/share/fonts/truetype/noto/",      "/usr/share/fonts/opentype/noto/",
    "/usr/share/fonts/truetype/dejavu/", "/usr/share/fonts/truetype/comfortaa/",
};

// Fonts tried, in order, for characters the label's own font lacks.
struct FallbackFont {
    const char* file;
    // Face index inside a font collection file, passed to TTF_OpenFontIndex.
    int index;
};
const FallbackFont kFallbacks[] = {
    {"NotoSans-Regular.ttf", 0},           {"DejaVuSans.ttf", 0},
    {"NotoSansArabic-Regular.ttf", 0},     {"NotoSansHebrew-Regular.ttf", 0},
    {"NotoSansThai-Regular.ttf", 0},       {"NotoSansCJK-Regular.ttc", 0},
    {"NotoSansDevanagari-Regular.ttf", 0}, {"NotoSansBengali-Regular.ttf", 0},
    {"NotoSansTamil-Regular.ttf", 0},      {"NotoSansGeorgian-Regular.ttf", 0},
    {"NotoSansArmenian-Regular.ttf", 0},   {"NotoSansKhmer-Regular.ttf", 0},
    {"NotoSansLao-Regular.ttf", 0},        {"NotoSansMyanmar-Regular.ttf", 0},
    {"NotoSansSinhala-Regular.ttf", 0},    {"NotoSansEthiopic-Regular.ttf", 0},
};

bool fileExists(const std::string& path)
{
    struct stat info;
    // Only an existing regular file counts. An empty path is rejected before stat is called.
    return !path.empty() && stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// Returns "" when no directory holds the file. Callers test for empty.
std::string findFontFile(const char* name)
{
    for (const char* dir : kFontDirs) {
        std::string path = std::string(dir) + name;
        if (fileExists(path)) return path;
    }
    return "";
}

bool isRightToLeft(char32_t c)
{
    // Covers the ranges scriptOf tags as Hebr and Arab, plus FB1D–FB4F, which scriptOf leaves as
    // Latn.
    return (c >= 0x0590 && c <= 0x08FF) || (c >= 0xFB1D && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFF);
}

bool isNeutral(char32_t c)
{
    // In ASCII everything except digits and letters is neutral (space, punctuation, controls).
    // Above ASCII only the two punctuation blocks are neutral, so an accented letter counts as
    // strong.
    return c < 0x80 ? !((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))
                    : (c >= 0x2000 && c <= 0x206F) || (c >= 0x3000 && c <= 0x303F);
}

// The HarfBuzz script tag for a strong character, so joining scripts shape correctly.
const char* scriptOf(char32_t c)
{
    // The ranges do not overlap, so the order of tests does not matter. Anything unmatched,
    // including Latin, gets "Latn".
    if (c >= 0x0590 && c <= 0x05FF) return "Hebr";
    if ((c >= 0x0600 && c <= 0x08FF) || (c >= 0xFB50 && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFF)) return "Arab";
    if (c >= 0x0E00 && c <= 0x0E7F) return "Thai";
    if (c >= 0x0900 && c <= 0x097F) return "Deva";
    if (c >= 0x0980 && c <= 0x09FF) return "Beng";
    if (c >= 0x0B80 && c <= 0x0BFF) return "Taml";
    if (c >= 0x0400 && c <= 0x04FF) return "Cyrl";
    if (c >= 0x0370 && c <= 0x03FF) return "Grek";
    if ((c >= 0x3040 && c <= 0x30FF)) return "Hira";
    if ((c >= 0x4E00 && c <= 0x9FFF) || (c >= 0x3400 && c <= 0x4DBF)) return "Hani";
    if (c >= 0xAC00 && c <= 0xD7AF) return "Hang";
    return "Latn";
}

// CJK ideographs and kana may break anywhere, like spaces do elsewhere.
bool isBreakableAnywhere(char32_t c)
{
    // Hangul syllables and fullwidth forms are included along with the CJK blocks.
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFF00 && c <= 0xFFEF);
}

// Draws a white-on-transparent SDL surface into the premultiplied buffer, tinted with `color`.
void blendSurface(SDL_Surface* surface, const Color4B& color, int left, int top, RasterizedText* out)
{
    // Converting to ARGB8888 puts coverage in the top byte whatever format SDL_ttf returned. If
    // conversion fails, the run is silently not drawn.
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!argb) return;
    SDL_LockSurface(argb);
    for (int row = 0; row < argb->h; ++row) {
        int y = top + row;
        if (y < 0 || y >= out->height) continue;
        const uint32_t* src =
            reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(argb->pixels) + row * argb->pitch);
        for (int col = 0; col < argb->w; ++col) {
            int x = left + col;
            if (x < 0 || x >= out->width) continue;
            // The glyphs were rendered white, so only the alpha byte carries information.
            uint32_t coverage = (src[col] >> 24) & 0xFF;
            if (coverage == 0) continue;
            // For example, coverage 128 with color.a 255 gives alpha 128, and with color.a 128 it
            // gives 64.
            uint32_t alpha = coverage * color.a / 255;
            uint8_t* dst = &out->pixels[(static_cast<size_t>(y) * out->width + x) * 4];
            uint32_t keep = 255 - alpha;
            // Source-over on premultiplied pixels: the colour scaled by alpha plus the destination
            // scaled by 255 - alpha. Red 255 at alpha 128 over an empty pixel stores 128. Integer
            // division truncates.
            dst[0] = static_cast<uint8_t>(color.r * alpha / 255 + dst[0] * keep / 255);
            dst[1] = static_cast<uint8_t>(color.g * alpha / 255 + dst[1] * keep / 255);
            dst[2] = static_cast<uint8_t>(color.b * alpha / 255 + dst[2] * keep / 255);
            dst[3] = static_cast<uint8_t>(alpha + dst[3] * keep / 255);
        }
    }
    SDL_UnlockSurface(argb);
    SDL_FreeSurface(argb);
}

}  // namespace

// A handle whose font is null records a failed open. lineHeight uses ascent - descent.
struct TextRasterizer::FontHandle {
    std::string path;
    int index = 0;
    int pixelSize = 0;
    int outline = 0;
    TTF_Font* font = nullptr;
    int ascent = 0;
    int descent = 0;
};

// A stretch of a line drawn with one font in one direction. script is the tag of its first strong
// character, or "Latn" if it has none.
struct TextRasterizer::Run {
    std::u32string text;
    FontHandle* font = nullptr;
    bool rightToLeft = false;
    const char* script = "Latn";
};

static TextRasterizer* s_rasterizer = nullptr;

TextRasterizer* TextRasterizer::getInstance()
{
    // Created on first use. destroyInstance deletes it and resets the pointer, so the next call
    // builds a fresh one.
    if (!s_rasterizer) s_rasterizer = new TextRasterizer();
    return s_rasterizer;
}

void TextRasterizer::destroyInstance()
{
    delete s_rasterizer;
    s_rasterizer = nullptr;
}

TextRasterizer::TextRasterizer()
{
    // An earlier TTF_Init elsewhere is reused. While _ready is false, openFont opens nothing and
    // rasterize returns false.
    _ready = TTF_WasInit() > 0 || TTF_Init() == 0;
    if (!_ready) log("TextRasterizer: TTF_Init failed: %s", TTF_GetError());
}

TextRasterizer::~TextRasterizer()
{
    // Deletes every handle, including those cached for failed opens.
    for (FontHandle* handle : _fonts) {
        if (handle->font) TTF_CloseFont(handle->font);
        delete handle;
    }
}

std::string TextRasterizer::systemFontFile(const std::string& fontName)
{
    // Matching is by substring on the lowercased name. For example, "Arial-BoldMT" becomes
    // "arial-boldmt", contains "bold", and picks the bold default family.
    std::string name;
    for (char c : fontName) name += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    bool bold = name.find("bold") != std::string::npos || name.find("heavy") != std::string::npos ||
                name.find("black") != std::string::npos;
    const char* family = bold ? "Inter-Bold.otf" : "Inter-Regular.otf";
    if (name.find("comfortaa") != std::string::npos || name.find("marker") != std::string::npos ||
        name.find("chalk") != std::string::npos) {
        family = bold ? "Comfortaa-Bold.ttf" : "Comfortaa-Regular.ttf";
    } else if (name.find("mono") != std::string::npos || name.find("courier") != std::string::npos) {
        family = bold ? "DejaVuSansMono-Bold.ttf" : "DejaVuSansMono.ttf";
    } else if (name.find("serif") != std::string::npos && name.find("sans") == std::string::npos) {
        family = bold ? "DejaVuSerif-Bold.ttf" : "DejaVuSerif.ttf";
    } else if (name.find("times") != std::string::npos || name.find("georgia") != std::string::npos) {
        family = bold ? "DejaVuSerif-Bold.ttf" : "DejaVuSerif.ttf";
    } else if (name.find("noto") != std::string::npos) {
        family = bold ? "NotoSans-Bold.ttf" : "NotoSans-Regular.ttf";
    } else if (name.find("dejavu") != std::string::npos) {
        family = bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf";
    }
    std::string path = findFontFile(family);
    // Two further fallbacks are tried. If neither exists, the result is "".
    if (path.empty()) path = findFontFile(bold ? "NotoSans-Bold.ttf" : "NotoSans-Regular.ttf");
    if (path.empty()) path = findFontFile("DejaVuSans.ttf");
    return path;
}

TextRasterizer::FontHandle* TextRasterizer::openFont(const FontSpec& spec)
{
    for (FontHandle* handle : _fonts) {
        // The cache key is all four fields. A separate TTF_Font per outline width is needed
        // because the outline is set on the font object itself.
        if (handle->path == spec.path && handle->index == spec.index && handle->pixelSize == spec.pixelSize &&
            handle->outline == spec.outline) {
            // A cached failure returns nullptr without retrying or logging again.
            return handle->font ? handle : nullptr;
        }
    }
    auto* handle = new FontHandle();
    handle->path = spec.path;
    handle->index = spec.index;
    handle->pixelSize = spec.pixelSize;
    handle->outline = spec.outline;
    // With an empty path or no TTF, no open is attempted and nothing is logged.
    if (_ready && !spec.path.empty()) handle->font = TTF_OpenFontIndex(spec.path.c_str(), spec.pixelSize, spec.index);
    if (handle->font) {
        TTF_SetFontOutline(handle->font, spec.outline);
        TTF_SetFontHinting(handle->font, TTF_HINTING_LIGHT);
        handle->ascent = TTF_FontAscent(handle->font);
        handle->descent = TTF_FontDescent(handle->font);
    } else if (_ready) {
        log("TextRasterizer: cannot open font \"%s\": %s", spec.path.c_str(), TTF_GetError());
    }
    _fonts.push_back(handle);  // a failed open is remembered so it is not retried every frame
    return handle->font ? handle : nullptr;
}

TextRasterizer::FontChain TextRasterizer::fontChain(const TextStyle& style, int outline)
{
    // Size is rounded, with 1 as the minimum: 12.5 becomes 13 and 0.4 becomes 1.
    int size = std::max(1, static_cast<int>(std::lround(style.pixelSize)));
    FontChain chain;
    std::string primary = style.fontFile.empty() ? systemFontFile(style.systemFontName) : style.fontFile;
    // A missing file falls back to the default family. If even that is absent the chain starts
    // with an empty path, which openFont refuses, and a later entry becomes the primary font.
    if (!fileExists(primary)) {
        log("TextRasterizer: font \"%s\" not found, using the default font", primary.c_str());
        primary = systemFontFile("");
    }
    chain.push_back(FontSpec{primary, 0, size, outline});
    for (const FallbackFont& fallback : kFallbacks) {
        std::string path = findFontFile(fallback.file);
        // Files equal to the primary are skipped so the same file is not probed twice per
        // character.
        if (!path.empty() && path != primary) chain.push_back(FontSpec{path, fallback.index, size, outline});
    }
    return chain;
}

// The first font of the chain that opens: the label's own font, or the default if it is broken.
TextRasterizer::FontHandle* TextRasterizer::primaryFont(const FontChain& chain)
{
    // Returns nullptr only when no entry in the chain opens.
    for (const FontSpec& spec : chain) {
        if (FontHandle* handle = openFont(spec)) return handle;
    }
    return nullptr;
}

std::vector<TextRasterizer::Run> TextRasterizer::splitRuns(const std::u32string& line, const FontChain& chain)
{
    std::vector<Run> runs;
    FontHandle* fallback = primaryFont(chain);
    // With no usable font the line yields no runs, so measure gives 0 and drawLine draws nothing.
    if (!fallback) return runs;
    for (char32_t c : line) {
        bool neutral = isNeutral(c);
        FontHandle* chosen = nullptr;
        // A neutral character only searches the chain when it leads the line. After that it joins
        // the current run.
        if (!runs.empty() && neutral) {
            chosen = runs.back().font;  // spaces and punctuation stay with the text around them
        } else {
            // Fonts are opened lazily: a fallback is touched only when a character needs it.
            for (const FontSpec& spec : chain) {
                FontHandle* candidate = openFont(spec);
                if (candidate && TTF_GlyphIsProvided32(candidate->font, c)) {
                    chosen = candidate;
                    break;
                }
            }
            // A character no font covers is drawn with the primary font.
            if (!chosen) chosen = fallback;
        }
        bool rtl = !neutral && isRightToLeft(c);
        // A new run starts for a leading character, a font change, or a strong character whose
        // direction differs from the run. For example, two Latin letters, a space and then Hebrew
        // letters give a Latin run holding the space, then a right-to-left Hebr run.
        if (runs.empty() || runs.back().font != chosen || (!neutral && runs.back().rightToLeft != rtl)) {
            Run run;
            run.font = chosen;
            run.rightToLeft = rtl;
            run.script = neutral ? "Latn" : scriptOf(c);
            runs.push_back(run);
        } else if (!neutral && std::strcmp(runs.back().script, "Latn") == 0) {
            runs.back().script = scriptOf(c);
        }
        runs.back().text.push_back(c);
    }
    return runs;
}

// Direction and script are state on the shared TTF_Font, so each sizing or rendering call must set
// them first, or the previous run's settings would apply.
static void prepareFont(TTF_Font* font, bool rightToLeft, const char* script)
{
    TTF_SetFontDirection(font, rightToLeft ? TTF_DIRECTION_RTL : TTF_DIRECTION_LTR);
    TTF_SetFontScriptName(font, script);
}

// Sums the run widths. A run whose size call fails adds nothing.
float TextRasterizer::measure(const std::u32string& text, const FontChain& chain)
{
    float width = 0.0f;
    for (const Run& run : splitRuns(text, chain)) {
        int w = 0, h = 0;
        prepareFont(run.font->font, run.rightToLeft, run.script);
        if (TTF_SizeUTF8(run.font->font, utf32ToUtf8(run.text).c_str(), &w, &h) == 0) width += static_cast<float>(w);
    }
    return width;
}

static std::u32string trimTrailingSpaces(const std::u32string& text)
{
    // Only spaces and tabs are trimmed, so trailing blanks never count toward a line's width.
    size_t end = text.size();
    while (end > 0 && (text[end - 1] == U' ' || text[end - 1] == U'\t')) --end;
    return text.substr(0, end);
}

// Tokens a line may break between: a word with its trailing spaces; CJK characters (or, when
// breaking without spaces, every character) stand alone.
static std::vector<std::u32string> wrapTokens(const std::u32string& paragraph, bool breakAnywhere)
{
    // "ab  cd" gives "ab  " and "cd". Leading spaces form their own token. A character that
    // follows a CJK character always starts a new token.
    std::vector<std::u32string> tokens;
    for (char32_t c : paragraph) {
        bool alone = breakAnywhere || isBreakableAnywhere(c);
        bool startNew = tokens.empty() || alone || isBreakableAnywhere(tokens.back().back()) ||
                        (tokens.back().back() == U' ' && c != U' ');
        if (startNew) tokens.emplace_back();
        tokens.back().push_back(c);
    }
    return tokens;
}

std::vector<std::string> TextRasterizer::breakLines(const std::string& text, const TextStyle& style)
{
    std::vector<std::string> lines;
    // Wrapping measures with the plain chain, so the outline is not part of the wrap width.
    FontChain chain = fontChain(style, 0);
    std::u32string all = utf8ToUtf32(text);
    size_t start = 0;
    // Because the loop runs while start equals size, text ending in '\n' gets a trailing empty
    // line ("a\n" gives "a" and ""). Empty text gives one empty line.
    while (start <= all.size()) {
        size_t newline = all.find(U'\n', start);
        if (newline == std::u32string::npos) newline = all.size();
        std::u32string paragraph = all.substr(start, newline - start);
        start = newline + 1;
        // Without a wrap width, and for empty paragraphs, the paragraph becomes one line as it is.
        if (style.wrapWidth <= 0.0f || paragraph.empty()) {
            lines.push_back(utf32ToUtf8(paragraph));
            continue;
        }
        std::u32string current;
        for (const std::u32string& token : wrapTokens(paragraph, style.breakWithoutSpace)) {
            std::u32string candidate = current + token;
            // The first token of a line is taken even if it is too wide. The loop below then
            // splits it.
            if (current.empty() || measure(trimTrailingSpaces(candidate), chain) <= style.wrapWidth) {
                current = candidate;
            } else {
                lines.push_back(utf32ToUtf8(trimTrailingSpaces(current)));
                current = token;
            }
            // A single word wider than the line is split where it stops fitting.
            while (current.size() > 1 && measure(trimTrailingSpaces(current), chain) > style.wrapWidth) {
                size_t fit = 1;
                while (fit < current.size() && measure(current.substr(0, fit + 1), chain) <= style.wrapWidth) ++fit;
                lines.push_back(utf32ToUtf8(current.substr(0, fit)));
                current = current.substr(fit);
            }
        }
        lines.push_back(utf32ToUtf8(trimTrailingSpaces(current)));
    }
    return lines;
}

float TextRasterizer::lineHeight(const TextStyle& style)
{
    // An override is returned as it is, without the outline added.
    if (style.lineHeightOverride > 0.0f) return style.lineHeightOverride;
    FontHandle* main = primaryFont(fontChain(style, 0));
    // For example, ascent 14 and descent -4 give 18, and an outline of 2 makes 22. With no font,
    // pixelSize stands in.
    float height = main ? static_cast<float>(main->ascent - main->descent) : style.pixelSize;
    return height + 2.0f * style.outlineSize;
}

void TextRasterizer::drawLine(const std::u32string& line, const FontChain& chain, const Color4B& color, int x, int y,
                              int baselineAscent, RasterizedText* out)
{
    std::vector<Run> runs = splitRuns(line, chain);
    // The line's direction comes from the first run that begins with a strong character. Only runs
    // holding leading neutrals begin otherwise.
    bool lineIsRightToLeft = false;
    for (const Run& run : runs) {
        if (!run.text.empty() && !isNeutral(run.text.front())) {
            lineIsRightToLeft = run.rightToLeft;
            break;
        }
    }
    // Reversing the run order puts the first logical run at the right. SDL_ttf shapes inside each
    // run in its own direction.
    if (lineIsRightToLeft) std::reverse(runs.begin(), runs.end());
    int penX = x;
    for (const Run& run : runs) {
        prepareFont(run.font->font, run.rightToLeft, run.script);
        std::string utf8 = utf32ToUtf8(run.text);
        int w = 0, h = 0;
        TTF_SizeUTF8(run.font->font, utf8.c_str(), &w, &h);
        if (SDL_Surface* surface =
                TTF_RenderUTF8_Blended(run.font->font, utf8.c_str(), SDL_Color{255, 255, 255, 255})) {
            // Placing each run at the baseline minus its own ascent lines fallback fonts up with
            // the main font. A fallback with ascent 17 against a main ascent of 15 sits 2 px
            // higher.
            blendSurface(surface, color, penX, y + baselineAscent - run.font->ascent, out);
            SDL_FreeSurface(surface);
        }
        // The pen advances by the same width measure() sums, so runs land within the lineWidths
        // computed earlier. It also advances when rendering fails, so later runs keep their place.
        penX += w;
    }
}

bool TextRasterizer::rasterize(const std::string& text, const TextStyle& style, RasterizedText* out)
{
    *out = RasterizedText();
    // *out was reset above, so empty text leaves a 0 x 0 result.
    if (text.empty()) return true;
    FontChain chain = fontChain(style, 0);
    FontHandle* main = primaryFont(chain);
    if (!main) {
        log("TextRasterizer: no usable font for \"%s\"", text.c_str());
        return false;
    }
    std::vector<std::string> lines = breakLines(text, style);
    out->lineHeight = lineHeight(style);
    float widest = 0.0f;
    for (const std::string& line : lines) {
        // The outline adds its width on both sides.
        float w = measure(utf8ToUtf32(line), chain) + 2.0f * style.outlineSize;
        out->lineWidths.push_back(w);
        widest = std::max(widest, w);
    }
    size_t count = lines.size();
    out->width = static_cast<int>(std::ceil(widest));
    // breakLines returns at least one line here, so count - 1 cannot underflow. For example, 3
    // lines of height 20 with spacing 4 give 68.
    out->height = static_cast<int>(std::ceil(count * out->lineHeight + (count - 1) * style.lineSpacing));
    // Text of empty lines with no outline measures 0 wide and returns here with lineWidths filled
    // but no pixels.
    if (out->width <= 0 || out->height <= 0) return true;
    out->pixels.assign(static_cast<size_t>(out->width) * out->height * 4, 0);
    FontChain outlineChain;
    if (style.outlineSize > 0) outlineChain = fontChain(style, style.outlineSize);
    for (size_t i = 0; i < count; ++i) {
        float offset = 0.0f;
        // Offsets are relative to the widest line; LEFT stays at 0.
        if (style.hAlign == TextHAlignment::CENTER) offset = (widest - out->lineWidths[i]) / 2.0f;
        if (style.hAlign == TextHAlignment::RIGHT) offset = widest - out->lineWidths[i];
        int top = static_cast<int>(std::lround(i * (out->lineHeight + style.lineSpacing)));
        int left = static_cast<int>(std::lround(offset));
        std::u32string line = utf8ToUtf32(lines[i]);
        if (style.outlineSize > 0) {
            // The outlined glyphs are drawn first, under the text, offset so both share a baseline.
            drawLine(line, outlineChain, style.outlineColor, left, top, main->ascent + style.outlineSize, out);
        }
        // The plain text is shifted by the outline size, so its baseline sits at top + outlineSize
        // + main->ascent, the same row the outline pass uses.
        drawLine(line, chain, style.textColor, left + style.outlineSize, top + style.outlineSize, main->ascent, out);
    }
    return true;
}

NS_CC_END
