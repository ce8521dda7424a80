// Every picture's scene file, checked against what the play scene relies on
// and against the images it names.
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "BundleLayout.h"
#include "BundleReader.h"
#include "Hashing.h"
#include "PackList.h"
#include "PictureArt.h"

using namespace cocosbuilder;
using namespace bundletest;
using assetgen::Image;

namespace {

// Seven members that every picture file must assign, each one a CCSprite.
const char* const kMembers[] = {
    "bg",       "drawingLayer", "puzzlesLayer", "animationLayer", "brushPositionsLayer", "puzzlesPositionsLayer",
    "dashLayer"};

// One parsed picture scene, with its pack, its index and the piece count that packs.txt lists for
// it.
struct LoadedPicture {
    int pack = 0, picture = 0;
    int listedPieces = 0;
    CCBDocument document;
};

std::string name(const LoadedPicture& p) { return assetgen::sceneFileName(p.pack, p.picture); }
// Follows findMember to the node assigned to that member name.
const CCBNodeDesc& member(const LoadedPicture& p, const char* name) { return *findMember(p.document.root, name); }

class PictureScenes : public ::testing::Test {
protected:
    // Runs once for the suite. It parses packs.txt, loads every picture's scene file it lists, and
    // keeps a copy of each document for all the tests.
    static void SetUpTestSuite()
    {
        std::vector<assetgen::PackEntry> packs;
        std::string error;
        ASSERT_TRUE(assetgen::parsePackList(assetgen::readFile(std::string(KZ_SOURCE_DIR) + "/resources/packs.txt"),
                                            packs, error))
            << error;
        for (const auto& pack : packs)
            for (const auto& entry : pack.pictures) {
                auto doc = loadScene(assetgen::sceneFileName(entry.pack, entry.picture), error);
                ASSERT_TRUE(doc) << assetgen::sceneFileName(entry.pack, entry.picture) << ": " << error;
                pictures().push_back({entry.pack, entry.picture, entry.pieces, *doc});
            }
    }
    // A function-local static shared by every test in the suite, filled only by SetUpTestSuite.
    static std::vector<LoadedPicture>& pictures()
    {
        static std::vector<LoadedPicture> all;
        return all;
    }
};

// Percent position of a node, as written.
assetgen::PointD percentOf(const CCBNodeDesc& node)
{
    // Gives NaN for both values when the position is missing or short, so any later comparison
    // with it fails. It also expects the stored position type to be percent.
    const CCBPropertyDesc* position = findProperty(node, "position");
    if (!position || position->value.floats.size() < 2) return {NAN, NAN};
    EXPECT_EQ(position->value.ints.at(0), static_cast<int64_t>(PositionType::PERCENT));
    return {position->value.floats[0], position->value.floats[1]};
}

// The pixel checks read the sd set: the same layout at a quarter of the pixels.
constexpr int kCheckedBoard = assetgen::kBoardPixels / 2;
const char* const kCheckedSet = "sd/";

// Board pixel (y down) of a position given in percent of a layer.
assetgen::PointD boardPixel(const CCBNodeDesc& node)
{
    assetgen::PointD pct = percentOf(node);
    // Flips y, since the file's percent runs up and image rows run down. On a 1000-pixel board,
    // (25, 75) maps to (250, 250).
    return {pct.x / 100.0 * kCheckedBoard, (1.0 - pct.y / 100.0) * kCheckedBoard};
}

int pieceCount(const CCBNodeDesc& puzzles)
{
    // Counts tags 0, 1, 2, … up to the first one missing, so a gap ends the count.
    int n = 0;
    while (childWithTag(puzzles, n)) ++n;
    return n;
}

TEST_F(PictureScenes, EveryFileHasTheGameSceneRootAndItsSevenSpriteMembers)
{
    // packs.txt must list exactly 108 pictures.
    ASSERT_EQ(pictures().size(), 108u);
    for (const auto& p : pictures()) {
        EXPECT_EQ(p.document.root.className, "GameScene") << name(p);
        for (const char* m : kMembers) {
            const CCBNodeDesc* node = findMember(p.document.root, m);
            ASSERT_NE(node, nullptr) << name(p) << " lacks " << m;
            EXPECT_EQ(node->className, "CCSprite") << name(p) << " " << m;
        }
    }
}

TEST_F(PictureScenes, LayersHoldTheTaggedPictureLineArtPiecesAndBoards)
{
    for (const auto& p : pictures()) {
        const CCBNodeDesc& drawing = member(p, "drawingLayer");
        // The drawing layer must hold children tagged 10 and 7.
        EXPECT_NE(childWithTag(drawing, 10), nullptr) << name(p);
        EXPECT_NE(childWithTag(drawing, 7), nullptr) << name(p);
        const CCBNodeDesc& puzzles = member(p, "puzzlesLayer");
        int n = pieceCount(puzzles);
        EXPECT_GE(n, 4) << name(p);
        EXPECT_LE(n, 27) << name(p);
        // The scene's count must match the count listed in packs.txt.
        EXPECT_EQ(n, p.listedPieces) << name(p);
        // Tags run without a gap: nothing beyond the first missing one.
        for (const auto& child : puzzles.children) {
            int tag = tagOf(child);
            // Any piece tag past a gap is at least n, so it fails here unless it is one of 1000 to
            // 1002.
            EXPECT_TRUE((tag >= 0 && tag < n) || tag == 1000 || tag == 1001 || tag == 1002)
                << name(p) << " tag " << tag;
        }
        for (int tag : {1000, 1001, 1002}) EXPECT_NE(childWithTag(puzzles, tag), nullptr) << name(p) << " " << tag;
        // At least eight dash marks.
        EXPECT_GE(member(p, "dashLayer").children.size(), 8u) << name(p);
        EXPECT_FALSE(member(p, "animationLayer").children.empty()) << name(p);
    }
}

// A sequence that starts (again) stops every action on the root, where the
// play scene keeps its own timers; only the one started on loading may run.
TEST_F(PictureScenes, TimelinesRunOnceFromLoadingAndMoveOnlyTheDecorations)
{
    for (const auto& p : pictures()) {
        for (const auto& sequence : p.document.sequences) {
            // No sequence chains into another, and every sequence carries the autoplay id.
            EXPECT_EQ(sequence.chainedSequenceId, -1) << name(p);
            EXPECT_EQ(static_cast<int32_t>(sequence.sequenceId), p.document.autoPlaySequenceId) << name(p);
        }
        // The root itself has no animated properties.
        EXPECT_TRUE(p.document.root.timelines.empty()) << name(p);
        for (const auto& decoration : member(p, "animationLayer").children)
            EXPECT_FALSE(decoration.timelines.empty()) << name(p) << ": nothing moves before colouring";
    }
}

struct Screen {
    int width, height;
    const char* set;
    double contentScale;  // as the game sets it for the frame's resolution class
};

// Tablet 4:3 (both sets), 16:9 and 19.5:9 phones, and the narrowest phone ratio.
const Screen kScreens[] = {{2048, 1536, "hd", 1.0},           {1024, 768, "sd", 1.0},
                           {2732, 2048, "hd", 2048.0 / 2732}, {1334, 750, "sd", 640.0 / 750},
                           {1920, 1080, "sd", 640.0 / 1080},  {2436, 1125, "hd", 1280.0 / 1125},
                           {2778, 1284, "hd", 1280.0 / 1284}, {1550, 1000, "sd", 640.0 / 1000}};

// Width and height in points of an image of the given set.
double points(int hdPixels, const Screen& s)
{
    // sd images have half the hd pixels, and the content scale turns pixels into points. For
    // example, 160 hd pixels on 1334×750 (sd) gives 80 / (640/750) = 93.75 points.
    return (std::string(s.set) == "hd" ? hdPixels : hdPixels / 2.0) / s.contentScale;
}

TEST_F(PictureScenes, RestingPlacesFitOnEveryScreenClearOfTheButtonCorners)
{
    for (const auto& p : pictures()) {
        const auto& places = member(p, "puzzlesPositionsLayer").children;
        EXPECT_GE(static_cast<int>(places.size()), pieceCount(member(p, "puzzlesLayer"))) << name(p);
        for (const Screen& s : kScreens) {
            double board = points(assetgen::kBoardPixels, s);
            double margin = 0.3 * points(100, s);                   // the play scene's margin from "empty-rect.png"
            double back = points(160, s), corner = points(240, s);  // back button; swung-in replay and next
            for (const auto& place : places) {
                assetgen::PointD pct = percentOf(place);
                // The board is centred on the screen, and a place's percent is its offset from the
                // board's centre.
                double x = s.width / 2.0 + (pct.x / 100.0 - 0.5) * board;
                double y = s.height / 2.0 + (pct.y / 100.0 - 0.5) * board;  // y up
                std::string where = name(p) + " on " + std::to_string(s.width) + "x" + std::to_string(s.height);
                EXPECT_TRUE(x > 0 && x < s.width && y > 0 && y < s.height) << where;
                // The back button's square sits in the top-left corner, inset by the margin.
                EXPECT_FALSE(x < margin + back && y > s.height - margin - back) << where << " under the back button";
                // The bottom-left and bottom-right corner squares, each `corner` points wide.
                EXPECT_FALSE((x < corner || x > s.width - corner) && y < corner) << where << " under replay or next";
            }
        }
    }
}

// Distance from a point to the nearest place where the picture's opacity changes.
double distanceToEdge(const Image& full, int px, int py, int reach)
{
    double best = 1e9;
    // Scans a square reaching `reach` from the point, with an exclusive upper end. It keeps one
    // pixel from the image border so that x + 1 and y + 1 stay valid. It returns 1e9 when no
    // opacity change is found.
    for (int y = std::max(1, py - reach); y < std::min(full.height() - 1, py + reach); ++y)
        for (int x = std::max(1, px - reach); x < std::min(full.width() - 1, px + reach); ++x) {
            bool in = full.alpha(x, y) >= 128;
            if (in != (full.alpha(x + 1, y) >= 128) || in != (full.alpha(x, y + 1) >= 128))
                best = std::min(best, std::hypot(x - px, y - py));
        }
    return best;
}

// The stretch of dashed outline hangs on its mark, placed in the mark's own
// space; wherever it lands, its dashes must lie along the picture's edge.
void expectStretchOnOutline(const Image& stretch, assetgen::PointD mark, assetgen::PointD percentInMark,
                            const Image& full, const std::string& where)
{
    const double dot = assetgen::kDashDotPixels / 2.0;  // the mark's size in the checked set
    // mark is the dot's centre, and percentInMark is measured from its bottom-left with y up. So
    // (50, 50) centres the stretch on the mark, and (0, 0) puts it on the mark's lower-left
    // corner.
    double centreX = mark.x - dot / 2 + percentInMark.x / 100.0 * dot;
    double centreY = mark.y + dot / 2 - percentInMark.y / 100.0 * dot;
    int left = int(std::lround(centreX - stretch.width() / 2.0)),
        top = int(std::lround(centreY - stretch.height() / 2.0));
    int sampled = 0, off = 0;
    // Every third pixel with alpha of at least 200 is sampled. A sample is off when no edge lies
    // within 8 pixels, and at most 5% of samples may be off.
    for (int y = 0; y < stretch.height(); y += 3)
        for (int x = 0; x < stretch.width(); x += 3) {
            if (stretch.alpha(x, y) < 200) continue;
            ++sampled;
            off += distanceToEdge(full, left + x, top + y, 10) > 8.0;
        }
    EXPECT_GT(sampled, 0) << where << ": an empty stretch of outline";
    EXPECT_LE(off, sampled / 20) << where << ": a stretch of outline away from the picture's edge";
}

// Adds the pieces at their homes and compares the sum with the picture.
void expectPiecesRebuildPicture(const LoadedPicture& p, const Sheet& sheet, const Image& full)
{
    Image sum(full.width(), full.height());
    std::string key = assetgen::pictureKey(p.pack, p.picture);
    const CCBNodeDesc& puzzles = member(p, "puzzlesLayer");
    // Walks tags from 0 until one is missing. Images are numbered from 1, so tag 0 is
    // "-piece1.png".
    for (int i = 0; const CCBNodeDesc* piece = childWithTag(puzzles, i); ++i) {
        Image image = sheet.image(key + "-piece" + std::to_string(i + 1) + ".png");
        assetgen::PointD centre = boardPixel(*piece);
        // Each piece is placed by its top-left corner: its home centre minus half its size,
        // rounded.
        sum.addInto(image, int(std::lround(centre.x - image.width() / 2.0)),
                    int(std::lround(centre.y - image.height() / 2.0)));
    }
    long off = 0, bad = 0;
    for (int y = 0; y < full.height(); ++y)
        for (int x = 0; x < full.width(); ++x)
            for (int c = 0; c < 4; ++c) {
                // Every RGBA channel is compared. Any difference above 8 fails, and fewer than 100
                // channels may differ by more than 2.
                int d = std::abs(sum.pixel(x, y)[c] - full.pixel(x, y)[c]);
                off += d > 2;
                bad += d > 8;
            }
    EXPECT_EQ(bad, 0) << name(p) << ": pieces differ from the picture";
    EXPECT_LT(off, 100) << name(p) << ": pieces drift from the picture along the cuts";
}
TEST_F(PictureScenes, CheckpointsDashMarksAndPiecesMatchThePicture)
{
    for (const auto& p : pictures()) {
        Sheet sheet;
        std::string error;
        // Pixels come from the sd sheet, and the full image must be exactly one checked board
        // wide.
        ASSERT_TRUE(sheet.load(kCheckedSet + assetgen::pictureSheetBase(p.pack, p.picture) + ".plist", error)) << error;
        Image full = sheet.image(assetgen::pictureKey(p.pack, p.picture) + "-full.png");
        ASSERT_EQ(full.width(), kCheckedBoard);

        const auto& checkpoints = member(p, "brushPositionsLayer").children;
        EXPECT_GE(checkpoints.size(), 6u) << name(p);
        for (const auto& c : checkpoints) {
            assetgen::PointD at = boardPixel(c);
            // The checkpoint's pixel, truncated, must be at least half opaque.
            EXPECT_GE(full.alpha(int(at.x), int(at.y)), 128) << name(p) << " checkpoint off the picture";
        }
        const std::string key = assetgen::pictureKey(p.pack, p.picture);
        const auto& dashes = member(p, "dashLayer").children;
        for (size_t i = 0; i < dashes.size(); ++i) {
            assetgen::PointD at = boardPixel(dashes[i]);
            // Searched 12 pixels out; the nearest edge must be within 10.
            EXPECT_LE(distanceToEdge(full, int(at.x), int(at.y), 12), 10.0) << name(p) << " dash mark off the outline";
            ASSERT_EQ(dashes[i].children.size(), 1u) << name(p) << " dash mark without its stretch of outline";
            // Dash images are numbered from 1, following the order of the marks.
            expectStretchOnOutline(sheet.image(key + "-dash" + std::to_string(i + 1) + ".png"), at,
                                   percentOf(dashes[i].children[0]), full, name(p));
        }
        expectPiecesRebuildPicture(p, sheet, full);
    }
}

void collectFrames(const CCBNodeDesc& node, std::vector<std::pair<std::string, std::string>>& frames)
{
    // A sprite-frame property holds the sheet name, then the frame name; an empty sheet name means
    // a plain image file.
    for (const auto& prop : node.properties)
        if (prop.type == PropertyType::SPRITEFRAME)
            frames.push_back({prop.value.strings.at(0), prop.value.strings.at(1)});
    for (const auto& child : node.children) collectFrames(child, frames);
}

TEST_F(PictureScenes, EveryFrameAndImageTheFilesNameExistsInBothSets)
{
    std::map<std::string, Sheet> sheets;
    for (const auto& p : pictures()) {
        std::vector<std::pair<std::string, std::string>> frames;
        collectFrames(p.document.root, frames);
        for (const auto& [sheetName, frame] : frames) {
            for (const char* set : {"hd", "sd"}) {
                std::string prefix = std::string(set) + "/";
                if (sheetName.empty()) {
                    EXPECT_TRUE(bundleHas(prefix + frame)) << name(p) << ": " << prefix << frame;
                    continue;
                }
                // Sheets are cached by path, so each plist is loaded once per set across all
                // pictures; a failed load stays cached.
                auto it = sheets.find(prefix + sheetName);
                if (it == sheets.end()) {
                    std::string error;
                    it = sheets.emplace(prefix + sheetName, Sheet()).first;
                    EXPECT_TRUE(it->second.load(prefix + sheetName, error)) << error;
                }
                EXPECT_TRUE(it->second.has(frame)) << name(p) << ": " << prefix << sheetName << " lacks " << frame;
            }
        }
        // The colouring stage takes these two from the frame cache by name.
        std::string key = assetgen::pictureKey(p.pack, p.picture);
        for (const char* set : {"hd/", "sd/"}) {
            // operator[] inserts an empty Sheet when this picture's own sheet was never loaded
            // above.
            const Sheet& own = sheets[set + assetgen::pictureSheetBase(p.pack, p.picture) + ".plist"];
            EXPECT_TRUE(own.has(key + "-full.png") && own.has(key + "-full-white.png")) << name(p) << " " << set;
        }
    }
}

}  // namespace
