#pragma once
// How the position, size and scale types of scene files turn into points: corners and
// percentages refer to a container (the parent's content size), "multiply by resolution"
// uses the reader's resolution scale.

#include <cstdint>
#include <string>

#include "cocosbuilder/CCBFileFormat.h"
#include "math/CCGeometry.h"

namespace cocos2d {
class Node;
}

namespace cocosbuilder {

cocos2d::Vec2 getAbsolutePosition(const cocos2d::Vec2& pt, PositionType type, const cocos2d::Size& containerSize,
                                  const std::string& propName);
// The same for a type code as stored in a file; unknown codes give (0, 0).
cocos2d::Vec2 getAbsolutePosition(const cocos2d::Vec2& pt, uint32_t typeCode, const cocos2d::Size& containerSize);

// Unknown codes keep the size as written (with a log line).
cocos2d::Size getAbsoluteSize(const cocos2d::Size& size, uint32_t typeCode, const cocos2d::Size& containerSize,
                              const std::string& propName);

void setRelativeScale(cocos2d::Node* node, float scaleX, float scaleY, ScaleType type, const std::string& propName);
// The factor a scale of this type code is multiplied by.
float scaleFactorFor(uint32_t typeCode);

}  // namespace cocosbuilder
