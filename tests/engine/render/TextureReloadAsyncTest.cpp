// A texture that gave its pixels back can have its file decoded again on the texture cache's
// worker thread: the pixels arrive from a later frame, never in the frame that asked. Whatever
// happens to the texture meanwhile (unloaded again, read synchronously because it had to be
// drawn, released) the late result is dropped, a file that fails is logged once and reported,
// and ending the engine with decodes in flight joins the worker cleanly.

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "cocos2d.h"
#include "engine/render/RenderFixtures.h"
#include "support/TestHarness.h"

using namespace cocos2d;

namespace {

size_t countOf(const std::string& text, const std::string& part)
{
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

class TextureReloadAsync : public kz::test::EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        runScene(Scene::create());
    }

    // A texture read from a file of its own, with its pixels given back.
    Texture2D* unloadedTexture(const std::string& name, int side = 64)
    {
        files.writePNG(name, side, side, [](int x, int y) { return Color4B(x & 255, y & 255, 90, 255); });
        Texture2D* texture = cache()->addImage(name);
        EXPECT_NE(texture, nullptr);
        if (texture) {
            EXPECT_TRUE(texture->unloadPixels());
        }
        return texture;
    }

    static TextureCache* cache() { return Director::getInstance()->getTextureCache(); }

    // Frames, with a little real time between them for the worker, until the queue is empty.
    void stepUntilDecodesDone()
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (cache()->getPendingDecodeCount() > 0 && std::chrono::steady_clock::now() < deadline) {
            step(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_EQ(cache()->getPendingDecodeCount(), 0u) << "the worker did not finish";
    }

    RenderFiles files;
};

}  // namespace

