/*
 * Declares a container widget that keeps its background settings (none, solid colour, gradient,
 * image) and its clipping options as fields, and draws through an overridden visit. Background
 * changes and size changes lead to the protected updateBackground and onSizeChanged. Clipping is
 * held as a flag plus a ScissorClip member, which serves one begin/end pair per frame. The layout
 * type is only stored and read back by the accessors declared here.
 */
#pragma once
// A widget that holds other widgets: an optional solid or gradient background colour, an optional
// background image, and clipping of its children (which also limits their touches).
#include "2d/CCLayer.h"
#include "ui/UIScissorClip.h"
#include "ui/UIWidget.h"

NS_CC_BEGIN
class Sprite;

namespace ui {

class Layout : public Widget {
public:
    // Only stored by setLayoutType and returned by getLayoutType.
    enum class Type { ABSOLUTE, VERTICAL, HORIZONTAL, RELATIVE };
    // Only stored by setClippingType; the value is read back by getClippingType.
    enum class ClippingType { STENCIL, SCISSOR };
    enum class BackGroundColorType { NONE, SOLID, GRADIENT };

    // Instances come from the generated create(), since the constructor is protected.
    CREATE_FUNC(Layout);
    bool init() override;

    void setBackGroundColorType(BackGroundColorType type);
    BackGroundColorType getBackGroundColorType() const { return _colorType; }
    void setBackGroundColor(const Color3B& color);
    const Color3B& getBackGroundColor() const { return _backGroundColor; }
    void setBackGroundColor(const Color3B& startColor, const Color3B& endColor);
    void setBackGroundColorOpacity(GLubyte opacity);
    GLubyte getBackGroundColorOpacity() const { return _backGroundColorOpacity; }
    void setBackGroundImage(const std::string& fileName, TextureResType texType = TextureResType::LOCAL);
    void removeBackGroundImage();

    // Virtual, so a subclass can react to the flag as well as storing it.
    virtual void setClippingEnabled(bool enabled) { _clippingEnabled = enabled; }
    bool isClippingEnabled() const { return _clippingEnabled; }
    void setClippingType(ClippingType type) { _clippingType = type; }
    ClippingType getClippingType() const { return _clippingType; }
    void setLayoutType(Type type) { _layoutType = type; }
    Type getLayoutType() const { return _layoutType; }

    // The clipping rectangle in world points: this layout's box cut by every clipping ancestor.
    Rect getClippingRect();

    void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) override;
    std::string getDescription() const override { return "Layout"; }

protected:
    Layout() = default;
    void onSizeChanged() override;
    void updateBackground();

    BackGroundColorType _colorType = BackGroundColorType::NONE;
    // The solid colour used until setBackGroundColor gives another.
    Color3B _backGroundColor = Color3B(192, 192, 192);
    // Gradient ends; both start white, which draws as flat white until the two-colour setter is
    // called.
    Color3B _startColor = Color3B::WHITE;
    Color3B _endColor = Color3B::WHITE;
    GLubyte _backGroundColorOpacity = 255;
    // Null until a renderer for that background kind is made.
    LayerColor* _colorRender = nullptr;
    LayerGradient* _gradientRender = nullptr;
    Sprite* _backGroundImage = nullptr;
    bool _clippingEnabled = false;
    ClippingType _clippingType = ClippingType::STENCIL;
    Type _layoutType = Type::ABSOLUTE;
    // Per the ScissorClip contract, each frame uses one begin/end pair from it.
    ScissorClip _clip;
};

}  // namespace ui
NS_CC_END
