#pragma once
// In-memory form of a scene file: what the parser produces from bytes and what the writer
// turns into bytes. Plain data, no engine objects, usable without a running Director.
//
// A payload (property value or keyframe value) keeps its fields by kind, each list in file
// order: `floats` for FLOAT fields, `ints` for UINT/SINT/BOOL/BYTE fields, `strings` for
// STRING fields. Example: a Position is floats {x, y} and ints {positionType}; a
// BlockControl is strings {selector} and ints {targetType, controlEvents}.

#include <cstdint>
#include <string>
#include <vector>

#include "cocosbuilder/CCBFileFormat.h"

namespace cocosbuilder {

struct CCBValue {
    std::vector<float> floats;
    std::vector<int64_t> ints;
    std::vector<std::string> strings;

    bool operator==(const CCBValue& other) const;
    bool operator!=(const CCBValue& other) const { return !(*this == other); }
};

// Whether a value has exactly the fields a layout asks for.
bool valueMatchesLayout(const CCBValue& value, CCBFieldLayout layout);

struct CCBPropertyDesc {
    PropertyType type = PropertyType::INTEGER;
    std::string name;
    uint8_t platform = 0;  // PlatformType
    CCBValue value;

    bool operator==(const CCBPropertyDesc& other) const;
};

struct CCBKeyframeDesc {
    float time = 0.0f;
    uint32_t easingType = static_cast<uint32_t>(EasingType::LINEAR);
    float easingOption = 0.0f;  // only stored for cubic and elastic easings
    CCBValue value;

    bool operator==(const CCBKeyframeDesc& other) const;
};

struct CCBAnimatedPropertyDesc {
    std::string name;
    PropertyType type = PropertyType::POSITION;
    std::vector<CCBKeyframeDesc> keyframes;

    bool operator==(const CCBAnimatedPropertyDesc& other) const;
};

// The keys of one node in one sequence.
struct CCBNodeTimelineDesc {
    uint32_t sequenceId = 0;
    std::vector<CCBAnimatedPropertyDesc> properties;

    bool operator==(const CCBNodeTimelineDesc& other) const;
};

struct CCBNodeDesc {
    std::string className;          // base class ("CCSprite") or custom class ("GameScene")
    std::string jsController;       // only written in script-controlled files
    uint32_t memberAssignType = 0;  // TargetType
    std::string memberAssignName;
    std::vector<CCBNodeTimelineDesc> timelines;
    std::vector<CCBPropertyDesc> properties;
    std::vector<CCBPropertyDesc> extraProperties;  // redirected to an embedded sub-file root
    std::vector<CCBNodeDesc> children;

    CCBNodeDesc() = default;
    explicit CCBNodeDesc(std::string baseClass) : className(std::move(baseClass)) {}

    bool operator==(const CCBNodeDesc& other) const;
    bool operator!=(const CCBNodeDesc& other) const { return !(*this == other); }

    // --- helpers for building a graph; each returns the property it added ---
    CCBNodeDesc& setCustomClass(const std::string& name);
    CCBNodeDesc& assignToDocumentRoot(const std::string& memberName);
    CCBNodeDesc& assignToOwner(const std::string& memberName);
    CCBNodeDesc& addChild(CCBNodeDesc child);  // returns the stored child

    CCBPropertyDesc& addProperty(PropertyType type, const std::string& name, CCBValue value);
    CCBPropertyDesc& setPosition(float x, float y, PositionType type = PositionType::RELATIVE_BOTTOM_LEFT);
    CCBPropertyDesc& setContentSize(float width, float height, SizeType type = SizeType::ABSOLUTE);
    CCBPropertyDesc& setAnchorPoint(float x, float y);
    CCBPropertyDesc& setScale(float x, float y, ScaleType type = ScaleType::ABSOLUTE);
    CCBPropertyDesc& setRotation(float degrees);
    CCBPropertyDesc& setSkew(float x, float y);
    CCBPropertyDesc& setTag(int tag);
    CCBPropertyDesc& setVisible(bool visible);
    CCBPropertyDesc& setIgnoreAnchorPointForPosition(bool ignore);
    // sheet "" means `frame` is an image file of its own.
    CCBPropertyDesc& setSpriteFrame(const std::string& sheet, const std::string& frame,
                                    const std::string& propertyName = "displayFrame");
    CCBPropertyDesc& setOpacity(uint8_t opacity);
    CCBPropertyDesc& setColor(uint8_t r, uint8_t g, uint8_t b, const std::string& propertyName = "color");
    CCBPropertyDesc& setFlip(bool flipX, bool flipY);
    CCBPropertyDesc& setBlendFunc(uint32_t src, uint32_t dst);
    CCBPropertyDesc& addInteger(const std::string& name, int value);
    CCBPropertyDesc& addIntegerLabeled(const std::string& name, int value);
    CCBPropertyDesc& addFloat(const std::string& name, float value);
    CCBPropertyDesc& addFloatVar(const std::string& name, float value, float variance);
    CCBPropertyDesc& addFloatScale(const std::string& name, float value, ScaleType type = ScaleType::ABSOLUTE);
    CCBPropertyDesc& addCheck(const std::string& name, bool value);
    CCBPropertyDesc& addByte(const std::string& name, uint8_t value);
    CCBPropertyDesc& addPoint(const std::string& name, float x, float y);
    CCBPropertyDesc& addString(const std::string& name, const std::string& value);  // type String
    CCBPropertyDesc& addText(const std::string& name, const std::string& value);    // type Text
    CCBPropertyDesc& addFontTTF(const std::string& name, const std::string& font);
    CCBPropertyDesc& addTexture(const std::string& name, const std::string& path);
    CCBPropertyDesc& addColor4FVar(const std::string& name, float r, float g, float b, float a, float varR, float varG,
                                   float varB, float varA);
    CCBPropertyDesc& addCCBFile(const std::string& name, const std::string& path);

    // Adds a key to the timeline of `sequenceId` for the named property (created on first use).
    // `value` follows keyframeLayout(type).
    CCBKeyframeDesc& addKeyframe(uint32_t sequenceId, const std::string& propertyName, PropertyType type, float time,
                                 CCBValue value, EasingType easing = EasingType::LINEAR, float easingOption = 0.0f);
};

struct CCBCallbackKeyDesc {
    float time = 0.0f;
    std::string selector;
    uint32_t targetType = static_cast<uint32_t>(TargetType::DOCUMENT_ROOT);

    bool operator==(const CCBCallbackKeyDesc& other) const;
};

struct CCBSoundKeyDesc {
    float time = 0.0f;
    std::string file;
    float pitch = 1.0f;
    float pan = 0.0f;
    float gain = 1.0f;

    bool operator==(const CCBSoundKeyDesc& other) const;
};

struct CCBSequenceDesc {
    float duration = 0.0f;
    std::string name;
    uint32_t sequenceId = 0;
    int32_t chainedSequenceId = -1;
    std::vector<CCBCallbackKeyDesc> callbackKeys;
    std::vector<CCBSoundKeyDesc> soundKeys;

    bool operator==(const CCBSequenceDesc& other) const;
};

struct CCBDocument {
    bool jsControlled = false;
    std::vector<CCBSequenceDesc> sequences;
    int32_t autoPlaySequenceId = -1;
    CCBNodeDesc root;

    bool operator==(const CCBDocument& other) const;
};

}  // namespace cocosbuilder
