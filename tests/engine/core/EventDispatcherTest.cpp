/*
 * Sends synthetic touches, keys and custom events through the event dispatcher, logs every
 * callback by name and compares the log with the order the dispatcher must keep. The touch tests
 * cover scene-graph order (drawing order and global z), fixed priorities on both sides of the
 * scene graph, claiming and swallowing, and all-at-once listeners. They also cover listeners
 * changed during a dispatch, paused, detached, disabled or destroyed targets, and stopPropagation.
 * The key tests go through a Layer's keyboard handlers, and custom events go to named listeners.
 */
#include <string>
#include <vector>

#include "support/TestHarness.h"

using namespace cocos2d;

namespace {

class TouchRouting : public kz::test::EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        scene = Scene::create();
        runScene(scene);
    }

    EventDispatcher* dispatcher() { return director()->getEventDispatcher(); }

    // A node of the scene with a one-by-one listener that logs every phase under `name`.
    EventListenerTouchOneByOne* listen(Node* node, const std::string& name, bool claims = true, bool swallows = false)
    {
        // Registers the listener at the node's place in the scene graph, so its order follows the
        // node's drawing order.
        auto* listener = makeListener(name, claims, swallows);
        dispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
        return listener;
    }

    // Same as listen, but with a fixed priority that is tied to no node.
    EventListenerTouchOneByOne* listenFixed(int priority, const std::string& name, bool claims = true,
                                            bool swallows = false)
    {
        auto* listener = makeListener(name, claims, swallows);
        dispatcher()->addEventListenerWithFixedPriority(listener, priority);
        return listener;
    }

    // onTouchBegan returns claims, so a claiming listener gets the later phases of that touch.
    // swallows hides a claimed touch from every listener after this one.
    EventListenerTouchOneByOne* makeListener(const std::string& name, bool claims, bool swallows)
    {
        auto* listener = EventListenerTouchOneByOne::create();
        listener->setSwallowTouches(swallows);
        // name and claims are captured by value, so the lambdas keep them after this call returns.
        listener->onTouchBegan = [this, name, claims](Touch*, Event*) {
            log.push_back(name + ".began");
            return claims;
        };
        listener->onTouchMoved = [this, name](Touch*, Event*) { log.push_back(name + ".moved"); };
        listener->onTouchEnded = [this, name](Touch*, Event*) { log.push_back(name + ".ended"); };
        listener->onTouchCancelled = [this, name](Touch*, Event*) { log.push_back(name + ".cancelled"); };
        return listener;
    }

    // When z is equal, the node added later is drawn above the earlier one.
    Node* child(Node* parent, int z = 0)
    {
        auto* node = Node::create();
        parent->addChild(node, z);
        return node;
    }

    Scene* scene = nullptr;
    std::vector<std::string> log;
};

using Log = std::vector<std::string>;

}  // namespace

TEST_F(TouchRouting, SceneGraphListenersAreAskedTopmostFirst)
{
    auto* back = child(scene, -1);
    auto* middle = child(scene, 0);
    auto* front = child(scene, 0);  // same z, later arrival: drawn above `middle`
    auto* onTopOfMiddle = child(middle, 1);
    auto* belowMiddle = child(middle, -1);
    listen(middle, "middle");
    listen(front, "front");
    listen(back, "back");
    listen(onTopOfMiddle, "middle+1");
    listen(belowMiddle, "middle-1");
    tap(Vec2(10, 10));
    // Order: front (same z as middle, added later), middle's z 1 child, middle, middle's z -1
    // child, then back at z -1 on the scene. Ended goes to the claimants in the same order.
    EXPECT_EQ(log, (Log{"front.began", "middle+1.began", "middle.began", "middle-1.began", "back.began", "front.ended",
                        "middle+1.ended", "middle.ended", "middle-1.ended", "back.ended"}));

    log.clear();
    back->setLocalZOrder(5);  // the order follows the scene as it changes
    touchBegan(Vec2(10, 10));
    EXPECT_EQ(log.front(), "back.began");
    // Cancelling closes the touch that was left open.
    touchCancelled(Vec2(10, 10));
}

