// The shelf page: its layout per shape, its buttons and what closing gives back.
#include <gtest/gtest.h>

#include <algorithm>

#include "base/CCUserDefault.h"
#include "common/SoundHelper.h"
#include "shelf/Shelf.h"
#include "shelf/ShelfData.h"
#include "shelf/ShelfScene.h"
#include "shelf/ShelfTestSupport.h"
#include "support/GLRequirement.h"
#include "support/TempFolder.h"
#include "ui/UIButton.h"
#include "ui/UIScrollView.h"

using shelf_test::ScenarioApp;

namespace {

TEST(ShelfLayoutChoice, ByTheProportionsOfTheVisibleArea)
{
    using L = ShelfScene::Layout;
    const std::vector<std::pair<cocos2d::Size, L>> cases = {
        // The ratio is taken in single precision: 1510 / 1000 falls just below 1.51.
        {{1511, 1000}, L::LandscapeBannerLeft},  {{1510, 1000}, L::LandscapeBannerTop},
        {{1334, 750}, L::LandscapeBannerLeft},   {{1024, 768}, L::LandscapeBannerTop},
        {{1000, 1000}, L::PortraitDoubleColumn}, {{1000, 1510}, L::PortraitDoubleColumn},
        {{1000, 1511}, L::PortraitSingleColumn}, {{750, 1334}, L::PortraitSingleColumn},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ShelfScene::chooseLayout(c.first), c.second) << c.first.width << "x" << c.first.height;
    }
}

class ShelfPageTest : public shelf_test::ShelfSceneTest {
protected:
    void loadApps(int count)
    {
        std::vector<ScenarioApp> apps;
        for (int i = 0; i < count; ++i) apps.push_back({"com.maker.app" + std::to_string(i), 10 * (i + 1)});
        serveScenario(apps, "badge.png", 32);
        ASSERT_TRUE(loadShelf());
        ASSERT_TRUE(data()->isReady());
    }

    ShelfData* data() { return Shelf::getInstance()->getShelfData(); }

    // Pushes the page over a plain scene the way the badge does.
    ShelfScene* open()
    {
        runScene(cocos2d::Scene::create());
        cocos2d::Scene* scene = ShelfScene::createScene();
        if (scene == nullptr) return nullptr;
        cocos2d::Director::getInstance()->pushScene(scene);
        stepUntilRunning(scene);
        return static_cast<ShelfScene*>(scene->getChildren().front());
    }

    static cocos2d::Vec2 centreOf(cocos2d::Node* node)
    {
        return node->convertToWorldSpace(
            cocos2d::Vec2(node->getContentSize().width / 2, node->getContentSize().height / 2));
    }

    int cellCount(ShelfScene* page)
    {
        // The list's children: the header (when it scrolls with the list) and one layer per cell.
        const int children = static_cast<int>(page->getScrollView()->getInnerContainer()->getChildrenCount());
        return page->getLayout() == ShelfScene::Layout::LandscapeBannerLeft ? children : children - 1;
    }
};

TEST_F(ShelfPageTest, AnEmptyListOpensNoPageAndLeavesTheMusicAlone)
{
    serveScenario({});
    ASSERT_TRUE(loadShelf());
    setMusicVolume(0.7f);
    EXPECT_EQ(ShelfScene::createScene(), nullptr);
    EXPECT_FLOAT_EQ(getRememberedMusicVolume(), 1.0f) << "set back to full as when the page closes";
}

TEST_F(ShelfPageTest, ThePageWorksInPixelsSilencesTheMusicAndGivesBothBack)
{
    loadApps(4);
    cocos2d::Director::getInstance()->setContentScaleFactor(2.0f);
    ShelfScene* page = open();
    ASSERT_NE(page, nullptr);
    EXPECT_FLOAT_EQ(cocos2d::Director::getInstance()->getContentScaleFactor(), 1.0f);
    EXPECT_FLOAT_EQ(getRememberedMusicVolume(), 0.0f);
    EXPECT_EQ(cellCount(page), 3);

    step(90);  // the close button is in place after 1.4 s
    tap(centreOf(page->getCloseButton()));
    tap(centreOf(page->getCloseButton()));
    step(3);
    EXPECT_FLOAT_EQ(getRememberedMusicVolume(), 1.0f);
    EXPECT_FLOAT_EQ(cocos2d::Director::getInstance()->getContentScaleFactor(), 2.0f);
    // One close: the first app moved back once by max(1, 1 * (4 - 1)) = 3.
    EXPECT_EQ(cocos2d::UserDefault::getInstance()->getIntegerForKey("com.maker.app3", -1), 20 - 3);
}

