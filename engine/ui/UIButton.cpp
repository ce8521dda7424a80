/*
 * Builds a push button from three image sprites and an optional title label, sized and shown by
 * press state. Each image loads through loadImageIntoSprite, which records a loaded flag and a
 * texture size. The normal image's size, or the title's size when there is no normal image, sets
 * the content size through updateContentSize. onSizeChanged turns the content size into base
 * scales that stretch each sprite, then re-applies the current look. The press-state handlers pick
 * the visible sprite and grey or zoom it from those base scales. All zoom actions share one tag,
 * so starting a new zoom stops the old one.
 */
#include "ui/UIButton.h"

#include <new>

#include "2d/CCActionInterval.h"
#include "2d/CCSprite.h"
#include "ui/UIImageLoading.h"

NS_CC_BEGIN
namespace ui {

namespace {
// The images draw below the title, at z -2 under -1.
const int kImageZ = -2;
const int kTitleZ = -1;
// All zoom actions share this tag, so stopActionByTag cancels whichever zoom is running on a
// renderer.
const int kZoomActionTag = 10000;
const float kZoomActionTime = 0.05f;
const Color3B kGrey(128, 128, 128);
}  // namespace

Button::Button() = default;
Button::~Button() = default;

Button* Button::create(const std::string& normalImage, const std::string& selectedImage,
                       const std::string& disableImage, TextureResType texType)
{
    // When allocation or init fails, `button` is deleted (deleting a null pointer does nothing)
    // and nullptr is returned. On success the button is handed to autorelease.
    auto* button = new (std::nothrow) Button();
    if (button && button->init(normalImage, selectedImage, disableImage, texType)) {
        button->autorelease();
        return button;
    }
    delete button;
    return nullptr;
}

bool Button::init()
{
    if (!Widget::init()) return false;
    // Touch is enabled so that the press-state handlers below are driven.
    setTouchEnabled(true);
    return true;
}

bool Button::init(const std::string& normalImage, const std::string& selectedImage, const std::string& disableImage,
                  TextureResType texType)
{
    if (!init()) return false;
    loadTextures(normalImage, selectedImage, disableImage, texType);
    return true;
}

void Button::initRenderer()
{
    // The three sprites start empty at the same z; only their visibility tells which one is seen.
    _buttonNormalRenderer = Sprite::create();
    _buttonClickedRenderer = Sprite::create();
    _buttonDisabledRenderer = Sprite::create();
    addProtectedChild(_buttonNormalRenderer, kImageZ, -1);
    addProtectedChild(_buttonClickedRenderer, kImageZ, -1);
    addProtectedChild(_buttonDisabledRenderer, kImageZ, -1);
}

void Button::loadTextures(const std::string& normal, const std::string& selected, const std::string& disabled,
                          TextureResType texType)
{
    loadTextureNormal(normal, texType);
    loadTexturePressed(selected, texType);
    loadTextureDisabled(disabled, texType);
}

void Button::loadTextureNormal(const std::string& normal, TextureResType texType)
{
    // Only the normal image decides the content size, so only this loader calls updateContentSize.
    // A failed load records Size::ZERO.
    _normalTextureLoaded = loadImageIntoSprite(_buttonNormalRenderer, normal, texType);
    _normalTextureSize = _normalTextureLoaded ? _buttonNormalRenderer->getContentSize() : Size::ZERO;
    updateContentSize();
}

void Button::loadTexturePressed(const std::string& selected, TextureResType texType)
{
    // The pressed image does not change the button's size; onSizeChanged only refits it to the
    // current size.
    _pressedTextureLoaded = loadImageIntoSprite(_buttonClickedRenderer, selected, texType);
    _pressedTextureSize = _pressedTextureLoaded ? _buttonClickedRenderer->getContentSize() : Size::ZERO;
    onSizeChanged();
}

void Button::loadTextureDisabled(const std::string& disabled, TextureResType texType)
{
    _disabledTextureLoaded = loadImageIntoSprite(_buttonDisabledRenderer, disabled, texType);
    _disabledTextureSize = _disabledTextureLoaded ? _buttonDisabledRenderer->getContentSize() : Size::ZERO;
    onSizeChanged();
}

Size Button::getVirtualRendererSize() const
{
    // Without a normal image a titled button is as large as its title.
    if (_titleRenderer && !_normalTextureLoaded && !_titleRenderer->getString().empty()) {
        return _titleRenderer->getContentSize();
    }
    // With no normal image and no titled label this is Size::ZERO.
    return _normalTextureSize;
}

Node* Button::getVirtualRenderer()
{
    // When not bright the disabled sprite is returned even if no disabled image was loaded.
    if (!_bright) return _buttonDisabledRenderer;
    return _highlight ? _buttonClickedRenderer : _buttonNormalRenderer;
}

void Button::updateContentSize() { updateContentSizeWithTextureSize(getVirtualRendererSize()); }

// Every image is stretched to the button's size; with sizes following the normal image, that
// leaves the normal image at scale 1 and scales other images to match it.
void Button::fitRendererToSize(Sprite* renderer, const Size& textureSize, float* scaleX, float* scaleY)
{
    *scaleX = textureSize.width > 0 ? _contentSize.width / textureSize.width : 1.0f;
    *scaleY = textureSize.height > 0 ? _contentSize.height / textureSize.height : 1.0f;
    // Any running zoom is stopped so it cannot overwrite the new base scale. For content 100x50
    // and a 50x50 texture the scales are 2 and 1; a zero texture dimension gives 1.
    renderer->stopActionByTag(kZoomActionTag);
    renderer->setScale(*scaleX, *scaleY);
    renderer->setPosition(_contentSize.width / 2.0f, _contentSize.height / 2.0f);
}

void Button::onSizeChanged()
{
    // The base class handles the change first; the scales are then recomputed from _contentSize.
    Widget::onSizeChanged();
    fitRendererToSize(_buttonNormalRenderer, _normalTextureSize, &_normalScaleX, &_normalScaleY);
    fitRendererToSize(_buttonClickedRenderer, _pressedTextureSize, &_pressedScaleX, &_pressedScaleY);
    fitRendererToSize(_buttonDisabledRenderer, _disabledTextureSize, &_disabledScaleX, &_disabledScaleY);
    if (_titleRenderer) _titleRenderer->setPosition(_contentSize.width / 2.0f, _contentSize.height / 2.0f);
    // Re-apply the current look with the new scales.
    if (!_bright) {
        onPressStateChangedToDisabled();
    } else if (_highlight) {
        onPressStateChangedToPressed();
    } else {
        onPressStateChangedToNormal();
    }
}

void Button::showRenderers(bool normal, bool pressed, bool disabled)
{
    _buttonNormalRenderer->setVisible(normal);
    _buttonClickedRenderer->setVisible(pressed);
    _buttonDisabledRenderer->setVisible(disabled);
}

void Button::setRendererScale(Sprite* renderer, float factor, float baseX, float baseY, bool animated)
{
    renderer->stopActionByTag(kZoomActionTag);
    if (animated) {
        // The action scales to the base times the factor over 0.05 s. With zoom 0.1 and base 2x1
        // the target is 2.2x1.1.
        Action* zoom = ScaleTo::create(kZoomActionTime, baseX * factor, baseY * factor);
        zoom->setTag(kZoomActionTag);
        renderer->runAction(zoom);
    } else {
        renderer->setScale(baseX * factor, baseY * factor);
    }
}

void Button::setTitleScale(float factor, bool animated)
{
    if (!_titleRenderer) return;
    _titleRenderer->stopActionByTag(kZoomActionTag);
    if (animated) {
        Action* zoom = ScaleTo::create(kZoomActionTime, factor);
        zoom->setTag(kZoomActionTag);
        _titleRenderer->runAction(zoom);
    } else {
        _titleRenderer->setScale(factor);
    }
}

// Only the normal sprite is ever tinted, and white clears the tint.
void Button::setNormalGrey(bool grey) { _buttonNormalRenderer->setColor(grey ? kGrey : Color3B::WHITE); }

void Button::onPressStateChangedToNormal()
{
    showRenderers(true, false, false);
    setNormalGrey(false);
    // Both the normal and the pressed sprite go back to their base scale at once, undoing any zoom
    // left from pressing.
    setRendererScale(_buttonNormalRenderer, 1.0f, _normalScaleX, _normalScaleY, false);
    setRendererScale(_buttonClickedRenderer, 1.0f, _pressedScaleX, _pressedScaleY, false);
    setTitleScale(1.0f, false);
}

void Button::onPressStateChangedToPressed()
{
    setNormalGrey(false);
    if (_pressedTextureLoaded) {
        showRenderers(false, true, false);
        if (_pressedActionEnabled) {
            // The sprite snaps to its base before animating, so each press zooms from the unzoomed
            // size. The title gets the same treatment.
            _buttonClickedRenderer->setScale(_pressedScaleX, _pressedScaleY);
            setRendererScale(_buttonClickedRenderer, 1.0f + _zoomScale, _pressedScaleX, _pressedScaleY, true);
            if (_titleRenderer) _titleRenderer->setScale(1.0f);
            setTitleScale(1.0f + _zoomScale, true);
        }
    } else {
        // No pressed image: the normal one grows at once, whatever the pressed action says.
        showRenderers(true, false, false);
        // Without a pressed image the zoom is instant, and the normal sprite and the title both
        // grow by _zoomScale.
        setRendererScale(_buttonNormalRenderer, 1.0f + _zoomScale, _normalScaleX, _normalScaleY, false);
        setTitleScale(1.0f + _zoomScale, false);
    }
}

void Button::onPressStateChangedToDisabled()
{
    // A loaded disabled image is shown alone, and the grey tint on the normal sprite is cleared.
    if (_disabledTextureLoaded) {
        showRenderers(false, false, true);
        setNormalGrey(false);
    } else {
        // No disabled image: the normal image, dimmed to grey.
        showRenderers(_normalTextureLoaded, false, false);
        setNormalGrey(_normalTextureLoaded);
    }
    // Every disabled look resets the zoom on the normal and pressed sprites and on the title.
    setRendererScale(_buttonNormalRenderer, 1.0f, _normalScaleX, _normalScaleY, false);
    setRendererScale(_buttonClickedRenderer, 1.0f, _pressedScaleX, _pressedScaleY, false);
    setTitleScale(1.0f, false);
}

// --------------------------------------------------------------------------------------------
// Title

void Button::createTitleRendererIfNull()
{
    // The title is made only once, with the stored font size, centred in the current content size.
    if (_titleRenderer) return;
    _titleRenderer = Label::create();
    _titleRenderer->setSystemFontSize(_fontSize);
    _titleRenderer->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    _titleRenderer->setPosition(_contentSize.width / 2.0f, _contentSize.height / 2.0f);
    addProtectedChild(_titleRenderer, kTitleZ, -1);
}

void Button::setTitleText(const std::string& text)
{
    // Setting the same text again does nothing. On a button with no title, even an empty string
    // creates the label.
    if (_titleRenderer && text == _titleRenderer->getString()) return;
    createTitleRendererIfNull();
    _titleRenderer->setString(text);
    // The title can decide the button's size when there is no normal image, so the size is
    // updated.
    updateContentSize();
}

std::string Button::getTitleText() const { return _titleRenderer ? _titleRenderer->getString() : ""; }

void Button::setTitleColor(const Color3B& color)
{
    createTitleRendererIfNull();
    _titleRenderer->setTextColor(Color4B(color));
}

Color3B Button::getTitleColor() const
{
    return _titleRenderer ? Color3B(_titleRenderer->getTextColor()) : Color3B::WHITE;
}

void Button::setTitleFontSize(float size)
{
    _fontSize = size;
    createTitleRendererIfNull();
    // A TTF label keeps its size in the TTF config; any other label uses the system font size.
    if (_titleRenderer->getLabelType() == Label::LabelType::TTF) {
        TTFConfig config = _titleRenderer->getTTFConfig();
        config.fontSize = size;
        _titleRenderer->setTTFConfig(config);
    } else {
        _titleRenderer->setSystemFontSize(size);
    }
    updateContentSize();
}

float Button::getTitleFontSize() const { return _fontSize; }

void Button::setTitleFontName(const std::string& fontName)
{
    _fontName = fontName;
    createTitleRendererIfNull();
    // An existing file is a TTF font; anything else names a system font.
    if (!fontName.empty() && _titleRenderer->setTTFConfig(TTFConfig(fontName, _fontSize))) {
        updateContentSize();
        return;
    }
    _titleRenderer->setSystemFontName(fontName);
    _titleRenderer->setSystemFontSize(_fontSize);
    updateContentSize();
}

std::string Button::getTitleFontName() const { return _fontName; }

void Button::setTitleAlignment(TextHAlignment hAlignment)
{
    createTitleRendererIfNull();
    _titleRenderer->setAlignment(hAlignment);
}

void Button::setTitleAlignment(TextHAlignment hAlignment, TextVAlignment vAlignment)
{
    createTitleRendererIfNull();
    _titleRenderer->setAlignment(hAlignment, vAlignment);
}

void Button::setTitleLabel(Label* label)
{
    // The same label again does nothing. The old label is removed from the protected children, and
    // a null label leaves the button untitled.
    if (_titleRenderer == label) return;
    if (_titleRenderer) removeProtectedChild(_titleRenderer);
    _titleRenderer = label;
    if (_titleRenderer) {
        _titleRenderer->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
        addProtectedChild(_titleRenderer, kTitleZ, -1);
    }
    updateContentSize();
}

}  // namespace ui
NS_CC_END
