#pragma once
// Vocabulary of the binary scene file (version 5): the codes that appear in the bytes and
// the field layout of every property and keyframe payload. Shared by the parser, the
// reader and the writer so the three can never disagree about a layout.

#include <cstddef>
#include <cstdint>

namespace cocosbuilder {

constexpr uint8_t kCCBMagic[4] = {'i', 'b', 'c', 'c'};
constexpr uint32_t kCCBVersion = 5;

enum class PropertyType : uint8_t {
    POSITION = 0,
    SIZE,
    POINT,
    POINT_LOCK,
    SCALE_LOCK,
    DEGREES,
    INTEGER,
    FLOAT,
    FLOAT_VAR,
    CHECK,
    SPRITEFRAME,
    TEXTURE,
    BYTE,
    COLOR3,
    COLOR4F_VAR,
    FLIP,
    BLEND_MODE,
    FNT_FILE,
    TEXT,
    FONT_TTF,
    INTEGER_LABELED,
    BLOCK,
    ANIMATION,
    CCB_FILE,
    STRING,
    BLOCK_CONTROL,
    FLOAT_SCALE,
    FLOAT_XY,
};
constexpr uint32_t kPropertyTypeCount = 28;

enum class PositionType : uint8_t {
    RELATIVE_BOTTOM_LEFT = 0,
    RELATIVE_TOP_LEFT,
    RELATIVE_TOP_RIGHT,
    RELATIVE_BOTTOM_RIGHT,
    PERCENT,
    MULTIPLY_RESOLUTION,
};

enum class SizeType : uint8_t {
    ABSOLUTE = 0,
    PERCENT,
    RELATIVE_CONTAINER,
    HORIZONTAL_PERCENT,
    VERTICAL_PERCENT,
    MULTIPLY_RESOLUTION,
};

enum class ScaleType : uint8_t {
    ABSOLUTE = 0,
    MULTIPLY_RESOLUTION,
};

enum class TargetType : uint8_t {
    NONE = 0,
    DOCUMENT_ROOT = 1,
    OWNER = 2,
};

enum class PlatformType : uint8_t {
    ALL = 0,
    IOS,
    MAC,
};

// Keyframe easing codes. Cubic and elastic easings carry one option value in the file.
enum class EasingType : uint8_t {
    INSTANT = 0,
    LINEAR,
    CUBIC_IN,
    CUBIC_OUT,
    CUBIC_INOUT,
    ELASTIC_IN,
    ELASTIC_OUT,
    ELASTIC_INOUT,
    BOUNCE_IN,
    BOUNCE_OUT,
    BOUNCE_INOUT,
    BACK_IN,
    BACK_OUT,
    BACK_INOUT,
};
constexpr uint32_t kEasingTypeCount = 14;

inline bool easingHasOption(uint32_t easing)
{
    return easing >= static_cast<uint32_t>(EasingType::CUBIC_IN) &&
           easing <= static_cast<uint32_t>(EasingType::ELASTIC_INOUT);
}

// One field of a payload, in file order.
enum class CCBField : uint8_t {
    FLOAT,   // tagged float
    UINT,    // gamma-coded unsigned integer
    SINT,    // gamma-coded signed integer
    BOOL,    // one byte, non-zero = true
    BYTE,    // one raw byte
    STRING,  // index into the string cache
};

struct CCBFieldLayout {
    const CCBField* fields;
    size_t count;
};

// Payload of a property record of the given type.
CCBFieldLayout propertyLayout(PropertyType type);

// Payload of a keyframe value on a timeline of the given type (empty for types that cannot
// be keyed: such keys carry no value).
CCBFieldLayout keyframeLayout(PropertyType type);

bool isValidPropertyType(uint32_t code);

const char* propertyTypeName(PropertyType type);

}  // namespace cocosbuilder