TEST_F(TouchRouting, GlobalZOrderComesBeforeTheDrawingOrder)
{
    auto* raised = child(scene, -10);
    // A global z of 1 puts this node before one with a local z of 10, despite its own local z of
    // -10.
    raised->setGlobalZOrder(1);
    auto* top = child(scene, 10);
    listen(raised, "raised");
    listen(top, "top");
    touchBegan(Vec2(1, 1));
    EXPECT_EQ(log, (Log{"raised.began", "top.began"}));
}

TEST_F(TouchRouting, FixedPrioritiesBelowZeroGoFirstAndAboveZeroLast)
{
    listenFixed(5, "fixed5");
    listen(child(scene), "node");
    listenFixed(-2, "fixed-2");
    listenFixed(1, "fixed1a");
    listenFixed(1, "fixed1b");
    listenFixed(-7, "fixed-7");
    touchBegan(Vec2(1, 1));
    // Negative priorities come first in ascending order, then the scene graph, then positive
    // priorities in ascending order; equal priorities keep the order they were added in.
    EXPECT_EQ(log,
              (Log{"fixed-7.began", "fixed-2.began", "node.began", "fixed1a.began", "fixed1b.began", "fixed5.began"}));
}

TEST_F(TouchRouting, SwallowingClaimHidesTheTouchFromLaterListenersInEveryPhase)
{
    auto* lower = child(scene);
    auto* upper = child(scene);
    listen(lower, "lower");
    listen(upper, "upper", /*claims=*/true, /*swallows=*/true);
    // A drag in two steps gives two moves.
    drag(Vec2(5, 5), Vec2(50, 50), 2);
    EXPECT_EQ(log, (Log{"upper.began", "upper.moved", "upper.moved", "upper.ended"}));
}

TEST_F(TouchRouting, SwallowingListenerThatDeclinesLetsTheTouchThrough)
{
    listen(child(scene), "lower");
    listen(child(scene), "upper", /*claims=*/false, /*swallows=*/true);
    drag(Vec2(5, 5), Vec2(50, 50), 1);
    // A swallowing listener that declines takes nothing, so the lower listener claims the touch.
    EXPECT_EQ(log, (Log{"upper.began", "lower.began", "lower.moved", "lower.ended"}));
}

TEST_F(TouchRouting, EveryNonSwallowingClaimantGetsTheLaterPhases)
{
    listen(child(scene), "lower");
    listen(child(scene), "middle", /*claims=*/false);
    listen(child(scene), "upper");
    drag(Vec2(5, 5), Vec2(50, 50), 1);
    // Middle declined, so only the two claimants hear moved and ended.
    EXPECT_EQ(log, (Log{"upper.began", "middle.began", "lower.began", "upper.moved", "lower.moved", "upper.ended",
                        "lower.ended"}));
}

TEST_F(TouchRouting, TouchesNobodySwallowedReachAllAtOnceListenersAfterwards)
{
    auto* node = child(scene);
    listen(node, "one");
    auto* all = EventListenerTouchAllAtOnce::create();
    all->onTouchesBegan = [&](const std::vector<Touch*>& touches, Event*) {
        log.push_back("all.began x" + std::to_string(touches.size()));
    };
    dispatcher()->addEventListenerWithSceneGraphPriority(all, child(scene));
    touchBegan(Vec2(1, 1));
    EXPECT_EQ(log, (Log{"one.began", "all.began x1"}));
    touchCancelled(Vec2(1, 1));

    log.clear();
    // Drops the "one" listener so the node can be given a swallowing one.
    dispatcher()->removeEventListenersForTarget(node);
    listen(node, "swallower", true, true);
    touchBegan(Vec2(1, 1));
    // A swallowed touch never reaches the all-at-once listener.
    EXPECT_EQ(log, (Log{"swallower.began"}));
}

TEST_F(TouchRouting, ListenersAddedDuringADispatchWaitAndRemovedOnesStopAtOnce)
{
    auto* a = child(scene);
    auto* b = child(scene);
    auto* c = child(scene);
    listen(a, "a");
    EventListenerTouchOneByOne* bListener = listen(b, "b");
    auto* cListener = makeListener("c", true, false);
    cListener->onTouchBegan = [&](Touch*, Event*) {
        log.push_back("c.began");
        // The removal takes effect at once, so b is skipped in this dispatch; the new listener
        // only joins later touches.
        dispatcher()->removeEventListener(bListener);
        listen(child(scene, 100), "new");
        return true;
    };
    dispatcher()->addEventListenerWithSceneGraphPriority(cListener, c);
    touchBegan(Vec2(1, 1));
    EXPECT_EQ(log, (Log{"c.began", "a.began"}));
    log.clear();
    touchEnded(Vec2(1, 1));  // the new listener never claimed this touch
    EXPECT_EQ(log, (Log{"c.ended", "a.ended"}));
    log.clear();
    touchBegan(Vec2(1, 1));
    // The listener at z 100 comes first on the next touch.
    EXPECT_EQ(log.front(), "new.began");
}

