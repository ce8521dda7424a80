/*
 * Declares Label, a scene node that draws a UTF-8 string in a TTF or system font, and TTFConfig,
 * which bundles the settings for the TTF case. The setters keep font, text, colour, box, alignment
 * and effect state in fields; markDirty only raises _contentDirty, and updateContent lays the text
 * out again when that flag is set. A layout leaves a text texture, and a shadow texture when
 * shadows are on, each with its own four-vertex quad and TrianglesCommand. It also leaves per-line
 * widths and left offsets, from which the under- or strike-through lines are drawn. submitQuad
 * takes a renderer, one command, one quad and its texture, so the text and the shadow are queued
 * as separate commands.
 */
#pragma once
// Text drawn from a TTF file or a system font, laid out lazily (at the next visit or size query).
#include <string>

#include "2d/CCNode.h"
#include "2d/TextRasterizer.h"
#include "renderer/CCTrianglesCommand.h"

NS_CC_BEGIN

class Texture2D;
class DrawNode;

enum class GlyphCollection { DYNAMIC, NEHE, ASCII, CUSTOM };

struct TTFConfig {
    std::string fontFilePath;
    float fontSize;
    GlyphCollection glyphs;
    // Only the pointer is stored; the config does not copy the characters, so they must outlive
    // every copy of the config.
    const char* customGlyphs;
    bool distanceFieldEnabled;
    int outlineSize;
    bool italics;
    bool bold;
    bool underline;
    bool strikethrough;

    // An outline wins over a distance field: outline 2 with useDistanceField true leaves
    // distanceFieldEnabled false, and only outline 0 keeps the caller's choice.
    TTFConfig(const std::string& filePath = "", float size = 12,
              GlyphCollection glyphCollection = GlyphCollection::DYNAMIC, const char* customGlyphCollection = nullptr,
              bool useDistanceField = false, int outline = 0, bool useItalics = false, bool useBold = false,
              bool useUnderline = false, bool useStrikethrough = false)
        : fontFilePath(filePath),
          fontSize(size),
          glyphs(glyphCollection),
          customGlyphs(customGlyphCollection),
          distanceFieldEnabled(outline > 0 ? false : useDistanceField),
          outlineSize(outline),
          italics(useItalics),
          bold(useBold),
          underline(useUnderline),
          strikethrough(useStrikethrough)
    {}
};

enum class LabelEffect { NORMAL, OUTLINE, SHADOW, GLOW, ITALICS, BOLD, UNDERLINE, STRIKETHROUGH, ALL };

class Label : public Node {
public:
    enum class Overflow { NONE, CLAMP, SHRINK, RESIZE_HEIGHT };
    enum class LabelType { TTF, BMFONT, CHARMAP, STRING_TEXTURE };

    static Label* create();
    static Label* createWithSystemFont(const std::string& text, const std::string& font, float fontSize,
                                       const Size& dimensions = Size::ZERO,
                                       TextHAlignment hAlignment = TextHAlignment::LEFT,
                                       TextVAlignment vAlignment = TextVAlignment::TOP);
    // Null when the font file cannot be found.
    static Label* createWithTTF(const std::string& text, const std::string& fontFilePath, float fontSize,
                                const Size& dimensions = Size::ZERO, TextHAlignment hAlignment = TextHAlignment::LEFT,
                                TextVAlignment vAlignment = TextVAlignment::TOP);
    // For subclasses' factories: the font, alignment, box and text of createWithTTF; false when
    // the font file cannot be found.
    bool initWithTTF(const std::string& text, const std::string& fontFilePath, float fontSize,
                     const Size& dimensions = Size::ZERO, TextHAlignment hAlignment = TextHAlignment::LEFT,
                     TextVAlignment vAlignment = TextVAlignment::TOP);
    static Label* createWithTTF(const TTFConfig& ttfConfig, const std::string& text,
                                TextHAlignment hAlignment = TextHAlignment::LEFT, int maxLineWidth = 0);

