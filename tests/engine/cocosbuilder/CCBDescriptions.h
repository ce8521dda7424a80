/*
 * Builds a CCBNodeDesc for a CCNode that the parser, writer and reader tests share. Properties go
 * in through the typed setters or, for kinds without one, through addProperty with a CCBValue made
 * by value(). The values mix negatives, zero, large and fractional floats, extreme integers, and
 * empty and non-ASCII strings, so a round trip must keep each one exactly.
 */
#pragma once
// Scene descriptions shared by the parser, writer and reader tests.

#include <cstdint>
#include <string>
#include <vector>

#include "cocosbuilder/CCBDocument.h"

namespace ccbtest {

using cocosbuilder::CCBNodeDesc;
using cocosbuilder::CCBValue;
using cocosbuilder::PlatformType;
using cocosbuilder::PositionType;
using cocosbuilder::PropertyType;
using cocosbuilder::ScaleType;
using cocosbuilder::SizeType;

// Fills the three lists of a CCBValue; the integer and string lists default to empty, so value({})
// carries no data at all.
inline CCBValue value(std::vector<float> floats, std::vector<int64_t> ints = {}, std::vector<std::string> strings = {})
{
    CCBValue v;
    v.floats = std::move(floats);
    v.ints = std::move(ints);
    v.strings = std::move(strings);
    return v;
}

// One property of every type, with values that need every float and integer form.
inline CCBNodeDesc nodeWithEveryPropertyType()
{
    CCBNodeDesc node("CCNode");
    node.setPosition(160.0f, 12.5f, PositionType::PERCENT);
    node.setContentSize(-3.0f, 1e6f, SizeType::RELATIVE_CONTAINER);
    node.setAnchorPoint(0.5f, -1.0f);
    node.addProperty(PropertyType::POINT_LOCK, "pointLock", value({7.25f, 0.0f}));
    node.setScale(1.0f, 2.0f, ScaleType::MULTIPLY_RESOLUTION);
    node.setRotation(-359.5f);
    // The lowest 32-bit int, written as a subtraction because 2147483648 alone does not fit in
    // int.
    node.setTag(-2147483647 - 1);
    node.addFloat("customFloat", 3.14159f);
    node.addFloatVar("life", 2.0f, 0.25f);
    node.setVisible(false);
    node.setSpriteFrame("sheet.plist", "frame.png");
    node.addTexture("texture", "fire.png");
    node.setOpacity(0);
    node.setColor(255, 128, 1);
    node.addColor4FVar("startColor", 1.0f, 0.5f, 0.0f, 0.75f, 0.1f, 0.2f, 0.3f, 0.4f);
    node.setFlip(true, false);
    node.setBlendFunc(770, 771);
    node.addProperty(PropertyType::FNT_FILE, "fntFile", value({}, {}, {"font.fnt"}));
    // Holds escaped bytes above 0x7F, so string encoding is exercised.
    node.addText("string", "Hello, \xc3\xa9t\xc3\xa9");
    node.addFontTTF("fontName", "Comfortaa");
    node.addIntegerLabeled("horizontalAlignment", 2);
    node.addProperty(PropertyType::BLOCK, "block", value({}, {1}, {"onPlay:"}));
    node.addProperty(PropertyType::ANIMATION, "animation", value({}, {}, {"anims.plist", "walk"}));
    node.addCCBFile("ccbFile", "sub.ccbi");
    node.addString("customString", "");
    // 4294967295 is the largest 32-bit unsigned value, written with LL so it fits the int64_t list
    // as is.
    node.addProperty(PropertyType::BLOCK_CONTROL, "ccControl", value({}, {2, 4294967295LL}, {"onTap:"}));
    node.addFloatScale("fontSize", 24.0f, ScaleType::MULTIPLY_RESOLUTION);
    node.setSkew(10.0f, -0.5f);
    // Applies to the last property added, the skew, giving it the MAC platform value.
    node.properties.back().platform = static_cast<uint8_t>(PlatformType::MAC);
    return node;
}

}  // namespace ccbtest
