// Ease actions: eased time reaches the inner action, and reverse() picks the right curve.
#include <functional>
#include <string>
#include <typeinfo>

#include "2d/CCActionEase.h"
#include "2d/CCTweenFunction.h"
#include "ActionTestFixture.h"

using namespace cocos2d;

namespace {
// A new move on each call, so every case and every ease wraps its own inner action.
MoveBy* move() { return MoveBy::create(1.0f, Vec2(100.0f, 0.0f)); }
}  // namespace

TEST_F(ActionTest, EasedMoveFollowsItsCurveAndEndsAtTheTarget)
{
    struct Case {
        std::string name;
        std::function<ActionInterval*()> makeEase;
        std::function<float(float)> curve;
    };
    const Case cases[] = {
        {"SineOut", [] { return EaseSineOut::create(move()); }, tweenfunc::sineEaseOut},
        {"BackIn", [] { return EaseBackIn::create(move()); }, tweenfunc::backEaseIn},
        {"BackInOut", [] { return EaseBackInOut::create(move()); }, tweenfunc::backEaseInOut},
        {"BounceOut", [] { return EaseBounceOut::create(move()); }, tweenfunc::bounceEaseOut},
        {"ElasticOut", [] { return EaseElasticOut::create(move(), 0.3f); },
         [](float t) { return tweenfunc::elasticEaseOut(t, 0.3f); }},
        {"EaseIn3", [] { return EaseIn::create(move(), 3.0f); }, [](float t) { return tweenfunc::easeIn(t, 3.0f); }},
        {"QuarticOut", [] { return EaseQuarticActionOut::create(move()); }, tweenfunc::quartEaseOut},
        {"ExponentialIn", [] { return EaseExponentialIn::create(move()); }, tweenfunc::expoEaseIn},
    };
    for (const Case& c : cases) {
        Node* target = makeNode();
        run(c.makeEase(), target);
        frames(1, 0.0f);
        frames(1, 0.25f);
        // The first step lands just past zero, so the expected curve is sampled a hair after 0.25.
        const float t = 0.25f + 1e-6f;
        EXPECT_NEAR(target->getPosition().x, 100.0f * c.curve(t), 1e-3f) << c.name;
        // Three more frames reach t = 1.0 exactly.
        frames(3, 0.25f);
        // Every ease lands on the end value, the exponential one included.
        EXPECT_EQ(target->getPosition().x, 100.0f) << c.name;
        EXPECT_EQ(running(target), 0) << c.name;
    }
}

