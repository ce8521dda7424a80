#include <gtest/gtest.h>

#include "cocos2d.h"
#include "extensions/cocos-ext.h"
#include "support/TestHarness.h"
#include "ui/CocosGUI.h"

using namespace cocos2d;
using cocos2d::extension::ScrollView;

namespace {

// Records the scissor box in force when it is drawn.
class ScissorProbe : public Node {
public:
    CREATE_FUNC(ScissorProbe);
    bool drawn = false;
    bool clipped = false;
    PixelRect box;

    void draw(Renderer* renderer, const Mat4&, uint32_t) override
    {
        _command.init(_globalZOrder);
        _command.func = [this, renderer] {
            drawn = true;
            clipped = renderer->isScissorEnabled();
            box = renderer->getScissorRect();
        };
        renderer->addCommand(&_command);
    }

private:
    CustomCommand _command;
};

class ExtensionScrollViewTest : public kz::test::EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        scene = Scene::create();
        runScene(scene);
        // A 300 x 200 window at (100, 100) onto a 300 x 800 column; at offset (0, 0) it shows
        // the column's bottom.
        view = ScrollView::create(Size(300, 200));
        view->setPosition(100, 100);
        view->setContentSize(Size(300, 800));
        view->setDirection(ScrollView::Direction::VERTICAL);
        view->setBounceable(false);
        scene->addChild(view);
    }

    float offsetY() const { return view->getContentOffset().y; }

    Scene* scene = nullptr;
    ScrollView* view = nullptr;
};

}  // namespace

TEST_F(ExtensionScrollViewTest, DragMovesTheContainerAndAThrowStopsAtTheLimit)
{
    EXPECT_EQ(view->minContainerOffset(), Vec2(0, -600));
    EXPECT_EQ(view->maxContainerOffset(), Vec2(0, 0));

    drag(Vec2(250, 250), Vec2(200, 220));  // 30 down (and 50 sideways, which does not scroll)
    EXPECT_EQ(view->getContentOffset(), Vec2(0, -30));
    // The finger let go moving fast: the column carries on and comes to rest at its top.
    step(60);
    EXPECT_LT(offsetY(), -300.0f);
    step(240);
    EXPECT_FLOAT_EQ(offsetY(), -600.0f);
    step(10);
    EXPECT_FLOAT_EQ(offsetY(), -600.0f);

    // Without bounce, pulling further stops at the limit.
    drag(Vec2(250, 250), Vec2(250, 150));
    EXPECT_FLOAT_EQ(offsetY(), -600.0f);
    drag(Vec2(250, 150), Vec2(250, 190));
    EXPECT_FLOAT_EQ(offsetY(), -560.0f);
}

TEST_F(ExtensionScrollViewTest, TapsAndTouchesOutsideTheViewDoNotScroll)
{
    touchBegan(Vec2(250, 200));
    touchMoved(Vec2(250, 197));  // a wobble under the drag threshold
    touchEnded(Vec2(250, 197));
    drag(Vec2(50, 50), Vec2(50, 150));  // outside the view
    step(30);
    EXPECT_EQ(view->getContentOffset(), Vec2::ZERO);
    EXPECT_FALSE(view->isDragging());

    view->setTouchEnabled(false);
    drag(Vec2(250, 250), Vec2(250, 150));
    EXPECT_EQ(view->getContentOffset(), Vec2::ZERO);
}

TEST_F(ExtensionScrollViewTest, BounceableViewGoesPastTheEdgeAndSpringsBack)
{
    view->setBounceable(true);
    drag(Vec2(250, 150), Vec2(250, 250));  // pulling the bottom up past the edge
    EXPECT_GT(offsetY(), 10.0f);
    EXPECT_LT(offsetY(), 100.0f);  // past the edge the column follows the finger only partly
    step(20);
    EXPECT_FLOAT_EQ(offsetY(), 0.0f);

    // Offsets set by code are not limited while bounceable, and an animated one arrives.
    view->setContentOffset(Vec2(0, 40));
    EXPECT_FLOAT_EQ(offsetY(), 40.0f);
    view->setContentOffset(Vec2(0, -300), true);
    step(20);
    EXPECT_FLOAT_EQ(offsetY(), -300.0f);
    view->setBounceable(false);
    view->setContentOffset(Vec2(0, 40));
    EXPECT_FLOAT_EQ(offsetY(), 0.0f);
}

