// Easing curves against sample values computed independently in double precision.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "2d/CCTweenFunction.h"

using namespace cocos2d;

namespace {

// One curve under test: a label for failure messages, the function, and its expected values at
// each of kSampleTimes.
struct CurveSamples {
    std::string name;
    std::function<float(float)> curve;
    // Values at t = 0, 0.1, 0.25, 0.5, 0.75, 0.9, 1.
    std::vector<double> expected;
};

// Seven times; every row of curveTable() must hold exactly this many values, which the test
// asserts before sampling.
const float kSampleTimes[] = {0.0f, 0.1f, 0.25f, 0.5f, 0.75f, 0.9f, 1.0f};

// Curves that take a period are wrapped in lambdas fixing it at 0.3, and the power curves at 2, so
// each entry has the one-argument form. ExponentialIn ends at 0.9990 rather than 1, and the Back
// and Elastic rows leave the range 0 to 1.
std::vector<CurveSamples> curveTable()
{
    using namespace tweenfunc;
    return {
        {"SineIn", sineEaseIn, {0, 0.0123, 0.0761, 0.2929, 0.6173, 0.8436, 1}},
        {"SineOut", sineEaseOut, {0, 0.1564, 0.3827, 0.7071, 0.9239, 0.9877, 1}},
        {"SineInOut", sineEaseInOut, {0, 0.0245, 0.1464, 0.5, 0.8536, 0.9755, 1}},
        {"BackIn", backEaseIn, {0, -0.0143, -0.0641, -0.0877, 0.1826, 0.5912, 1}},
        {"BackOut", backEaseOut, {0, 0.4088, 0.8174, 1.0877, 1.0641, 1.0143, 1}},
        {"BackInOut", backEaseInOut, {0, -0.0375, -0.0997, 0.5, 1.0997, 1.0375, 1}},
        {"BounceIn", bounceEaseIn, {0, 0.0119, 0.0273, 0.2344, 0.5273, 0.9244, 1}},
        {"BounceOut", bounceEaseOut, {0, 0.0756, 0.4727, 0.7656, 0.9727, 0.9881, 1}},
        {"BounceInOut", bounceEaseInOut, {0, 0.0300, 0.1172, 0.5, 0.8828, 0.9700, 1}},
        {"ElasticIn",
         [](float t) { return elasticEaseIn(t, 0.3f); },
         {0, 0.0020, -0.0055, -0.0156, 0.0884, -0.2500, 1}},
        {"ElasticOut", [](float t) { return elasticEaseOut(t, 0.3f); }, {0, 1.2500, 0.9116, 1.0156, 1.0055, 0.9980, 1}},
        {"ElasticInOut",
         [](float t) { return elasticEaseInOut(t, 0.3f); },
         {0, -0.0010, -0.0078, 0.5, 1.0078, 1.0010, 1}},
        {"EaseIn2", [](float t) { return easeIn(t, 2.0f); }, {0, 0.0100, 0.0625, 0.25, 0.5625, 0.8100, 1}},
        {"EaseOut2", [](float t) { return easeOut(t, 2.0f); }, {0, 0.3162, 0.5, 0.7071, 0.8660, 0.9487, 1}},
        {"EaseInOut2", [](float t) { return easeInOut(t, 2.0f); }, {0, 0.0200, 0.1250, 0.5, 0.8750, 0.9800, 1}},
        {"ExponentialIn", expoEaseIn, {0, 0.0010, 0.0045, 0.0302, 0.1758, 0.4990, 0.9990}},
        {"ExponentialOut", expoEaseOut, {0, 0.5000, 0.8232, 0.9688, 0.9945, 0.9980, 1}},
        {"ExponentialInOut", expoEaseInOut, {0, 0.0020, 0.0156, 0.5, 0.9844, 0.9980, 1}},
        {"QuadraticIn", quadraticIn, {0, 0.0100, 0.0625, 0.25, 0.5625, 0.8100, 1}},
        {"QuadraticOut", quadraticOut, {0, 0.1900, 0.4375, 0.75, 0.9375, 0.9900, 1}},
        {"QuadraticInOut", quadraticInOut, {0, 0.0200, 0.1250, 0.5, 0.8750, 0.9800, 1}},
    };
}

}  // namespace

