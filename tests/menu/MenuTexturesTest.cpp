// The generated menu holds the pixels of what can come into view and no more: the five pages the
// carousel tracks and the gallery a tap on the middle page opens, or in a gallery the grid in the
// middle and the two beside it; nothing of its pages and galleries while another scene covers it.
// What waits outside the screen is decoded off the main thread. Whatever the child does, no
// sprite is drawn from a texture that had given its pixels back (each such draw would stall a
// frame), and when the decoding keeps up nothing is read on the main thread at all.

#include <algorithm>
#include <chrono>
#include <set>
#include <thread>

#include "MenuFixture.h"
#include "common/GameProgress.h"

using namespace cocos2d;
using namespace menutest;

namespace {

class MenuTexturesTest : public MenuTest {
protected:
    void SetUp() override
    {
        MenuTest::SetUp();
        // The generated scene file: its pages and slots are sprites of the page and preview sheets.
        if (!useGeneratedMenu()) GTEST_SKIP() << "no generated menu";
        menu = openMenu();
        ASSERT_NE(menu, nullptr);
        ASSERT_TRUE(menu->isComplete());
        reloadsAtStart = Texture2D::getReloadsOnDraw();
    }

    static bool held(Node* node)
    {
        auto* sprite = dynamic_cast<Sprite*>(node);
        return sprite && sprite->getTexture() && sprite->getTexture()->hasPixels();
    }
    // Packs whose page sheet holds its pixels (the picture card is drawn from it).
    std::set<int> pagesHeld() const
    {
        std::set<int> packs;
        for (int pack = 0; pack < GameProgress::kPackCount; ++pack) {
            if (held(menu->getPage(pack)->getChildByTag(MainMenuScene::kPictureAreaTag))) packs.insert(pack);
        }
        return packs;
    }
    // Packs whose preview sheet holds its pixels (the slots are drawn from it).
    std::set<int> galleriesHeld() const
    {
        std::set<int> packs;
        for (int pack = 0; pack < GameProgress::kPackCount; ++pack) {
            if (held(menu->getGrid(pack)->getChildByTag(0))) packs.insert(pack);
        }
        return packs;
    }
    // The page in the middle and its two neighbours: on the screen at rest.
    std::set<int> shownPages() const
    {
        return {MainMenuScene::packOf(menu->getCurrentPage()), MainMenuScene::packOf(menu->getPreviousPage()),
                MainMenuScene::packOf(menu->getNextPage())};
    }
    static bool includes(const std::set<int>& outer, const std::set<int>& inner)
    {
        return std::includes(outer.begin(), outer.end(), inner.begin(), inner.end());
    }
    // Every frame: nothing was drawn without its pixels, and nothing beyond the tracked pages is held.
    void expectCarouselFrameHeld(float fingerX)
    {
        ASSERT_EQ(Texture2D::getReloadsOnDraw(), reloadsAtStart) << "finger at " << fingerX;
        ASSERT_TRUE(includes(trackedPages(), pagesHeld())) << "finger at " << fingerX;
    }
    // Between two frames, the decodes asked for arrive and go up (as they do when the worker
    // keeps up with the display): no frame runs while the worker is still busy.
    static void settleDecodes()
    {
        TextureCache* cache = Director::getInstance()->getTextureCache();
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (cache->getPendingDecodeCount() > 0 && std::chrono::steady_clock::now() < deadline) {
            if (!cache->uploadDecodedImages()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_EQ(cache->getPendingDecodeCount(), 0u);
    }
    // Frames one at a time, each followed by the decodes it asked for.
    static void stepSettled(int frames)
    {
        for (int frame = 0; frame < frames; ++frame) {
            step(1);
            settleDecodes();
        }
    }
    unsigned int synchronousReads() const { return menu->getTextureResidency().getSynchronousReads(); }
    std::set<int> trackedPages() const
    {
        std::set<int> packs;
        for (Node* page : {menu->getCurrentPage(), menu->getPreviousPage(), menu->getNextPage(),
                           menu->getFarPreviousPage(), menu->getFarNextPage()}) {
            packs.insert(MainMenuScene::packOf(page));
        }
        return packs;
    }
    std::set<int> currentAndSideGalleries() const
    {
        const int pack = MainMenuScene::packOf(menu->getCurrentGrid());
        return {pack, GameProgress::previousPack(pack), GameProgress::nextPack(pack)};
    }
    // The title of the page in the middle is a texture of its own, held with the page.
    bool currentTitleHeld() const
    {
        Node* holder =
            menu->getCurrentPage()->getChildByTag(MainMenuScene::kTitleTag)->getChildByTag(MainMenuScene::kTitleTag);
        return !holder->getChildren().empty() && held(holder->getChildren().front());
    }

    // At rest, after the frames that read the pages waiting outside the screen.
    void expectCarouselHeld()
    {
        settleDecodes();
        EXPECT_EQ(pagesHeld(), trackedPages());
        EXPECT_TRUE(currentTitleHeld());
        EXPECT_EQ(galleriesHeld(), std::set<int>{MainMenuScene::packOf(menu->getCurrentPage())})
            << "the gallery a tap would open waits ready";
    }
    void expectGalleryHeld()
    {
        settleDecodes();
        EXPECT_TRUE(pagesHeld().empty());
        EXPECT_EQ(galleriesHeld(), currentAndSideGalleries());
    }
    void expectNothingDrawnUnloaded() { EXPECT_EQ(Texture2D::getReloadsOnDraw(), reloadsAtStart); }

    MainMenuScene* menu = nullptr;
    unsigned int reloadsAtStart = 0;
};

}  // namespace

TEST_F(MenuTexturesTest, TheCarouselHoldsItsFiveTrackedPagesThroughDragsAndSwipes)
{
    expectCarouselHeld();
    EXPECT_EQ(pagesHeld().size(), 5u);

    // A slow drag across two and a half pages to the left (re-anchoring twice), then back right
    // past the start, then quick swipes both ways.
    touchBegan(Vec2(0.9f * kW, kH / 2));
    const int startPack = MainMenuScene::packOf(menu->getCurrentPage());
    for (float x = 0.9f * kW; x > -1.6f * kW; x -= 0.009f * kW) {
        touchMoved(Vec2(x, kH / 2));
        step(1);
        expectCarouselFrameHeld(x);
    }
    EXPECT_NE(MainMenuScene::packOf(menu->getCurrentPage()), startPack);
    for (float x = -1.6f * kW; x < 1.8f * kW; x += 0.009f * kW) {
        touchMoved(Vec2(x, kH / 2));
        step(1);
        expectCarouselFrameHeld(x);
    }
    touchEnded(Vec2(1.8f * kW, kH / 2));
    stepSeconds(1.5f);
    for (float direction : {-1.0f, -1.0f, 1.0f}) {
        touchBegan(Vec2(kW / 2, kH / 2));
        touchMoved(Vec2(kW / 2 + direction * 0.05f * kW, kH / 2));
        touchEnded(Vec2(kW / 2 + direction * 0.05f * kW, kH / 2));
        stepSeconds(0.3f);
        expectCarouselFrameHeld(kW / 2);
    }
    stepSeconds(1.5f);
    expectCarouselHeld();
    expectNothingDrawnUnloaded();
}

TEST_F(MenuTexturesTest, AGalleryRoundTripHoldsWhatCanBeSeenAtEveryFrame)
{
    const int startPack = MainMenuScene::packOf(menu->getCurrentPage());
    tap(pictureAreaCentre(menu));
    // While the page flies out and the grid pops in, both are held.
    step(1);
    EXPECT_TRUE(pagesHeld().count(startPack));
    EXPECT_TRUE(galleriesHeld().count(startPack));
    ASSERT_TRUE(stepUntil([this] { return menu->getState() == MainMenuScene::kStateGallery; }, 3.0f));
    step(1);
    expectGalleryHeld();

    // A swipe to the next pack's gallery, then the left arrow back: the neighbours follow.
    slowDrag(0.8f * kW, 0.5f * kW);
    stepSeconds(1.0f);
    EXPECT_EQ(MainMenuScene::packOf(menu->getCurrentGrid()), GameProgress::nextPack(startPack));
    expectGalleryHeld();
    press(menu->getLeftArrowButton());
    for (int frame = 0; frame < 60; ++frame) {
        step(1);
        ASSERT_TRUE(galleriesHeld().count(MainMenuScene::packOf(menu->getCurrentGrid())));
        if (Node* neighbour = menu->getNeighbourGrid()) {
            ASSERT_TRUE(galleriesHeld().count(MainMenuScene::packOf(neighbour)));
        }
    }
    expectGalleryHeld();

    // Back to the carousel: the grid shrinks while the pages drop in, then only pages are held.
    press(menu->getBackButton());
    step(1);
    EXPECT_TRUE(galleriesHeld().count(startPack));
    ASSERT_TRUE(stepUntil([this] { return menu->getState() == MainMenuScene::kStateCarousel; }, 3.0f));
    step(1);
    expectCarouselHeld();
    expectNothingDrawnUnloaded();
}

TEST_F(MenuTexturesTest, ACoveringSceneReleasesPagesAndGalleriesUntilTheMenuShowsAgain)
{
    const std::set<int> before = pagesHeld();
    Director::getInstance()->pushScene(Scene::create());
    step(2);
    EXPECT_TRUE(pagesHeld().empty());
    EXPECT_TRUE(galleriesHeld().empty());
    EXPECT_TRUE(held(menu->getBackground())) << "the background is shared with the play scene's cover";

    Director::getInstance()->popScene();
    step(1);
    EXPECT_EQ(pagesHeld(), shownPages());
    expectCarouselHeld();
    EXPECT_EQ(pagesHeld(), before);
    expectNothingDrawnUnloaded();
}

TEST_F(MenuTexturesTest, PagesAndGalleriesArriveBeforeTheyReachTheScreen)
{
    // A worker that keeps up with the display: its decodes arrive between the frames.
    settleDecodes();
    const unsigned int readsAtStart = synchronousReads();

    // A slow drag across two pages, then the carousel settles.
    touchBegan(Vec2(0.9f * kW, kH / 2));
    for (float x = 0.9f * kW; x > -1.1f * kW; x -= 0.009f * kW) {
        touchMoved(Vec2(x, kH / 2));
        step(1);
        settleDecodes();
    }
    touchEnded(Vec2(-1.1f * kW, kH / 2));
    stepSettled(90);
    EXPECT_EQ(synchronousReads(), readsAtStart);

    // The tap's frame shows the gallery's grid without reading it.
    tap(pictureAreaCentre(menu));
    step(1);
    EXPECT_EQ(synchronousReads(), readsAtStart);
    ASSERT_TRUE(stepUntil([this] { return menu->getState() == MainMenuScene::kStateGallery; }, 3.0f));
    settleDecodes();

    // A swipe and an arrow to the neighbouring galleries, then back to the carousel.
    touchBegan(Vec2(0.8f * kW, kH / 2));
    for (float x = 0.8f * kW; x > 0.5f * kW; x -= 0.009f * kW) {
        touchMoved(Vec2(x, kH / 2));
        step(1);
        settleDecodes();
    }
    touchEnded(Vec2(0.5f * kW, kH / 2));
    stepSettled(60);
    press(menu->getRightArrowButton());
    stepSettled(60);
    press(menu->getBackButton());
    stepSettled(150);
    EXPECT_EQ(menu->getState(), MainMenuScene::kStateCarousel);
    EXPECT_EQ(synchronousReads(), readsAtStart);
    expectCarouselHeld();
    expectNothingDrawnUnloaded();
}
