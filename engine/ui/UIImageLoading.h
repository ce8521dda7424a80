#pragma once
// Loading a widget image into a sprite from a file (through the texture cache) or a sprite frame.
#include <string>

#include "ui/UIWidget.h"

NS_CC_BEGIN
class Sprite;
namespace ui {

// True when the image was found and the sprite now shows it; an empty name loads nothing.
bool loadImageIntoSprite(Sprite* sprite, const std::string& name, Widget::TextureResType type);

}  // namespace ui
NS_CC_END
