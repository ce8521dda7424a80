/*
 * Checks that a GameLayer starts with input off and that setInputEnabled switches it both ways. It
 * also checks that, in a running scene with keyboard input on, only the back key among several
 * pressed keys reaches the onBackKey hook, which a small subclass counts.
 */
#include <gtest/gtest.h>

#include "common/GameLayer.h"
#include "support/TestHarness.h"

namespace {

// Subclass whose only job is to count onBackKey calls, so the test can see how often the hook ran.
class CountingLayer : public GameLayer {
public:
    CREATE_FUNC(CountingLayer);
    void onBackKey() override { ++backKeys; }
    int backKeys = 0;
};

class GameLayerTest : public kz::test::EngineTest {};

TEST_F(GameLayerTest, InputIsOffUntilSwitchedOn)
{
    CountingLayer* layer = CountingLayer::create();
    EXPECT_FALSE(layer->isInputEnabled());
    layer->setInputEnabled(true);
    EXPECT_TRUE(layer->isInputEnabled());
    layer->setInputEnabled(false);
    EXPECT_FALSE(layer->isInputEnabled());
}

TEST_F(GameLayerTest, OnlyTheBackKeyReachesTheHook)
{
    CountingLayer* layer = CountingLayer::create();
    cocos2d::Scene* scene = cocos2d::Scene::create();
    scene->addChild(layer);
    // The scene is run before keyboard input is switched on, and the keys are pressed only after
    // both steps.
    runScene(scene);
    layer->setKeyboardEnabled(true);
    for (auto key : {cocos2d::EventKeyboard::KeyCode::KEY_SPACE, cocos2d::EventKeyboard::KeyCode::KEY_ENTER,
                     cocos2d::EventKeyboard::KeyCode::KEY_A, cocos2d::EventKeyboard::KeyCode::KEY_HOME}) {
        pressKey(key);
    }
    EXPECT_EQ(layer->backKeys, 0);
    pressBack();
    EXPECT_EQ(layer->backKeys, 1);
}

}  // namespace
