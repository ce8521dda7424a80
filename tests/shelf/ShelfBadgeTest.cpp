// The badge on the menu: built from ready data, shown and hidden on the harness clock.
#include <gtest/gtest.h>

#include <filesystem>

#include "common/GameLayer.h"
#include "parents/ParentalGate.h"
#include "platform/CCFileUtils.h"
#include "shelf/Shelf.h"
#include "shelf/ShelfData.h"
#include "shelf/ShelfScene.h"
#include "shelf/ShelfTestSupport.h"
#include "support/TempFolder.h"
#include "support/TestTextures.h"
#include "ui/UIButton.h"

using shelf_test::ScenarioApp;

namespace {

// A bare GameLayer subclass used as the menu's layer; the tests expect the badge to become its
// child.
class MenuLayer : public GameLayer {
public:
    CREATE_FUNC(MenuLayer);
};

// Builds a scene holding a MenuLayer, attaches the shelf to it and drives time in frames through
// step().
class ShelfBadgeTest : public shelf_test::ShelfTest {
protected:
    // A menu-like scene with a GameLayer, and a loaded shelf attached to it.
    void attachToMenu(bool ready = true)
    {
        // With ready false, the caller has already set up its own scenario and faults, so nothing
        // is served here.
        if (ready) {
            serveScenario({{"com.maker.alpha", 10}, {"com.maker.beta", 30}}, "badge.png", 24);
        }
        loadShelf();
        scene = cocos2d::Scene::create();
        host = MenuLayer::create();
        scene->addChild(host);
        // A scene may already be running from an earlier attach in the same test. In that case it
        // is replaced and one frame is stepped so the new scene takes over; otherwise the first
        // scene is started.
        if (director()->getRunningScene() != nullptr) {
            director()->replaceScene(scene);
            step();
        } else {
            runScene(scene);
        }
        // Attaching happens after the scene runs, and the badge is built at attach time from ready
        // data.
        Shelf::getInstance()->attachToScene(scene);
    }

    cocos2d::ui::Button* badge() { return Shelf::getInstance()->getBadge(); }
    float width() { return cocos2d::Director::getInstance()->getVisibleSize().width; }
    // The hidden place is one full badge height below the bottom edge. With the (1, 0) anchor, the
    // badge's top edge then sits at y = 0.
    float hiddenY() { return -badge()->getBoundingBox().size.height; }
    // Converts seconds to frames at 60 per second, rounded to the nearest frame: 0.9 s is 54
    // frames and 1.1 s is 66.
    void seconds(float s) { step(static_cast<int>(s * 60.0f + 0.5f)); }

