/*
 * Text keeps a Label as a protected child, made by initRenderer when Widget::init runs, and
 * forwards its text, font, alignment, colour and effect calls to that label. Most setters end in
 * labelChanged, which hands the label's content size to Widget::updateContentSizeWithTextureSize,
 * so the widget takes the label's size only while it ignores its custom size. The font setters
 * choose between a TTF configuration and a system font, and the press states scale the label.
 */
#include "ui/UIText.h"

#include <new>

#include "platform/CCFileUtils.h"

NS_CC_BEGIN
namespace ui {

namespace {
// Added to _normalScale while pressed, so with the default scale of 1.0 the label grows to 1.5.
const float kTouchScaleGrowth = 0.5f;
}

Text* Text::create(const std::string& textContent, const std::string& fontName, float fontSize)
{
    // nothrow new gives null when allocation fails, and delete on null does nothing. Either a
    // failed allocation or a failed init returns null, and success returns the object
    // autoreleased.
    auto* text = new (std::nothrow) Text();
    if (text && text->init(textContent, fontName, fontSize)) {
        text->autorelease();
        return text;
    }
    delete text;
    return nullptr;
}

bool Text::init() { return Widget::init(); }

bool Text::init(const std::string& textContent, const std::string& fontName, float fontSize)
{
    // Widget::init runs initRenderer first, so the label exists before these setters use it. The
    // font name is set before the size, so setFontName builds its config with the old _fontSize
    // (10 by default), and setFontSize then puts in the given size. The string comes last, so it
    // is measured with the final font.
    if (!Widget::init()) return false;
    setFontName(fontName);
    setFontSize(fontSize);
    setString(textContent);
    return true;
}

void Text::initRenderer()
{
    // Z order and tag are both -1, and because the label is a protected child it is kept out of
    // the regular child list.
    _labelRenderer = Label::create();
    addProtectedChild(_labelRenderer, -1, -1);
}

// Widget applies this size only while _ignoreSize is set. Otherwise it keeps the custom size but
// still calls onSizeChanged, which recentres the label.
void Text::labelChanged() { updateContentSizeWithTextureSize(_labelRenderer->getContentSize()); }

void Text::setString(const std::string& text)
{
    _labelRenderer->setString(text);
    labelChanged();
}

const std::string& Text::getString() const { return _labelRenderer->getString(); }

ssize_t Text::getStringLength() const { return _labelRenderer->getStringLength(); }

void Text::setFontSize(float size)
{
    // A TTF label holds its size inside its TTFConfig, so the whole config is copied, changed and
    // set back. Any other label type takes the system font size instead.
    _fontSize = size;
    if (_labelRenderer->getLabelType() == Label::LabelType::TTF) {
        TTFConfig config = _labelRenderer->getTTFConfig();
        config.fontSize = size;
        _labelRenderer->setTTFConfig(config);
    } else {
        _labelRenderer->setSystemFontSize(size);
    }
    labelChanged();
}

void Text::setFontName(const std::string& name)
{
    _fontName = name;
    FileUtils* files = FileUtils::getInstance();
    // The name is resolved through FileUtils. An existing file becomes the TTF font at the current
    // _fontSize, while an empty or unfound name is used as a system font name, with the size set
    // again for that font.
    if (!name.empty() && files->isFileExist(files->fullPathForFilename(name))) {
        TTFConfig config = _labelRenderer->getTTFConfig();
        config.fontFilePath = name;
        config.fontSize = _fontSize;
        _labelRenderer->setTTFConfig(config);
    } else {
        _labelRenderer->setSystemFontName(name);
        _labelRenderer->setSystemFontSize(_fontSize);
    }
    labelChanged();
}

void Text::setTextAreaSize(const Size& size)
{
    _labelRenderer->setDimensions(size.width, size.height);
    labelChanged();
}

const Size& Text::getTextAreaSize() const { return _labelRenderer->getDimensions(); }

void Text::setTextHorizontalAlignment(TextHAlignment alignment)
{
    _labelRenderer->setHorizontalAlignment(alignment);
    labelChanged();
}

TextHAlignment Text::getTextHorizontalAlignment() const { return _labelRenderer->getHorizontalAlignment(); }

void Text::setTextVerticalAlignment(TextVAlignment alignment)
{
    _labelRenderer->setVerticalAlignment(alignment);
    labelChanged();
}

TextVAlignment Text::getTextVerticalAlignment() const { return _labelRenderer->getVerticalAlignment(); }

void Text::setTextColor(const Color4B& color) { _labelRenderer->setTextColor(color); }

const Color4B& Text::getTextColor() const { return _labelRenderer->getTextColor(); }

void Text::enableOutline(const Color4B& outlineColor, int outlineSize)
{
    _labelRenderer->enableOutline(outlineColor, outlineSize);
    labelChanged();
}

void Text::enableShadow(const Color4B& shadowColor, const Size& offset, int blurRadius)
{
    _labelRenderer->enableShadow(shadowColor, offset, blurRadius);
}

void Text::disableEffect()
{
    _labelRenderer->disableEffect();
    labelChanged();
}

// Returns zero until initRenderer has made the label.
Size Text::getVirtualRendererSize() const { return _labelRenderer ? _labelRenderer->getContentSize() : Size::ZERO; }

void Text::onSizeChanged()
{
    Widget::onSizeChanged();
    // Places the label at the widget's centre, so a 100x40 widget puts it at (50, 20).
    if (_labelRenderer) _labelRenderer->setPosition(_contentSize.width / 2.0f, _contentSize.height / 2.0f);
}

void Text::onPressStateChangedToNormal()
{
    if (_touchScaleChangeEnabled) _labelRenderer->setScale(_normalScale);
}

void Text::onPressStateChangedToPressed()
{
    if (_touchScaleChangeEnabled) _labelRenderer->setScale(_normalScale + kTouchScaleGrowth);
}

}  // namespace ui
NS_CC_END
