/*
 * Pins the conversion and ownership rules of Value, the variant held in maps and vectors. It
 * checks how each scalar kind reads as int, double, float, bool and string, and how out-of-range
 * and not-a-number inputs convert. It also covers deep copying and comparison by contents for
 * containers, assigning a Value from its own child, asking for the wrong container kind, and the
 * state a move leaves behind.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "base/CCValue.h"

using cocos2d::Value;
using cocos2d::ValueMap;
using cocos2d::ValueVector;

namespace {

// One row per input value, with what each accessor should return. An empty asString means the
// string form is not checked, except for a null Value.
struct Conversion {
    const char* label;
    Value value;
    int asInt;
    double asDouble;
    bool asBool;
    std::string asString;
};

}  // namespace

TEST(Value, ScalarsConvertIntoEachOther)
{
    // Doubles format with sixteen fractional digits and floats with seven, while strings keep
    // their own text. Ints clamp to INT_MAX when the source is too large. Text converts like atoi
    // for ints, so "12.5" gives 12 and "1.5e-3" gives 1.
    const Conversion cases[] = {
        {"none", Value(), 0, 0.0, false, ""},
        {"int", Value(42), 42, 42.0, true, "42"},
        {"negative int", Value(-7), -7, -7.0, true, "-7"},
        {"zero int", Value(0), 0, 0.0, false, "0"},
        {"double truncates", Value(3.75), 3, 3.75, true, "3.7500000000000000"},
        {"negative double truncates toward zero", Value(-2.5), -2, -2.5, true, "-2.5000000000000000"},
        {"float", Value(0.5f), 0, 0.5, true, "0.5000000"},
        {"true", Value(true), 1, 1.0, true, "true"},
        {"false", Value(false), 0, 0.0, false, "false"},
        {"numeric string", Value("12.5"), 12, 12.5, true, "12.5"},
        {"string with spaces and plus", Value("  +8"), 8, 8.0, true, "  +8"},
        {"string 0 is false", Value("0"), 0, 0.0, false, "0"},
        {"string false is false", Value("false"), 0, 0.0, false, "false"},
        {"other strings are true", Value("no"), 0, 0.0, true, "no"},
        {"exponent kept", Value("1.5e-3"), 1, 0.0015, true, "1.5e-3"},
        {"many decimals kept", Value("0.123456789"), 0, 0.123456789, true, "0.123456789"},
        {"huge double clamps", Value(1e300), INT_MAX, 1e300, true, ""},
        {"int overflow in text clamps", Value("99999999999"), INT_MAX, 99999999999.0, true, "99999999999"},
        {"nan text reads as zero", Value("nan"), 0, 0.0, true, "nan"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(c.value.asInt(), c.asInt);
        EXPECT_DOUBLE_EQ(c.value.asDouble(), c.asDouble);
        // The float check reuses the double column, narrowed to float the same way.
        EXPECT_FLOAT_EQ(c.value.asFloat(), static_cast<float>(c.asDouble));
        EXPECT_EQ(c.value.asBool(), c.asBool);
        // Skips the string check for 1e300, the row whose long decimal form is left blank.
        if (!c.asString.empty() || c.value.isNull()) {
            EXPECT_EQ(c.value.asString(), c.asString);
        }
    }
}

TEST(Value, NaNDoubleDoesNotBreakIntegerConversion)
{
    EXPECT_EQ(Value(std::nan("")).asInt(), 0);
    // -1e300 lies below the unsigned range and must come out as 0, not as a wrapped value.
    EXPECT_EQ(Value(-1e300).asUnsignedInt(), 0u);
}

TEST(Value, ContainersCopyDeeplyAndCompareByContents)
{
    ValueMap inner{{"x", Value(1)}};
    Value original(ValueMap{{"inner", Value(inner)}, {"list", Value(ValueVector{Value("a"), Value(2.0)})}});
    Value copy = original;
    // Changing the copy two levels down must leave the original untouched.
    copy.asValueMap()["inner"].asValueMap()["x"] = Value(2);
    EXPECT_EQ(original.asValueMap().at("inner").asValueMap().at("x").asInt(), 1);
    EXPECT_NE(original, copy);
    copy.asValueMap()["inner"].asValueMap()["x"] = Value(1);
    EXPECT_EQ(original, copy);
}

TEST(Value, AssigningAValueFromInsideItselfIsSafe)
{
    Value outer(ValueMap{{"child", Value(ValueMap{{"leaf", Value("kept")}})}});
    // The right-hand side lies inside the very map that this assignment replaces, yet the leaf
    // must still arrive intact.
    outer = outer.asValueMap()["child"];
    EXPECT_EQ(outer.asValueMap().at("leaf").asString(), "kept");
}

TEST(Value, AskingForTheWrongContainerGivesAnEmptyOne)
{
    Value scalar(5);
    EXPECT_TRUE(scalar.asValueMap().empty());
    EXPECT_TRUE(scalar.asValueVector().empty());
    // Writing through the empty map given for a scalar must not turn it into a map or change its
    // int.
    scalar.asValueMap()["dropped"] = Value(1);
    EXPECT_TRUE(scalar.asValueMap().empty());
    EXPECT_EQ(scalar.asInt(), 5);

    const Value missing;
    EXPECT_TRUE(missing.asValueMap().empty());
    EXPECT_TRUE(missing.asIntKeyMap().empty());
}

TEST(Value, MovedFromValueIsNull)
{
    Value source(ValueVector{Value(1)});
    Value target(std::move(source));
    EXPECT_EQ(target.asValueVector().size(), 1u);
    EXPECT_TRUE(source.isNull());  // NOLINT(bugprone-use-after-move)
}
