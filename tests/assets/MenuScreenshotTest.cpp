// The menu's scene file drawn by real GL (offscreen) on a small phone screen,
// arranged as the carousel and as a gallery first show it: the pages, titles,
// slots, previews and decorations are drawn and nothing comes out black.
// With KZ_SCREENSHOT_DIR set, the two screenshots are saved there to look at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "BundleLayout.h"
#include "MenuLayout.h"
#include "cocos2d.h"
#include "cocosbuilder/CocosBuilder.h"
#include "support/GLRequirement.h"
#include "support/TestHarness.h"

using namespace cocos2d;

namespace {

// Root class the reader builds for "MainMenuScene". It adds no behaviour, so the scene draws just
// as the file lays it out.
class MenuLook : public Layer {
public:
    CREATE_FUNC(MenuLook);
};

class MenuLookLoader : public cocosbuilder::LayerLoader {
public:
    CCB_STATIC_NEW_AUTORELEASE_OBJECT_METHOD(MenuLookLoader, loader);

protected:
    CCB_VIRTUAL_NEW_AUTORELEASE_CREATECCNODE_METHOD(MenuLook);
};

// Draws through real GL on a 667×375 frame with a content scale of 640/375, with the sd set on the
// search path.
class MenuScreenshot : public kz::test::EngineTest {
protected:
    kz::test::Harness::Options options() const override
    {
        kz::test::Harness::Options o;
        o.frameSize = Size(667, 375);
        o.contentScaleFactor = 640.0f / 375;
        o.gl = true;
        return o;
    }
    void SetUp() override
    {
        kz::test::EngineTest::SetUp();
        KZ_SKIP_OR_FAIL_WITHOUT_GL(isDrawing());
        // Search paths are the bundle root, then its sd folder, so sd images are found by plain
        // name.
        FileUtils::getInstance()->setSearchPaths({KZ_BUNDLE_DIR, std::string(KZ_BUNDLE_DIR) + "/sd"});
        Director::getInstance()->setContentScaleFactor(640.0f / 375);
        auto* library = cocosbuilder::NodeLoaderLibrary::newDefaultNodeLoaderLibrary();
        library->registerNodeLoader("MainMenuScene", MenuLookLoader::loader());
        auto* reader = new cocosbuilder::CCBReader(library);
        // Not retained here; adding it to the scene below is what keeps it alive.
        menu = reader->readNodeGraphFromFile(assetgen::kMenuSceneFile);
        reader->release();
        ASSERT_NE(menu, nullptr);
        W = Director::getInstance()->getVisibleSize().width;
        H = Director::getInstance()->getVisibleSize().height;
        auto* scene = Scene::create();
        scene->addChild(menu);
        runScene(scene);
    }
    // Maps a world point to a pixel of the screenshot through the harness, then reads that pixel.
    Color4B at(Image* image, const Vec2& world)
    {
        Vec2 pixel = worldToPixels(world);
        return pixelAt(image, static_cast<int>(pixel.x), static_cast<int>(pixel.y));
    }
    // Samples every second pixel in x and y, a quarter of the image. It counts a sample as black
    // when R, G and B are all below 8, and returns the black share of all samples.
    static float blackShare(Image* image)
    {
        int black = 0, total = 0;
        for (int y = 0; y < image->getHeight(); y += 2)
            for (int x = 0; x < image->getWidth(); x += 2) {
                Color4B c = pixelAt(image, x, y);
                black += c.r < 8 && c.g < 8 && c.b < 8;
                ++total;
            }
        return static_cast<float>(black) / total;
    }
    static void keep(Image* image, const char* name)
    {
        // Saving only happens when KZ_SCREENSHOT_DIR is set; otherwise nothing is written.
        if (const char* dir = std::getenv("KZ_SCREENSHOT_DIR")) image->saveToFile(std::string(dir) + "/" + name);
    }
    // Sum of absolute R, G and B differences, ignoring alpha, so the range is 0 to 765.
    static int difference(const Color4B& a, const Color4B& b)
    {
        return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
    }

