/*
 * Checks the scene-graph behaviour of cocos2d nodes: local and world transforms, bounding boxes,
 * coordinate and touch conversion, child order and lookup, cascading colour and opacity, and how
 * the life cycle, timers and actions follow a node in and out of a running scene. Tests that need
 * a running scene hand one to runScene and advance frames with step. The tests that check order
 * use LoggingNode, which appends each draw and life-cycle call to the fixture's log so one
 * EXPECT_EQ can compare the whole sequence.
 */
#include <string>
#include <vector>

#include "LifeCycleLogger.h"
#include "support/TestHarness.h"

using namespace cocos2d;

namespace {

// Every test here gets its own log, which starts empty.
class NodeTest : public kz::test::EngineTest {
protected:
    // Outlives the scene, whose nodes still log while the harness takes it down.
    std::vector<std::string> log;
};

// Compares each coordinate on its own, so a failure reports which axis is off.
void expectNear(const Vec2& actual, const Vec2& expected, float tolerance = 1e-3f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

// Logs its draw and its life-cycle calls under its name.
class LoggingNode : public LifeCycleLogger<Node> {
public:
    // Follows the engine's create pattern by hand: the node comes back autoreleased, so a parent
    // or the caller has to retain it before the pool drains.
    static LoggingNode* create(std::vector<std::string>* log, const std::string& name)
    {
        auto* node = new LoggingNode();
        node->startLogging(log, name);
        node->autorelease();
        return node;
    }
    // Logs the bare name, so in the log a draw reads "a" and a life-cycle call reads "a.onEnter".
    void draw(Renderer*, const Mat4&, uint32_t) override { note(""); }
};

// One transform setup, a point in the node's own space, and where that point must land in the
// parent's space.
struct TransformCase {
    const char* name;
    Vec2 position;
    Vec2 anchor;
    Size size;
    float scaleX, scaleY, rotation, skewX, skewY;
    bool ignoreAnchor;
    Vec2 nodePoint;
    Vec2 expectedInParent;
};

}  // namespace

// Each case is checked in both directions, so the inverse transform must map the expected point
// back. Worked numbers: scaling 2 by 3 about the anchor (10, 5) takes the node point (20, 10),
// which is (10, 5) from the anchor, to (20, 15), and the position adds (100, 50), giving (120,
// 65). With the anchor ignored and a turn of 180, the anchor lands at (110, 55), and the corner's
// offset (-10, -5) is turned to (10, 5), giving (120, 60).
TEST_F(NodeTest, NodeToParentTransformPlacesAnchorScalesRotatesClockwiseAndSkews)
{
    const std::vector<TransformCase> cases = {
        {"anchor sits at the position", {100, 50}, {0.5f, 0.5f}, {20, 10}, 1, 1, 0, 0, 0, false, {10, 5}, {100, 50}},
        {"bottom-left anchor", {100, 50}, {0, 0}, {20, 10}, 1, 1, 0, 0, 0, false, {0, 0}, {100, 50}},
        {"scale about the anchor", {100, 50}, {0.5f, 0.5f}, {20, 10}, 2, 3, 0, 0, 0, false, {20, 10}, {120, 65}},
        {"90 degrees turns clockwise", {100, 100}, {0.5f, 0.5f}, {20, 10}, 1, 1, 90, 0, 0, false, {20, 5}, {100, 90}},
        {"-90 degrees turns anticlockwise",
         {100, 100},
         {0.5f, 0.5f},
         {20, 10},
         1,
         1,
         -90,
         0,
         0,
         false,
         {20, 5},
         {100, 110}},
        {"skew x shears by y", {0, 0}, {0, 0}, {20, 10}, 1, 1, 0, 45, 0, false, {0, 10}, {10, 10}},
        {"skew y shears by x", {0, 0}, {0, 0}, {20, 10}, 1, 1, 0, 0, 45, false, {10, 0}, {10, 10}},
        {"ignored anchor puts the corner at the position",
         {100, 50},
         {0.5f, 0.5f},
         {20, 10},
         1,
         1,
         0,
         0,
         0,
         true,
         {0, 0},
         {100, 50}},
        {"ignored anchor still rotates about the anchor",
         {100, 50},
         {0.5f, 0.5f},
         {20, 10},
         1,
         1,
         180,
         0,
         0,
         true,
         {0, 0},
         {120, 60}},
    };
    for (const TransformCase& c : cases) {
        // Names the failing case in gtest's output, since all cases share one loop.
        SCOPED_TRACE(c.name);
        auto* node = Node::create();
        node->setContentSize(c.size);
        node->setAnchorPoint(c.anchor);
        node->setPosition(c.position);
        node->setScaleX(c.scaleX);
        node->setScaleY(c.scaleY);
        node->setRotation(c.rotation);
        node->setSkewX(c.skewX);
        node->setSkewY(c.skewY);
        node->setIgnoreAnchorPointForPosition(c.ignoreAnchor);
        // Rotation is clockwise: at 90 degrees, (20, 5) sits (10, 0) from the anchor, which turns
        // to (0, -10), giving (100, 90). A skew of 45 shears by tan 45 = 1, so x grows by y, or y
        // by x.
        expectNear(node->getNodeToParentTransform().transformPoint(c.nodePoint), c.expectedInParent);
        expectNear(node->getParentToNodeTransform().transformPoint(c.expectedInParent), c.nodePoint);
    }
}

// The box is the content rect moved by the node's own transform, in its parent's space. A 20 by 10
// rect anchored at its middle on (100, 100) starts at (90, 95). Turned 90 degrees it becomes 10 by
// 20 around the same centre, starting at (95, 90). Scaled 2 by 0.5 it becomes 40 by 5, starting at
// (80, 97.5).
TEST_F(NodeTest, BoundingBoxIsTheTransformedContentRectInTheParentsSpace)
{
    auto* parent = Node::create();
    parent->setScale(10);  // the parent's own transform does not enter its child's box
    auto* node = Node::create();
    parent->addChild(node);
    node->setContentSize(Size(20, 10));
    node->setAnchorPoint(Vec2(0.5f, 0.5f));
    node->setPosition(100, 100);
    auto* child = Node::create();
    child->setContentSize(Size(500, 500));
    node->addChild(child);  // children do not enter it either

    Rect box = node->getBoundingBox();
    EXPECT_TRUE(box.equals(Rect(90, 95, 20, 10))) << box.origin.x << "," << box.origin.y;

    node->setRotation(90);
    box = node->getBoundingBox();
    // After the rotation the corners come from sine and cosine, so these checks allow a tolerance
    // instead of using an exact equals.
    EXPECT_NEAR(box.origin.x, 95, 1e-3);
    EXPECT_NEAR(box.origin.y, 90, 1e-3);
    EXPECT_NEAR(box.size.width, 10, 1e-3);
    EXPECT_NEAR(box.size.height, 20, 1e-3);

    node->setRotation(0);
    node->setScale(2, 0.5f);
    box = node->getBoundingBox();
    EXPECT_TRUE(box.equals(Rect(80, 97.5f, 40, 5)));
}

// The world point is outer's position plus outer's scale of 2 times inner's point in outer's
// space. The AR variants measure from the anchor, which is (20, 10) in inner's space and sits on
// inner's position (10, 10). So it lands at 200 + 2 * 10 = 220 and 100 + 2 * 10 = 120.
TEST_F(NodeTest, ConversionsGoThroughEveryAncestorAndBack)
{
    auto* scene = Scene::create();
    auto* outer = Node::create();
    outer->setPosition(200, 100);
    outer->setScale(2);
    auto* inner = Node::create();
    inner->setContentSize(Size(40, 20));
    inner->setAnchorPoint(Vec2(0.5f, 0.5f));
    inner->setPosition(10, 10);
    inner->setRotation(90);
    scene->addChild(outer);
    outer->addChild(inner);

    // inner's bottom-left corner: 20 left and 10 below the anchor, turned clockwise -> (-10, +20)
    expectNear(inner->convertToWorldSpace(Vec2(0, 0)), Vec2(200 + 2 * (10 - 10), 100 + 2 * (10 + 20)));
    expectNear(inner->convertToWorldSpaceAR(Vec2(0, 0)), Vec2(220, 120));
    expectNear(inner->convertToNodeSpace(Vec2(220, 120)), Vec2(20, 10));
    expectNear(inner->convertToNodeSpaceAR(Vec2(220, 120)), Vec2(0, 0));
    // The round trips include points outside the content rect, such as (-50, 12.5), because
    // conversion does not clip to the content.
    for (const Vec2& p : {Vec2(3, 7), Vec2(-50, 12.5f), Vec2(40, 20)}) {
        expectNear(inner->convertToNodeSpace(inner->convertToWorldSpace(p)), p);
    }
    expectNear(inner->getNodeToWorldTransform().transformPoint(Vec2(20, 10)), Vec2(220, 120));
    expectNear(inner->getWorldToNodeTransform().transformPoint(Vec2(220, 120)), Vec2(20, 10));
}

// The node's bottom-left corner sits at (250, 150), so the tap at (310, 180) is (60, 30) in node
// space. It is (10, -20) from the anchor at (50, 50).
TEST_F(NodeTest, TouchesConvertIntoNodeSpace)
{
    auto* scene = Scene::create();
    auto* node = Node::create();
    node->setContentSize(Size(100, 100));
    node->setAnchorPoint(Vec2(0.5f, 0.5f));
    node->setPosition(300, 200);
    scene->addChild(node);
    runScene(scene);

    Vec2 inNode, inNodeAR;
    auto* listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&](Touch* touch, Event*) {
        inNode = node->convertTouchToNodeSpace(touch);
        inNodeAR = node->convertTouchToNodeSpaceAR(touch);
        return true;
    };
    // The listener is tied to the node through its scene-graph priority, so it only hears touches
    // once the node is in the running scene.
    director()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
    tap(Vec2(310, 180));
    expectNear(inNode, Vec2(60, 30));
    expectNear(inNodeAR, Vec2(10, -20));
}

