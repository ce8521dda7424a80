#pragma once
// Images, textures and sprite frames named inside scene files, found through the engine's
// caches.

#include <string>

namespace cocos2d {
class Node;
class Ref;
class SpriteFrame;
class Texture2D;
}  // namespace cocos2d

namespace cocosbuilder {

class CCBReader;

// Empty frame name: null. Empty sheet: the frame is an image file (root path + name) shown
// whole. Otherwise the sheet (root path + sheet) is loaded into the frame cache once per
// reader and the frame is looked up by its name as written. Missing: null, with a log line.
// The frame is handed back as its Ref base, which is how timelines keep it.
cocos2d::Ref* lookUpSpriteFrame(const std::string& sheet, const std::string& frame, CCBReader* reader);
cocos2d::SpriteFrame* asSpriteFrame(cocos2d::Ref* object);

// A texture through the texture cache; null (logged there) when it cannot be loaded.
cocos2d::Texture2D* lookUpTexture(const std::string& path);

// Shows `frame` on `node` when the node is a sprite; false when it is not.
bool showSpriteFrame(cocos2d::Node* node, cocos2d::Ref* frame);

}  // namespace cocosbuilder