    virtual bool setTTFConfig(const TTFConfig& ttfConfig);
    virtual const TTFConfig& getTTFConfig() const { return _fontConfig; }
    virtual void setSystemFontName(const std::string& font);
    virtual const std::string& getSystemFontName() const { return _systemFont; }
    virtual void setSystemFontSize(float fontSize);
    virtual float getSystemFontSize() const { return _systemFontSize; }
    LabelType getLabelType() const { return _currentLabelType; }
    float getRenderingFontSize() const;

    virtual void setString(const std::string& text);
    virtual const std::string& getString() const { return _utf8Text; }
    int getStringNumLines();
    int getStringLength() const;

    virtual void setTextColor(const Color4B& color);
    const Color4B& getTextColor() const { return _textColor; }

    // The default offset matches the initial _shadowOffset of 2 right and 2 down.
    virtual void enableShadow(const Color4B& shadowColor = Color4B::BLACK, const Size& offset = Size(2, -2),
                              int blurRadius = 0);
    virtual void enableOutline(const Color4B& outlineColor, int outlineSize = -1);
    virtual void disableEffect();
    virtual void disableEffect(LabelEffect effect);
    // A line under (or through) every line of text, in the label's colour.
    virtual void enableUnderline();
    virtual void enableStrikethrough();
    bool isShadowEnabled() const { return _shadowEnabled; }
    Size getShadowOffset() const { return _shadowOffset; }
    // Built from the stored byte colour on each call, so the components come back in the 0 to 1
    // range.
    Color4F getShadowColor() const { return Color4F(_shadowColor); }
    float getOutlineSize() const { return static_cast<float>(_outlineSize); }
    // Returns the outline colour; the shadow colour is read through getShadowColor instead.
    const Color4B& getEffectColor() const { return _outlineColor; }

    // Changes only the horizontal alignment; the vertical one stays as it was.
    void setAlignment(TextHAlignment hAlignment) { setHorizontalAlignment(hAlignment); }
    void setAlignment(TextHAlignment hAlignment, TextVAlignment vAlignment);
    TextHAlignment getTextAlignment() const { return _hAlignment; }
    void setHorizontalAlignment(TextHAlignment hAlignment);
    TextHAlignment getHorizontalAlignment() const { return _hAlignment; }
    void setVerticalAlignment(TextVAlignment vAlignment);
    TextVAlignment getVerticalAlignment() const { return _vAlignment; }

    void setLineBreakWithoutSpace(bool breakWithoutSpace);
    void setMaxLineWidth(float maxLineWidth);
    float getMaxLineWidth() const { return _maxLineWidth; }
    void enableWrap(bool enable);
    bool isWrapEnabled() const { return _enableWrap; }
    void setOverflow(Overflow overflow);
    Overflow getOverflow() const { return _overflow; }
    // Keeps the current box height and passes both sides to setDimensions; setHeight below does
    // the same with the width.
    void setWidth(float width) { setDimensions(width, _labelDimensions.height); }
    float getWidth() const { return _labelDimensions.width; }
    void setHeight(float height) { setDimensions(_labelDimensions.width, height); }
    float getHeight() const { return _labelDimensions.height; }
    void setDimensions(float width, float height);
    const Size& getDimensions() const { return _labelDimensions; }

    void setLineHeight(float height);
    float getLineHeight() const;
    void setLineSpacing(float height);
    float getLineSpacing() const { return _lineSpacing; }
    void setAdditionalKerning(float space) { _additionalKerning = space; }
    float getAdditionalKerning() const { return _additionalKerning; }

    void setBlendFunc(const BlendFunc& blendFunc) { _blendFunc = blendFunc; }
    const BlendFunc& getBlendFunc() const { return _blendFunc; }

