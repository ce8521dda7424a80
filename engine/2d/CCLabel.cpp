/*
 * Renders text as one texture made by TextRasterizer, with an optional shadow texture and a
 * DrawNode child for underline or strikethrough. Setters only record values and call markDirty.
 * updateContent works lazily and only while _contentDirty is set: on visit, on a size query or on
 * a line count it rasterizes, converts pixels back to points, fits the text block into the content
 * box by alignment, and redraws the lines. draw then submits one textured quad per texture, shadow
 * first, clipped to the box when a height is set.
 */
#include "2d/CCLabel.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "2d/CCDrawNode.h"
#include "base/CCDirector.h"
#include "base/TextUtf8.h"
#include "platform/CCFileUtils.h"
#include "renderer/CCRenderer.h"
#include "renderer/CCTexture2D.h"

NS_CC_BEGIN

Label::Label(TextHAlignment hAlignment, TextVAlignment vAlignment) : _hAlignment(hAlignment), _vAlignment(vAlignment)
{
    // With cascade off, children such as the underline node do not take the label's opacity.
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    setCascadeOpacityEnabled(false);
}

Label::~Label()
{
    // The label owns one reference to each texture, the one made in makeTexture.
    CC_SAFE_RELEASE(_textTexture);
    CC_SAFE_RELEASE(_shadowTexture);
}

Label* Label::create()
{
    auto* label = new (std::nothrow) Label();
    if (!label) return nullptr;
    label->autorelease();
    return label;
}

Label* Label::createWithSystemFont(const std::string& text, const std::string& font, float fontSize,
                                   const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment)
{
    // Unlike createWithTTF, there is no font check here: any name is accepted and resolved when
    // the text is rasterized.
    auto* label = new (std::nothrow) Label(hAlignment, vAlignment);
    if (!label) return nullptr;
    label->setSystemFontName(font);
    label->setSystemFontSize(fontSize);
    label->setDimensions(dimensions.width, dimensions.height);
    label->setString(text);
    label->autorelease();
    return label;
}

Label* Label::createWithTTF(const std::string& text, const std::string& fontFilePath, float fontSize,
                            const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment)
{
    auto* label = new (std::nothrow) Label(hAlignment, vAlignment);
    // A missing font file makes init fail, and the label is then deleted.
    if (!label || !label->initWithTTF(text, fontFilePath, fontSize, dimensions, hAlignment, vAlignment)) {
        delete label;
        return nullptr;
    }
    label->autorelease();
    return label;
}

bool Label::initWithTTF(const std::string& text, const std::string& fontFilePath, float fontSize,
                        const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment)
{
    if (!setTTFConfig(TTFConfig(fontFilePath, fontSize))) return false;
    setAlignment(hAlignment, vAlignment);
    setDimensions(dimensions.width, dimensions.height);
    setString(text);
    return true;
}

Label* Label::createWithTTF(const TTFConfig& ttfConfig, const std::string& text, TextHAlignment hAlignment,
                            int maxLineWidth)
{
    auto* label = new (std::nothrow) Label(hAlignment);
    if (!label) return nullptr;
    if (!label->setTTFConfig(ttfConfig)) {
        delete label;
        return nullptr;
    }
    // The maximum line width only applies while wrapping is enabled and no box width is set (see
    // makeStyle).
    label->setMaxLineWidth(static_cast<float>(maxLineWidth));
    label->setString(text);
    label->autorelease();
    return label;
}

bool Label::setTTFConfig(const TTFConfig& ttfConfig)
{
    FileUtils* files = FileUtils::getInstance();
    std::string fullPath = files->fullPathForFilename(ttfConfig.fontFilePath);
    // The path is resolved through the search paths first; an empty name or a missing file returns
    // false and leaves the label's settings unchanged.
    if (ttfConfig.fontFilePath.empty() || !files->isFileExist(fullPath)) {
        log("Label: font file \"%s\" not found", ttfConfig.fontFilePath.c_str());
        return false;
    }
    _fontConfig = ttfConfig;
    // Keeps the resolved path, so rasterizing needs no further lookup.
    _fontConfig.fontFilePath = fullPath;
    // An outline in the config replaces the current outline size and turns the distance field off;
    // an outline of zero leaves the current size alone.
    if (_fontConfig.outlineSize > 0) {
        _outlineSize = _fontConfig.outlineSize;
        _fontConfig.distanceFieldEnabled = false;
    }
    _currentLabelType = LabelType::TTF;
    markDirty();
    return true;
}

