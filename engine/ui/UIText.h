/*
 * Text stores its font name and size in its own fields and returns them from there. The string,
 * alignment, area size and colour are read back from the label each time. getVirtualRenderer hands
 * out the label itself, and the touch scale flag switches the label's scale between _normalScale
 * and the pressed scale.
 */
#pragma once
// A label inside a widget: a TTF font when the font name is an existing file, else a system font.
#include "2d/CCLabel.h"
#include "ui/UIWidget.h"

NS_CC_BEGIN
namespace ui {

class Text : public Widget {
public:
    // The plain create() makes an empty label, while the three-argument create calls the matching
    // init.
    CREATE_FUNC(Text);
    static Text* create(const std::string& textContent, const std::string& fontName, float fontSize);
    bool init() override;
    virtual bool init(const std::string& textContent, const std::string& fontName, float fontSize);

    void setString(const std::string& text);
    const std::string& getString() const;
    ssize_t getStringLength() const;
    void setFontSize(float size);
    float getFontSize() const { return _fontSize; }
    void setFontName(const std::string& name);
    const std::string& getFontName() const { return _fontName; }
    void setTextAreaSize(const Size& size);
    const Size& getTextAreaSize() const;
    void setTextHorizontalAlignment(TextHAlignment alignment);
    TextHAlignment getTextHorizontalAlignment() const;
    void setTextVerticalAlignment(TextVAlignment alignment);
    TextVAlignment getTextVerticalAlignment() const;
    void setTextColor(const Color4B& color);
    const Color4B& getTextColor() const;
    // outlineSize defaults to 1, and the shadow defaults to black with an offset of (2, -2) and no
    // blur.
    void enableOutline(const Color4B& outlineColor, int outlineSize = 1);
    void enableShadow(const Color4B& shadowColor = Color4B::BLACK, const Size& offset = Size(2, -2),
                      int blurRadius = 0);
    void disableEffect();
    void setTouchScaleChangeEnabled(bool enabled) { _touchScaleChangeEnabled = enabled; }
    bool isTouchScaleChangeEnabled() const { return _touchScaleChangeEnabled; }
    Label* getLabel() const { return _labelRenderer; }
    Size getVirtualRendererSize() const override;
    Node* getVirtualRenderer() override { return _labelRenderer; }
    std::string getDescription() const override { return "Label"; }

protected:
    // Protected, so instances come from the create functions.
    Text() = default;
    void initRenderer() override;
    void onSizeChanged() override;
    void onPressStateChangedToNormal() override;
    void onPressStateChangedToPressed() override;
    void labelChanged();

    Label* _labelRenderer = nullptr;
    // These defaults are what setFontName sees when it runs before setFontSize, as it does in
    // init.
    std::string _fontName = "Thonburi";
    float _fontSize = 10.0f;
    bool _touchScaleChangeEnabled = false;
    // The label returns to this scale on release, and it is the base for the pressed scale.
    float _normalScale = 1.0f;
};

}  // namespace ui
NS_CC_END
