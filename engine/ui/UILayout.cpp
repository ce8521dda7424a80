/*
 * Draws optional backgrounds behind a layout's children: a solid or gradient color layer at z -2
 * and an image sprite at -1, all protected children. The setters store their values and call
 * updateBackground, which also runs on every size change. With clipping enabled, visit wraps the
 * normal draw in a scissor box. That box is the layout's world box intersected with the box of the
 * nearest clipping ancestor layout.
 */
#include "ui/UILayout.h"

#include "2d/CCSprite.h"
#include "ui/UIImageLoading.h"

NS_CC_BEGIN
namespace ui {

namespace {
const int kBackgroundColorZ = -2;
const int kBackgroundImageZ = -1;
}  // namespace

bool Layout::init()
{
    if (!Widget::init()) return false;
    // A layout keeps the size it is given rather than adapting to content; it starts at zero size,
    // anchored bottom-left.
    ignoreContentAdaptWithSize(false);
    setContentSize(Size::ZERO);
    setAnchorPoint(Vec2::ZERO);
    return true;
}

void Layout::setBackGroundColorType(BackGroundColorType type)
{
    // The same type again does nothing. Any old color layer is removed before a new one is made,
    // so at most one exists, and any other type leaves none.
    if (_colorType == type) return;
    _colorType = type;
    if (_colorRender) {
        removeProtectedChild(_colorRender);
        _colorRender = nullptr;
    }
    if (_gradientRender) {
        removeProtectedChild(_gradientRender);
        _gradientRender = nullptr;
    }
    if (type == BackGroundColorType::SOLID) {
        _colorRender = LayerColor::create();
        addProtectedChild(_colorRender, kBackgroundColorZ, -1);
    } else if (type == BackGroundColorType::GRADIENT) {
        _gradientRender = LayerGradient::create();
        addProtectedChild(_gradientRender, kBackgroundColorZ, -1);
    }
    updateBackground();
}

void Layout::setBackGroundColor(const Color3B& color)
{
    _backGroundColor = color;
    updateBackground();
}

void Layout::setBackGroundColor(const Color3B& startColor, const Color3B& endColor)
{
    _startColor = startColor;
    _endColor = endColor;
    updateBackground();
}

void Layout::setBackGroundColorOpacity(GLubyte opacity)
{
    _backGroundColorOpacity = opacity;
    updateBackground();
}

void Layout::updateBackground()
{
    if (_colorRender) {
        _colorRender->setContentSize(_contentSize);
        _colorRender->setColor(_backGroundColor);
        _colorRender->setOpacity(_backGroundColorOpacity);
    }
    if (_gradientRender) {
        _gradientRender->setContentSize(_contentSize);
        _gradientRender->setStartColor(_startColor);
        _gradientRender->setEndColor(_endColor);
        // The gradient takes the same opacity at both ends.
        _gradientRender->setStartOpacity(_backGroundColorOpacity);
        _gradientRender->setEndOpacity(_backGroundColorOpacity);
    }
    if (_backGroundImage) {
        // The background image is only centred; it is not scaled to the layout's size.
        _backGroundImage->setPosition(_contentSize.width / 2.0f, _contentSize.height / 2.0f);
    }
}

void Layout::onSizeChanged()
{
    Widget::onSizeChanged();
    updateBackground();
}

void Layout::setBackGroundImage(const std::string& fileName, TextureResType texType)
{
    // An empty name removes the image.
    if (fileName.empty()) {
        removeBackGroundImage();
        return;
    }
    if (!_backGroundImage) {
        _backGroundImage = Sprite::create();
        addProtectedChild(_backGroundImage, kBackgroundImageZ, -1);
    }
    // A failed load removes the sprite, so no blank or stale image stays behind.
    if (!loadImageIntoSprite(_backGroundImage, fileName, texType)) {
        removeBackGroundImage();
        return;
    }
    updateBackground();
}

void Layout::removeBackGroundImage()
{
    if (!_backGroundImage) return;
    removeProtectedChild(_backGroundImage);
    _backGroundImage = nullptr;
}

Rect Layout::getClippingRect()
{
    Rect rect = ScissorClip::worldBox(this, _contentSize);
    // Walks up to the first ancestor that is a clipping Layout, skipping every other node. Its
    // getClippingRect already includes the ancestors further up.
    for (Node* node = getParent(); node != nullptr; node = node->getParent()) {
        auto* layout = dynamic_cast<Layout*>(node);
        if (!layout || !layout->isClippingEnabled()) continue;
        // The outer layout already folded in its own ancestors.
        return ScissorClip::intersection(rect, layout->getClippingRect());
    }
    return rect;
}

void Layout::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags)
{
    // An invisible layout draws neither itself nor any child.
    if (!_visible) return;
    if (!_clippingEnabled) {
        Widget::visit(renderer, parentTransform, parentFlags);
        return;
    }
    // Clipping is a scissor box around everything the layout draws (both clipping types: the
    // layouts a game clips are axis-aligned rectangles).
    _clip.begin(renderer, _globalZOrder, getClippingRect());
    Widget::visit(renderer, parentTransform, parentFlags);
    // The scissor ends only after all children have drawn, so nested content is clipped at the
    // layout's global z.
    _clip.end(renderer, _globalZOrder);
}

}  // namespace ui
NS_CC_END
