// The building blocks of the pack pages' idle animations, stepped on the real engine with a
// seeded random source: each case replays the same seed to know the draws the block made.
#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "common/RandomSource.h"
#include "menu/IdleBlocks.h"
#include "menu/IdleSteps.h"
#include "support/TestHarness.h"

namespace {

using namespace cocos2d;

// Fixed so that Draws and the block under test see the same sequence.
constexpr uint32_t kSeed = 20261214;
constexpr float kFrame = 1.0f / 60.0f;

// The draws a seeded source hands out, in order, so a test knows what a block drew.
struct Draws {
    // Seeds the shared source for as long as this object lives; tests keep a Draws in its own
    // block, so it is gone before the same seed is set again for the block under test.
    explicit Draws(uint32_t seed) : random(seed) {}
    float fraction() { return randomFraction(); }
    bool coinIsEven() { return randomCoinIsEven(); }
    int pick(int n) { return randomPick(n); }
    ScopedSeededRandom random;
};

// Each test gets a fresh running scene to add its nodes to.
class IdleBlocksTest : public kz::test::EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        scene = Scene::create();
        runScene(scene);
    }

    // A 100 x 40 sprite-sized node at (200, 300) in the scene.
    Node* addBox(Node* parent, int tag = 0, const Vec2& at = Vec2(200.0f, 300.0f))
    {
        Node* node = Node::create();
        node->setContentSize(Size(100.0f, 40.0f));
        node->setPosition(at);
        parent->addChild(node, 0, tag);
        return node;
    }

    // Rounds to whole frames: 0.45 s is 27 frames, 0.6 s is 36.
    void advance(float seconds) { step(static_cast<int>(std::lround(seconds / kFrame))); }

    Scene* scene = nullptr;
};

TEST_F(IdleBlocksTest, FrameSwitchShowsOnlyTheChosenChild)
{
    Node* parent = addBox(scene);
    // The children come in tag order 0, 1, 7, so the expected visibility reads false, true, false.
    for (int tag : {0, 1, 7}) addBox(parent, tag);
    idle::showChildWithTag(parent, 1);
    std::vector<bool> visible;
    for (Node* child : parent->getChildren()) visible.push_back(child->isVisible());
    EXPECT_EQ(visible, (std::vector<bool>{false, true, false}));
    // A tag that no child carries hides every child.
    idle::showChildWithTag(parent, 5);
    for (Node* child : parent->getChildren()) EXPECT_FALSE(child->isVisible()) << child->getTag();
}

TEST_F(IdleBlocksTest, SpinTurnsAFullCircleAndBackInEqualHalves)
{
    float t = 0.0f;
    {
        Draws draws(kSeed);
        // The spin lasts 4 s plus the first drawn fraction, so one t brings it to 360 degrees and
        // a second t brings it back to 0.
        t = 4.0f + draws.fraction();
    }
    ScopedSeededRandom random(kSeed);
    Node* star = addBox(scene);
    idle::spin(star);
    advance(t);
    EXPECT_NEAR(star->getRotation(), 360.0f, 2.0f);
    advance(t);
    EXPECT_NEAR(star->getRotation(), 0.0f, 2.0f);
}

TEST_F(IdleBlocksTest, RandomJumpKeepsItsDirectionAndPeriod)
{
    // Several seeds so both directions are met.
    int ups = 0, downs = 0;
    // Seeds 1 to 8, so that the coin falls both ways.
    for (uint32_t seed = 1; seed <= 8; ++seed) {
        float t = 0.0f;
        bool down = false;
        {
            Draws draws(seed);
            t = 3.0f + draws.fraction();
            down = draws.coinIsEven();
        }
        ScopedSeededRandom random(seed);
        Node* flier = addBox(scene);
        // The jump height is 0.3 of the 40-point box, which is 12 points.
        const float h = 0.3f * flier->getBoundingBox().size.height;
        idle::randomJump(flier, 0.3f);
        // Two cycles show that the jump keeps its first drawn direction and period: it peaks at
        // half a period and is back at 300 after a whole one.
        for (int cycle = 0; cycle < 2; ++cycle) {
            advance(t / 2.0f);
            EXPECT_NEAR(flier->getPositionY(), 300.0f + (down ? -h : h), 0.5f) << seed << " cycle " << cycle;
            advance(t / 2.0f);
            EXPECT_NEAR(flier->getPositionY(), 300.0f, 0.5f) << seed;
        }
        (down ? downs : ups)++;
        // Removed so that the next seed starts from a fresh node.
        flier->removeFromParent();
    }
    EXPECT_GT(ups, 0);
    EXPECT_GT(downs, 0);
}

