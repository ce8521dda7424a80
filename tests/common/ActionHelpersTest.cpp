/*
 * Checks the action helpers on a running engine: applyEase picks one of twelve cocos2d ease
 * wrappers by number and hands back the action unchanged outside 1 to 12, and the create functions
 * put the given tag on the outermost action. Tests that run actions first add a node to a scene,
 * start it with runScene and then advance frames with step before checking the node's state.
 */
#include <string>
#include <typeinfo>
#include <vector>

#include <gtest/gtest.h>

#include "common/ActionHelpers.h"
#include "support/TestHarness.h"

namespace {

using namespace cocos2d;

class ActionHelpersTest : public kz::test::EngineTest {};

template <typename Wrapper>
bool isA(ActionInterval* action)
{
    return dynamic_cast<Wrapper*>(action) != nullptr;
}

TEST_F(ActionHelpersTest, EaseNumbersChooseTheirWrappers)
{
    // Entry ease - 1 holds the check for ease number ease, so 1 is sine in and 12 elastic in-out.
    const std::vector<bool (*)(ActionInterval*)> isWrapper = {
        isA<EaseSineIn>,      isA<EaseSineOut>,   isA<EaseSineInOut>,  isA<EaseBackIn>,
        isA<EaseBackOut>,     isA<EaseBackInOut>, isA<EaseBounceIn>,   isA<EaseBounceOut>,
        isA<EaseBounceInOut>, isA<EaseElasticIn>, isA<EaseElasticOut>, isA<EaseElasticInOut>,
    };
    for (int ease = 1; ease <= 12; ++ease) {
        ActionInterval* inner = DelayTime::create(1.0f);
        ActionInterval* eased = applyEase(inner, ease);
        EXPECT_NE(eased, inner) << ease;
        EXPECT_TRUE(isWrapper[static_cast<size_t>(ease - 1)](eased)) << ease;
    }
    // 0, 13 and -1 lie outside the table, so the inner action comes back unwrapped.
    for (int ease : {0, 13, -1}) {
        ActionInterval* inner = DelayTime::create(1.0f);
        EXPECT_EQ(applyEase(inner, ease), inner) << ease;
    }
    auto* elastic = dynamic_cast<EaseElastic*>(applyEase(DelayTime::create(1.0f), 10));
    ASSERT_NE(elastic, nullptr);
    // Ease 10, elastic out, must use the period 0.3.
    EXPECT_FLOAT_EQ(elastic->getPeriod(), 0.3f);
}

TEST_F(ActionHelpersTest, TagsSitOnTheOutermostAction)
{
    Node* node = Node::create();
    Scene* scene = Scene::create();
    scene->addChild(node);
    runScene(scene);

    // The move comes wrapped in a sine-out ease; tag 7 sits on the wrapper while the inner move
    // keeps -1, so looking the action up by tag finds the outer one.
    ActionInterval* move = createMoveXYAction(2, 7, 0.5f, 10, 20);
    ASSERT_NE(dynamic_cast<EaseSineOut*>(move), nullptr);
    EXPECT_EQ(move->getTag(), 7);
    EXPECT_EQ(static_cast<ActionEase*>(move)->getInnerAction()->getTag(), -1);
    EXPECT_EQ(createDelayAction(-1, 1.0f)->getTag(), -1);
    EXPECT_EQ(createFadeToAction(128, 33, 1.0f)->getTag(), 33);
    EXPECT_EQ(createRotateAction(5, 999, 1.0f, 90)->getTag(), 999);
    EXPECT_EQ(createHideAction(4)->getTag(), 4);

    node->runAction(move);
    // After 31 steps the half-second move has finished and the node rests exactly at (10, 20).
    step(31);
    EXPECT_EQ(node->getPosition(), Vec2(10, 20));
}

TEST_F(ActionHelpersTest, ChainsRunTheirStepsAndAnEmptyChainIsNoAction)
{
    // An empty list of steps gives null instead of an empty sequence.
    EXPECT_EQ(createSequenceAction(Vector<FiniteTimeAction*>(), 5), nullptr);

    Node* node = Node::create();
    Scene* scene = Scene::create();
    scene->addChild(node);
    runScene(scene);
    Vector<FiniteTimeAction*> steps;
    steps.pushBack(createMoveXYAction(0, -1, 0.25f, 40, 0));
    steps.pushBack(createRotateAction(0, -1, 0.25f, 45));
    steps.pushBack(createHideAction(-1));
    Sequence* chain = createSequenceAction(steps, 12);
    ASSERT_NE(chain, nullptr);
    EXPECT_EQ(chain->getTag(), 12);
    node->runAction(chain);
    // 40 steps outlast the 0.5 s of move and rotate, so the final hide step has run too.
    step(40);
    EXPECT_EQ(node->getPosition(), Vec2(40, 0));
    EXPECT_FLOAT_EQ(node->getRotation(), 45.0f);
    EXPECT_FALSE(node->isVisible());

    RepeatForever* forever = createRepeatForeverAction(createDelayAction(-1, 0.1f), 8);
    EXPECT_EQ(forever->getTag(), 8);
}

}  // namespace