TEST(TweenFunction, MatchesSampleTable)
{
    for (const CurveSamples& row : curveTable()) {
        // ASSERT stops at a malformed row before kSampleTimes could be read past its end.
        ASSERT_EQ(row.expected.size(), std::size(kSampleTimes)) << row.name;
        // The tolerance of 6e-5 below is half a unit in the fourth place, 5e-5, plus room for
        // float rounding.
        for (std::size_t i = 0; i < row.expected.size(); ++i) {
            // The table is rounded to four places.
            EXPECT_NEAR(row.curve(kSampleTimes[i]), row.expected[i], 6e-5) << row.name << " at t=" << kSampleTimes[i];
        }
    }
}

TEST(TweenFunction, ExtremesOfOvershootingCurves)
{
    struct Extreme {
        std::string name;
        std::function<float(float)> curve;
        double expected;
        bool isMaximum;
    };
    // Each extreme is found by scanning 10001 evenly spaced times from 0 to 1 in steps of 1e-4;
    // BackInOut overshoots both ways, slightly further than BackIn or BackOut.
    const std::vector<Extreme> extremes = {
        {"BackOut", tweenfunc::backEaseOut, 1.1000, true},
        {"BackIn", tweenfunc::backEaseIn, -0.1000, false},
        {"BackInOut max", tweenfunc::backEaseInOut, 1.1002, true},
        {"BackInOut min", tweenfunc::backEaseInOut, -0.1002, false},
        {"ElasticOut", [](float t) { return tweenfunc::elasticEaseOut(t, 0.3f); }, 1.3731, true},
        {"ElasticIn", [](float t) { return tweenfunc::elasticEaseIn(t, 0.3f); }, -0.3731, false},
    };
    for (const Extreme& e : extremes) {
        // Starting from the value at t = 0, each later sample can only raise the maximum or lower
        // the minimum, as isMaximum selects.
        float found = e.curve(0.0f);
        for (int i = 1; i <= 10000; ++i) {
            const float value = e.curve(static_cast<float>(i) / 10000.0f);
            found = e.isMaximum ? std::max(found, value) : std::min(found, value);
        }
        // 2e-4 absorbs both the four-place rounding of the expected value and the grid missing the
        // exact extreme.
        EXPECT_NEAR(found, e.expected, 2e-4) << e.name;
    }
}

TEST(TweenFunction, ElasticInOutFallsBackToWiderPeriodOnlyForZero)
{
    // A period of 0 gives the same result as 0.45 while 0.3 differs, so only zero falls back, not
    // every small period.
    EXPECT_FLOAT_EQ(tweenfunc::elasticEaseInOut(0.3f, 0.0f), tweenfunc::elasticEaseInOut(0.3f, 0.45f));
    EXPECT_NE(tweenfunc::elasticEaseInOut(0.3f, 0.3f), tweenfunc::elasticEaseInOut(0.3f, 0.45f));
}

TEST(TweenFunction, TweenToDispatchesByType)
{
    float period = 0.3f;
    // tweenTo takes its period through a pointer; curves that need none get nullptr, and Linear
    // returns the time unchanged.
    EXPECT_FLOAT_EQ(tweenfunc::tweenTo(0.25f, tweenfunc::Back_EaseOut, nullptr), tweenfunc::backEaseOut(0.25f));
    EXPECT_FLOAT_EQ(tweenfunc::tweenTo(0.25f, tweenfunc::Elastic_EaseIn, &period),
                    tweenfunc::elasticEaseIn(0.25f, 0.3f));
    EXPECT_FLOAT_EQ(tweenfunc::tweenTo(0.25f, tweenfunc::Linear, nullptr), 0.25f);
}
