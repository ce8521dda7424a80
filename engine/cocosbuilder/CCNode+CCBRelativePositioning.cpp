/*
 * Converts the position, size and scale values of scene files into points for a given container
 * size. Percentages are truncated toward zero, and the resolution types are multiplied by the
 * reader's resolution scale.
 */
#include "cocosbuilder/CCNode+CCBRelativePositioning.h"

#include <cmath>

#include "2d/CCNode.h"
#include "base/CCConsole.h"
#include "cocosbuilder/CCBReader.h"

namespace cocosbuilder {

namespace {

// Percentages land on whole points, cut toward zero, as the editor's files expect.
float percentOf(float total, float percent) { return std::trunc(total * percent / 100.0f); }

}  // namespace

// Corner types measure from that corner inward, so a top-left point (10, 20) in a 480 by 320
// container becomes (10, 300). The bottom-left type is already in points.
cocos2d::Vec2 getAbsolutePosition(const cocos2d::Vec2& pt, uint32_t typeCode, const cocos2d::Size& containerSize)
{
    const float w = containerSize.width;
    const float h = containerSize.height;
    switch (typeCode) {
    case static_cast<uint32_t>(PositionType::RELATIVE_BOTTOM_LEFT): return pt;
    case static_cast<uint32_t>(PositionType::RELATIVE_TOP_LEFT): return cocos2d::Vec2(pt.x, h - pt.y);
    case static_cast<uint32_t>(PositionType::RELATIVE_TOP_RIGHT): return cocos2d::Vec2(w - pt.x, h - pt.y);
    case static_cast<uint32_t>(PositionType::RELATIVE_BOTTOM_RIGHT): return cocos2d::Vec2(w - pt.x, pt.y);
    // With a 480 by 320 container, (50, 33.3) gives (240, 106.56 truncated to 106); a negative
    // result such as -1.5 becomes -1.
    case static_cast<uint32_t>(PositionType::PERCENT): return cocos2d::Vec2(percentOf(w, pt.x), percentOf(h, pt.y));
    case static_cast<uint32_t>(PositionType::MULTIPLY_RESOLUTION): {
        float scale = CCBReader::getResolutionScale();
        return cocos2d::Vec2(pt.x * scale, pt.y * scale);
    }
    // Unknown codes give the origin with no log line, unlike getAbsoluteSize.
    default: return cocos2d::Vec2::ZERO;
    }
}

cocos2d::Vec2 getAbsolutePosition(const cocos2d::Vec2& pt, PositionType type, const cocos2d::Size& containerSize,
                                  const std::string& propName)
{
    (void)propName;
    return getAbsolutePosition(pt, static_cast<uint32_t>(type), containerSize);
}

cocos2d::Size getAbsoluteSize(const cocos2d::Size& size, uint32_t typeCode, const cocos2d::Size& containerSize,
                              const std::string& propName)
{
    const float w = containerSize.width;
    const float h = containerSize.height;
    switch (typeCode) {
    case static_cast<uint32_t>(SizeType::ABSOLUTE): return size;
    case static_cast<uint32_t>(SizeType::PERCENT):
        return cocos2d::Size(percentOf(w, size.width), percentOf(h, size.height));
    // Relative to the container means an inset: a width of 20 in a 480 wide container gives 460.
    case static_cast<uint32_t>(SizeType::RELATIVE_CONTAINER): return cocos2d::Size(w - size.width, h - size.height);
    case static_cast<uint32_t>(SizeType::HORIZONTAL_PERCENT):
        return cocos2d::Size(percentOf(w, size.width), size.height);
    case static_cast<uint32_t>(SizeType::VERTICAL_PERCENT): return cocos2d::Size(size.width, percentOf(h, size.height));
    case static_cast<uint32_t>(SizeType::MULTIPLY_RESOLUTION): {
        float scale = CCBReader::getResolutionScale();
        return cocos2d::Size(size.width * scale, size.height * scale);
    }
    // The log names the property, which is why this function takes propName.
    default: cocos2d::log("CCBReader: unknown size type %u for \"%s\"", typeCode, propName.c_str()); return size;
    }
}

float scaleFactorFor(uint32_t typeCode)
{
    // Every type other than multiply-resolution, unknown codes included, gives 1.
    return typeCode == static_cast<uint32_t>(ScaleType::MULTIPLY_RESOLUTION) ? CCBReader::getResolutionScale() : 1.0f;
}

void setRelativeScale(cocos2d::Node* node, float scaleX, float scaleY, ScaleType type, const std::string& propName)
{
    (void)propName;
    // propName is not used; the factor comes from scaleFactorFor like any stored type code.
    float factor = scaleFactorFor(static_cast<uint32_t>(type));
    node->setScaleX(scaleX * factor);
    node->setScaleY(scaleY * factor);
}

}  // namespace cocosbuilder