TEST_F(ActionTest, EaseReverseChoosesTheMirroredCurve)
{
    struct Case {
        std::function<ActionInterval*()> makeEase;
        // The expected type of reverse(): In and Out swap for sine, back, bounce, elastic and
        // exponential, and the other listed types reverse to their own type.
        const std::type_info& reversedType;
    };
    const Case cases[] = {
        {[] { return EaseSineIn::create(move()); }, typeid(EaseSineOut)},
        {[] { return EaseSineOut::create(move()); }, typeid(EaseSineIn)},
        {[] { return EaseSineInOut::create(move()); }, typeid(EaseSineInOut)},
        {[] { return EaseBackIn::create(move()); }, typeid(EaseBackOut)},
        {[] { return EaseBackOut::create(move()); }, typeid(EaseBackIn)},
        {[] { return EaseBackInOut::create(move()); }, typeid(EaseBackInOut)},
        {[] { return EaseBounceIn::create(move()); }, typeid(EaseBounceOut)},
        {[] { return EaseBounceOut::create(move()); }, typeid(EaseBounceIn)},
        {[] { return EaseBounceInOut::create(move()); }, typeid(EaseBounceInOut)},
        {[] { return EaseElasticIn::create(move()); }, typeid(EaseElasticOut)},
        {[] { return EaseElasticOut::create(move()); }, typeid(EaseElasticIn)},
        {[] { return EaseElasticInOut::create(move()); }, typeid(EaseElasticInOut)},
        {[] { return EaseExponentialIn::create(move()); }, typeid(EaseExponentialOut)},
        {[] { return EaseExponentialOut::create(move()); }, typeid(EaseExponentialIn)},
        {[] { return EaseExponentialInOut::create(move()); }, typeid(EaseExponentialInOut)},
        {[] { return EaseQuadraticActionIn::create(move()); }, typeid(EaseQuadraticActionIn)},
        {[] { return EaseQuadraticActionOut::create(move()); }, typeid(EaseQuadraticActionOut)},
        {[] { return EaseCubicActionIn::create(move()); }, typeid(EaseCubicActionIn)},
        {[] { return EaseQuarticActionOut::create(move()); }, typeid(EaseQuarticActionOut)},
        {[] { return EaseQuinticActionInOut::create(move()); }, typeid(EaseQuinticActionInOut)},
        {[] { return EaseCircleActionIn::create(move()); }, typeid(EaseCircleActionIn)},
        {[] { return EaseIn::create(move(), 2.0f); }, typeid(EaseIn)},
        {[] { return EaseOut::create(move(), 2.0f); }, typeid(EaseOut)},
        {[] { return EaseInOut::create(move(), 2.0f); }, typeid(EaseInOut)},
    };
    for (const Case& c : cases) {
        ActionInterval* ease = c.makeEase();
        ActionInterval* reversed = ease->reverse();
        // The dynamic type name tells which case failed.
        ASSERT_NE(reversed, nullptr) << typeid(*ease).name();
        EXPECT_EQ(typeid(*reversed), c.reversedType) << typeid(*ease).name();
        // The inner action is reversed too.
        auto* inner = dynamic_cast<MoveBy*>(static_cast<ActionEase*>(reversed)->getInnerAction());
        ASSERT_NE(inner, nullptr);
        Node* target = makeNode();
        // Only the inner action is run, so its end position is checked apart from any curve.
        run(inner, target);
        frames(1, 0.0f);
        frames(1, 1.0f);
        EXPECT_EQ(target->getPosition().x, -100.0f);
    }
}

TEST_F(ActionTest, EaseParametersSurviveCloneAndReverse)
{
    auto* rate = EaseIn::create(move(), 4.0f);
    EXPECT_EQ(static_cast<EaseRateAction*>(rate->clone())->getRate(), 4.0f);
    // A rate of 4 reverses to 1 / 4 = 0.25.
    EXPECT_EQ(static_cast<EaseRateAction*>(rate->reverse())->getRate(), 0.25f);

    auto* elastic = EaseElasticOut::create(move(), 0.45f);
    EXPECT_EQ(static_cast<EaseElastic*>(elastic->clone())->getPeriod(), 0.45f);
    EXPECT_EQ(static_cast<EaseElastic*>(elastic->reverse())->getPeriod(), 0.45f);
    // With no period given, the elastic ease uses 0.3.
    EXPECT_EQ(EaseElasticInOut::create(move())->getPeriod(), 0.3f);
}

TEST_F(ActionTest, IrreversibleActionsGiveNoReverseInsteadOfFailing)
{
    // MoveTo, RotateTo and FadeTo have no reverse, and the nullptr carries through ease, Sequence
    // and Repeat.
    EXPECT_EQ(EaseSineIn::create(MoveTo::create(1.0f, Vec2(1.0f, 1.0f)))->reverse(), nullptr);
    EXPECT_EQ(Sequence::create(DelayTime::create(1.0f), RotateTo::create(1.0f, 90.0f), nullptr)->reverse(), nullptr);
    EXPECT_EQ(Repeat::create(FadeTo::create(1.0f, 0), 2)->reverse(), nullptr);
    // No inner action gives no ease.
    EXPECT_EQ(EaseSineIn::create(nullptr), nullptr);
}