void Label::setSystemFontName(const std::string& font)
{
    // Returns early only when the name matches and system-font mode is already on, so naming the
    // same font after a TTF config still switches back.
    if (font == _systemFont && _currentLabelType == LabelType::STRING_TEXTURE) return;
    _systemFont = font;
    _currentLabelType = LabelType::STRING_TEXTURE;
    markDirty();
}

void Label::setSystemFontSize(float fontSize)
{
    _systemFontSize = fontSize;
    markDirty();
}

// The size of the active mode: the TTF config's size or the system font size.
float Label::getRenderingFontSize() const
{
    return _currentLabelType == LabelType::TTF ? _fontConfig.fontSize : _systemFontSize;
}

void Label::setString(const std::string& text)
{
    if (text == _utf8Text) return;
    _utf8Text = text;
    markDirty();
}

int Label::getStringNumLines()
{
    // Lays out first, so the count reflects pending changes.
    updateContent();
    return _numberOfLines;
}

// Counts code points, not bytes: "héllo" is 6 bytes but 5 here.
int Label::getStringLength() const { return static_cast<int>(utf8ToUtf32(_utf8Text).size()); }

void Label::setTextColor(const Color4B& color)
{
    if (color == _textColor) return;
    _textColor = color;
    markDirty();
}

void Label::enableShadow(const Color4B& shadowColor, const Size& offset, int /*blurRadius*/)
{
    _shadowEnabled = true;
    _shadowColor = shadowColor;
    _shadowOffset = offset;
    markDirty();
}

void Label::enableOutline(const Color4B& outlineColor, int outlineSize)
{
    _outlineColor = outlineColor;
    // A size of zero or less keeps the current outline size; the colour still changes.
    if (outlineSize > 0) _outlineSize = outlineSize;
    markDirty();
}

void Label::disableEffect() { disableEffect(LabelEffect::ALL); }

void Label::disableEffect(LabelEffect effect)
{
    // ALL clears every effect; each other value clears only its own.
    if (effect == LabelEffect::OUTLINE || effect == LabelEffect::ALL) _outlineSize = 0;
    if (effect == LabelEffect::SHADOW || effect == LabelEffect::ALL) _shadowEnabled = false;
    if (effect == LabelEffect::STRIKETHROUGH || effect == LabelEffect::ALL) _strikethroughEnabled = false;
    // Underline and strikethrough share one DrawNode, removed only once strikethrough is off:
    // disabling UNDERLINE while strikethrough is on keeps it, and disabling STRIKETHROUGH removes
    // both.
    if ((effect == LabelEffect::UNDERLINE || effect == LabelEffect::STRIKETHROUGH || effect == LabelEffect::ALL) &&
        _underlineNode && !_strikethroughEnabled) {
        _underlineNode->removeFromParent();
        _underlineNode = nullptr;
    }
    markDirty();
}

void Label::enableUnderline()
{
    // One DrawNode child is made on first use and reused by strikethrough.
    if (!_underlineNode) {
        _underlineNode = DrawNode::create();
        addChild(_underlineNode);
    }
    markDirty();
}

void Label::enableStrikethrough()
{
    // The flag makes drawUnderlines raise each line to mid-height.
    _strikethroughEnabled = true;
    enableUnderline();
}

void Label::setAlignment(TextHAlignment hAlignment, TextVAlignment vAlignment)
{
    setHorizontalAlignment(hAlignment);
    setVerticalAlignment(vAlignment);
}

void Label::setHorizontalAlignment(TextHAlignment hAlignment)
{
    if (hAlignment == _hAlignment) return;
    _hAlignment = hAlignment;
    markDirty();
}

void Label::setVerticalAlignment(TextVAlignment vAlignment)
{
    if (vAlignment == _vAlignment) return;
    _vAlignment = vAlignment;
    markDirty();
}

void Label::setLineBreakWithoutSpace(bool breakWithoutSpace)
{
    _lineBreakWithoutSpaces = breakWithoutSpace;
    markDirty();
}

void Label::setMaxLineWidth(float maxLineWidth)
{
    _maxLineWidth = maxLineWidth;
    markDirty();
}

