/*
 * Tests the shape sprite factories. A size below two or a negative corner radius gives nullptr.
 * Otherwise the result is a detached sprite whose size is the request cut to whole pixels, and for
 * capsules and circles to an even number.
 */
#include <vector>

#include <gtest/gtest.h>

#include "common/LayoutHelpers.h"
#include "platform/CCFileUtils.h"
#include "support/TestHarness.h"

namespace {

class ShapeFactories : public kz::test::EngineTest {};

TEST_F(ShapeFactories, SizesBelowTwoOrANegativeRadiusGiveNothing)
{
    const cocos2d::Color3B colour(59, 55, 80);
    EXPECT_EQ(createRoundedRect(colour, 1, 100, 10), nullptr);
    EXPECT_EQ(createRoundedRect(colour, 100, 1.9f, 10), nullptr);
    EXPECT_EQ(createRoundedRect(colour, 100, 100, -1), nullptr);
    EXPECT_EQ(createCapsule(colour, 1.5f, 40), nullptr);
    EXPECT_EQ(createCircle(colour, 1.5f), nullptr);
}

TEST_F(ShapeFactories, TexturesTakeTheRequestedWholeOrEvenSize)
{
    const cocos2d::Color3B colour(59, 55, 80);
    struct Case {
        cocos2d::Sprite* sprite;
        cocos2d::Size size;
    };
    const std::vector<Case> cases = {
        {createRoundedRect(colour, 300, 100, 50), {300, 100}},
        {createRoundedRect(colour, 300.7f, 100.2f, 500), {300, 100}},
        {createRoundedRect(colour, 64, 32, 0), {64, 32}},
        {createCapsule(colour, 101.7f, 41.3f), {100, 40}},
        {createCircle(colour, 7), {6, 6}},
    };
    for (const Case& c : cases) {
        ASSERT_NE(c.sprite, nullptr);
        EXPECT_EQ(c.sprite->getParent(), nullptr);
        EXPECT_EQ(c.sprite->getContentSize(), c.size);
    }
}

}  // namespace
