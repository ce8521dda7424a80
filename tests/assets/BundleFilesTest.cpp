// The files the play scene and the menu's galleries name, in both sets.
#include <gtest/gtest.h>

#include <cstdlib>

#include "BundleLayout.h"
#include "BundleReader.h"
#include "Hashing.h"
#include "PngFile.h"
#include "support/UnpackedResources.h"

using namespace bundletest;

namespace {

// Checks the files the bundle generator wrote under KZ_BUNDLE_DIR and the unpacked resource
// folder. Images, particle plists, preview sheets and shelf label pieces must exist in both the hd
// and sd sets, with sd sizes exactly half of hd where sizes are checked. Sounds, music and voices
// are read from the unpacked resource folder and must pass minimum sizes. The shelf label's caps
// are compared pixel by pixel with its middle, and the credits text must contain given names.
TEST(BundleFiles, PlaySceneImagesExistInBothSetsAtHalfSizeInSd)
{
    std::vector<std::string> images{"main-menu-bg.png",  "empty-rect.png",   "button-back-normal.png",
                                    "button-replay.png", "button-next.png",  "brush.png",
                                    "touch-rect.png",    "white-circle.png", "dot-effect.png"};
    // Dot images are numbered 1 to 9, while backgroundFile takes a zero-based index, so both come
    // from the same loop through p - 1.
    for (int p = 1; p <= 9; ++p) {
        images.push_back("dot/" + std::to_string(p) + ".png");
        images.push_back(assetgen::backgroundFile(p - 1));
    }
    for (const auto& image : images) {
        EXPECT_TRUE(bundleHas("hd/" + image)) << image;
        EXPECT_TRUE(bundleHas("sd/" + image)) << image;
    }
    // Only the brush has its size checked: its hd width must equal kBrushPixels, and sd must be
    // exactly half in both dimensions, e.g. hd 128 wide means sd 64.
    assetgen::Image hd = assetgen::readPng(bundlePath("hd/brush.png")),
                    sd = assetgen::readPng(bundlePath("sd/brush.png"));
    EXPECT_EQ(hd.width(), assetgen::kBrushPixels);
    EXPECT_EQ(sd.width() * 2, hd.width());
    EXPECT_EQ(sd.height() * 2, hd.height());
}

TEST(BundleFiles, ParticleFilesPointAtTheirTextureAndShrinkForSd)
{
    struct Particles {
        const char* file;
        const char* texture;
        const char* hdSize;
        const char* sdSize;
    };
    // Sizes are matched as literal plist text, so each sd value must be exactly half the hd one,
    // e.g. 44 against 22. Both systems draw with the same texture.
    const Particles files[] = {{"dot-effect.plist", "dot-effect.png", "<real>44</real>", "<real>22</real>"},
                               {"dust.plist", "dot-effect.png", "<real>56</real>", "<real>28</real>"}};
    for (const auto& f : files) {
        for (const char* set : {"hd", "sd"}) {
            std::string text = assetgen::readFile(bundlePath(std::string(set) + "/" + f.file));
            // Only checks that the texture name appears somewhere as a string element, not under
            // which key.
            EXPECT_NE(text.find(std::string("<string>") + f.texture + "</string>"), std::string::npos) << set << f.file;
            EXPECT_TRUE(bundleHas(std::string(set) + "/" + f.texture)) << set << f.texture;
            // A system that emits for ever never ends, so it could never remove itself.
            EXPECT_EQ(text.find("<key>duration</key><real>-1"), std::string::npos) << f.file;
        }
        // Sizes are checked outside the set loop because each set expects a different value.
        EXPECT_NE(assetgen::readFile(bundlePath(std::string("hd/") + f.file)).find(f.hdSize), std::string::npos)
            << f.file;
        EXPECT_NE(assetgen::readFile(bundlePath(std::string("sd/") + f.file)).find(f.sdSize), std::string::npos)
            << f.file;
    }
}

// Sounds, music and voices ship in the resource archive.
std::string unpacked(const std::string& name) { return kz_test::unpackedResourceFolder() + name; }

TEST(BundleFiles, SoundsVoicesAndMusicExist)
{
    for (const char* effect :
         {"click", "brush", "show-char", "game-right", "puzzles-shake1", "puzzles-shake2", "puzzles-shuffle",
          "brush-correct", "puzzles-get", "puzzles-correct", "puzzles-put", "puzzles-end"}) {
        // Each effect must be over 1000 bytes and start with "RIFF", the marker that opens a WAV
        // file.
        std::string wav = assetgen::readFile(unpacked(std::string("sounds/") + effect + ".wav"));
        EXPECT_GT(wav.size(), 1000u) << effect;
        EXPECT_EQ(wav.substr(0, 4), "RIFF") << effect;
    }
    for (const char* music : {"sounds/ep-fanfars.mp3", "sounds/background-game.mp3"})
        EXPECT_GT(assetgen::readFile(unpacked(music)).size(), 10000u) << music;
    // Nine packs of twelve levels make 108 voice files, each over 2000 bytes; a failure prints
    // pack/level.
    for (int p = 0; p < 9; ++p)
        for (int l = 0; l < 12; ++l)
            EXPECT_GT(assetgen::readFile(unpacked(assetgen::voiceFileName(p, l))).size(), 2000u) << p << "/" << l;
}

TEST(BundleFiles, GalleryPreviewSheetsHoldBothPreviewsOfEveryPicture)
{
    for (int p = 0; p < 9; ++p) {
        for (const char* set : {"hd/", "sd/"}) {
            Sheet sheet;
            std::string error;
            // The set string already ends in a slash, so this builds e.g. "hd/" + base + ".plist".
            // A sheet that fails to load ends the test with the loader's message.
            ASSERT_TRUE(sheet.load(set + assetgen::previewSheetBase(p) + ".plist", error)) << error;
            for (int l = 0; l < 12; ++l) {
                std::string key = assetgen::pictureKey(p, l);
                EXPECT_TRUE(sheet.has(key + "-preview-full.png")) << set << key;
                EXPECT_TRUE(sheet.has(key + "-preview-white.png")) << set << key;
            }
        }
    }
}

// The shelf's label is a left cap, a stretched middle and a right cap side by side: where a cap
// meets the middle its edge column must be the middle's own colour, or a seam shows.
TEST(BundleFiles, TheShelfLabelsCapsMeetItsMiddleWithoutASeam)
{
    for (const std::string set : {"hd/", "sd/"}) {
        const assetgen::Image left = assetgen::readPng(bundlePath(set + "shelf/label_left.png"));
        const assetgen::Image middle = assetgen::readPng(bundlePath(set + "shelf/label_center.png"));
        const assetgen::Image right = assetgen::readPng(bundlePath(set + "shelf/label_right.png"));
        ASSERT_FALSE(left.empty() || middle.empty() || right.empty()) << set;
        // Rows are compared at the same y in all three images, so their heights must match.
        ASSERT_EQ(left.height(), middle.height());
        ASSERT_EQ(right.height(), middle.height());
        // Two pixels count as close when each of the four channels differs by at most 8.
        auto close = [](const uint8_t* a, const uint8_t* b) {
            for (int c = 0; c < 4; ++c) {
                if (std::abs(a[c] - b[c]) > 8) return false;
            }
            return true;
        };
        // The rows between the middle's top and bottom outlines.
        int seamRows = 0;
        // Skips the top and bottom eighth of rows, where the outlines are; with height 64, rows 8
        // to 55 are checked.
        for (int y = middle.height() / 8; y < middle.height() - middle.height() / 8; ++y) {
            const uint8_t* inside = middle.pixel(middle.width() / 2, y);
            // The left cap's last column and the right cap's first column are compared with the
            // middle's centre column on the same row.
            if (!close(left.pixel(left.width() - 1, y), inside) || !close(right.pixel(0, y), inside)) ++seamRows;
        }
        EXPECT_EQ(seamRows, 0) << set;
    }
}

TEST(BundleFiles, CreditsNameOpenMojiAndItsLicence)
{
    // The credits file sits at the bundle root, not in a set, and is searched for two plain
    // substrings.
    std::string credits = assetgen::readFile(bundlePath("credits.txt"));
    EXPECT_NE(credits.find("OpenMoji"), std::string::npos);
    EXPECT_NE(credits.find("CC BY-SA 4.0"), std::string::npos);
}

}  // namespace