    Node* menu = nullptr;
    float W = 0, H = 0;
};

TEST_F(MenuScreenshot, CarouselAndGalleryAreDrawn)
{
    // The carousel at rest on animals, halloween to its left and dinosaurs to its right.
    const int shown[] = {0, 1, 8};
    // The centre page is at full size and the side pages are at 65%, their titles turned −90° and
    // 90°. All other pages are first parked at 2.5 × W, off the screen.
    const float xs[] = {W / 2, 0, W}, scales[] = {1.0f, 0.65f, 0.65f}, tilts[] = {0, -90, 90};
    for (int p = 0; p < 9; ++p) menu->getChildByTag(100 + p)->setPosition(2.5f * W, 0.42f * H);
    for (int i = 0; i < 3; ++i) {
        Node* page = menu->getChildByTag(100 + shown[i]);
        page->setPosition(xs[i], 0.42f * H);
        page->setScale(scales[i]);
        page->getChildByTag(-100)->setRotation(tilts[i]);
        // The file leaves the inner title holder empty, so the English title image is added here
        // for it to be drawn.
        page->getChildByTag(-100)->getChildByTag(-100)->addChild(
            Sprite::create(std::string("localization/English/") + assetgen::kTitleFiles[shown[i]]));
    }
    // As the menu does on a phone: the background covers the screen's width.
    Sprite* bg = dynamic_cast<Sprite*>(menu->getChildren().at(0));
    ASSERT_NE(bg, nullptr);
    // Scales only up, and only when the background is narrower than the screen.
    if (W > bg->getBoundingBox().size.width) bg->setScale(W / bg->getBoundingBox().size.width);
    step();
    Image* carousel = screenshot();
    ASSERT_NE(carousel, nullptr);
    carousel->retain();  // kept past the next frame's autorelease pool
    // The deleter balances the retain, even when a later ASSERT returns early.
    std::unique_ptr<Image, void (*)(Image*)> keepCarousel(carousel, [](Image* i) { i->release(); });
    keep(carousel, "menu-carousel.png");
    // Background colour taken near the top-left corner, at 2% across and 98% up.
    Color4B background = at(carousel, Vec2(W * 0.02f, H * 0.98f));
    Node* card = menu->getChildByTag(100)->getChildByTag(-10);
    // A point at the card's horizontal middle, 97% of the way up.
    Vec2 cardTop =
        card->convertToWorldSpace(Vec2(card->getContentSize().width / 2, card->getContentSize().height * 0.97f));
    EXPECT_GT(difference(at(carousel, cardTop), background), 60) << "the card's sky is not drawn";
    Node* page = menu->getChildByTag(100);
    Vec2 titleCentre = page->convertToWorldSpace(page->getChildByTag(-100)->getPosition());
    // Sampled 15% of the screen width left of the title's centre, so it lands on the ribbon beside
    // the text.
    Color4B titleColour = at(carousel, titleCentre - Vec2(W * 0.15f, 0));
    EXPECT_GT(difference(titleColour, background), 60) << "the title ribbon is not drawn";
    EXPECT_LT(blackShare(carousel), 0.05f);

    // A gallery: animals' grid with white previews in the middle, its decorations at rest.
    for (int p = 0; p < 9; ++p) menu->getChildByTag(100 + p)->setVisible(false);
    Node* grid = menu->getChildByTag(300);
    grid->setVisible(true);
    grid->setPosition(W / 2, H / 2);
    for (int slot = 0; slot < 12; ++slot) {
        Node* s = grid->getChildByTag(slot);
        // Looked up by frame name, so the pack's preview frames must already be cached from
        // reading the scene.
        auto* preview = Sprite::createWithSpriteFrameName(assetgen::pictureKey(0, slot) + "-preview-full.png");
        ASSERT_NE(preview, nullptr);
        preview->setPosition(s->getContentSize().width / 2, s->getContentSize().height / 2);
        s->addChild(preview);
    }
    Node* decorations = menu->getChildByTag(200);
    decorations->setVisible(true);
    decorations->setPosition(W / 2, H / 2);
    const Vec2 corners[] = {{0, H}, {W, H}, {0, 0}, {W, 0}, {W / 2, 0}};
    for (int item = 0; item < 5; ++item) {
        Node* holder = decorations->getChildByTag(item);
        // Same resting placement as the contract test, plus the resting marker's rotation.
        holder->setPosition(decorations->convertToNodeSpace(corners[item]));
        Node* rest = holder->getChildByTag(2);
        holder->getChildByTag(0)->setPosition(rest->getPosition());
        holder->getChildByTag(0)->setRotation(rest->getRotation());
        holder->getChildByTag(0)->setScale(rest->getScale());
    }
    step();
    Image* gallery = screenshot();
    ASSERT_NE(gallery, nullptr);
    keep(gallery, "menu-gallery.png");
    Node* slot = grid->getChildByTag(5);
    Vec2 slotEdge =
        slot->convertToWorldSpace(Vec2(slot->getContentSize().width * 0.04f, slot->getContentSize().height / 2));
    EXPECT_GT(difference(at(gallery, slotEdge), background), 60) << "the slot card is not drawn";
    Node* yarn = decorations->getChildByTag(1)->getChildByTag(0);  // the yarn ball, solid in its middle
    Vec2 yarnCentre =
        yarn->convertToWorldSpace(Vec2(yarn->getContentSize().width / 2, yarn->getContentSize().height / 2));
    // The same point is compared across both screenshots, so the decoration must change that pixel
    // by more than 30.
    EXPECT_GT(difference(at(gallery, yarnCentre), at(carousel, yarnCentre)), 30) << "the decoration is not drawn";
    EXPECT_LT(blackShare(gallery), 0.05f);
}

}  // namespace