// Drawing goes from the lowest z upward: children below zero before the parent, the rest after,
// and equal z in the order they were added. The hidden node does not draw, and neither does its
// child, though the child is visible itself.
TEST_F(NodeTest, ChildrenSortByZThenArrivalAndDrawNegativeZBelowTheParent)
{
    auto* scene = Scene::create();
    auto* parent = LoggingNode::create(&log, "parent");
    scene->addChild(parent);
    parent->addChild(LoggingNode::create(&log, "a"), 1);
    parent->addChild(LoggingNode::create(&log, "b"), -1);
    parent->addChild(LoggingNode::create(&log, "c"), 1);
    parent->addChild(LoggingNode::create(&log, "d"), 0);
    auto* e = LoggingNode::create(&log, "e");
    parent->addChild(e, -5);
    auto* hidden = LoggingNode::create(&log, "hidden");
    hidden->setVisible(false);
    hidden->addChild(LoggingNode::create(&log, "under hidden"));
    parent->addChild(hidden, 2);
    runScene(scene);
    log.clear();

    step();
    EXPECT_EQ(log, (std::vector<std::string>{"e", "b", "parent", "d", "a", "c"}));

    // Setting the same z keeps the place; a new value (or reorder) counts as a new arrival.
    auto* a = parent->getChildByName("a");
    // Setting a to the z it already has leaves it ahead of c. Moving e to 1 puts it after a and c,
    // and the reorder of b puts b after e.
    a->setLocalZOrder(1);
    e->setLocalZOrder(1);
    parent->reorderChild(parent->getChildByName("b"), 1);
    log.clear();
    step();
    EXPECT_EQ(log, (std::vector<std::string>{"parent", "d", "a", "c", "e", "b"}));
    // The children container itself is kept sorted after the frame. With no negative z left, d at
    // 0 comes first.
    EXPECT_EQ(parent->getChildren().at(0)->getName(), "d");
}