    cocos2d::Scene* scene = nullptr;
    MenuLayer* host = nullptr;
};

TEST_F(ShelfBadgeTest, ReadyDataBuildAHiddenDisabledBadgeInTheCorner)
{
    attachToMenu();
    ASSERT_NE(badge(), nullptr);
    EXPECT_EQ(badge()->getParent(), host);
    EXPECT_EQ(badge()->getLocalZOrder(), 1000);
    EXPECT_EQ(badge()->getAnchorPoint(), cocos2d::Vec2(1, 0));
    EXPECT_EQ(badge()->getPosition(), cocos2d::Vec2(width(), hiddenY()));
    EXPECT_FALSE(badge()->isEnabled());
}

TEST_F(ShelfBadgeTest, AnimatedShowRisesAfterThePollAndTheDelay)
{
    attachToMenu();
    int shown = 0;
    // Timeline: at 0.9 s the badge is still disabled. By 1.1 s it is enabled but still at the
    // hidden place. By 3.2 s it is rising, and by 3.6 s it is in place with the callback run
    // exactly once.
    Shelf::getInstance()->showAnimated(true, [&shown] { ++shown; });
    seconds(0.9f);
    EXPECT_FALSE(badge()->isEnabled()) << "the poll has not run yet";
    seconds(0.2f);
    EXPECT_TRUE(badge()->isEnabled()) << "tappable from the start of the delay";
    EXPECT_EQ(badge()->getPosition(), cocos2d::Vec2(width(), hiddenY()));
    seconds(2.1f);
    EXPECT_LT(badge()->getPositionY(), 0.0f) << "rising";
    seconds(0.4f);
    EXPECT_EQ(badge()->getPosition(), cocos2d::Vec2(width(), 0));
    EXPECT_EQ(shown, 1);
}

TEST_F(ShelfBadgeTest, InstantShowIsInPlaceAfterOneSecondWithoutCallback)
{
    attachToMenu();
    int shown = 0;
    // Without animation the badge jumps into place once the poll has run, and the callback is not
    // called even 4 s later.
    Shelf::getInstance()->showAnimated(false, [&shown] { ++shown; });
    seconds(1.1f);
    EXPECT_EQ(badge()->getPosition(), cocos2d::Vec2(width(), 0));
    EXPECT_TRUE(badge()->isEnabled());
    EXPECT_FLOAT_EQ(badge()->getScale(), 1.0f) << "no application: scale 1";
    seconds(3.0f);
    EXPECT_EQ(shown, 0);
}

TEST_F(ShelfBadgeTest, HidingWithinTheFirstSecondCancelsTheShow)
{
    attachToMenu();
    Shelf::getInstance()->showAnimated(false, Shelf::emptyCallback);
    seconds(0.5f);
    // At 0.5 s the poll has not run yet, so the hide stops the pending show and the badge stays
    // hidden and disabled.
    Shelf::getInstance()->hideAnimated(false);
    seconds(3.0f);
    EXPECT_EQ(badge()->getPosition(), cocos2d::Vec2(width(), hiddenY()));
    EXPECT_FALSE(badge()->isEnabled());
}

TEST_F(ShelfBadgeTest, AnimatedHideStartsFromTheShownPlace)
{
    attachToMenu();
    // Hiding without a prior show first puts the badge at the shown place and disables it; it then
    // slides down within 0.4 s.
    Shelf::getInstance()->hideAnimated(true);
    EXPECT_EQ(badge()->getPosition(), cocos2d::Vec2(width(), 0));
    EXPECT_FALSE(badge()->isEnabled());
    seconds(0.4f);
    EXPECT_EQ(badge()->getPosition(), cocos2d::Vec2(width(), hiddenY()));
}

TEST_F(ShelfBadgeTest, NoBadgeWithoutReadyDataOrWithoutApps)
{
    // Not ready: an image that does not match its MD5. The poll keeps going and shows nothing.
    serveScenario({{"com.maker.alpha", 10}});
    setFaults(R"({"body": {"/files/com.maker.alpha-banner.png": "wrong"}})");
    // Passing false keeps this scenario and these faults instead of serving the ready default.
    attachToMenu(false);
    EXPECT_EQ(badge(), nullptr);
    Shelf::getInstance()->showAnimated(false, Shelf::emptyCallback);
    seconds(2.5f);
    EXPECT_EQ(badge(), nullptr);

    // Ready, but nothing to show.
    setFaults("{}");
    serveScenario({});
    // This second attach replaces the scene left running by the first part.
    attachToMenu(false);
    EXPECT_TRUE(Shelf::getInstance()->getShelfData()->isReady());
    Shelf::getInstance()->showAnimated(false, Shelf::emptyCallback);
    seconds(1.5f);
    EXPECT_EQ(badge(), nullptr);
}

TEST_F(ShelfBadgeTest, ABadgeImageThatIsNotAPngGivesNoBadge)
{
    serveScenario({{"com.maker.alpha", 10}}, "badge.png", 24);
    loadShelf();
    ASSERT_TRUE(Shelf::getInstance()->getShelfData()->isReady());
    // The cached file is damaged after the load: the rebuild meets it and gives up quietly.
    kz_test::writeFile(cachePath("badge.png"), "damaged");
    auto* menu = cocos2d::Scene::create();
    menu->addChild(MenuLayer::create());
    runScene(menu);
    Shelf::getInstance()->attachToScene(menu);
    EXPECT_EQ(badge(), nullptr);
}

TEST_F(ShelfBadgeTest, ATapLeadsThroughTheParentalGate)
{
    // The gate's two images it cannot do without, as plain rectangles.
    kz_test::TempFolder art;
    std::filesystem::create_directories(art / "parental-gate");
    kz_test::writeWhitePNG((art / "parental-gate" / "empty-button.png").string(), 4, 4);
    kz_test::writeWhitePNG((art / "parental-gate" / "bg.png").string(), 300, 200);
    // The temporary folder becomes a search path so that ParentalGate finds its images by their
    // relative names.
    cocos2d::FileUtils::getInstance()->addSearchPath(art.path());

    attachToMenu();
    Shelf* shelf = Shelf::getInstance();
    int closed = 0;
    // onClosed is counted to show that it runs after a wrong answer but not when the shelf page
    // opens.
    shelf->onClosed = [&closed] { ++closed; };
    shelf->showAnimated(false, Shelf::emptyCallback);
    seconds(1.1f);
    // Looks for the gate among the menu layer's direct children and returns null if the tap opened
    // none.
    auto gateOnMenu = [this]() -> ParentalGate* {
        for (auto* child : host->getChildren()) {
            if (auto* gate = dynamic_cast<ParentalGate*>(child)) return gate;
        }
        return nullptr;
    };
    // The badge's centre, derived from its bottom-right anchor at (width, 0) once it is shown.
    const cocos2d::Vec2 badgeCentre(width() - badge()->getBoundingBox().size.width / 2,
                                    badge()->getBoundingBox().size.height / 2);

    // A wrong answer: the gate closes, the badge is back on, the hook runs.
    tap(badgeCentre);
    ParentalGate* gate = gateOnMenu();
    ASSERT_NE(gate, nullptr);
    EXPECT_FALSE(badge()->isEnabled());
    seconds(1.0f);  // the gate takes answers once it is in place
    gate->closePopup(false);
    seconds(1.5f);
    EXPECT_TRUE(badge()->isEnabled());
    EXPECT_EQ(closed, 1);

    // A right answer opens the shelf page with the rotation flag cleared.
    shelf->getShelfData()->featuredRotated = true;
    tap(badgeCentre);
    gate = gateOnMenu();
    ASSERT_NE(gate, nullptr);
    seconds(1.0f);
    gate->closePopup(true);
    seconds(1.5f);
    cocos2d::Scene* running = director()->getRunningScene();
    ASSERT_NE(running, scene);
    // The new scene's first child is expected to be the ShelfScene layer.
    EXPECT_NE(dynamic_cast<ShelfScene*>(running->getChildren().front()), nullptr);
    EXPECT_FALSE(shelf->getShelfData()->featuredRotated);
    // Still 1: a right answer does not run onClosed.
    EXPECT_EQ(closed, 1);
}

}  // namespace