TEST_F(TouchRouting, ListenersOfPausedOrDetachedNodesAreSkippedButInvisibleOnesAreNot)
{
    auto* paused = child(scene);
    auto* invisible = child(scene);
    auto* detached = Node::create();
    listen(paused, "paused");
    listen(invisible, "invisible");
    listen(detached, "detached");
    listenFixed(1, "fixed");
    paused->pause();
    invisible->setVisible(false);
    touchBegan(Vec2(1, 1));
    // Paused and detached targets are skipped, while the invisible node still hears the touch.
    EXPECT_EQ(log, (Log{"invisible.began", "fixed.began"}));
    touchCancelled(Vec2(1, 1));

    log.clear();
    paused->resume();
    scene->addChild(detached);  // entering the scene resumes its listeners
    touchBegan(Vec2(1, 1));
    // The node that was detached is added last at z 0, so it now comes first.
    EXPECT_EQ(log, (Log{"detached.began", "invisible.began", "paused.began", "fixed.began"}));
}

TEST_F(TouchRouting, AClaimantThatLeavesBeforeTheEndNeverHearsIt)
{
    auto* node = child(scene);
    listen(node, "leaving");
    listen(child(scene, -1), "staying");
    touchBegan(Vec2(1, 1));
    node->removeFromParent();  // its listener stays registered, paused, until the node dies
    touchMoved(Vec2(2, 2));
    touchEnded(Vec2(2, 2));
    EXPECT_EQ(log, (Log{"leaving.began", "staying.began", "staying.moved", "staying.ended"}));
}

TEST_F(TouchRouting, RemovingListenersForATargetCanIncludeItsSubtree)
{
    auto* parent = child(scene);
    auto* kid = child(parent);
    listen(parent, "parent");
    listen(kid, "kid");
    // Without recursion only the parent's own listeners go and the child keeps its own.
    dispatcher()->removeEventListenersForTarget(parent);
    touchBegan(Vec2(1, 1));
    EXPECT_EQ(log, (Log{"kid.began"}));
    touchCancelled(Vec2(1, 1));
    log.clear();
    dispatcher()->removeEventListenersForTarget(parent, /*recursive=*/true);
    touchBegan(Vec2(1, 1));
    EXPECT_TRUE(log.empty());
}

TEST_F(TouchRouting, StopPropagationEndsTheDispatch)
{
    auto* stopper = makeListener("stopper", false, false);
    stopper->onTouchBegan = [&](Touch*, Event* event) {
        log.push_back("stopper.began");
        event->stopPropagation();
        return false;
    };
    // Fixed priority -1 is asked before every scene-graph listener, so stopping here hides the
    // touch from the node.
    dispatcher()->addEventListenerWithFixedPriority(stopper, -1);
    listen(child(scene), "node");
    touchBegan(Vec2(1, 1));
    EXPECT_EQ(log, (Log{"stopper.began"}));
}

TEST_F(TouchRouting, ListenerWithoutBeganIsRefusedAndPriorityZeroIsRefused)
{
    auto* incomplete = EventListenerTouchOneByOne::create();
    dispatcher()->addEventListenerWithSceneGraphPriority(incomplete, scene);
    // A one-by-one listener without onTouchBegan is refused, as is a fixed priority of 0.
    EXPECT_FALSE(incomplete->isRegistered());
    auto* zero = makeListener("zero", true, false);
    dispatcher()->addEventListenerWithFixedPriority(zero, 0);
    EXPECT_FALSE(zero->isRegistered());
    touchBegan(Vec2(1, 1));
    EXPECT_TRUE(log.empty());
}