void Label::enableWrap(bool enable)
{
    _enableWrap = enable;
    markDirty();
}

void Label::setOverflow(Overflow overflow)
{
    _overflow = overflow;
    markDirty();
}

void Label::setDimensions(float width, float height)
{
    // Equal sizes are ignored, so repeated calls do not force a new layout.
    if (width == _labelDimensions.width && height == _labelDimensions.height) return;
    _labelDimensions = Size(width, height);
    markDirty();
}

void Label::setLineHeight(float height)
{
    _lineHeight = height;
    markDirty();
}

float Label::getLineHeight() const
{
    // A set line height wins; otherwise the rasterizer's measure for the current font is used,
    // converted from pixels to points.
    if (_lineHeight > 0.0f) return _lineHeight;
    return TextRasterizer::getInstance()->lineHeight(makeStyle(false)) /
           Director::getInstance()->getContentScaleFactor();
}

void Label::setLineSpacing(float height)
{
    _lineSpacing = height;
    markDirty();
}

TextStyle Label::makeStyle(bool maskOnly) const
{
    // The rasterizer takes sizes in pixels: points times the content scale factor.
    float scale = Director::getInstance()->getContentScaleFactor();
    TextStyle style;
    if (_currentLabelType == LabelType::TTF) {
        style.fontFile = _fontConfig.fontFilePath;
        style.pixelSize = _fontConfig.fontSize * scale;
    } else {
        // A system font name that is really a .ttf file resolves through the search paths.
        std::string lower = _systemFont;
        // The name is lower-cased only to test the extension; the lookup uses the name as given.
        std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
        if (lower.find(".ttf") != std::string::npos || lower.find(".otf") != std::string::npos) {
            std::string path = FileUtils::getInstance()->fullPathForFilename(_systemFont);
            // If the file is missing, fontFile stays unset and only systemFontName is passed on.
            if (FileUtils::getInstance()->isFileExist(path)) style.fontFile = path;
        }
        style.systemFontName = _systemFont;
        style.pixelSize = _systemFontSize * scale;
    }
    // The wrap width comes from the box width if one is set, else from the max line width; at
    // scale 2 a width of 100 gives 200 px, and with wrapping off it is 0.
    float wrap = _labelDimensions.width > 0.0f ? _labelDimensions.width : _maxLineWidth;
    style.wrapWidth = _enableWrap ? wrap * scale : 0.0f;
    style.breakWithoutSpace = _lineBreakWithoutSpaces;
    style.hAlign = _hAlignment;
    style.lineSpacing = _lineSpacing * scale;
    style.lineHeightOverride = _lineHeight * scale;
    // Rounded to whole pixels: an outline of 1.5 at scale 2 gives 3.
    style.outlineSize = static_cast<int>(std::lround(_outlineSize * scale));
    // The mask is drawn in white so that draw can tint it with the shadow colour.
    style.textColor = maskOnly ? Color4B::WHITE : _textColor;
    style.outlineColor = maskOnly ? Color4B::WHITE : _outlineColor;
    return style;
}

Texture2D* Label::makeTexture(const RasterizedText& text) const
{
    // An empty rasterization gives no texture, and draw then skips the label.
    if (text.width <= 0 || text.height <= 0) return nullptr;
    // The caller owns the returned reference; updateContent and the destructor release it.
    auto* texture = new (std::nothrow) Texture2D();
    if (!texture) return nullptr;
    if (!texture->initWithData(text.pixels.data(), static_cast<ssize_t>(text.pixels.size()),
                               Texture2D::PixelFormat::RGBA8888, text.width, text.height,
                               Size(static_cast<float>(text.width), static_cast<float>(text.height)))) {
        log("Label: could not make a texture for \"%s\"", _utf8Text.c_str());
        texture->release();
        return nullptr;
    }
    texture->setPremultipliedAlpha(true);
    return texture;
}

