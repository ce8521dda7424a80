// Textures read from files give their pixels back and read them again: the sprites holding them
// keep drawing the same picture, the GL texture is really deleted, the cache stops counting it,
// a texture drawn while unloaded is read again (and counted) rather than drawn empty, and one
// decoded on the worker thread draws the same once uploaded.

#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "cocos2d.h"
#include "engine/render/RenderFixtures.h"
#include "support/TestHarness.h"

using namespace cocos2d;

namespace {

double cachedMegabytes()
{
    const std::string info = Director::getInstance()->getTextureCache()->getCachedTextureInfo();
    const size_t total = info.rfind("textures, ");
    return total == std::string::npos ? -1.0 : std::atof(info.c_str() + total + 10);
}

class TextureUnloadPixels : public PixelTest {
protected:
    TextureUnloadPixels() : PixelTest(Size(32, 32)) {}
};

}  // namespace

TEST(TextureUnload, OnlyTexturesReadFromFilesUnloadAndTheCacheCountsWhatIsHeld)
{
    RenderFiles files;
    files.writePNG("big.png", 512, 512, [](int, int) { return Color4B(10, 20, 30, 255); });
    TextureCache* cache = Director::getInstance()->getTextureCache();
    Texture2D* fromFile = cache->addImage("big.png");
    ASSERT_NE(fromFile, nullptr);
    const double held = cachedMegabytes();

    EXPECT_TRUE(fromFile->unloadPixels());
    EXPECT_FALSE(fromFile->hasPixels());
    EXPECT_EQ(fromFile->getName(), 0u);
    EXPECT_EQ(fromFile->getPixelsWide(), 512);  // the size stays for the frames that cut it up
    EXPECT_NEAR(cachedMegabytes(), held - 1.0, 0.06);
    EXPECT_NE(cache->getCachedTextureInfo().find("(unloaded)"), std::string::npos);

    EXPECT_TRUE(fromFile->reloadPixels());
    EXPECT_TRUE(fromFile->hasPixels());
    EXPECT_NEAR(cachedMegabytes(), held, 0.06);

    // Pixels made in memory have nowhere to come back from.
    const unsigned char red[] = {255, 0, 0, 255};
    Image image;
    ASSERT_TRUE(image.initWithRawData(red, 4, 1, 1, 8));
    Texture2D* fromMemory = cache->addImage(&image, "red in memory");
    ASSERT_NE(fromMemory, nullptr);
    EXPECT_FALSE(fromMemory->unloadPixels());
    EXPECT_TRUE(fromMemory->hasPixels());
    cache->removeTexture(fromFile);
    cache->removeTexture(fromMemory);
}

TEST(TextureUnload, AFileThatChangedSizeIsNotTakenBack)
{
    RenderFiles files;
    files.writePNG("changing.png", 8, 8, [](int, int) { return Color4B::RED; });
    Texture2D* texture = Director::getInstance()->getTextureCache()->addImage("changing.png");
    ASSERT_NE(texture, nullptr);
    ASSERT_TRUE(texture->unloadPixels());
    files.writePNG("changing.png", 16, 8, [](int, int) { return Color4B::GREEN; });
    FileUtils::getInstance()->purgeCachedEntries();
    EXPECT_FALSE(texture->reloadPixels());
    EXPECT_FALSE(texture->hasPixels());
    Director::getInstance()->getTextureCache()->removeTexture(texture);
}

TEST_F(TextureUnloadPixels, AnUnloadedSpriteDrawsTheSameAfterReloadAndTheGLTextureIsGone)
{
    RenderFiles files;
    files.writePNG("quarters.png", 4, 4, [](int x, int y) {
        return x < 2 ? Color4B(255, 0, 0, 255) : Color4B(0, 0, 255, y < 2 ? 255 : 128);
    });
    auto* scene = Scene::create();
    scene->addChild(LayerColor::create(Color4B::WHITE));
    Sprite* sprite = Sprite::create("quarters.png");
    ASSERT_NE(sprite, nullptr);
    sprite->setScale(8);
    sprite->setPosition(16, 16);
    scene->addChild(sprite);
    runScene(scene);
    Image* before = screenshot();
    ASSERT_NE(before, nullptr);
    before->retain();

    Texture2D* texture = sprite->getTexture();
    const GLuint name = texture->getName();
    ASSERT_NE(name, 0u);
    ASSERT_TRUE(texture->unloadPixels());
    EXPECT_EQ(glIsTexture(name), GL_FALSE);

    // Drawn while unloaded: read again for the frame, with the stall counted.
    const unsigned int reloads = Texture2D::getReloadsOnDraw();
    Image* drawnUnloaded = screenshot();
    ASSERT_NE(drawnUnloaded, nullptr);
    drawnUnloaded->retain();
    EXPECT_EQ(Texture2D::getReloadsOnDraw(), reloads + 1);
    EXPECT_TRUE(texture->hasPixels());

    // Unloaded and read back ahead of the frame: no stall, the same picture.
    ASSERT_TRUE(texture->unloadPixels());
    ASSERT_TRUE(texture->reloadPixels());
    Image* after = screenshot();
    ASSERT_NE(after, nullptr);
    after->retain();

    // Decoded on the worker and uploaded by a later frame (the sprite hidden meanwhile, as a
    // page waiting outside the screen would be): the same picture again.
    ASSERT_TRUE(texture->unloadPixels());
    sprite->setVisible(false);
    ASSERT_TRUE(texture->reloadPixelsAsync());
    for (int frame = 0; frame < 20000 && !texture->hasPixels(); ++frame) {
        step(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(texture->hasPixels());
    sprite->setVisible(true);
    Image* afterAsync = screenshot();
    ASSERT_NE(afterAsync, nullptr);
    EXPECT_EQ(Texture2D::getReloadsOnDraw(), reloads + 1);
    for (const auto& [x, y] : {std::pair{4, 4}, {28, 4}, {4, 28}, {28, 28}, {16, 16}}) {
        expectNear(pixelAt(after, x, y), pixelAt(before, x, y), 0);
        expectNear(pixelAt(drawnUnloaded, x, y), pixelAt(before, x, y), 0);
        expectNear(pixelAt(afterAsync, x, y), pixelAt(before, x, y), 0);
    }
    after->release();
    before->release();
    drawnUnloaded->release();
}

TEST_F(TextureUnloadPixels, AnUnloadedTextureIsReadAgainOnlyForASpriteThatReachesAPixel)
{
    RenderFiles files;
    files.writePNG("square.png", 8, 8, [](int, int) { return Color4B::RED; });
    auto* scene = Scene::create();
    Sprite* sprite = Sprite::create("square.png");
    ASSERT_NE(sprite, nullptr);
    scene->addChild(sprite);
    runScene(scene);
    Texture2D* texture = sprite->getTexture();
    // The 8-point square's left edge against the 32-point window's right edge (pixel centres at
    // 0.5 .. 31.5), and a few places around it.
    const struct {
        float left;
        bool readAgain;
    } cases[] = {{32.0f, false}, {31.6f, false}, {31.4f, true}, {12.0f, true}, {-7.6f, false}, {-7.4f, true}};
    for (const auto& c : cases) {
        sprite->setPosition(c.left + 4.0f, 16.0f);
        ASSERT_TRUE(texture->unloadPixels());
        step(1, 0.0f);
        EXPECT_EQ(texture->hasPixels(), c.readAgain) << "left edge at " << c.left;
    }
}