TEST_F(TouchRouting, DisabledListenerIsSkippedUntilEnabled)
{
    auto* listener = listen(child(scene), "node");
    listener->setEnabled(false);
    tap(Vec2(1, 1));
    EXPECT_TRUE(log.empty());
    listener->setEnabled(true);
    tap(Vec2(1, 1));
    EXPECT_EQ(log, (Log{"node.began", "node.ended"}));
}

TEST_F(TouchRouting, ANodeDestroyedWithListenersTakesThemAlong)
{
    auto* node = Node::create();
    listen(node, "gone");
    // Registered for a node that was never added anywhere, so only the autorelease pool holds that
    // node.
    EXPECT_TRUE(dispatcher()->hasEventListener(EventListenerTouchOneByOne::LISTENER_ID));
    step();  // drains the pool: nothing else holds the node
    EXPECT_FALSE(dispatcher()->hasEventListener(EventListenerTouchOneByOne::LISTENER_ID));
}

// ---------------------------------------------------------------------------------------------

namespace {
// Logs each key as "down" or "up" with its numeric code.
class KeyLayer : public Layer {
public:
    CREATE_FUNC(KeyLayer);
    std::vector<std::string> keys;
    void onKeyPressed(EventKeyboard::KeyCode code, Event*) override
    {
        keys.push_back("down " + std::to_string(static_cast<int>(code)));
    }
    void onKeyReleased(EventKeyboard::KeyCode code, Event*) override
    {
        keys.push_back("up " + std::to_string(static_cast<int>(code)));
    }
};
class KeyEvents : public kz::test::EngineTest {};
}  // namespace

TEST_F(KeyEvents, LayerGetsKeysOnlyWhileEnabledAndBackspaceActsAsBack)
{
    auto* scene = Scene::create();
    auto* layer = KeyLayer::create();
    scene->addChild(layer);
    runScene(scene);
    pressBack();
    EXPECT_TRUE(layer->keys.empty());

    layer->setKeyboardEnabled(true);
    const std::string back = std::to_string(static_cast<int>(EventKeyboard::KeyCode::KEY_BACK));
    // KEY_BACK and KEY_ESCAPE share one code, so both log as back.
    EXPECT_EQ(static_cast<int>(EventKeyboard::KeyCode::KEY_BACK), 6);
    EXPECT_EQ(EventKeyboard::KeyCode::KEY_BACK, EventKeyboard::KeyCode::KEY_ESCAPE);
    pressKey(EventKeyboard::KeyCode::KEY_ESCAPE);
    pressKey(EventKeyboard::KeyCode::KEY_BACKSPACE);
    pressKey(EventKeyboard::KeyCode::KEY_A);
    const std::string a = std::to_string(static_cast<int>(EventKeyboard::KeyCode::KEY_A));
    // Escape and backspace both arrive as back; A keeps its own code.
    EXPECT_EQ(layer->keys, (Log{"down " + back, "up " + back, "down " + back, "up " + back, "down " + a, "up " + a}));

    layer->setKeyboardEnabled(false);
    layer->keys.clear();
    pressBack();
    EXPECT_TRUE(layer->keys.empty());
}

TEST_F(KeyEvents, CustomEventsReachEveryListenerOfTheirNameWithTheData)
{
    EventDispatcher* dispatcher = director()->getEventDispatcher();
    Log log;
    int payload = 42;
    dispatcher->addCustomEventListener("ping", [&](EventCustom* event) {
        log.push_back("first " + std::to_string(*static_cast<int*>(event->getUserData())));
    });
    auto* second = EventListenerCustom::create("ping", [&](EventCustom*) { log.push_back("second"); });
    dispatcher->addEventListenerWithFixedPriority(second, -1);
    dispatcher->addCustomEventListener("other", [&](EventCustom*) { log.push_back("other"); });
    dispatcher->dispatchCustomEvent("ping", &payload);
    // "second", at fixed priority -1, runs before the listener added through
    // addCustomEventListener. The first listener reads the payload passed as user data.
    EXPECT_EQ(log, (Log{"second", "first 42"}));

    log.clear();
    dispatcher->removeCustomEventListeners("ping");
    dispatcher->dispatchCustomEvent("ping", &payload);
    // Removing the "ping" listeners leaves the "other" listener in place.
    dispatcher->dispatchCustomEvent("other");
    EXPECT_EQ(log, (Log{"other"}));
}
