/*
 * Loads plist sprite sheets in formats 0 to 3 through SpriteFrameCache. Every sheet describes the
 * same trimmed star, so rect, offset, original size, rotation and the quads of Sprites built from
 * the frames can be compared across formats. sheet() wraps frame entries with metadata giving the
 * format, texture name and a 128x128 size, and starOfFormat() writes the star with each format's
 * keys. The fixture writes a white 128x128 sheet.png first and empties the process-wide cache
 * afterwards. Further tests cover duplicate names, unloading, broken sheets and doubled content
 * scale.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "cocos2d.h"
#include "engine/render/RenderFixtures.h"
#include "support/TestHarness.h"

using namespace cocos2d;
using testing::HasSubstr;

namespace {

// One star, 64x64 when whole, trimmed to 30x50 starting 20 pixels in from the left and 6 down
// from the top, so its offset is (3, 1). Formats 2 and 3 store it turned a quarter clockwise at
// (2, 44); formats 0 and 1 store it upright at the same place.
const char* const kHeader = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0"><dict><key>frames</key><dict>)";

// The default texture name matches the file the fixture writes; passing another name gives a sheet
// whose texture is missing.
std::string sheet(int format, const std::string& frames, const std::string& texture = "sheet.png")
{
    return std::string(kHeader) + frames + "</dict><key>metadata</key><dict><key>format</key><integer>" +
           std::to_string(format) + "</integer><key>textureFileName</key><string>" + texture +
           "</string><key>size</key><string>{128,128}</string></dict></dict></plist>";
}

std::string starOfFormat(int format)
{
    switch (format) {
    // Flat numeric keys. originalHeight is written as −64, yet the test expects an original height
    // of 64.
    case 0:
        return "<key>star.png</key><dict><key>x</key><real>2</real><key>y</key><real>44</real>"
               "<key>width</key><real>30</real><key>height</key><real>50</real>"
               "<key>offsetX</key><real>3</real><key>offsetY</key><real>1</real>"
               "<key>originalWidth</key><integer>64</integer><key>originalHeight</key><integer>-64</integer></dict>";
    // Rect, offset and source size as brace strings, with no rotation key, so the frame is
    // upright.
    case 1:
        return "<key>star.png</key><dict><key>frame</key><string>{{2,44},{30,50}}</string>"
               "<key>offset</key><string>{3,1}</string><key>sourceSize</key><string>{64,64}</string></dict>";
    // sourceColorRect repeats the trim box inside the 64x64 source: 20 in, 6 down, 30x50.
    case 2:
        return "<key>star.png</key><dict><key>frame</key><string>{{2,44},{30,50}}</string>"
               "<key>offset</key><string>{3,1}</string><key>rotated</key><true/>"
               "<key>sourceColorRect</key><string>{{20,6},{30,50}}</string>"
               "<key>sourceSize</key><string>{64,64}</string></dict>";
    // textureRect holds a 99x99 size that the loader must ignore in favour of spriteSize. The
    // aliases array names the same frame "twinkle".
    default:
        return "<key>star.png</key><dict><key>aliases</key><array><string>twinkle</string></array>"
               "<key>spriteOffset</key><string>{3,1}</string><key>spriteSize</key><string>{30,50}</string>"
               "<key>spriteSourceSize</key><string>{64,64}</string>"
               "<key>textureRect</key><string>{{2,44},{99,99}}</string><key>textureRotated</key><true/></dict>";
    }
}

class SpriteFrames : public kz::test::EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        files = std::make_unique<RenderFiles>();
        // Matches the 128x128 size in the metadata, so texture coordinates are multiples of 1/128.
        files->writePNG("sheet.png", 128, 128, [](int, int) { return Color4B::WHITE; });
    }
    void TearDown() override
    {
        // Runs before the files go, because the cache is a singleton and would otherwise carry
        // frames into the next test.
        SpriteFrameCache::getInstance()->removeSpriteFrames();
        files.reset();
        EngineTest::TearDown();
    }
    std::unique_ptr<RenderFiles> files;
};

}  // namespace

TEST_F(SpriteFrames, EveryFormatGivesTheSameTrimmedStar)
{
    for (int format = 0; format <= 3; ++format) {
        SCOPED_TRACE("format " + std::to_string(format));
        // Each format gets its own file name.
        const std::string plist = "sheet" + std::to_string(format) + ".plist";
        files->writeText(plist, sheet(format, starOfFormat(format)));
        auto* cache = SpriteFrameCache::getInstance();
        // Emptied first, because the first definition of a name wins; otherwise the star of format
        // 0 would answer for every later format.
        cache->removeSpriteFrames();
        cache->addSpriteFramesWithFile(plist);

        SpriteFrame* frame = cache->getSpriteFrameByName("star.png");
        ASSERT_NE(frame, nullptr);
        const bool rotated = format >= 2;
        EXPECT_EQ(frame->isRotated(), rotated);
        EXPECT_TRUE(frame->getRect().equals(Rect(2, 44, 30, 50)));  // format 3: size from spriteSize
        EXPECT_TRUE(frame->getOffset().equals(Vec2(3, 1)));
        EXPECT_TRUE(frame->getOriginalSize().equals(Size(64, 64)));

        Sprite* sprite = Sprite::createWithSpriteFrameName("star.png");
        ASSERT_NE(sprite, nullptr);
        // The content size is the untrimmed 64x64, not the 30x50 trim.
        EXPECT_TRUE(sprite->getContentSize().equals(Size(64, 64)));
        const auto& quad = sprite->getQuad();
        // x: 3 + (64 − 30) / 2 = 20, and tr.x = 20 + 30 = 50. y: 1 + (64 − 50) / 2 = 8, and tr.y =
        // 8 + 50 = 58.
        EXPECT_FLOAT_EQ(quad.bl.vertices.x, 20);  // offset + (original - trimmed) / 2
        EXPECT_FLOAT_EQ(quad.bl.vertices.y, 8);
        EXPECT_FLOAT_EQ(quad.tr.vertices.x, 50);
        EXPECT_FLOAT_EQ(quad.tr.vertices.y, 58);

        // Texture coordinates: upright, or the rotated box read back upright.
        const float s = 1.0f / 128;
        // Rotated, the box occupies 50 wide and 30 tall at (2, 44), so u spans 2..52 and v spans
        // 44..74. The corners map so that bl reads (2, 44) and tr reads (52, 74).
        if (rotated) {
            EXPECT_FLOAT_EQ(quad.bl.texCoords.u, 2 * s);
            EXPECT_FLOAT_EQ(quad.bl.texCoords.v, 44 * s);
            EXPECT_FLOAT_EQ(quad.br.texCoords.u, 2 * s);
            EXPECT_FLOAT_EQ(quad.br.texCoords.v, 74 * s);
            EXPECT_FLOAT_EQ(quad.tl.texCoords.u, 52 * s);
            EXPECT_FLOAT_EQ(quad.tl.texCoords.v, 44 * s);
            EXPECT_FLOAT_EQ(quad.tr.texCoords.u, 52 * s);
            EXPECT_FLOAT_EQ(quad.tr.texCoords.v, 74 * s);
        } else {
            EXPECT_FLOAT_EQ(quad.bl.texCoords.u, 2 * s);
            EXPECT_FLOAT_EQ(quad.bl.texCoords.v, 94 * s);
            EXPECT_FLOAT_EQ(quad.tr.texCoords.u, 32 * s);
            EXPECT_FLOAT_EQ(quad.tr.texCoords.v, 44 * s);
        }
    }
    // Format 3 aliases find the same frame.
    EXPECT_EQ(SpriteFrameCache::getInstance()->getSpriteFrameByName("twinkle"),
              SpriteFrameCache::getInstance()->getSpriteFrameByName("star.png"));
}

TEST_F(SpriteFrames, FlipMirrorsTheTrimOffset)
{
    files->writeText("sheet.plist", sheet(2, starOfFormat(2)));
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile("sheet.plist");
    Sprite* sprite = Sprite::createWithSpriteFrameName("star.png");
    ASSERT_NE(sprite, nullptr);
    sprite->setFlippedX(true);
    EXPECT_FLOAT_EQ(sprite->getQuad().bl.vertices.x, 14);  // -3 + (64 - 30) / 2
    EXPECT_FLOAT_EQ(sprite->getQuad().bl.vertices.y, 8);
    sprite->setFlippedY(true);
    EXPECT_FLOAT_EQ(sprite->getQuad().bl.vertices.y, 6);  // -1 + (64 - 50) / 2
    // Stretching the content box scales the quad and the offset alike.
    sprite->setFlippedX(false);
    sprite->setFlippedY(false);
    // Stretches the content to 2 times the width and a quarter of the height: bl.x = 20 × 2 = 40,
    // and tr.y = 58 × 32/64 = 29.
    sprite->setContentSize(Size(128, 32));
    EXPECT_FLOAT_EQ(sprite->getQuad().bl.vertices.x, 40);
    EXPECT_FLOAT_EQ(sprite->getQuad().tr.vertices.y, 29);
}

TEST_F(SpriteFrames, FirstDefinitionWinsAndASheetLoadsOnce)
{
    files->writeText("a.plist", sheet(1, starOfFormat(1)));
    files->writeText("b.plist", sheet(2, starOfFormat(2)));
    auto* cache = SpriteFrameCache::getInstance();
    cache->addSpriteFramesWithFile("a.plist");
    SpriteFrame* first = cache->getSpriteFrameByName("star.png");
    cache->addSpriteFramesWithFile("b.plist");
    // The rotated star of b.plist does not replace the upright one from a.plist.
    EXPECT_EQ(cache->getSpriteFrameByName("star.png"), first);
    EXPECT_FALSE(first->isRotated());
    EXPECT_TRUE(cache->isSpriteFramesWithFileLoaded("a.plist"));

    // Removing a.plist also removes star.png, because b.plist's duplicate was never added.
    cache->removeSpriteFramesFromFile("a.plist");
    EXPECT_FALSE(cache->isSpriteFramesWithFileLoaded("a.plist"));
    // A lookup that misses logs the name; the log is captured to check it.
    testing::internal::CaptureStderr();
    EXPECT_EQ(cache->getSpriteFrameByName("star.png"), nullptr);
    EXPECT_THAT(testing::internal::GetCapturedStderr(), HasSubstr("star.png"));
}

TEST_F(SpriteFrames, BrokenSheetsLogAndAddNothing)
{
    struct Case {
        const char* file;
        std::string contents;
    };
    // In order: truncated XML, an empty frames dict with no metadata, frames that are not a dict,
    // an unknown format, a missing texture, and a missing file.
    const std::vector<Case> cases = {
        {"garbage.plist", "<plist><dict><key>frames</key><dict><key>star.png"},
        {"noframes.plist", std::string(kHeader) + "</dict></dict></plist>"},
        {"framesnotdict.plist", "<plist><dict><key>frames</key><string>none</string></dict></plist>"},
        {"format7.plist", sheet(7, starOfFormat(1))},
        {"notexture.plist", sheet(1, starOfFormat(1), "absent.png")},
        {"missing.plist", ""},
    };
    auto* cache = SpriteFrameCache::getInstance();
    for (const auto& c : cases) {
        // An empty contents string means no file is written, so the load meets a missing file.
        if (!c.contents.empty()) files->writeText(c.file, c.contents);
        testing::internal::CaptureStderr();
        cache->addSpriteFramesWithFile(c.file);
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_THAT(log, HasSubstr(c.file)) << c.file;
        // Swallows the log from the failed lookup, so it cannot leak into the next case's capture.
        testing::internal::CaptureStderr();
        EXPECT_EQ(cache->getSpriteFrameByName("star.png"), nullptr) << c.file;
        testing::internal::GetCapturedStderr();
    }
    // A format 3 sheet without the aliases key still loads.
    std::string noAliases = starOfFormat(3);
    // Cuts out the whole aliases key and its array, measured by that exact text.
    noAliases.replace(noAliases.find("<key>aliases</key>"),
                      std::string("<key>aliases</key><array><string>twinkle</string></array>").size(), "");
    files->writeText("noaliases.plist", sheet(3, noAliases));
    cache->addSpriteFramesWithFile("noaliases.plist");
    EXPECT_NE(cache->getSpriteFrameByName("star.png"), nullptr);
}

class ContentScale : public DoubleContentScaleTest {};

TEST_F(ContentScale, TexturesAndFramesMeasureInPoints)
{
    RenderFiles files;
    files.writePNG("big.png", 64, 32, [](int, int) { return Color4B::WHITE; });
    // In pixels: a 32x32 frame, offset (2, 0), from a 40x32 source.
    files.writeText("big.plist",
                    sheet(1,
                          "<key>half.png</key><dict><key>frame</key><string>{{0,0},{32,32}}</string>"
                          "<key>offset</key><string>{2,0}</string><key>sourceSize</key><string>{40,32}</string></dict>",
                          "big.png"));

    Texture2D* texture = Director::getInstance()->getTextureCache()->addImage("big.png");
    ASSERT_NE(texture, nullptr);
    // At content scale 2, 64x32 pixels measure 32x16 points.
    EXPECT_TRUE(texture->getContentSize().equals(Size(32, 16)));
    EXPECT_TRUE(texture->getContentSizeInPixels().equals(Size(64, 32)));
    Sprite* whole = Sprite::create("big.png");
    ASSERT_NE(whole, nullptr);
    EXPECT_TRUE(whole->getContentSize().equals(Size(32, 16)));
    EXPECT_FLOAT_EQ(whole->getQuad().tr.texCoords.u, 1.0f);

    SpriteFrameCache::getInstance()->addSpriteFramesWithFile("big.plist");
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName("half.png");
    ASSERT_NE(frame, nullptr);
    // Every pixel measure halves: rect 32 → 16, offset 2 → 1, original 40x32 → 20x16.
    EXPECT_TRUE(frame->getRect().equals(Rect(0, 0, 16, 16)));
    EXPECT_TRUE(frame->getRectInPixels().equals(Rect(0, 0, 32, 32)));
    EXPECT_TRUE(frame->getOffset().equals(Vec2(1, 0)));
    EXPECT_TRUE(frame->getOriginalSize().equals(Size(20, 16)));
    // This fixture has no teardown of its own, so the frames are removed here.
    SpriteFrameCache::getInstance()->removeSpriteFrames();
}