void Label::updateContent()
{
    // Does the work once per change; every getter that needs layout comes through here.
    if (!_contentDirty) return;
    _contentDirty = false;
    // Old textures and line data are dropped before rasterizing, so a failed rasterization leaves
    // an empty label.
    CC_SAFE_RELEASE_NULL(_textTexture);
    CC_SAFE_RELEASE_NULL(_shadowTexture);
    _numberOfLines = 0;
    _textBlockSize = Size::ZERO;
    _linesWidth.clear();
    _linesOffsetX.clear();

    TextRasterizer* rasterizer = TextRasterizer::getInstance();
    RasterizedText text;
    if (!_utf8Text.empty() && rasterizer->rasterize(_utf8Text, makeStyle(false), &text)) {
        _numberOfLines = static_cast<int>(text.lineWidths.size());
        _textTexture = makeTexture(text);
        float scale = Director::getInstance()->getContentScaleFactor();
        // Pixel sizes are converted back to points.
        _textBlockSize = Size(text.width / scale, text.height / scale);
        for (float width : text.lineWidths) _linesWidth.push_back(width / scale);
        if (_shadowEnabled) {
            RasterizedText mask;
            // A second rasterization in white colours makes the shadow mask; if it fails, no
            // shadow is drawn.
            if (rasterizer->rasterize(_utf8Text, makeStyle(true), &mask)) _shadowTexture = makeTexture(mask);
        }
    }

    // Empty text has no size, even with dimensions set.
    Size content = Size::ZERO;
    if (!_utf8Text.empty()) {
        // Each set dimension overrides the measured size on its own axis.
        content.width = _labelDimensions.width > 0.0f ? _labelDimensions.width : _textBlockSize.width;
        content.height = _labelDimensions.height > 0.0f ? _labelDimensions.height : _textBlockSize.height;
    }
    float x = 0.0f;
    // Example: in a box 200 wide, a block 120 wide gets x = 40 when centred and 80 when
    // right-aligned.
    if (_hAlignment == TextHAlignment::CENTER) x = (content.width - _textBlockSize.width) / 2.0f;
    if (_hAlignment == TextHAlignment::RIGHT) x = content.width - _textBlockSize.width;
    // y grows upward; a block taller than the box gets a negative y and is clipped in placeQuad.
    float y = content.height - _textBlockSize.height;  // TOP
    if (_vAlignment == TextVAlignment::CENTER) y = (content.height - _textBlockSize.height) / 2.0f;
    if (_vAlignment == TextVAlignment::BOTTOM) y = 0.0f;
    _textRect = Rect(x, y, _textBlockSize.width, _textBlockSize.height);
    // Lines are aligned inside the text block the way the block is aligned in the box.
    for (float width : _linesWidth) {
        float offset = x;
        if (_hAlignment == TextHAlignment::CENTER) offset += (_textBlockSize.width - width) / 2.0f;
        if (_hAlignment == TextHAlignment::RIGHT) offset += _textBlockSize.width - width;
        _linesOffsetX.push_back(offset);
    }
    Node::setContentSize(content);
    // The line is one tenth of a line's height thick, with no lift.
    drawUnderlines(0.1f, 0.0f);
}

void Label::drawUnderlines(float widthPerLineHeight, float liftPerLineHeight)
{
    if (!_underlineNode) return;
    _underlineNode->clear();
    // The old lines are cleared first, so empty text shows none.
    if (_numberOfLines <= 0) return;
    // Per-line height, taking every line to be of equal height.
    const float c = _textRect.size.height / static_cast<float>(_numberOfLines);
    _underlineNode->setLineWidth(c * widthPerLineHeight);
    // Drawn in the node's displayed colour, fully opaque.
    const Color4F colour(Color4B(_displayedColor, 255));
    for (int i = 0; i < _numberOfLines; ++i) {
        float y = _textRect.getMinY() + static_cast<float>(_numberOfLines - i - 1) * c + liftPerLineHeight * c;
        // Half a line up puts a strikethrough at mid-height.
        if (_strikethroughEnabled) y += c / 2.0f;
        const float left = _linesOffsetX[static_cast<size_t>(i)];
        _underlineNode->drawLine(Vec2(left, y), Vec2(left + _linesWidth[static_cast<size_t>(i)], y), colour);
    }
}

const Size& Label::getContentSize() const
{
    // Lays out inside a const getter, so sizes reflect pending changes.
    const_cast<Label*>(this)->updateContent();
    return Node::getContentSize();
}

Rect Label::getBoundingBox() const
{
    const_cast<Label*>(this)->updateContent();
    return Node::getBoundingBox();
}

