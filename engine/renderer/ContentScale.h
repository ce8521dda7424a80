#pragma once
// The content scale factor textures and sprite frames divide pixel sizes by.
namespace cocos2d {
float contentScaleFactor();
}
