/*
 * Declares ImageView: one Sprite renderer, the loaded image's size (reported as the virtual
 * renderer size), and scale9 state. The cap insets are stored and returned.
 */
#pragma once
// A widget showing one image (file or sprite frame), at its own size or stretched to the widget's.
#include "ui/UIWidget.h"

NS_CC_BEGIN
class Sprite;
namespace ui {

class ImageView : public Widget {
public:
    CREATE_FUNC(ImageView);
    static ImageView* create(const std::string& imageFileName, TextureResType texType = TextureResType::LOCAL);
    bool init() override;

    void loadTexture(const std::string& fileName, TextureResType texType = TextureResType::LOCAL);
    void setScale9Enabled(bool enabled);
    bool isScale9Enabled() const { return _scale9Enabled; }
    void setCapInsets(const Rect& capInsets) { _capInsets = capInsets; }
    const Rect& getCapInsets() const { return _capInsets; }
    Size getVirtualRendererSize() const override { return _imageTextureSize; }
    Node* getVirtualRenderer() override;
    std::string getDescription() const override { return "ImageView"; }

protected:
    ImageView() = default;
    void initRenderer() override;
    void onSizeChanged() override;

    Sprite* _imageRenderer = nullptr;
    Size _imageTextureSize;
    bool _imageLoaded = false;
    bool _scale9Enabled = false;
    // The ignore-size rule saved when slicing is turned on and restored when it is turned off; it
    // starts as true.
    bool _prevIgnoreSize = true;
    Rect _capInsets;
};

}  // namespace ui
NS_CC_END
