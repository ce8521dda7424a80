/*
 * Maps each property type code to a display name and two payload layouts, one for the property
 * record and one for a keyframe value. Layouts point at static arrays of field kinds, so a
 * returned CCBFieldLayout stays valid for the whole program. kTypes is indexed directly by the
 * enum value, so its rows must follow PropertyType order.
 */
#include "cocosbuilder/CCBFileFormat.h"

namespace cocosbuilder {

namespace {

// One-letter aliases keep each table row short enough to read as a field sequence.
constexpr CCBField F = CCBField::FLOAT;
constexpr CCBField U = CCBField::UINT;
constexpr CCBField S = CCBField::SINT;
constexpr CCBField B = CCBField::BOOL;
constexpr CCBField Y = CCBField::BYTE;
constexpr CCBField T = CCBField::STRING;

// Two floats then a type code; used by Position, Size and ScaleLock.
constexpr CCBField kFloatXYType[] = {F, F, U};
constexpr CCBField kFloatXY[] = {F, F};
constexpr CCBField kOneFloat[] = {F};
constexpr CCBField kOneSInt[] = {S};
constexpr CCBField kOneBool[] = {B};
constexpr CCBField kTwoBools[] = {B, B};
constexpr CCBField kOneByte[] = {Y};
constexpr CCBField kThreeBytes[] = {Y, Y, Y};
constexpr CCBField kOneString[] = {T};
constexpr CCBField kTwoStrings[] = {T, T};
constexpr CCBField kEightFloats[] = {F, F, F, F, F, F, F, F};
constexpr CCBField kTwoUInts[] = {U, U};
constexpr CCBField kStringUInt[] = {T, U};
constexpr CCBField kStringTwoUInts[] = {T, U, U};
constexpr CCBField kFloatUInt[] = {F, U};

// N is deduced from the array, so the count can never disagree with the array's length.
template <size_t N>
constexpr CCBFieldLayout layout(const CCBField (&fields)[N])
{
    return CCBFieldLayout{fields, N};
}

struct TypeInfo {
    const char* name;
    CCBFieldLayout property;
    CCBFieldLayout keyframe;
};

// Empty layout: readValue reads nothing for it and valueMatchesLayout then requires an empty
// value.
constexpr CCBFieldLayout kNone{nullptr, 0};

// Indexed by the type code.
constexpr TypeInfo kTypes[kPropertyTypeCount] = {
    {"Position", layout(kFloatXYType), layout(kFloatXY)},
    {"Size", layout(kFloatXYType), kNone},
    {"Point", layout(kFloatXY), kNone},
    {"PointLock", layout(kFloatXY), kNone},
    {"ScaleLock", layout(kFloatXYType), layout(kFloatXY)},
    {"Degrees", layout(kOneFloat), layout(kOneFloat)},
    {"Integer", layout(kOneSInt), kNone},
    {"Float", layout(kOneFloat), kNone},
    {"FloatVar", layout(kFloatXY), kNone},
    {"Check", layout(kOneBool), layout(kOneBool)},
    {"SpriteFrame", layout(kTwoStrings), layout(kTwoStrings)},
    {"Texture", layout(kOneString), kNone},
    {"Byte", layout(kOneByte), layout(kOneByte)},
    {"Color3", layout(kThreeBytes), layout(kThreeBytes)},
    {"Color4FVar", layout(kEightFloats), kNone},
    {"Flip", layout(kTwoBools), kNone},
    {"Blendmode", layout(kTwoUInts), kNone},
    {"FntFile", layout(kOneString), kNone},
    {"Text", layout(kOneString), kNone},
    {"FontTTF", layout(kOneString), kNone},
    {"IntegerLabeled", layout(kOneSInt), kNone},
    {"Block", layout(kStringUInt), kNone},
    {"Animation", layout(kTwoStrings), kNone},
    {"CCBFile", layout(kOneString), kNone},
    {"String", layout(kOneString), kNone},
    {"BlockControl", layout(kStringTwoUInts), kNone},
    {"FloatScale", layout(kFloatUInt), kNone},
    {"FloatXY", layout(kFloatXY), layout(kFloatXY)},
};

// The modulo keeps any enum value inside the table, e.g. code 30 lands on row 2 (Point); callers
// that must reject such codes check isValidPropertyType first.
const TypeInfo& info(PropertyType type) { return kTypes[static_cast<size_t>(type) % kPropertyTypeCount]; }

}  // namespace

CCBFieldLayout propertyLayout(PropertyType type) { return info(type).property; }

CCBFieldLayout keyframeLayout(PropertyType type) { return info(type).keyframe; }

bool isValidPropertyType(uint32_t code) { return code < kPropertyTypeCount; }

const char* propertyTypeName(PropertyType type)
{
    // Out-of-range codes return "unknown" before the modulo in info can pick a row.
    return isValidPropertyType(static_cast<uint32_t>(type)) ? info(type).name : "unknown";
}

}  // namespace cocosbuilder
