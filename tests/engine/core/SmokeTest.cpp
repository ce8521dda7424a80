/*
 * Runs a scene through the engine test harness and expects a scene-scheduled callback to fire at
 * least twice in three frames.
 */
#include "support/TestHarness.h"

using namespace cocos2d;

class Smoke : public kz::test::EngineTest {};

TEST_F(Smoke, SceneRunsAndTimersFire)
{
    auto* scene = Scene::create();
    int calls = 0;
    scene->schedule([&](float) { ++calls; }, "tick");
    runScene(scene);
    step(3);
    EXPECT_EQ(director()->getRunningScene(), scene);
    EXPECT_GE(calls, 2);
}
