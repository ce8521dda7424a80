/*
 * Checks the vertices a ProgressTimer builds for a sprite: the bar type at several midpoints and
 * change rates, the radial type by quarters and in reverse, and how its opacity reaches the vertex
 * colours. Most checks reduce getVertices() to an axis-aligned box through boundsOf and compare it
 * within 1e-3 via expectBounds. The 100x40 sprite makes each expected box a plain fraction of its
 * size.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "cocos2d.h"
#include "support/TestHarness.h"
#include "support/TestTextures.h"

using namespace cocos2d;

namespace {

// A 100x40 sprite on a blank texture; positions in the timer's space are then easy to read.
Sprite* barSprite() { return Sprite::createWithTexture(kz_test::whiteTexture(100, 40)); }

Rect boundsOf(const std::vector<V3F_C4B_T2F>& vertices)
{
    // No vertices give a zero rect, so comparing against Rect(0, 0, 0, 0) passes when nothing is
    // drawn.
    if (vertices.empty()) return Rect(0, 0, 0, 0);
    // The starting extremes lie outside any coordinate a 100x40 sprite yields, so the first vertex
    // sets all four.
    float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
    for (const auto& v : vertices) {
        minX = std::min(minX, v.vertices.x);
        minY = std::min(minY, v.vertices.y);
        maxX = std::max(maxX, v.vertices.x);
        maxY = std::max(maxY, v.vertices.y);
    }
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

void expectBounds(const std::vector<V3F_C4B_T2F>& vertices, const Rect& expected)
{
    const Rect bounds = boundsOf(vertices);
    EXPECT_NEAR(bounds.origin.x, expected.origin.x, 1e-3);
    EXPECT_NEAR(bounds.origin.y, expected.origin.y, 1e-3);
    EXPECT_NEAR(bounds.size.width, expected.size.width, 1e-3);
    EXPECT_NEAR(bounds.size.height, expected.size.height, 1e-3);
}

class ProgressTimers : public kz::test::EngineTest {};

}  // namespace

TEST_F(ProgressTimers, BarGrowsFromItsMidpointAtItsChangeRate)
{
    struct Case {
        const char* name;
        Vec2 midpoint;
        Vec2 rate;
        float percentage;
        Rect expected;
    };
    // For example "from the bottom": rate (0, 1) leaves the full width of 100, and midpoint y 0
    // grows the bar up from the bottom edge to 30% of 40, which is 12.
    const Case cases[] = {
        {"from the left", Vec2(0, 0.5f), Vec2(1, 0), 25, Rect(0, 0, 25, 40)},
        {"from the right", Vec2(1, 0.5f), Vec2(1, 0), 25, Rect(75, 0, 25, 40)},
        {"from the centre", Vec2(0.5f, 0.5f), Vec2(1, 0), 50, Rect(25, 0, 50, 40)},
        {"from the bottom", Vec2(0.3f, 0), Vec2(0, 1), 30, Rect(0, 0, 100, 12)},
        {"both axes", Vec2(0, 0), Vec2(1, 1), 50, Rect(0, 0, 50, 20)},
        {"clamped above 100", Vec2(0, 0.5f), Vec2(1, 0), 150, Rect(0, 0, 100, 40)},
    };
    for (const auto& c : cases) {
        // A new timer for each case, so no midpoint or rate carries over from the case before.
        ProgressTimer* timer = ProgressTimer::create(barSprite());
        timer->setType(ProgressTimer::Type::BAR);
        timer->setMidpoint(c.midpoint);
        timer->setBarChangeRate(c.rate);
        timer->setPercentage(c.percentage);
        SCOPED_TRACE(c.name);
        expectBounds(timer->getVertices(), c.expected);
    }
}

TEST_F(ProgressTimers, RadialSweepsClockwiseFromTwelveOClock)
{
    ProgressTimer* timer = ProgressTimer::create(barSprite());
    EXPECT_EQ(timer->getType(), ProgressTimer::Type::RADIAL);
    EXPECT_TRUE(timer->getVertices().empty());  // 0% draws nothing
    EXPECT_TRUE(timer->getContentSize().equals(Size(100, 40)));

    timer->setPercentage(25);  // the top-right quarter
    // The quarter from twelve to three o'clock spans from the centre (50, 20) to the corner (100,
    // 40).
    expectBounds(timer->getVertices(), Rect(50, 20, 50, 20));
    timer->setReverseDirection(true);  // the top-left quarter
    expectBounds(timer->getVertices(), Rect(0, 20, 50, 20));
    timer->setReverseDirection(false);
    timer->setPercentage(100);
    expectBounds(timer->getVertices(), Rect(0, 0, 100, 40));
    EXPECT_EQ(timer->getIndices().size() % 3, 0u);
}

TEST_F(ProgressTimers, OpacityGoesToTheSpriteAndCascadesIn)
{
    auto* parent = Node::create();
    parent->setCascadeOpacityEnabled(true);
    ProgressTimer* timer = ProgressTimer::create(barSprite());
    timer->setType(ProgressTimer::Type::BAR);
    timer->setPercentage(100);
    parent->addChild(timer);

    timer->setOpacity(200);
    EXPECT_EQ(timer->getSprite()->getOpacity(), 200);
    EXPECT_EQ(timer->getOpacity(), 200);
    parent->setOpacity(128);
    const Color4B colour = timer->getVertices().front().colors;
    // 200 * 128 / 255 is 100 in integer division, the child's alpha scaled by the parent's.
    EXPECT_EQ(colour.a, 200 * 128 / 255);
    EXPECT_EQ(colour.r, colour.a);  // premultiplied white
}