// Fills the quad for the text block, clipped to the content box when a height is set.
void Label::placeQuad(V3F_C4B_T2F* verts, const Color4B& color) const
{
    Rect shown = _textRect;
    float top = 0.0f, bottom = 1.0f;  // texture rows, top first
    // Clipping applies only when a height is set; otherwise the whole block is shown.
    if (_labelDimensions.height > 0.0f && _textRect.size.height > 0.0f) {
        float height = Node::getContentSize().height;
        float visibleTop = std::min(_textRect.getMaxY(), height);
        float visibleBottom = std::max(_textRect.getMinY(), 0.0f);
        // Example: box height 50 and a text rect at y = -10, 60 tall: rows 0 to 50 are visible,
        // top is 0, bottom is 1 - 10/60 ≈ 0.83, and the quad is 50 tall.
        top = (_textRect.getMaxY() - visibleTop) / _textRect.size.height;
        bottom = 1.0f - (visibleBottom - _textRect.getMinY()) / _textRect.size.height;
        shown =
            Rect(_textRect.getMinX(), visibleBottom, _textRect.size.width, std::max(0.0f, visibleTop - visibleBottom));
    }
    const float left = shown.getMinX(), right = shown.getMaxX(), low = shown.getMinY(), high = shown.getMaxY();
    verts[0] = {Vec3(left, high, 0), color, Tex2F(0, top)};
    verts[1] = {Vec3(left, low, 0), color, Tex2F(0, bottom)};
    verts[2] = {Vec3(right, high, 0), color, Tex2F(1, top)};
    verts[3] = {Vec3(right, low, 0), color, Tex2F(1, bottom)};
}

void Label::submitQuad(Renderer* renderer, TrianglesCommand& command, V3F_C4B_T2F* verts, Texture2D* texture,
                       const Mat4& transform, uint32_t flags)
{
    // The vertices and the command are members because the renderer keeps the command pointer
    // after addCommand returns.
    TrianglesCommand::Triangles triangles;
    triangles.verts = verts;
    triangles.indices = _quadIndices;
    triangles.vertCount = 4;
    triangles.indexCount = 6;
    command.init(_globalZOrder, texture, _blendFunc, triangles, transform, flags);
    renderer->addCommand(&command);
}

void Label::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags)
{
    if (!_visible) return;
    // Updated before Node::visit so that draw sees this frame's texture and size; hidden labels
    // skip the work.
    updateContent();
    Node::visit(renderer, parentTransform, parentFlags);
}

void Label::draw(Renderer* renderer, const Mat4& transform, uint32_t flags)
{
    // Without a texture (empty text or a failed rasterization) there is nothing to draw.
    if (!_textTexture || _textRect.size.width <= 0.0f) return;
    const uint8_t opacity = _displayedOpacity;
    if (_shadowEnabled && _shadowTexture) {
        // The shadow's offset is in the parent's space: it does not turn or scale with the label.
        Mat4 shadowTransform = transform * getNodeToParentTransform().getInversed() *
                               Mat4::createTranslation(_shadowOffset.width, _shadowOffset.height, 0) *
                               getNodeToParentTransform();
        // The shadow colour is premultiplied by its alpha times the node opacity: alpha 128 at
        // full opacity scales r, g and b by 128/255.
        uint32_t alpha = static_cast<uint32_t>(_shadowColor.a) * opacity / 255;
        Color4B shadow(static_cast<uint8_t>(_shadowColor.r * alpha / 255),
                       static_cast<uint8_t>(_shadowColor.g * alpha / 255),
                       static_cast<uint8_t>(_shadowColor.b * alpha / 255), static_cast<uint8_t>(alpha));
        placeQuad(_shadowVerts, shadow);
        // Added ahead of the text's command.
        submitQuad(renderer, _shadowCommand, _shadowVerts, _shadowTexture, shadowTransform, flags);
    }
    // Premultiplied texture: the node colour is scaled by its opacity too.
    Color4B tint(static_cast<uint8_t>(_displayedColor.r * opacity / 255),
                 static_cast<uint8_t>(_displayedColor.g * opacity / 255),
                 static_cast<uint8_t>(_displayedColor.b * opacity / 255), opacity);
    // Example: white at opacity 128 gives a tint of (128, 128, 128, 128).
    placeQuad(_textVerts, tint);
    submitQuad(renderer, _textCommand, _textVerts, _textTexture, transform, flags);
}

std::string Label::getDescription() const { return "<Label | text = " + _utf8Text + ">"; }

NS_CC_END
