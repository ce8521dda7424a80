/*
 * Implements equality for the in-memory scene document and the builder helpers that fill a node's
 * property and timeline lists. Equality compares every field and every list element in order, so
 * the same properties in a different order are unequal, and floats compare by bit pattern. Each
 * property helper appends one CCBPropertyDesc whose CCBValue holds floats, ints and strings in the
 * order the matching layout in CCBFileFormat.cpp lists them. addKeyframe finds or creates the
 * timeline for a sequence and the animated property inside it before appending a key. Returned
 * references point into vectors and stop being valid after the next push_back into the same
 * vector.
 */
#include "cocosbuilder/CCBDocument.h"

#include <algorithm>
#include <cstring>

namespace cocosbuilder {

namespace {

// Bit-for-bit, so a round trip that turns -0 into 0 or changes a NaN is noticed.
bool sameFloat(float a, float b)
{
    uint32_t bitsA = 0;
    uint32_t bitsB = 0;
    // memcpy reads the float's bit pattern without breaking aliasing rules, so 0.0f and -0.0f
    // compare unequal here even though == calls them equal, and two NaNs with identical bits
    // compare equal even though == never does.
    std::memcpy(&bitsA, &a, sizeof a);
    std::memcpy(&bitsB, &b, sizeof b);
    return bitsA == bitsB;
}

bool sameFloats(const std::vector<float>& a, const std::vector<float>& b)
{
    // The size check must come first: three-iterator std::equal reads only a.size() elements of b,
    // so without it a longer b could match and a shorter b would be read past its end.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), sameFloat);
}

// Arguments are taken by value and moved in; the empty defaults let a caller pass only the kinds
// its layout uses, e.g. makeValue({x, y}, {type}) for a Position.
CCBValue makeValue(std::vector<float> floats, std::vector<int64_t> ints = {}, std::vector<std::string> strings = {})
{
    CCBValue value;
    value.floats = std::move(floats);
    value.ints = std::move(ints);
    value.strings = std::move(strings);
    return value;
}

}  // namespace

bool CCBValue::operator==(const CCBValue& other) const
{
    // Order inside each list counts: floats {1, 2} and floats {2, 1} are unequal.
    return sameFloats(floats, other.floats) && ints == other.ints && strings == other.strings;
}

// Counts the FLOAT and STRING fields of the layout; every other kind (UINT, SINT, BOOL, BYTE) must
// sit in ints. For Position {F, F, U}: floats 2, strings 0, ints 3 - 2 - 0 = 1. Only sizes are
// checked, not values. An empty layout requires all three lists to be empty.
bool valueMatchesLayout(const CCBValue& value, CCBFieldLayout layout)
{
    size_t floats = 0;
    size_t strings = 0;
    for (size_t i = 0; i < layout.count; ++i) {
        floats += layout.fields[i] == CCBField::FLOAT;
        strings += layout.fields[i] == CCBField::STRING;
    }
    // The subtraction cannot wrap, because floats + strings never exceeds layout.count.
    return value.floats.size() == floats && value.strings.size() == strings &&
           value.ints.size() == layout.count - floats - strings;
}

bool CCBPropertyDesc::operator==(const CCBPropertyDesc& other) const
{
    return type == other.type && name == other.name && platform == other.platform && value == other.value;
}

bool CCBKeyframeDesc::operator==(const CCBKeyframeDesc& other) const
{
    return sameFloat(time, other.time) && easingType == other.easingType &&
           sameFloat(easingOption, other.easingOption) && value == other.value;
}

bool CCBAnimatedPropertyDesc::operator==(const CCBAnimatedPropertyDesc& other) const
{
    return name == other.name && type == other.type && keyframes == other.keyframes;
}

bool CCBNodeTimelineDesc::operator==(const CCBNodeTimelineDesc& other) const
{
    return sequenceId == other.sequenceId && properties == other.properties;
}

bool CCBNodeDesc::operator==(const CCBNodeDesc& other) const
{
    // children compares through vector ==, which calls this operator on each child, so the whole
    // subtree is compared.
    return className == other.className && jsController == other.jsController &&
           memberAssignType == other.memberAssignType && memberAssignName == other.memberAssignName &&
           timelines == other.timelines && properties == other.properties && extraProperties == other.extraProperties &&
           children == other.children;
}

bool CCBCallbackKeyDesc::operator==(const CCBCallbackKeyDesc& other) const
{
    return sameFloat(time, other.time) && selector == other.selector && targetType == other.targetType;
}

bool CCBSoundKeyDesc::operator==(const CCBSoundKeyDesc& other) const
{
    return sameFloat(time, other.time) && file == other.file && sameFloat(pitch, other.pitch) &&
           sameFloat(pan, other.pan) && sameFloat(gain, other.gain);
}

bool CCBSequenceDesc::operator==(const CCBSequenceDesc& other) const
{
    return sameFloat(duration, other.duration) && name == other.name && sequenceId == other.sequenceId &&
           chainedSequenceId == other.chainedSequenceId && callbackKeys == other.callbackKeys &&
           soundKeys == other.soundKeys;
}

bool CCBDocument::operator==(const CCBDocument& other) const
{
    return jsControlled == other.jsControlled && sequences == other.sequences &&
           autoPlaySequenceId == other.autoPlaySequenceId && root == other.root;
}

// --- building helpers ---

CCBNodeDesc& CCBNodeDesc::setCustomClass(const std::string& name)
{
    // Overwrites className and returns the node itself, so calls can be chained, unlike the
    // property helpers, which return the added property.
    className = name;
    return *this;
}

CCBNodeDesc& CCBNodeDesc::assignToDocumentRoot(const std::string& memberName)
{
    // A non-zero memberAssignType is what makes the parser read memberAssignName, so the name is
    // only meaningful with type DOCUMENT_ROOT or OWNER.
    memberAssignType = static_cast<uint32_t>(TargetType::DOCUMENT_ROOT);
    memberAssignName = memberName;
    return *this;
}

CCBNodeDesc& CCBNodeDesc::assignToOwner(const std::string& memberName)
{
    memberAssignType = static_cast<uint32_t>(TargetType::OWNER);
    memberAssignName = memberName;
    return *this;
}

CCBNodeDesc& CCBNodeDesc::addChild(CCBNodeDesc child)
{
    // The child is moved in; the returned reference is the stored copy, so further building edits
    // the tree, but it becomes invalid after another addChild on this node.
    children.push_back(std::move(child));
    return children.back();
}

// No layout check is made and platform stays 0 (ALL). Duplicates are not merged: calling
// setPosition twice leaves two "position" entries.
CCBPropertyDesc& CCBNodeDesc::addProperty(PropertyType type, const std::string& name, CCBValue value)
{
    CCBPropertyDesc property;
    property.type = type;
    property.name = name;
    property.value = std::move(value);
    properties.push_back(std::move(property));
    return properties.back();
}

CCBPropertyDesc& CCBNodeDesc::setPosition(float x, float y, PositionType type)
{
    // Position layout {F, F, U}: floats {x, y}, ints {positionType}.
    return addProperty(PropertyType::POSITION, "position", makeValue({x, y}, {static_cast<int64_t>(type)}));
}

CCBPropertyDesc& CCBNodeDesc::setContentSize(float width, float height, SizeType type)
{
    return addProperty(PropertyType::SIZE, "contentSize", makeValue({width, height}, {static_cast<int64_t>(type)}));
}

// Stored as type POINT with layout {F, F}.
CCBPropertyDesc& CCBNodeDesc::setAnchorPoint(float x, float y) { return addPoint("anchorPoint", x, y); }

CCBPropertyDesc& CCBNodeDesc::setScale(float x, float y, ScaleType type)
{
    // ScaleLock uses the same {F, F, U} shape as Position, with the ScaleType code in ints.
    return addProperty(PropertyType::SCALE_LOCK, "scale", makeValue({x, y}, {static_cast<int64_t>(type)}));
}

CCBPropertyDesc& CCBNodeDesc::setRotation(float degrees)
{
    return addProperty(PropertyType::DEGREES, "rotation", makeValue({degrees}));
}

CCBPropertyDesc& CCBNodeDesc::setSkew(float x, float y)
{
    return addProperty(PropertyType::FLOAT_XY, "skew", makeValue({x, y}));
}

CCBPropertyDesc& CCBNodeDesc::setTag(int tag) { return addInteger("tag", tag); }

CCBPropertyDesc& CCBNodeDesc::setVisible(bool visible) { return addCheck("visible", visible); }

CCBPropertyDesc& CCBNodeDesc::setIgnoreAnchorPointForPosition(bool ignore)
{
    return addCheck("ignoreAnchorPointForPosition", ignore);
}

CCBPropertyDesc& CCBNodeDesc::setSpriteFrame(const std::string& sheet, const std::string& frame,
                                             const std::string& propertyName)
{
    // SpriteFrame layout is two strings: the sheet first, then the frame.
    return addProperty(PropertyType::SPRITEFRAME, propertyName, makeValue({}, {}, {sheet, frame}));
}

CCBPropertyDesc& CCBNodeDesc::setOpacity(uint8_t opacity) { return addByte("opacity", opacity); }

CCBPropertyDesc& CCBNodeDesc::setColor(uint8_t r, uint8_t g, uint8_t b, const std::string& propertyName)
{
    // Color3 is three BYTE fields, so the channels are widened into ints in r, g, b order.
    return addProperty(PropertyType::COLOR3, propertyName, makeValue({}, {r, g, b}));
}

CCBPropertyDesc& CCBNodeDesc::setFlip(bool flipX, bool flipY)
{
    // Flip is two BOOL fields kept as 0 or 1, the same values the parser produces.
    return addProperty(PropertyType::FLIP, "flip", makeValue({}, {flipX ? 1 : 0, flipY ? 1 : 0}));
}

CCBPropertyDesc& CCBNodeDesc::setBlendFunc(uint32_t src, uint32_t dst)
{
    // Blendmode is two UINT fields: source first, then destination.
    return addProperty(PropertyType::BLEND_MODE, "blendFunc", makeValue({}, {src, dst}));
}

CCBPropertyDesc& CCBNodeDesc::addInteger(const std::string& name, int value)
{
    return addProperty(PropertyType::INTEGER, name, makeValue({}, {value}));
}

CCBPropertyDesc& CCBNodeDesc::addIntegerLabeled(const std::string& name, int value)
{
    return addProperty(PropertyType::INTEGER_LABELED, name, makeValue({}, {value}));
}

CCBPropertyDesc& CCBNodeDesc::addFloat(const std::string& name, float value)
{
    return addProperty(PropertyType::FLOAT, name, makeValue({value}));
}

CCBPropertyDesc& CCBNodeDesc::addFloatVar(const std::string& name, float value, float variance)
{
    // FloatVar layout {F, F}: the value, then the variance.
    return addProperty(PropertyType::FLOAT_VAR, name, makeValue({value, variance}));
}

CCBPropertyDesc& CCBNodeDesc::addFloatScale(const std::string& name, float value, ScaleType type)
{
    // FloatScale layout {F, U}: the float in floats and the ScaleType code in ints.
    return addProperty(PropertyType::FLOAT_SCALE, name, makeValue({value}, {static_cast<int64_t>(type)}));
}

CCBPropertyDesc& CCBNodeDesc::addCheck(const std::string& name, bool value)
{
    // Stored as 0 or 1 so it compares equal to what the parser yields for any non-zero byte.
    return addProperty(PropertyType::CHECK, name, makeValue({}, {value ? 1 : 0}));
}

CCBPropertyDesc& CCBNodeDesc::addByte(const std::string& name, uint8_t value)
{
    return addProperty(PropertyType::BYTE, name, makeValue({}, {value}));
}

CCBPropertyDesc& CCBNodeDesc::addPoint(const std::string& name, float x, float y)
{
    return addProperty(PropertyType::POINT, name, makeValue({x, y}));
}

CCBPropertyDesc& CCBNodeDesc::addString(const std::string& name, const std::string& value)
{
    return addProperty(PropertyType::STRING, name, makeValue({}, {}, {value}));
}

CCBPropertyDesc& CCBNodeDesc::addText(const std::string& name, const std::string& value)
{
    return addProperty(PropertyType::TEXT, name, makeValue({}, {}, {value}));
}

CCBPropertyDesc& CCBNodeDesc::addFontTTF(const std::string& name, const std::string& font)
{
    return addProperty(PropertyType::FONT_TTF, name, makeValue({}, {}, {font}));
}

CCBPropertyDesc& CCBNodeDesc::addTexture(const std::string& name, const std::string& path)
{
    return addProperty(PropertyType::TEXTURE, name, makeValue({}, {}, {path}));
}

CCBPropertyDesc& CCBNodeDesc::addColor4FVar(const std::string& name, float r, float g, float b, float a, float varR,
                                            float varG, float varB, float varA)
{
    // Eight FLOAT fields: the color in r, g, b, a order, then the four variances in the same
    // order.
    return addProperty(PropertyType::COLOR4F_VAR, name, makeValue({r, g, b, a, varR, varG, varB, varA}));
}

CCBPropertyDesc& CCBNodeDesc::addCCBFile(const std::string& name, const std::string& path)
{
    return addProperty(PropertyType::CCB_FILE, name, makeValue({}, {}, {path}));
}

CCBKeyframeDesc& CCBNodeDesc::addKeyframe(uint32_t sequenceId, const std::string& propertyName, PropertyType type,
                                          float time, CCBValue value, EasingType easing, float easingOption)
{
    // Linear search by sequenceId; timelines stay in the order of their first use.
    auto timeline = std::find_if(timelines.begin(), timelines.end(),
                                 [&](const CCBNodeTimelineDesc& t) { return t.sequenceId == sequenceId; });
    if (timeline == timelines.end()) {
        timelines.push_back(CCBNodeTimelineDesc{sequenceId, {}});
        // Re-derived from end() because push_back may reallocate and invalidate the iterator
        // returned by find_if.
        timeline = timelines.end() - 1;
    }
    auto property = std::find_if(timeline->properties.begin(), timeline->properties.end(),
                                 [&](const CCBAnimatedPropertyDesc& p) { return p.name == propertyName; });
    if (property == timeline->properties.end()) {
        // type is set only when the entry is created; a later call with the same name but another
        // type keeps the first type.
        timeline->properties.push_back(CCBAnimatedPropertyDesc{propertyName, type, {}});
        property = timeline->properties.end() - 1;
    }
    CCBKeyframeDesc key;
    key.time = time;
    key.easingType = static_cast<uint32_t>(easing);
    // The option is kept only for codes CUBIC_IN through ELASTIC_INOUT; otherwise 0 is stored,
    // matching the parser, which reads no option and leaves the default. E.g. LINEAR with option
    // 0.5 stores 0.
    key.easingOption = easingHasOption(key.easingType) ? easingOption : 0.0f;
    key.value = std::move(value);
    property->keyframes.push_back(std::move(key));
    // Keys are appended in call order; nothing sorts them by time.
    return property->keyframes.back();
}

}  // namespace cocosbuilder