TEST_F(ExtensionScrollViewTest, ReleasedDragSlowsDownAndComesToRest)
{
    view->setContentSize(Size(300, 3000));
    view->setContentOffset(Vec2(0, -1500));
    touchBegan(Vec2(250, 250));
    for (int i = 1; i <= 5; ++i) {
        touchMoved(Vec2(250, 250 - 10.0f * i));
        step(1);
    }
    touchEnded(Vec2(250, 200));
    EXPECT_FLOAT_EQ(offsetY(), -1550.0f);

    float before = offsetY();
    step(1);
    float firstStep = before - offsetY();
    step(60);
    before = offsetY();
    step(1);
    float laterStep = before - offsetY();
    EXPECT_GT(firstStep, 0.0f);  // carries on downwards
    EXPECT_GT(laterStep, 0.0f);
    EXPECT_LT(laterStep, firstStep / 2.0f);
    step(300);
    before = offsetY();
    step(10);
    EXPECT_FLOAT_EQ(offsetY(), before);
    EXPECT_GT(offsetY(), -2700.0f);  // at rest inside the limits
}

TEST_F(ExtensionScrollViewTest, DirectionChoosesTheAxesThatFollowTheFinger)
{
    struct Case {
        ScrollView::Direction direction;
        Vec2 moved;
    };
    const Case cases[] = {
        {ScrollView::Direction::HORIZONTAL, Vec2(-40, 0)},
        {ScrollView::Direction::VERTICAL, Vec2(0, -30)},
        {ScrollView::Direction::BOTH, Vec2(-40, -30)},
        {ScrollView::Direction::NONE, Vec2(0, 0)},
    };
    view->setContentSize(Size(900, 800));
    for (const Case& c : cases) {
        view->setDirection(c.direction);
        view->setContentOffset(Vec2::ZERO);
        drag(Vec2(250, 250), Vec2(210, 220));
        EXPECT_EQ(view->getContentOffset(), c.moved) << static_cast<int>(c.direction);
    }
}

TEST_F(ExtensionScrollViewTest, ClippingLimitsDrawingToTheViewAndItsClippingParents)
{
    auto* probe = ScissorProbe::create();
    view->addChild(probe);
    EXPECT_EQ(probe->getParent(), view->getContainer());

    probe->setContentSize(Size(10, 10));
    EXPECT_TRUE(view->isNodeVisible(probe));  // at the column's bottom, which is shown
    view->setContentOffset(Vec2(0, -600));
    EXPECT_FALSE(view->isNodeVisible(probe));
    view->setContentOffset(Vec2::ZERO);

    step(1);
    ASSERT_TRUE(probe->drawn);
    EXPECT_TRUE(probe->clipped);
    EXPECT_EQ(probe->box, (PixelRect{100, 100, 300, 200}));

    // Inside a clipping layout only what both let through is drawn.
    auto* layout = ui::Layout::create();
    layout->setContentSize(Size(250, 250));
    layout->setClippingEnabled(true);
    view->retain();
    view->removeFromParent();
    layout->addChild(view);
    view->release();
    scene->addChild(layout);
    step(1);
    EXPECT_EQ(probe->box, (PixelRect{100, 100, 150, 150}));

    view->setClippingToBounds(false);
    step(1);
    EXPECT_EQ(probe->box, (PixelRect{0, 0, 250, 250}));  // the layout's box only
    layout->setClippingEnabled(false);
    step(1);
    EXPECT_FALSE(probe->clipped);
}