TEST_F(TextureReloadAsync, TheDecodedPixelsArriveInALaterFrameOneUploadPerFrame)
{
    std::vector<Texture2D*> textures;
    for (const char* name : {"a.png", "b.png", "c.png"}) textures.push_back(unloadedTexture(name));
    const unsigned int drawReloads = Texture2D::getReloadsOnDraw();

    for (Texture2D* texture : textures) {
        EXPECT_TRUE(texture->reloadPixelsAsync());
        EXPECT_TRUE(texture->isReloadPending());
        EXPECT_TRUE(texture->reloadPixelsAsync()) << "asking again changes nothing";
    }
    EXPECT_EQ(cache()->getPendingDecodeCount(), 3u);
    for (Texture2D* texture : textures) EXPECT_FALSE(texture->hasPixels()) << "nothing arrives within the request";

    // Once all three are decoded, each frame uploads one of them, in the order asked.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline && cache()->getPendingDecodeCount() > 0) {
        const int before = textures[0]->hasPixels() + textures[1]->hasPixels() + textures[2]->hasPixels();
        step(1);
        const int after = textures[0]->hasPixels() + textures[1]->hasPixels() + textures[2]->hasPixels();
        ASSERT_LE(after - before, 1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    for (Texture2D* texture : textures) {
        EXPECT_TRUE(texture->hasPixels());
        EXPECT_FALSE(texture->isReloadPending());
        EXPECT_EQ(texture->getPixelsWide(), 64);
    }
    EXPECT_EQ(Texture2D::getReloadsOnDraw(), drawReloads);
    EXPECT_TRUE(textures[0]->reloadPixelsAsync()) << "a texture holding its pixels needs nothing";
    EXPECT_EQ(cache()->getPendingDecodeCount(), 0u);
}

TEST_F(TextureReloadAsync, WhatHappensToTheTextureFirstWinsOverTheLateResult)
{
    // Large enough that the decode is still running when the texture changes its mind.
    Texture2D* unloadedAgain = unloadedTexture("unloaded.png", 512);
    Texture2D* readAtOnce = unloadedTexture("needed.png", 512);
    ASSERT_TRUE(unloadedAgain && readAtOnce);

    ASSERT_TRUE(unloadedAgain->reloadPixelsAsync());
    ASSERT_TRUE(unloadedAgain->unloadPixels());
    EXPECT_FALSE(unloadedAgain->isReloadPending());

    // A texture that must be drawn before its decode is done is read synchronously, at once.
    ASSERT_TRUE(readAtOnce->reloadPixelsAsync());
    ASSERT_TRUE(readAtOnce->reloadPixels());
    EXPECT_TRUE(readAtOnce->hasPixels());
    const unsigned int generation = Texture2D::getContentGeneration();

    stepUntilDecodesDone();
    EXPECT_FALSE(unloadedAgain->hasPixels()) << "unloaded after the request: the result is dropped";
    EXPECT_EQ(Texture2D::getContentGeneration(), generation) << "no second upload into either texture";

    // Asked again later, the unloaded one does come back.
    ASSERT_TRUE(unloadedAgain->reloadPixelsAsync());
    stepUntilDecodesDone();
    EXPECT_TRUE(unloadedAgain->hasPixels());
}

TEST_F(TextureReloadAsync, ATextureReleasedBeforeItsDecodeFinishesIsNeverTouched)
{
    std::vector<Texture2D*> textures;
    for (int i = 0; i < 4; ++i) textures.push_back(unloadedTexture("released" + std::to_string(i) + ".png", 512));
    for (Texture2D* texture : textures) ASSERT_TRUE(texture->reloadPixelsAsync());
    // Only the cache held them: removed from it, they are gone (AddressSanitizer watches the rest).
    for (Texture2D* texture : textures) cache()->removeTexture(texture);
    stepUntilDecodesDone();
}

TEST_F(TextureReloadAsync, AFileThatCannotBeDecodedIsLoggedOnceAndReported)
{
    Texture2D* texture = unloadedTexture("broken.png");
    ASSERT_NE(texture, nullptr);
    files.writeText("broken.png", "not a picture any more");

    testing::internal::CaptureStderr();
    ASSERT_TRUE(texture->reloadPixelsAsync());
    stepUntilDecodesDone();
    step(5);
    EXPECT_FALSE(texture->reloadPixelsAsync()) << "a failed decode is reported like a failed read";
    step(5);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(texture->hasPixels());
    EXPECT_FALSE(texture->isReloadPending());
    EXPECT_EQ(countOf(log, "Texture2D: cannot read " + files.root() + "broken.png again"), 1u) << log;

    // Mended on disk, a synchronous read still brings it back.
    files.writePNG("broken.png", 64, 64, [](int, int) { return Color4B::RED; });
    EXPECT_TRUE(texture->reloadPixels());
    EXPECT_TRUE(texture->reloadPixelsAsync());
}

TEST_F(TextureReloadAsync, OnlyTexturesReadFromFilesCanBeReadAgain)
{
    const unsigned char red[] = {255, 0, 0, 255};
    Image image;
    ASSERT_TRUE(image.initWithRawData(red, 4, 1, 1, 8));
    auto* fromMemory = new Texture2D();
    ASSERT_TRUE(fromMemory->initWithImage(&image));
    EXPECT_TRUE(fromMemory->reloadPixelsAsync()) << "it holds its pixels";
    fromMemory->release();
    EXPECT_EQ(cache()->getPendingDecodeCount(), 0u);
}

TEST(TextureReloadAsyncShutdown, EndingTheEngineWithDecodesInFlightJoinsTheWorker)
{
    kz::test::Harness::start();
    std::vector<Texture2D*> heldElsewhere;
    {
        RenderFiles files;
        for (int i = 0; i < 4; ++i) {
            const std::string name = "big" + std::to_string(i) + ".png";
            files.writePNG(name, 512, 512, [](int x, int y) { return Color4B(x & 255, y & 255, 7, 255); });
            Texture2D* texture = Director::getInstance()->getTextureCache()->addImage(name);
            ASSERT_NE(texture, nullptr);
            // Some are held elsewhere too, so they outlive the cache that decodes for them.
            if (i % 2 == 0) {
                texture->retain();
                heldElsewhere.push_back(texture);
            }
            texture->unloadPixels();
            texture->reloadPixelsAsync();
        }
        EXPECT_GT(Director::getInstance()->getTextureCache()->getPendingDecodeCount(), 0u);
    }
    kz::test::Harness::stop();
    for (Texture2D* texture : heldElsewhere) {
        EXPECT_FALSE(texture->isReloadPending()) << "nothing is on its way any more";
        texture->release();
    }
}

// The queue itself: results come back oldest first, failures as null, at most the asked number
// of images per delivery, and never for a cancelled ticket.
TEST(ImageDecodeQueue, DeliversInOrderWithinTheLimitAndNeverWhatWasCancelled)
{
    RenderFiles files;
    std::vector<std::string> paths;
    for (const char* name : {"one.png", "two.png", "cancelled.png", "three.png"}) {
        paths.push_back(files.writePNG(name, 16, 8, [](int, int) { return Color4B::BLUE; }));
    }
    paths.push_back(files.writeText("broken.png", "no picture"));
    paths.push_back(files.root() + "missing.png");

    std::vector<std::string> delivered;
    ImageDecodeQueue queue;
    std::vector<std::shared_ptr<ImageDecodeQueue::Ticket>> tickets;
    for (const std::string& path : paths) {
        tickets.push_back(queue.enqueue(path, [&delivered, path](Image* image) {
            delivered.push_back(path.substr(path.rfind('/') + 1) + (image ? " 16x8" : " failed"));
            if (image) {
                EXPECT_EQ(image->getWidth() * 100 + image->getHeight(), 1608);
            }
        }));
    }
    tickets[2]->cancel();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    auto allFinished = [&tickets] {
        for (auto& ticket : tickets) {
            if (!ticket->isFinished() && !ticket->isCancelled()) return false;
        }
        return true;
    };
    while (!allFinished() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(allFinished());
    EXPECT_TRUE(tickets[0]->getImage() != nullptr);
    EXPECT_TRUE(tickets[4]->getImage() == nullptr);

    // The failures come with the first delivery, since they cost nothing to hand over.
    queue.deliverFinished(1);
    EXPECT_EQ(delivered, (std::vector<std::string>{"one.png 16x8", "broken.png failed", "missing.png failed"}));
    queue.deliverFinished(1);
    queue.deliverFinished(5);
    EXPECT_EQ(delivered, (std::vector<std::string>{"one.png 16x8", "broken.png failed", "missing.png failed",
                                                   "two.png 16x8", "three.png 16x8"}));
    EXPECT_EQ(queue.getOutstandingCount(), 0u);
    EXPECT_EQ(queue.deliverFinished(5), 0u);
}
