#include "ui/UILayout.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "base/CCDirector.h"
#include "platform/CCGLView.h"
#include "renderer/CCRenderer.h"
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
    ignoreContentAdaptWithSize(false);
    setContentSize(Size::ZERO);
    setAnchorPoint(Vec2::ZERO);
    return true;
}

void Layout::setBackGroundColorType(BackGroundColorType type)
{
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
        _gradientRender->setStartOpacity(_backGroundColorOpacity);
        _gradientRender->setEndOpacity(_backGroundColorOpacity);
    }
    if (_backGroundImage) {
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
    if (fileName.empty()) {
        removeBackGroundImage();
        return;
    }
    if (!_backGroundImage) {
        _backGroundImage = Sprite::create();
        addProtectedChild(_backGroundImage, kBackgroundImageZ, -1);
    }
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
    Vec2 corners[4] = {Vec2(0, 0), Vec2(_contentSize.width, 0), Vec2(0, _contentSize.height),
                       Vec2(_contentSize.width, _contentSize.height)};
    float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
    for (const Vec2& corner : corners) {
        Vec2 world = convertToWorldSpace(corner);
        minX = std::min(minX, world.x);
        minY = std::min(minY, world.y);
        maxX = std::max(maxX, world.x);
        maxY = std::max(maxY, world.y);
    }
    Rect rect(minX, minY, maxX - minX, maxY - minY);
    for (Node* node = getParent(); node != nullptr; node = node->getParent()) {
        auto* layout = dynamic_cast<Layout*>(node);
        if (!layout || !layout->isClippingEnabled()) continue;
        Rect outer = layout->getClippingRect();
        float left = std::max(rect.getMinX(), outer.getMinX());
        float bottom = std::max(rect.getMinY(), outer.getMinY());
        float right = std::min(rect.getMaxX(), outer.getMaxX());
        float top = std::min(rect.getMaxY(), outer.getMaxY());
        rect = Rect(left, bottom, std::max(0.0f, right - left), std::max(0.0f, top - bottom));
        break;  // the outer layout already folded in its own ancestors
    }
    return rect;
}

void Layout::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags)
{
    if (!_visible) return;
    if (!_clippingEnabled) {
        Widget::visit(renderer, parentTransform, parentFlags);
        return;
    }
    // Clipping is a scissor box around everything the layout draws (both clipping types: the
    // layouts a game clips are axis-aligned rectangles).
    GLView* view = Director::getInstance()->getOpenGLView();
    Rect clip = getClippingRect();
    float scaleX = view ? view->getScaleX() : 1.0f;
    float scaleY = view ? view->getScaleY() : 1.0f;
    Vec2 offset = view ? view->getViewPortRect().origin : Vec2::ZERO;
    int x = static_cast<int>(std::floor(clip.getMinX() * scaleX + offset.x));
    int y = static_cast<int>(std::floor(clip.getMinY() * scaleY + offset.y));
    int width = static_cast<int>(std::ceil(clip.size.width * scaleX));
    int height = static_cast<int>(std::ceil(clip.size.height * scaleY));

    _beforeClipCommand.init(_globalZOrder);
    _beforeClipCommand.func = [this, renderer, x, y, width, height]() {
        _scissorWasEnabled = renderer->isScissorEnabled();
        const auto& previous = renderer->getScissorRect();
        _savedScissor[0] = previous.x;
        _savedScissor[1] = previous.y;
        _savedScissor[2] = previous.width;
        _savedScissor[3] = previous.height;
        renderer->setScissorEnabled(true);
        renderer->setScissorRect(x, y, width, height);
    };
    renderer->addCommand(&_beforeClipCommand);
    Widget::visit(renderer, parentTransform, parentFlags);
    _afterClipCommand.init(_globalZOrder);
    _afterClipCommand.func = [this, renderer]() {
        renderer->setScissorRect(_savedScissor[0], _savedScissor[1], _savedScissor[2], _savedScissor[3]);
        renderer->setScissorEnabled(_scissorWasEnabled);
    };
    renderer->addCommand(&_afterClipCommand);
}

}  // namespace ui
NS_CC_END
