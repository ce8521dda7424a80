/*
 * Declares Button, a Widget with three Sprite renderers (normal, clicked, disabled) and a Label
 * title that is made on first use. The public loaders and title setters work through the protected
 * helpers. The per-image loaded flags, texture sizes and base scales are the state that
 * onSizeChanged fills and the press-state overrides read.
 */
#pragma once
// A push button: normal, pressed and disabled images (files or sprite frames) and an optional
// title. With a pressed image the pressed look swaps images; without one the normal image (and
// the title) grow by the zoom scale while pressed.
#include "2d/CCLabel.h"
#include "ui/UIWidget.h"

NS_CC_BEGIN
class Sprite;

namespace ui {

class Button : public Widget {
public:
    CREATE_FUNC(Button);
    // The empty default names load nothing, so the pressed look falls back to zooming the normal
    // image and the disabled look falls back to greying it.
    static Button* create(const std::string& normalImage, const std::string& selectedImage = "",
                          const std::string& disableImage = "", TextureResType texType = TextureResType::LOCAL);
    bool init() override;
    virtual bool init(const std::string& normalImage, const std::string& selectedImage, const std::string& disableImage,
                      TextureResType texType);

    void loadTextures(const std::string& normal, const std::string& selected, const std::string& disabled,
                      TextureResType texType = TextureResType::LOCAL);
    void loadTextureNormal(const std::string& normal, TextureResType texType = TextureResType::LOCAL);
    void loadTexturePressed(const std::string& selected, TextureResType texType = TextureResType::LOCAL);
    void loadTextureDisabled(const std::string& disabled, TextureResType texType = TextureResType::LOCAL);

    void setPressedActionEnabled(bool enabled) { _pressedActionEnabled = enabled; }
    bool isPressedActionEnabled() const { return _pressedActionEnabled; }
    void setZoomScale(float scale) { _zoomScale = scale; }
    float getZoomScale() const { return _zoomScale; }
    void setScale9Enabled(bool enabled) { _scale9Enabled = enabled; }  // images are always stretched whole
    bool isScale9Enabled() const { return _scale9Enabled; }
    void setCapInsets(const Rect& capInsets) { _capInsets = capInsets; }
    const Rect& getCapInsetsNormalRenderer() const { return _capInsets; }

    void setTitleText(const std::string& text);
    std::string getTitleText() const;
    void setTitleColor(const Color3B& color);
    Color3B getTitleColor() const;
    void setTitleFontSize(float size);
    float getTitleFontSize() const;
    void setTitleFontName(const std::string& fontName);
    std::string getTitleFontName() const;
    void setTitleAlignment(TextHAlignment hAlignment);
    void setTitleAlignment(TextHAlignment hAlignment, TextVAlignment vAlignment);
    Label* getTitleLabel() const { return _titleRenderer; }
    void setTitleLabel(Label* label);

    Sprite* getRendererNormal() const { return _buttonNormalRenderer; }
    Sprite* getRendererClicked() const { return _buttonClickedRenderer; }
    Sprite* getRendererDisabled() const { return _buttonDisabledRenderer; }
    // The normal image's size, or Size::ZERO when it did not load.
    Size getNormalTextureSize() const { return _normalTextureSize; }
    Size getVirtualRendererSize() const override;
    Node* getVirtualRenderer() override;
    std::string getDescription() const override { return "Button"; }

protected:
    Button();
    ~Button() override;
    void initRenderer() override;
    void onSizeChanged() override;
    void onPressStateChangedToNormal() override;
    void onPressStateChangedToPressed() override;
    void onPressStateChangedToDisabled() override;
    void createTitleRendererIfNull();
    void updateContentSize();
    void fitRendererToSize(Sprite* renderer, const Size& textureSize, float* scaleX, float* scaleY);
    void showRenderers(bool normal, bool pressed, bool disabled);
    void setRendererScale(Sprite* renderer, float factor, float baseX, float baseY, bool animated);
    void setTitleScale(float factor, bool animated);
    void setNormalGrey(bool grey);

    Sprite* _buttonNormalRenderer = nullptr;
    Sprite* _buttonClickedRenderer = nullptr;
    Sprite* _buttonDisabledRenderer = nullptr;
    Label* _titleRenderer = nullptr;
    // With the default 0.1, the pressed look is 1.1 times the base scale.
    float _zoomScale = 0.1f;
    // This applies only when a pressed image is loaded; without one the normal image zooms either
    // way.
    bool _pressedActionEnabled = false;
    bool _scale9Enabled = false;
    Rect _capInsets;
    // These flags choose the fallbacks: the grey normal image for disabled, the zoomed normal
    // image for pressed, and the title's size for content size.
    bool _normalTextureLoaded = false;
    bool _pressedTextureLoaded = false;
    bool _disabledTextureLoaded = false;
    Size _normalTextureSize;
    Size _pressedTextureSize;
    Size _disabledTextureSize;
    // Base scales that stretch each texture to the content size, set by fitRendererToSize; a zoom
    // multiplies them.
    float _normalScaleX = 1.0f, _normalScaleY = 1.0f;
    float _pressedScaleX = 1.0f, _pressedScaleY = 1.0f;
    float _disabledScaleX = 1.0f, _disabledScaleY = 1.0f;
    std::string _fontName;
    // Used when the title label is first created and whenever a system font is set.
    float _fontSize = 12.0f;
};

}  // namespace ui
NS_CC_END