    // Lays the text out now if anything changed since the last layout.
    virtual void updateContent();
    const Size& getContentSize() const override;
    Rect getBoundingBox() const override;
    void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) override;
    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;
    std::string getDescription() const override;

    // The rendered text texture (null for empty text): for tests and captures.
    Texture2D* getTextTexture() const { return _textTexture; }

    Label(TextHAlignment hAlignment = TextHAlignment::LEFT, TextVAlignment vAlignment = TextVAlignment::TOP);
    ~Label() override;

protected:
    // Sets the flag and nothing else; the new layout is built later by updateContent.
    void markDirty() { _contentDirty = true; }
    TextStyle makeStyle(bool maskOnly) const;
    // Redraws the under- or strike-through lines: each `widthPerLineHeight` of a line's height
    // thick, raised `liftPerLineHeight` of it above the line's bottom.
    void drawUnderlines(float widthPerLineHeight, float liftPerLineHeight);
    Texture2D* makeTexture(const RasterizedText& text) const;
    void placeQuad(V3F_C4B_T2F* verts, const Color4B& color) const;
    void submitQuad(Renderer* renderer, TrianglesCommand& command, V3F_C4B_T2F* verts, Texture2D* texture,
                    const Mat4& transform, uint32_t flags);

    // Stays STRING_TEXTURE until a font is chosen, so a label from create() starts in this mode.
    LabelType _currentLabelType = LabelType::STRING_TEXTURE;
    TTFConfig _fontConfig;
    // The system font name and size used when no TTF file is set.
    std::string _systemFont = "Helvetica";
    float _systemFontSize = 12.0f;
    std::string _utf8Text;
    // The number of lines in the last layout, zero before the first one.
    int _numberOfLines = 0;
    Color4B _textColor = Color4B::WHITE;
    TextHAlignment _hAlignment;
    TextVAlignment _vAlignment;
    // The box the text is laid out in; a zero side means that side is not fixed.
    Size _labelDimensions;
    float _maxLineWidth = 0.0f;
    bool _lineBreakWithoutSpaces = false;
    bool _enableWrap = true;
    Overflow _overflow = Overflow::NONE;
    float _lineHeight = 0.0f;  // 0 = the font's own
    float _lineSpacing = 0.0f;
    float _additionalKerning = 0.0f;
    // Outline thickness in pixels; zero means no outline, and the getter hands it out as a float.
    int _outlineSize = 0;
    Color4B _outlineColor = Color4B::BLACK;
    bool _shadowEnabled = false;
    Color4B _shadowColor = Color4B::BLACK;
    // Shadow offset in points, x to the right and y up, so the default lies 2 right and 2 down.
    Size _shadowOffset = Size(2, -2);
    BlendFunc _blendFunc = BlendFunc::ALPHA_PREMULTIPLIED;

    // The under- and strike-through lines, redrawn with each layout; null until enabled.
    DrawNode* _underlineNode = nullptr;
    bool _strikethroughEnabled = false;
    // Per laid-out line: its width and its left edge in the content box, points.
    std::vector<float> _linesWidth;
    std::vector<float> _linesOffsetX;

    // Starts true, so the first visit or size query always builds a layout.
    bool _contentDirty = true;
    Texture2D* _textTexture = nullptr;
    Texture2D* _shadowTexture = nullptr;
    Size _textBlockSize;  // points
    Rect _textRect;       // where the text block sits in the content box, points
    // The text quad's four corners with colour and texture coordinates, placed by placeQuad for
    // the current _textRect.
    V3F_C4B_T2F _textVerts[4];
    // The shadow quad, the same shape as the text quad and drawn with the shadow texture.
    V3F_C4B_T2F _shadowVerts[4];
    // Two triangles, 0-1-2 and 3-2-1, that cover the four corners of a quad; both quads share this
    // list.
    unsigned short _quadIndices[6] = {0, 1, 2, 3, 2, 1};
    // Two commands rather than one, because a command is handed to the renderer by address and
    // must stay alive until the frame is drawn, so each queued quad needs its own.
    TrianglesCommand _textCommand;
    TrianglesCommand _shadowCommand;
};

NS_CC_END