TEST_F(IdleBlocksTest, DriftGoesToAbsoluteTargetsByWidth)
{
    Node* group = addBox(scene);
    Node* cloud = addBox(group, 0, Vec2(50.0f, 60.0f));
    Node* other = addBox(group, 1, Vec2(10.0f, 20.0f));
    idle::drift(group, {{0.3f, -0.3f}, {0.0f, 0.2f}, {5.0f, 5.5f}});
    for (int cycle = 0; cycle < 2; ++cycle) {
        // 0.3 of the 100-point width is 30 points; the cloud is there after 5 s and back after 5
        // more, while its y stays put.
        advance(5.0f);
        EXPECT_NEAR(cloud->getPositionX(), 50.0f + 30.0f, 0.5f);
        advance(5.0f);
        EXPECT_NEAR(cloud->getPositionX(), 50.0f, 0.5f);
        EXPECT_NEAR(cloud->getPositionY(), 60.0f, 0.01f);
    }
    // The second child drifted too.
    EXPECT_NE(other->getPositionX(), 10.0f);
}

TEST_F(IdleBlocksTest, EmergingChildRestartsEachTripFromItsStartAtScaleZero)
{
    float spread = 0.0f, trip = 0.0f;
    {
        Draws draws(kSeed);
        // The draws come in the block's order: first the start delay (startSpread times a
        // fraction), then the trip (tripBase plus tripSpread times a fraction).
        spread = 0.5f * draws.fraction();
        trip = 3.0f + 0.5f * draws.fraction();
    }
    ScopedSeededRandom random(kSeed);
    Node* group = addBox(scene);
    Node* bat = addBox(group, 0, Vec2(40.0f, 10.0f));
    idle::EmergingGroup settings;
    settings.swayDelay = 2.0f;
    settings.swayFactor = 0.7f;
    settings.startSpread = 0.5f;
    settings.tripBase = 3.0f;
    settings.tripSpread = 0.5f;
    settings.travel = 0.25f;
    settings.scaleFactor = 1.5f;
    settings.fading = true;
    idle::emergingGroup(group, 200.0f, settings);
    // Two frames past the start delay the bat has just begun, at a scale near 0 and full opacity;
    // half a second later it has grown to scaleFactor.
    advance(spread + 2.0f * kFrame);
    EXPECT_NEAR(bat->getScale(), 0.0f, 0.1f);
    EXPECT_EQ(bat->getOpacity(), 255);
    advance(0.5f);
    EXPECT_NEAR(bat->getScale(), 1.5f, 0.01f);
    // Frame by frame to the end of the trip: the child is at the top and faded, then starts over.
    float lastY = bat->getPositionY();
    uint8_t lastOpacity = bat->getOpacity();
    // Stops on the first frame where the bat drops more than 10 points, which is its restart; the
    // cap of one trip plus 10 frames ends the loop even if no restart comes.
    for (int frame = 0; frame < static_cast<int>(trip / kFrame) + 10; ++frame) {
        step();
        if (lastY - bat->getPositionY() > 10.0f) break;
        lastY = bat->getPositionY();
        lastOpacity = bat->getOpacity();
    }
    // The top lies travel times the given height above the start: 0.25 * 200 = 50, so y is 60.
    EXPECT_NEAR(lastY, 10.0f + 50.0f, 1.5f);
    EXPECT_LT(lastOpacity, 20);
    EXPECT_NEAR(bat->getPositionY(), 10.0f, 1.5f);
    EXPECT_LT(bat->getScale(), 0.1f);
    EXPECT_GT(bat->getOpacity(), 240);
    // The group sways its children with it, starting after its delay.
    EXPECT_NE(group->getPositionX(), 200.0f);
}

