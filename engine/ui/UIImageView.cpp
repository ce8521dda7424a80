/*
 * Shows one image in a widget. The image loads into a single sprite through loadImageIntoSprite,
 * and its size feeds updateContentSizeWithTextureSize. onSizeChanged then stretches and centres
 * the sprite in whatever content size results. Scale9 mode only switches whether the widget adapts
 * its size to the image.
 */
#include "ui/UIImageView.h"

#include <new>

#include "2d/CCSprite.h"
#include "ui/UIImageLoading.h"

NS_CC_BEGIN
namespace ui {

ImageView* ImageView::create(const std::string& imageFileName, TextureResType texType)
{
    // A failed load still returns the view, with its image size set to Size::ZERO.
    ImageView* view = create();
    if (view) view->loadTexture(imageFileName, texType);
    return view;
}

bool ImageView::init() { return Widget::init(); }

void ImageView::initRenderer()
{
    _imageRenderer = Sprite::create();
    addProtectedChild(_imageRenderer, -1, -1);
}

Node* ImageView::getVirtualRenderer() { return _imageRenderer; }

void ImageView::loadTexture(const std::string& fileName, TextureResType texType)
{
    _imageLoaded = loadImageIntoSprite(_imageRenderer, fileName, texType);
    _imageTextureSize = _imageLoaded ? _imageRenderer->getContentSize() : Size::ZERO;
    updateContentSizeWithTextureSize(_imageTextureSize);
}

void ImageView::setScale9Enabled(bool enabled)
{
    // A repeated call does nothing, so the saved rule is not overwritten with the forced false.
    if (_scale9Enabled == enabled) return;
    _scale9Enabled = enabled;
    // A sliced image takes the widget's own size; turning it off restores the previous rule.
    if (enabled) {
        _prevIgnoreSize = _ignoreSize;
        ignoreContentAdaptWithSize(false);
    } else {
        ignoreContentAdaptWithSize(_prevIgnoreSize);
    }
}

void ImageView::onSizeChanged()
{
    Widget::onSizeChanged();
    if (!_imageRenderer) return;
    // A 40x20 texture in an 80x20 widget gives scales 2 and 1; a zero texture dimension gives 1.
    float scaleX = _imageTextureSize.width > 0 ? _contentSize.width / _imageTextureSize.width : 1.0f;
    float scaleY = _imageTextureSize.height > 0 ? _contentSize.height / _imageTextureSize.height : 1.0f;
    _imageRenderer->setScale(scaleX, scaleY);
    _imageRenderer->setPosition(_contentSize.width / 2.0f, _contentSize.height / 2.0f);
}

}  // namespace ui
NS_CC_END
