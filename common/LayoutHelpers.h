#pragma once
// Sizes and positions as fractions of the visible screen or of other nodes, the screen's
// proportion tests, and factories that create, configure and attach a node in one call. Every
// function reads the Director anew; none keeps state.

#include <string>

#include "base/ccTypes.h"
#include "math/CCGeometry.h"
#include "math/Vec2.h"

namespace cocos2d {
class Node;
class Sprite;
class LayerColor;
class Layer;
namespace ui {
class Button;
}
}  // namespace cocos2d

float getScreenWidth(float fraction);
float getScreenHeight(float fraction);
float getShorterScreenSide(float fraction);
bool isLandscape();
// 8% of the shorter visible side.
float getScreenMargin();
// Long side over short side of a size.
float aspectRatioOf(const cocos2d::Size& size);
// Long side over short side below 1.55 (tablet) or above 1.9 (long phone); no tolerance. Without
// a size, of the visible size.
bool isTabletAspect(const cocos2d::Size& size);
bool isLongScreen(const cocos2d::Size& size);
bool isTabletAspect();
bool isLongScreen();

// The node's size in its parent's space (scale included) times the fraction.
float getNodeBBWidth(cocos2d::Node* node, float fraction);
float getNodeBBHeight(cocos2d::Node* node, float fraction);
cocos2d::Vec2 getNodeBBPercentPosition(cocos2d::Node* node, float fx, float fy);
cocos2d::Vec2 getNodeBBPercentPosition(cocos2d::Node* node, float fraction);
// Fractions of the visible size; the visible origin is not added.
cocos2d::Vec2 getScreenPercentPosition(float fx, float fy);
cocos2d::Vec2 getScreenMiddlePosition();
float getInverseContentScaleFactor();

// A sprite from a file, else from a cached sprite frame of that name; null when neither exists
// (the parent is then left untouched). A null parent skips the attaching.
cocos2d::Sprite* createSprite(const std::string& file, cocos2d::Node* parent = nullptr, int z = 0,
                              const cocos2d::Vec2& position = cocos2d::Vec2(),
                              const cocos2d::Vec2& anchor = cocos2d::Vec2(0.5f, 0.5f), int tag = -1,
                              const std::string& name = "", float scale = 1.0f, float rotation = 0.0f);
cocos2d::LayerColor* createColorLayer(const cocos2d::Color4B& colour, cocos2d::Node* parent, int z,
                                      const cocos2d::Vec2& position, const cocos2d::Vec2& anchor, int tag,
                                      const std::string& name, float width, float height);
// A plain container layer of the given size.
cocos2d::Layer* createNode(cocos2d::Node* parent, int z, const cocos2d::Vec2& position, const cocos2d::Vec2& anchor,
                           int tag, const std::string& name, float width, float height);
// An invisible touch area of the given size on the parent.
cocos2d::ui::Button* createButton(cocos2d::Node* parent, const cocos2d::Vec2& position, const cocos2d::Vec2& anchor,
                                  int z, float width, float height);

// Shapes drawn once into a texture from "white-circle.png" and returned as one detached sprite,
// to be added to the scene within the same frame. Null for sizes below 2 (or a negative radius);
// plain white rectangles when the circle image is missing.
cocos2d::Sprite* createRoundedRect(const cocos2d::Color3B& colour, float width, float height, float radius);
cocos2d::Sprite* createCapsule(const cocos2d::Color3B& colour, float width, float height);
cocos2d::Sprite* createCircle(const cocos2d::Color3B& colour, float diameter);