TEST_F(IdleBlocksTest, IdlePickSkipsABusyItemAndRetriesNothing)
{
    Node* group = addBox(scene);
    Node* item = addBox(group, 0);
    // With picks every 0.2 s and a 0.5 s action on the item, the picks at 0.2 s and 0.4 s find it
    // busy and the next one, at 0.6 s, finds it idle; no earlier retry comes in between.
    item->runAction(DelayTime::create(0.5f));
    int idleCalls = 0, busyCalls = 0;
    idle::idlePick(group, 0.2f, 1, [&](Node*, bool idle) { (idle ? idleCalls : busyCalls)++; });
    advance(0.45f);
    EXPECT_EQ(busyCalls, 2);
    EXPECT_EQ(idleCalls, 0);
    advance(0.2f);
    EXPECT_EQ(idleCalls, 1);
}

TEST_F(IdleBlocksTest, EffectsOfTheIdlePick)
{
    struct Case {
        const char* name;
        std::function<idle::IdleEffect()> effect;
        float elapsed;
        std::function<void(Node* item)> check;
    };
    const std::vector<Case> cases = {
        {"pop-flash", idle::popFlash, 0.6f,
         [](Node* item) {
             Node* pop = item->getChildByTag(0);
             Node* flash = item->getChildByTag(1);
             // t is between 0.7 and 1.0; after 0.6 s the pop still grows and the flash is dark.
             EXPECT_GT(pop->getScale(), 0.3f);
             EXPECT_EQ(flash->getOpacity(), 0);
             EXPECT_GT(item->getNumberOfRunningActions(), 0);
         }},
        {"hop up", [] { return idle::hop([] { return false; }); }, 0.6f,
         [](Node* item) { EXPECT_NEAR(item->getPositionY(), 300.0f + 12.0f, 0.5f); }},
        {"hop down", [] { return idle::hop([] { return true; }); }, 0.6f,
         [](Node* item) { EXPECT_NEAR(item->getPositionY(), 300.0f - 12.0f, 0.5f); }},
        {"wiggle", idle::wiggle, 0.5f + kFrame,
         [](Node* item) { EXPECT_NEAR(std::fabs(item->getRotation()), 30.0f, 0.5f); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case reseeds, so its effect draws the same values.
        ScopedSeededRandom random(kSeed);
        Node* item = addBox(scene);
        addBox(item, 0);
        addBox(item, 1);
        // Builds the effect, then applies it to the item with true as its second argument.
        c.effect()(item, true);
        advance(c.elapsed);
        c.check(item);
        item->removeFromParent();
    }
}

TEST_F(IdleBlocksTest, DelayedStartWaitsADrawnFraction)
{
    float r = 0.0f;
    {
        Draws draws(kSeed);
        r = draws.fraction();
    }
    ScopedSeededRandom random(kSeed);
    Node* node = addBox(scene);
    int started = 0;
    idle::delayedStart(node, [&](Node* n) {
        EXPECT_EQ(n, node);
        ++started;
    });
    // Two frames before the drawn delay nothing has started; four frames later, past the one-frame
    // lag, it has started exactly once.
    advance(r - 2.0f * kFrame);
    EXPECT_EQ(started, 0);
    // Actions start on the frame after they are run.
    advance(4.0f * kFrame);
    EXPECT_EQ(started, 1);
}

TEST(RandomSourceTest, SeededDrawsRepeatAndStayInRange)
{
    std::vector<float> first, second;
    // Two runs from seed 7 must give the same 50 fractions.
    for (auto* out : {&first, &second}) {
        ScopedSeededRandom random(7);
        for (int i = 0; i < 50; ++i) out->push_back(randomFraction());
    }
    EXPECT_EQ(first, second);
    for (float r : first) {
        EXPECT_GE(r, 0.0f);
        EXPECT_LE(r, 1.0f);
    }
    ScopedSeededRandom random(9);
    for (int i = 0; i < 100; ++i) {
        const int pick = randomPick(3);
        EXPECT_GE(pick, 0);
        EXPECT_LT(pick, 3);
    }
    // A pick from zero items returns 0.
    EXPECT_EQ(randomPick(0), 0);
    std::vector<float> values{1, 2, 3, 4, 5, 6, 7};
    // A shuffle only reorders: sorted again, the values are the original seven.
    randomShuffle(values);
    std::vector<float> sorted = values;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<float>{1, 2, 3, 4, 5, 6, 7}));
}

}  // namespace