// Both children share tag 7 and the name "twin", so each lookup has to return the one added first.
TEST_F(NodeTest, ChildLookupByTagAndNameFindsTheFirstMatch)
{
    auto* parent = Node::create();
    auto* first = Node::create();
    auto* second = Node::create();
    parent->addChild(first, 0, 7);
    parent->addChild(second, 0, 7);
    first->setName("twin");
    second->setName("twin");
    EXPECT_EQ(parent->getChildByTag(7), first);
    EXPECT_EQ(parent->getChildByName("twin"), first);
    EXPECT_EQ(parent->getChildByTag(8), nullptr);
    EXPECT_EQ(parent->getChildByName("none"), nullptr);
    EXPECT_EQ(Node::create()->getTag(), Node::INVALID_TAG);

    // Removing by tag takes out only the first match, which leaves the second child findable under
    // the same tag.
    parent->removeChildByTag(7);
    EXPECT_EQ(parent->getChildByTag(7), second);
    parent->removeAllChildren();
    EXPECT_EQ(parent->getChildrenCount(), 0);
    // Removing a child detaches it, so it reports no parent afterwards.
    EXPECT_EQ(second->getParent(), nullptr);
}

// A cascading parent multiplies each channel of a child's own value by its own displayed value
// over 255, truncating the result. The child's colour (200, 100, 50) under (128, 255, 0) becomes
// (100, 100, 0). The child's own opacity stays 200; only the displayed value changes.
TEST_F(NodeTest, OpacityAndColourCascadeOnlyFromCascadingParents)
{
    auto* parent = Node::create();
    auto* child = Node::create();
    auto* grandchild = Node::create();
    parent->addChild(child);
    child->addChild(grandchild);
    child->setOpacity(200);
    child->setColor(Color3B(200, 100, 50));

    parent->setOpacity(128);
    parent->setColor(Color3B(128, 255, 0));
    EXPECT_EQ(child->getDisplayedOpacity(), 200);  // cascading is off by default
    EXPECT_EQ(child->getDisplayedColor(), Color3B(200, 100, 50));

    parent->setCascadeOpacityEnabled(true);
    parent->setCascadeColorEnabled(true);
    EXPECT_EQ(child->getOpacity(), 200);
    EXPECT_EQ(child->getDisplayedOpacity(), 100);  // 200 * 128 / 255 = 100.39, truncated
    EXPECT_EQ(child->getDisplayedColor(), Color3B(100, 100, 0));
    EXPECT_EQ(grandchild->getDisplayedOpacity(), 255);  // the child itself does not cascade

    child->setCascadeOpacityEnabled(true);
    // Now the child cascades its displayed 100 down, so the grandchild gets 255 * 100 / 255 = 100.
    EXPECT_EQ(grandchild->getDisplayedOpacity(), 100);
    parent->setOpacity(255);
    EXPECT_EQ(child->getDisplayedOpacity(), 200);
    EXPECT_EQ(grandchild->getDisplayedOpacity(), 200);

    auto* late = Node::create();
    late->setOpacity(51);
    parent->setOpacity(128);
    // Gets 51 * 128 / 255 = 25.6, truncated to 25. The late child's colour starts white, so it
    // takes the parent's colour exactly.
    parent->addChild(late);  // joining a cascading parent applies its values at once
    EXPECT_EQ(late->getDisplayedOpacity(), 25);
    EXPECT_EQ(late->getDisplayedColor(), Color3B(128, 255, 0));

    // Switching cascade off resets the children; for opacity the node's own displayed value too.
    child->setCascadeOpacityEnabled(false);
    EXPECT_EQ(child->getDisplayedOpacity(), 200);
    EXPECT_EQ(grandchild->getDisplayedOpacity(), 255);
    parent->setCascadeColorEnabled(false);
    EXPECT_EQ(child->getDisplayedColor(), Color3B(200, 100, 50));
}

