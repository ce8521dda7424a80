#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>

#include "engine/render/RenderFixtures.h"
#include "platform/CCImage.h"
#include "renderer/CCTexture2D.h"
#include "renderer/CCTextureCache.h"
#include "support/TestTextures.h"

using namespace cocos2d;
using testing::HasSubstr;

TEST(Image, PNGIsPremultipliedOnLoadAndSavedBackStraight)
{
    RenderFiles files;
    files.writePNG("half.png", 2, 1,
                   [](int x, int) { return x == 0 ? Color4B(200, 100, 50, 255) : Color4B(200, 100, 50, 128); });

    Image image;
    ASSERT_TRUE(image.initWithImageFile("half.png"));
    EXPECT_EQ(image.getWidth(), 2);
    EXPECT_EQ(image.getHeight(), 1);
    EXPECT_TRUE(image.hasAlpha());
    EXPECT_TRUE(image.hasPremultipliedAlpha());
    const unsigned char* p = image.getData();
    EXPECT_EQ((std::vector<int>{p[0], p[1], p[2], p[3]}), (std::vector<int>{200, 100, 50, 255}));
    EXPECT_EQ((std::vector<int>{p[4], p[5], p[6], p[7]}), (std::vector<int>{100, 50, 25, 128}));

    // Saving undoes the premultiplication, so a round trip keeps the straight colours (within rounding).
    ASSERT_TRUE(image.saveToFile(files.root() + "again.png", false));
    Image::setPNGPremultipliedAlphaEnabled(false);
    Image again;
    const bool loaded = again.initWithImageFile("again.png");
    Image::setPNGPremultipliedAlphaEnabled(true);
    ASSERT_TRUE(loaded);
    EXPECT_NEAR(again.getData()[4], 200, 2);
    EXPECT_NEAR(again.getData()[5], 100, 2);
    EXPECT_EQ(again.getData()[7], 128);
}

TEST(Image, MissingOrBrokenFilesLogTheirNameAndFail)
{
    RenderFiles files;
    files.writeText("garbage.png", "this is not a picture");
    // A real PNG cut short after its header.
    files.writePNG("whole.png", 8, 8, [](int, int) { return Color4B::RED; });
    const std::string whole = kz_test::readFile(files.root() + "whole.png");
    files.writeText("truncated.png", whole.substr(0, 40));

    for (const std::string name : {"missing.png", "garbage.png", "truncated.png"}) {
        testing::internal::CaptureStderr();
        Image image;
        EXPECT_FALSE(image.initWithImageFile(name)) << name;
        EXPECT_THAT(testing::internal::GetCapturedStderr(), HasSubstr(name));
        EXPECT_EQ(image.getDataLen(), 0) << name;
    }
}

// Decoding in a child process whose address space has room for 512 MB more than it uses: a
// loader that allocates what a header claims dies there instead of taking the machine's memory.
void decodeWithBoundedMemory(const std::vector<unsigned char>& png)
{
    std::ifstream status("/proc/self/statm");
    unsigned long long pages = 0;
    status >> pages;
    const rlim_t room = static_cast<rlim_t>(pages) * static_cast<rlim_t>(sysconf(_SC_PAGESIZE)) + (512ull << 20);
    struct rlimit limit = {room, room};
    setrlimit(RLIMIT_AS, &limit);
    Image image;
    const bool decoded = image.initWithImageData(png.data(), static_cast<ssize_t>(png.size()));
    std::_Exit(!decoded && image.getDataLen() == 0 ? 0 : 1);
}

TEST(ImageDeathTest, AHeaderAloneNeverMakesTheLoaderAllocateWhatItClaims)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const struct {
        uint32_t width, height;
    } headers[] = {
        {32767, 32767},  // 4.3 GB in RGBA, just inside what 32-bit sizes can express
        {65536, 65536},  // 16 GB: wraps to nothing in 32 bits
        {16384, 4096},   // within the size limits, but nowhere near enough data
        {1000000, 1},    // wider than any texture
    };
    for (const auto& header : headers) {
        SCOPED_TRACE(std::to_string(header.width) + "x" + std::to_string(header.height));
        EXPECT_EXIT(decodeWithBoundedMemory(kz_test::pngWithHeaderOnly(header.width, header.height)),
                    testing::ExitedWithCode(0), "");
    }
}

TEST(Image, LargePicturesWithTheirDataStillLoad)
{
    // 2048 x 1024 of one colour compresses to a few kilobytes, well within what deflate allows.
    RenderFiles files;
    files.writePNG("large.png", 2048, 1024, [](int, int) { return Color4B(10, 20, 30, 255); });
    Image image;
    ASSERT_TRUE(image.initWithImageFile("large.png"));
    EXPECT_EQ(image.getDataLen(), 2048 * 1024 * 4);
    EXPECT_EQ(image.getData()[2], 30);
}

TEST(Image, SavingWhereNothingCanBeWrittenFails)
{
    const unsigned char pixel[] = {1, 2, 3, 4};
    Image image;
    ASSERT_TRUE(image.initWithRawData(pixel, 4, 1, 1, 8));
    testing::internal::CaptureStderr();
    EXPECT_FALSE(image.saveToFile("/nonexistent-folder/shot.png"));
    EXPECT_THAT(testing::internal::GetCapturedStderr(), HasSubstr("/nonexistent-folder/shot.png"));
    Image empty;
    EXPECT_FALSE(empty.saveToFile("/tmp/never-written.png"));
}

TEST(TextureCache, SharesTexturesByFileAndDropsOnlyUnusedOnes)
{
    RenderFiles files;
    files.writePNG("a.png", 4, 2, [](int, int) { return Color4B::WHITE; });
    files.writePNG("b.png", 2, 2, [](int, int) { return Color4B::WHITE; });
    TextureCache cache;

    Texture2D* a = cache.addImage("a.png");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(cache.addImage(files.root() + "a.png"), a);  // same file by another name
    EXPECT_EQ(cache.getTextureForKey("a.png"), a);
    EXPECT_EQ(a->getPixelsWide(), 4);
    EXPECT_EQ(a->getPixelsHigh(), 2);
    EXPECT_TRUE(a->hasPremultipliedAlpha());

    Texture2D* b = cache.addImage("b.png");
    ASSERT_NE(b, nullptr);
    b->retain();  // someone still shows b
    cache.removeUnusedTextures();
    EXPECT_EQ(cache.getTextureForKey("a.png"), nullptr);
    EXPECT_EQ(cache.getTextureForKey("b.png"), b);
    cache.removeTexture(b);
    EXPECT_EQ(cache.getTextureCount(), 0u);
    EXPECT_EQ(b->getReferenceCount(), 1u);
    b->release();

    testing::internal::CaptureStderr();
    EXPECT_EQ(cache.addImage("nowhere.png"), nullptr);
    EXPECT_THAT(testing::internal::GetCapturedStderr(), HasSubstr("nowhere.png"));
}