TEST_F(ShelfPageTest, AFeaturedTapOpensTheStoreAndTheCloseThenChangesNothing)
{
    loadApps(3);
    ShelfScene* page = open();
    ASSERT_NE(page, nullptr);
    step(90);
    tap(centreOf(page->getFeaturedButton()));
    EXPECT_TRUE(data()->featuredRotated);
    EXPECT_EQ(openedLinks(), std::vector<std::string>{"https://store.example/com.maker.app2"});
    const int afterTap = cocos2d::UserDefault::getInstance()->getIntegerForKey("com.maker.app2", -1);
    EXPECT_EQ(afterTap, 15 - 6);
    tap(centreOf(page->getCloseButton()));
    step(3);
    EXPECT_EQ(cocos2d::UserDefault::getInstance()->getIntegerForKey("com.maker.app2", -1), afterTap);
}

TEST_F(ShelfPageTest, InstalledAppsOpenThemselves)
{
    setInstalled({"com.maker.app2"});
    loadApps(3);
    ShelfScene* page = open();
    ASSERT_NE(page, nullptr);
    step(90);
    // Not installed apps lead the list; the installed one is in the last cell.
    tap(centreOf(page->getFeaturedButton()));
    auto* lastCell = page->getScrollView()->getInnerContainer()->getChildren().back();
    cocos2d::Node* cellButton = nullptr;
    for (auto* child : lastCell->getChildren()) {
        if (dynamic_cast<cocos2d::ui::Button*>(child)) cellButton = child;
    }
    ASSERT_NE(cellButton, nullptr);
    tap(centreOf(cellButton));
    // The two openers run side by side, so their records may come in either order.
    auto opened = openedLinks();
    std::sort(opened.begin(), opened.end());
    EXPECT_EQ(opened, (std::vector<std::string>{"com.maker.app2://app", "https://store.example/com.maker.app1"}));
}

TEST_F(ShelfPageTest, TheBackKeyDoesNotLeave)
{
    loadApps(2);
    ShelfScene* page = open();
    ASSERT_NE(page, nullptr);
    cocos2d::Scene* running = cocos2d::Director::getInstance()->getRunningScene();
    pressBack();
    step(3);
    EXPECT_EQ(cocos2d::Director::getInstance()->getRunningScene(), running);
}

// Every layout builds its page from the same list, the cells in rows of one or two.
class ShelfLayoutTest : public ShelfPageTest, public ::testing::WithParamInterface<std::pair<cocos2d::Size, int>> {
protected:
    kz::test::Harness::Options options() const override
    {
        kz::test::Harness::Options o;
        o.frameSize = GetParam().first;
        return o;
    }
};

TEST_P(ShelfLayoutTest, BuildsTheHeaderTheCellsAndTheCloseButton)
{
    loadApps(6);
    ShelfScene* page = open();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(static_cast<int>(page->getLayout()), GetParam().second);
    EXPECT_EQ(cellCount(page), 5);
    step(120);
    const cocos2d::Size visible = cocos2d::Director::getInstance()->getVisibleSize();
    const cocos2d::Rect closeBox = page->getCloseButton()->getBoundingBox();
    EXPECT_NEAR(closeBox.getMaxX(), visible.width, 0.5f);
    EXPECT_NEAR(closeBox.getMaxY(), visible.height, 0.5f);
    const cocos2d::Vec2 featured = centreOf(page->getFeaturedButton());
    EXPECT_TRUE(cocos2d::Rect(0, 0, visible.width, visible.height).containsPoint(featured));
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, ShelfLayoutTest,
    ::testing::Values(std::make_pair(cocos2d::Size(1024, 768), int(ShelfScene::Layout::LandscapeBannerTop)),
                      std::make_pair(cocos2d::Size(1334, 750), int(ShelfScene::Layout::LandscapeBannerLeft)),
                      std::make_pair(cocos2d::Size(750, 1334), int(ShelfScene::Layout::PortraitSingleColumn)),
                      std::make_pair(cocos2d::Size(800, 800), int(ShelfScene::Layout::PortraitDoubleColumn))));

}  // namespace