// Entering runs parent before child at each stage, and every node enters before any finishes.
// Leaving runs each stage for the whole subtree before the next stage starts.
TEST_F(NodeTest, AddingToAndRemovingFromARunningParentRunsTheLifeCycle)
{
    auto* scene = Scene::create();
    runScene(scene);
    auto* node = LoggingNode::create(&log, "n");
    node->addChild(LoggingNode::create(&log, "child"));
    scene->addChild(node);
    EXPECT_EQ(log, (std::vector<std::string>{"n.onEnter", "child.onEnter", "n.enterFinished", "child.enterFinished"}));
    EXPECT_TRUE(node->isRunning());

    log.clear();
    // The retain keeps the node alive through removeFromParent, which drops the parent's
    // reference, so that isRunning can still be asked afterwards.
    node->retain();
    node->removeFromParent();
    EXPECT_EQ(log, (std::vector<std::string>{"n.exitStarted", "child.exitStarted", "n.onExit", "child.onExit",
                                             "n.cleanup", "child.cleanup"}));
    EXPECT_FALSE(node->isRunning());
    node->release();
}

// A node that is not running has its timers paused. The first frame after it starts running only
// starts the clock, so three frames give two ticks.
TEST_F(NodeTest, TimersPauseWithTheNodeAndStopAtCleanup)
{
    auto* scene = Scene::create();
    runScene(scene);
    auto* node = Node::create();
    node->retain();  // it spends frames outside the scene graph
    int ticks = 0;
    node->schedule([&](float) { ++ticks; }, "tick");
    step(3);
    EXPECT_EQ(ticks, 0);  // not running yet: scheduled paused

    scene->addChild(node);
    step(3);
    EXPECT_EQ(ticks, 2);  // the first running frame starts the clock

    node->pause();
    step(3);
    EXPECT_EQ(ticks, 2);
    node->resume();
    step(1);
    EXPECT_EQ(ticks, 3);

    // Removed without cleanup: paused, and running again once re-added.
    node->removeFromParentAndCleanup(false);
    step(2);
    EXPECT_EQ(ticks, 3);
    EXPECT_TRUE(node->isScheduled("tick"));
    scene->addChild(node);
    step(1);
    EXPECT_EQ(ticks, 4);

    node->removeFromParent();  // with cleanup: gone for good
    EXPECT_FALSE(node->isScheduled("tick"));
    node->release();
}

