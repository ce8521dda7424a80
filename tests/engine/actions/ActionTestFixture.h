#pragma once
// Runs actions on nodes of a running scene and steps the real Director frame by frame with a
// fixed delta time.
#include <gtest/gtest.h>

#include "cocos2d.h"
#include "support/TestHarness.h"

class ActionTest : public kz::test::EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        manager = director()->getActionManager();
        scene = cocos2d::Scene::create();
        runScene(scene);
        node = makeNode();
    }

    // A node on the running scene.
    cocos2d::Node* makeNode()
    {
        cocos2d::Node* made = cocos2d::Node::create();
        scene->addChild(made);
        return made;
    }

    template <class A>
    A* run(A* action, cocos2d::Node* target = nullptr)
    {
        (target ? target : node)->runAction(action);
        return action;
    }

    // Frames of `dt` seconds. The Director treats a frame longer than MAX_FRAME_DELTA as a
    // hiccup, so longer steps are made of exact short frames under the scheduler's time scale.
    void frames(int count, float dt)
    {
        if (dt <= cocos2d::Director::MAX_FRAME_DELTA) {
            step(count, dt);
            return;
        }
        const float baseDt = 0.125f;
        cocos2d::Scheduler* scheduler = director()->getScheduler();
        scheduler->setTimeScale(dt / baseDt);
        step(count, baseDt);
        scheduler->setTimeScale(1.0f);
    }

    long running(cocos2d::Node* target = nullptr) const
    {
        return static_cast<long>((target ? target : node)->getNumberOfRunningActions());
    }

    cocos2d::ActionManager* manager = nullptr;
    cocos2d::Scene* scene = nullptr;
    cocos2d::Node* node = nullptr;
};