namespace {

// The banner-top layout scales the banner to the header's height and starts the featured texts at
// 0.77 H: the demo service's banner must end, with the white area, before them.
class ShelfDemoBannerTest : public ShelfPageTest, public ::testing::WithParamInterface<cocos2d::Size> {
protected:
    kz::test::Harness::Options options() const override
    {
        kz::test::Harness::Options o;
        o.frameSize = GetParam();
        return o;
    }
};

TEST_P(ShelfDemoBannerTest, LeavesTheFeaturedTextsOnTheWhiteArea)
{
    const std::string demoBanner =
        kz_test::readFile(std::string(KZ_BUNDLE_DIR) + "/../shelf-demo/rocketjump-banner.png");
    ASSERT_FALSE(demoBanner.empty()) << "the build writes the demo service's files beside the bundle";
    loadApps(3);
    for (int i = 0; i < 3; ++i)
        kz_test::writeFile(cachePath("com.maker.app" + std::to_string(i) + "-banner.png"), demoBanner);
    ShelfScene* page = open();
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(page->getLayout(), ShelfScene::Layout::LandscapeBannerTop);
    step(60);
    // The header is the list's first child; its first child is the banner.
    cocos2d::Node* header = page->getScrollView()->getInnerContainer()->getChildren().front();
    cocos2d::Node* banner = header->getChildren().front();
    cocos2d::Node* white = nullptr;
    for (cocos2d::Node* child : header->getChildren()) {
        auto* layer = dynamic_cast<cocos2d::LayerColor*>(child);
        if (layer && layer->getColor() == cocos2d::Color3B::WHITE) white = layer;
    }
    ASSERT_NE(white, nullptr);
    const float textLeft = page->getFeaturedButton()->getBoundingBox().getMinX();
    EXPECT_NEAR(textLeft, 0.77f * GetParam().height, 1.0f);
    EXPECT_LE(banner->getBoundingBox().getMaxX(), textLeft);
    EXPECT_LE(white->getBoundingBox().getMinX(), textLeft);
}

INSTANTIATE_TEST_SUITE_P(Shapes, ShelfDemoBannerTest,
                         ::testing::Values(cocos2d::Size(1024, 768), cocos2d::Size(2048, 1536)),
                         [](const ::testing::TestParamInfo<cocos2d::Size>& info) {
                             return std::to_string(int(info.param.width)) + "x" +
                                    std::to_string(int(info.param.height));
                         });

// One small drawn frame per layout, after the entry animations: the page's background, the
// banner and the close button are where the layout puts them.
class ShelfScreenshotTest : public ShelfPageTest, public ::testing::WithParamInterface<cocos2d::Size> {
protected:
    kz::test::Harness::Options options() const override
    {
        kz::test::Harness::Options o;
        o.frameSize = GetParam();
        o.gl = true;
        return o;
    }
    void SetUp() override
    {
        ShelfPageTest::SetUp();
        KZ_SKIP_OR_FAIL_WITHOUT_GL(isDrawing());
    }
};

bool near(const cocos2d::Color4B& a, const cocos2d::Color4B& b, int tolerance = 6)
{
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

TEST_P(ShelfScreenshotTest, ShowsTheBackgroundTheBannerAndTheCloseButton)
{
    std::vector<ScenarioApp> apps = {{"com.maker.app0", 10}, {"com.maker.app1", 20}, {"com.maker.app2", 30}};
    serveScenario(apps, "badge.png", 32);
    colourBanners(cocos2d::Color3B(220, 30, 30));
    ASSERT_TRUE(loadShelf());
    ShelfScene* page = open();
    ASSERT_NE(page, nullptr);
    step(150);
    cocos2d::Image* shot = screenshot();
    ASSERT_NE(shot, nullptr);
    if (const char* dir = std::getenv("KZ_DUMP_DIR")) {
        shot->saveToFile(std::string(dir) + "/shelf-" + std::to_string(int(GetParam().width)) + "x" +
                         std::to_string(int(GetParam().height)) + ".png");
    }
    const int w = shot->getWidth();
    const int h = shot->getHeight();

    // The close button fills the top right corner with its blue-grey disc (probed beside its cross).
    const cocos2d::Size close = page->getCloseButton()->getBoundingBox().size;
    const cocos2d::Color4B disc = pixelAt(shot, w - int(close.width / 2), int(close.height * 0.65f));
    EXPECT_GT(disc.b, disc.r + 30) << int(disc.r) << "," << int(disc.g) << "," << int(disc.b);

    // The red banner shows in the featured area, and the page's light background around the list.
    int red = 0;
    int background = 0;
    for (int y = 0; y < h; y += 2) {
        for (int x = 0; x < w; x += 2) {
            const cocos2d::Color4B p = pixelAt(shot, x, y);
            if (p.r > 180 && p.g < 90 && p.b < 90) ++red;
            if (near(p, cocos2d::Color4B(230, 243, 245, 255), 3)) ++background;
        }
    }
    const int samples = (w / 2) * (h / 2);
    EXPECT_GT(red, samples / 20) << "banner";
    EXPECT_GT(background, samples / 20) << "background";
    EXPECT_LT(red + background, samples) << "something else is drawn too: texts, buttons, cells";
}

// A window higher than wide is not drawn here (the desktop window is landscape, as on the phone):
// the single-column layout is checked headless only.
INSTANTIATE_TEST_SUITE_P(Shapes, ShelfScreenshotTest,
                         ::testing::Values(cocos2d::Size(240, 200), cocos2d::Size(320, 200), cocos2d::Size(200, 200)));

}  // namespace