// A count of 2 is the autorelease pool's reference plus the one the node takes. Clearing the user
// object gives that one back. User data is a bare pointer that the node keeps without owning it.
TEST_F(NodeTest, UserObjectIsRetainedAndReleased)
{
    auto* node = Node::create();
    auto* object = Node::create();
    node->setUserObject(object);
    EXPECT_EQ(object->getReferenceCount(), 2u);
    node->setUserObject(nullptr);
    EXPECT_EQ(object->getReferenceCount(), 1u);
    int value = 5;
    node->setUserData(&value);
    EXPECT_EQ(node->getUserData(), &value);
}

// A layer ignores its anchor for positioning even though the anchor is the middle. Its bounding
// box therefore starts at its position. It also keeps the alpha of its Color4B as its opacity.
TEST_F(NodeTest, SceneAndLayersArePositionedByTheirCornerAndFillTheWindow)
{
    auto* scene = Scene::create();
    auto* layer = LayerColor::create(Color4B(10, 20, 30, 40));
    EXPECT_EQ(scene->getContentSize(), director()->getWinSize());
    EXPECT_EQ(layer->getContentSize(), director()->getWinSize());
    EXPECT_TRUE(layer->isIgnoreAnchorPointForPosition());
    EXPECT_EQ(layer->getAnchorPoint(), Vec2(0.5f, 0.5f));
    layer->setPosition(10, 20);
    EXPECT_TRUE(layer->getBoundingBox().origin.equals(Vec2(10, 20)));
    EXPECT_EQ(layer->getColor(), Color3B(10, 20, 30));
    EXPECT_EQ(layer->getOpacity(), 40);
    EXPECT_EQ(scene->getChildrenCount(), 0);
    scene->addChild(layer);
    EXPECT_EQ(layer->getScene(), scene);
}

// The move of 60 over one second is paused while the node is outside the running scene. After the
// node is added, the first frame starts the clock and the next ten give 10/60 of a second, about
// 10 units.
TEST_F(NodeTest, ActionsWaitForTheNodeToRunAndStopAtCleanup)
{
    auto* scene = Scene::create();
    runScene(scene);
    auto* node = Node::create();
    node->retain();
    node->runAction(MoveBy::create(1.0f, Vec2(60, 0)));
    EXPECT_EQ(node->getNumberOfRunningActions(), 1);
    step(10);
    EXPECT_EQ(node->getPositionX(), 0.0f);  // paused: the node is not in the running scene

    scene->addChild(node);
    step(11);
    EXPECT_NEAR(node->getPositionX(), 10.0f, 0.5f);

    // While paused, the action neither advances nor is removed.
    node->pause();
    step(5);
    EXPECT_NEAR(node->getPositionX(), 10.0f, 0.5f);
    node->resume();

    auto* tagged = RotateBy::create(1.0f, 90);
    tagged->setTag(3);
    node->runAction(tagged);
    EXPECT_EQ(node->getActionByTag(3), tagged);
    node->stopActionByTag(3);
    EXPECT_EQ(node->getActionByTag(3), nullptr);

    // Cleanup stops every action, including any that stopActionByTag did not touch.
    node->removeFromParent();  // cleanup drops every action
    EXPECT_EQ(node->getNumberOfRunningActions(), 0);
    node->release();
}
