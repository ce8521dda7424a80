// The resource tool's parts on small hand-made inputs.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "BundleLayout.h"
#include "CairoCanvas.h"
#include "Hashing.h"
#include "JigsawCutter.h"
#include "OpenMojiPackage.h"
#include "OutlineTracer.h"
#include "PackList.h"
#include "PictureArt.h"
#include "ProcessRunner.h"
#include "SheetPacker.h"
#include "SoundSynth.h"
#include "UiArt.h"
#include "support/ScopedEnvironment.h"
#include "support/TempFolder.h"

using namespace assetgen;
namespace fs = std::filesystem;

namespace {

// A filled circle (or ring) with a colour ramp, drawn with cairo.
Image disc(int size, double cx, double cy, double radius, double hole = 0)
{
    CairoCanvas canvas(size, size);
    cairo_t* cr = canvas.cr();
    // The corner-to-corner ramp gives each pixel a colour that depends on where it is, so byte
    // comparisons catch pixels put back in the wrong place, not only wrong alpha.
    cairo_pattern_t* ramp = cairo_pattern_create_linear(0, 0, size, size);
    cairo_pattern_add_color_stop_rgb(ramp, 0, 0.9, 0.2, 0.1);
    cairo_pattern_add_color_stop_rgb(ramp, 1, 0.1, 0.3, 0.9);
    cairo_set_source(cr, ramp);
    // Even-odd filling leaves the overlap of the outer and inner arcs empty, so a positive hole
    // cuts a transparent centre; with hole 0 only the outer disc is filled.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_arc(cr, cx, cy, radius, 0, 2 * M_PI);
    if (hole > 0) {
        // A new sub-path keeps cairo from joining the outer arc's end to the inner arc with a
        // straight line, which would slice through the ring.
        cairo_new_sub_path(cr);
        cairo_arc(cr, cx, cy, hole, 0, 2 * M_PI);
    }
    cairo_fill(cr);
    // cairo_set_source took its own reference to the ramp, so releasing it here does not affect
    // the fill already made.
    cairo_pattern_destroy(ramp);
    return canvas.toImage();
}

// Cuts one disc into several counts, odd and prime ones among them, and checks that each count
// gives exactly that many pieces, that the pieces pasted back rebuild the picture and that no
// piece is nearly empty.
TEST(JigsawCutter, PiecesOfAnyCountAddUpToThePictureAndAreNeverEmpty)
{
    Image picture = disc(512, 256, 256, 230);
    // total is the summed alpha of the whole picture, the yardstick for how much ink one piece
    // should carry.
    long total = 0;
    for (int y = 0; y < 512; ++y)
        for (int x = 0; x < 512; ++x) total += picture.alpha(x, y);
    for (int count : {4, 5, 7, 12, 27}) {
        std::vector<JigsawPiece> pieces = cutJigsaw(picture, count, 99);
        ASSERT_EQ(static_cast<int>(pieces.size()), count);
        Image sum(512, 512);
        for (const auto& piece : pieces) {
            // The four remainders add up to 0 only when every coordinate and size of the box is
            // even.
            EXPECT_EQ(piece.box.x % 2 + piece.box.y % 2 + piece.box.w % 2 + piece.box.h % 2, 0) << "odd box";
            sum.addInto(piece.image, piece.box.x, piece.box.y);
            long ink = 0;
            for (int y = 0; y < piece.image.height(); ++y)
                for (int x = 0; x < piece.image.width(); ++x) ink += piece.image.alpha(x, y);
            // A piece must hold more than a quarter of an even share; with 12 pieces that is more
            // than total / 48 of the alpha.
            EXPECT_GT(ink, total / (count * 4)) << count << " pieces: a piece holds almost nothing";
        }
        // worst is the largest per-byte difference between the reassembled sum and the picture,
        // allowed to reach 2.
        int worst = 0;
        for (size_t i = 0; i < sum.bytes().size(); ++i)
            worst = std::max(worst, std::abs(sum.bytes()[i] - picture.bytes()[i]));
        EXPECT_LE(worst, 2) << count << " pieces";
    }
}

// Seed 1 twice must give byte-identical pieces, and seed 2 must change at least one piece's
// pixels, so the seed drives the shapes of the cut.
TEST(JigsawCutter, TheSameSeedCutsTheSameWayAndAnotherSeedDifferently)
{
    Image picture = disc(256, 128, 128, 110);
    auto a = cutJigsaw(picture, 6, 1), b = cutJigsaw(picture, 6, 1), c = cutJigsaw(picture, 6, 2);
    ASSERT_EQ(a.size(), b.size());
    bool allSame = true, anyDifferent = false;
    for (size_t i = 0; i < a.size(); ++i) {
        allSame = allSame && a[i].image.bytes() == b[i].image.bytes();
        anyDifferent = anyDifferent || a[i].image.bytes() != c[i].image.bytes();
    }
    EXPECT_TRUE(allSame);
    EXPECT_TRUE(anyDifferent);
}

TEST(OutlineTracer, FollowsTheOuterEdgeClockwiseFromTheTop)
{
    // Each case gives a picture with the centre and radius of the outline it should yield; every
    // traced point must lie within 8 pixels of that circle.
    struct Case {
        const char* what;
        Image picture;
        double cx, cy, radius;
    };
    Image twoDiscs = disc(512, 200, 256, 150);
    // The small disc is centred about 316 pixels from the big one's centre, more than 150 + 30, so
    // the two shapes stay apart and the tracer must pick the larger.
    twoDiscs.drawOver(disc(512, 450, 450, 30), 0, 0);
    const Case cases[] = {{"disc", disc(512, 256, 256, 200), 256, 256, 200},
                          {"ring: the hole is not traced", disc(512, 256, 256, 200, 100), 256, 256, 200},
                          {"two shapes: the larger one", twoDiscs, 200, 256, 150}};
    for (const Case& c : cases) {
        Outline outline = traceOutline(c.picture);
        ASSERT_GT(outline.points.size(), 100u) << c.what;
        double area = 0;
        for (size_t i = 0; i < outline.points.size(); ++i) {
            const PointD& p = outline.points[i];
            const PointD& q = outline.points[(i + 1) % outline.points.size()];
            EXPECT_NEAR(std::hypot(p.x - c.cx, p.y - c.cy), c.radius, 8.0) << c.what;
            // area sums twice the shoelace area; with y growing downward on screen, a positive sum
            // means the points run clockwise as seen.
            area += p.x * q.y - q.x * p.y;
        }
        EXPECT_GT(area, 0) << c.what << ": not clockwise on screen";
        // The first point must be near the top of the circle, for the plain disc y ≈ 256 - 200 =
        // 56.
        EXPECT_NEAR(outline.points[0].y, c.cy - c.radius, 6.0) << c.what << ": does not start at the top";
        // The length must be within 5% of the circumference, about 1257 ± 63 for radius 200.
        EXPECT_NEAR(outline.length, 2 * M_PI * c.radius, 0.05 * 2 * M_PI * c.radius) << c.what;
    }
}

TEST(OutlineTracer, MarksAreSpreadEvenlyAndTheirNumberStaysPlayable)
{
    Outline outline = traceOutline(disc(512, 256, 256, 200));
    // Ten marks start at distance 0 and are evenly spaced, so mark 5 lies at half the outline's
    // length.
    std::vector<double> marks = evenMarks(outline, 10);
    ASSERT_EQ(marks.size(), 10u);
    EXPECT_DOUBLE_EQ(marks[0], 0.0);
    EXPECT_NEAR(marks[5], outline.length / 2, 1e-6);
    // dashMarkCount turns an outline length into a number of marks: 8 for zero length, 10 at 3000
    // and 14 at 100000.
    EXPECT_EQ(dashMarkCount(0), 8);
    EXPECT_EQ(dashMarkCount(3000), 10);
    EXPECT_EQ(dashMarkCount(100000), 14);
    // A fully transparent image has no shape to follow, so the outline has no points.
    EXPECT_TRUE(traceOutline(Image(64, 64)).points.empty());
}

TEST(PictureGeometry, CheckpointsOnlyOnSolidPixelsAndNoneOnAnEmptyPicture)
{
    // The ring's hole of radius 80 checks that checkpoints avoid it: each point must fall on a
    // pixel with alpha of at least 200.
    Image picture = disc(512, 256, 256, 200, 80);
    std::vector<PointD> points = findCheckpoints(picture, 40);
    EXPECT_GT(points.size(), 40u);
    for (const auto& p : points) EXPECT_GE(picture.alpha(int(p.x), int(p.y)), 200);
    EXPECT_TRUE(findCheckpoints(Image(128, 128), 40).empty());
}

TEST(PictureGeometry, EnoughRestingPlacesForEveryPieceCount)
{
    Image picture = disc(1024, 512, 512, 480);
    // For each piece count the resting places must number at least the pieces, stay within the
    // screen's half extents and never have both coordinates below 0.5, which the test treats as
    // the board.
    for (int count : {4, 5, 8, 9, 12, 27}) {
        auto places = restingPlacesFor(cutJigsaw(picture, count, 5));
        EXPECT_GE(static_cast<int>(places.size()), count);
        for (const auto& p : places) {
            EXPECT_LE(std::abs(p.x), kScreenHalfWidth);
            EXPECT_LE(std::abs(p.y), kScreenHalfHeight);
            EXPECT_TRUE(std::abs(p.x) >= 0.5 || std::abs(p.y) >= 0.5) << "a resting place on the board";
        }
    }
}

// The jigsaw fades its shadow in to full opacity, so the image itself must be the faint, soft
// black shape: solid inside at the shadow's strength, fading out over the blur at the edge.
TEST(PictureGeometry, TheDropShadowIsAFaintSoftBlackShape)
{
    // A disc of radius 60 centred in a 200-pixel image leaves a 40-pixel margin around it for the
    // blur.
    const Image shape = disc(200, 100, 100, 60);
    const Image shadow = dropShadow(shape);
    ASSERT_EQ(shadow.width(), 200);
    const uint8_t* centre = shadow.pixel(100, 100);
    EXPECT_EQ(centre[0] + centre[1] + centre[2], 0) << "black";
    EXPECT_NEAR(centre[3], kShadowStrength, 1);
    // reach is three times kShadowBlurPixels; the disc's top edge is at y = 40, so y = 40 - reach
    // - 1 must already be clear.
    const int reach = 3 * kShadowBlurPixels;
    EXPECT_EQ(shadow.alpha(100, 100 - 60 - reach - 1), 0) << "nothing beyond the blur";
    EXPECT_NEAR(shadow.alpha(100, 100 - 60), kShadowStrength / 2, 4) << "half strength on the edge";
    int previous = 0;
    // Walking down the column from outside the fade into the disc, alpha may never drop.
    for (int y = 100 - 60 - reach; y <= 100 - 60 + reach; ++y) {
        EXPECT_GE(shadow.alpha(100, y), previous) << "fades in without steps back at " << y;
        previous = shadow.alpha(100, y);
    }
}

TEST(SheetPacker, FramesAreTrimmedPackedApartAndComeBackWhole)
{
    std::vector<SheetFrame> frames;
    // Six frames of growing width, each with a disc placed off-centre, so trimming has empty
    // borders of different sizes to remove and offsets to record.
    for (int i = 0; i < 6; ++i) {
        Image image(60 + 10 * i, 50);
        image.drawOver(disc(40, 20, 20, 15 + i), 5 + 3 * i, 4);
        frames.push_back({"f" + std::to_string(i) + ".png", image});
    }
    // An all-transparent frame has nothing to keep after trimming, yet it must still come out of
    // the packer.
    frames.push_back({"empty.png", Image(64, 64)});
    PackedSheet sheet = packSheet(frames);
    ASSERT_EQ(sheet.frames.size(), frames.size());
    for (size_t i = 0; i < sheet.frames.size(); ++i) {
        const PackedFrame& f = sheet.frames[i];
        EXPECT_LE(f.sheetRect.x + f.sheetRect.w, sheet.texture.width());
        EXPECT_LE(f.sheetRect.y + f.sheetRect.h, sheet.texture.height());
        EXPECT_EQ(f.offsetX, std::floor(f.offsetX)) << f.name << ": half-pixel offset";
        for (size_t j = i + 1; j < sheet.frames.size(); ++j) {
            const PixelRect &a = f.sheetRect, &b = sheet.frames[j].sheetRect;
            // Two rectangles are apart when one lies wholly left, right, above or below the other;
            // shared edges are allowed.
            EXPECT_TRUE(a.x + a.w <= b.x || b.x + b.w <= a.x || a.y + a.h <= b.y || b.y + b.h <= a.y)
                << f.name << " overlaps " << sheet.frames[j].name;
        }
        auto original =
            std::find_if(frames.begin(), frames.end(), [&](const SheetFrame& s) { return s.name == f.name; });
        ASSERT_NE(original, frames.end());
        EXPECT_EQ(f.sourceWidth, original->image.width());
        // Put the trimmed pixels back where the offset says: the original image returns.
        Image back(f.sourceWidth, f.sourceHeight);
        // The offset runs from the source's centre to the trimmed rectangle's centre with y
        // pointing up, hence the opposite signs; a 70-wide source trimmed to 30 with offsetX 5
        // gives left = 5 + 35 - 15 = 25.
        int left = int(f.offsetX + f.sourceWidth / 2.0 - f.sheetRect.w / 2.0);
        int top = int(f.sourceHeight / 2.0 - f.offsetY - f.sheetRect.h / 2.0);
        // Drawing the crop into a transparent canvas of the source size must return the original
        // bytes exactly, which holds only if trimming drops nothing but transparent pixels.
        back.drawOver(sheet.texture.crop(f.sheetRect), left, top);
        EXPECT_EQ(back.bytes(), original->image.bytes()) << f.name;
    }
    // Packing the same frames in reverse order must give the same texture, so the layout does not
    // depend on input order.
    std::vector<SheetFrame> reversed(frames.rbegin(), frames.rend());
    EXPECT_EQ(packSheet(reversed).texture.bytes(), sheet.texture.bytes());
    // The plist written for a texture named s.png must list each frame name as a key.
    EXPECT_NE(sheet.plist("s.png").find("<key>f3.png</key>"), std::string::npos);
}

std::string packListText(int packs, int pictures, const std::string& pictureLine)
{
    // Each pack starts with a line holding a name, three hex colours and two hex codes, followed
    // by pictures copies of the given picture line.
    std::string text;
    for (int p = 0; p < packs; ++p) {
        text += "pack p" + std::to_string(p) + " #ff0000 #00ff00 #0000ff 1F600 1F601\n";
        for (int l = 0; l < pictures; ++l) text += pictureLine + "\n";
    }
    return text;
}

TEST(PackList, ReadsNinePacksOfTwelveAndNamesTheBadLine)
{
    std::vector<PackEntry> packs;
    std::string error;
    // A picture line holds a code, a piece count and the spoken line; pack and picture numbers
    // come from position, so pack 8 picture 11 is the very last line.
    ASSERT_TRUE(parsePackList(packListText(9, 12, "1F408 6 I am a cat."), packs, error)) << error;
    EXPECT_EQ(packs[8].pictures[11].pack, 8);
    EXPECT_EQ(packs[8].pictures[11].picture, 11);
    EXPECT_EQ(packs[0].pictures[0].spokenLine, "I am a cat.");
    EXPECT_EQ(packs[0].accent.hex(), "#ff0000");

    struct Bad {
        std::string text, expected;
    };
    const Bad bad[] = {{packListText(8, 12, "1F408 6 Cat."), "expected 9 packs"},
                       {packListText(9, 11, "1F408 6 Cat."), "has 11 pictures"},
                       {packListText(9, 12, "1F408 3 Too few pieces."), "line 2"},
                       {packListText(9, 12, "1F408 28 Too many pieces."), "line 2"},
                       {packListText(9, 12, "1F408 6"), "line 2"},
                       {packListText(9, 12, "../../etc/passwd 6 A path."), "line 2"},
                       {"1F408 6 A picture before any pack.\n", "line 1"},
                       {"pack p0 red #00ff00 #0000ff 1F600 1F601\n", "line 1"}};
    for (const Bad& b : bad) {
        EXPECT_FALSE(parsePackList(b.text, packs, error)) << b.expected;
        EXPECT_NE(error.find(b.expected), std::string::npos) << error;
    }
}

TEST(UiArt, TemplatesReplaceWholeNamesAndParticleLengthsHalve)
{
    // Only whole names are replaced: ACCENT inside ACCENTS stays as it is.
    EXPECT_EQ(fillTemplate("fill=\"ACCENT\" ACCENTS DARK", "ACCENT", "#123456"), "fill=\"#123456\" ACCENTS DARK");
    std::string error;
    std::string hd =
        "<plist><dict><key>speed</key><real>100</real><key>duration</key><real>0.5</real>"
        "<key>finishParticleSize</key><real>-1</real><key>startParticleSize</key><real>40</real></dict></plist>";
    // Scaling by 0.5 halves speed 100 to 50 and start size 40 to 20, while the duration and the
    // finish size of -1 stay as they were.
    std::string sd = scaleParticleFile(hd, 0.5, error);
    // The rewritten file puts each value on the next line, indented by eight spaces, which this
    // search text depends on.
    EXPECT_NE(sd.find("<key>speed</key>\n        <real>50</real>"), std::string::npos) << sd;
    EXPECT_NE(sd.find("<real>0.5</real>"), std::string::npos) << "duration kept";
    EXPECT_NE(sd.find("<real>-1</real>"), std::string::npos) << "keep-the-size marker kept";
    EXPECT_NE(sd.find("<real>20</real>"), std::string::npos);
    // Text that is not a plist yields an empty string.
    EXPECT_TRUE(scaleParticleFile("not xml", 0.5, error).empty());
}

TEST(Sounds, EffectsAndMelodiesBecomeWavFiles)
{
    // Every named effect must make sound that peaks above 0.5 without passing full scale 1.0.
    for (const std::string& name : effectNames()) {
        Samples s = synthesiseEffect(name);
        ASSERT_FALSE(s.empty()) << name;
        float peak = 0;
        for (float v : s) peak = std::max(peak, std::abs(v));
        EXPECT_GT(peak, 0.5f) << name;
        EXPECT_LE(peak, 1.0f) << name;
    }
    EXPECT_TRUE(synthesiseEffect("no-such-effect").empty());
    // 100 samples encode to a 44-byte header plus 2 bytes per sample.
    std::string wav = encodeWav(Samples(100, 0.5f));
    EXPECT_EQ(wav.size(), 44u + 200u);
    EXPECT_EQ(wav.substr(0, 4), "RIFF");
    EXPECT_EQ(wav.substr(8, 4), "WAVE");

    Samples melody;
    std::string error;
    // At tempo 120 a beat lasts 0.5 s, so 1 + 1 + 0.5 + 2 = 4.5 beats give 2.25 s, checked within
    // 0.7 s.
    EXPECT_TRUE(synthesiseMelody("tempo 120\ntrack lead 0.5 : C4:1 R:1 F#4:0.5 Bb3:2\n", melody, error)) << error;
    EXPECT_NEAR(melody.size() / double(kSampleRate), 2.25, 0.7);
    // Refused: the unknown note letter H, a zero duration, tempo 0, a track with no gain and a
    // note with no duration, and empty text.
    for (const char* bad : {"track lead 0.5 : H4:1\n", "track lead 0.5 : C4:0\n", "tempo 0\n", "track lead : C4\n", ""})
        EXPECT_FALSE(synthesiseMelody(bad, melody, error)) << bad;
}

TEST(OpenMojiPackage, IntegrityIsTheRegistrysFormAndATamperedCacheIsRefused)
{
    kz_test::TempFolder folder;
    const fs::path dir = folder.path();
    // The expected integrity is the sha512- prefix followed by the base64 SHA-512 digest of the
    // three bytes abc.
    writeFile((dir / "abc").string(), "abc");
    EXPECT_EQ(fileIntegritySha512((dir / "abc").string()),
              "sha512-3a81oZNherrMQXNJriBBMRLm+k6JqX6iCp7u5ktV05ohkpkqJ0/BqDa6PCOj/uu9RU1EI2Q86A4qmslPpUyknw==");

    // A small package in the cache, made here: used without any download when its hash matches.
    fs::create_directories(dir / "src/package/color/svg");
    fs::create_directories(dir / "src/package/black/svg");
    writeFile((dir / "src/package/color/svg/1F600.svg").string(), "<svg/>");
    writeFile((dir / "src/package/black/svg/1F600.svg").string(), "<svg/>");
    writeFile((dir / "src/package/LICENSE.txt").string(), "CC BY-SA 4.0");
    fs::path cache = dir / "cache";
    fs::create_directories(cache);
    std::string tarball = (cache / "openmoji-0.0.1.tgz").string();
    ASSERT_EQ(runProcess({"tar", "-czf", tarball, "-C", (dir / "src").string(), "package"}).exitCode, 0);
    // Given the tarball's own digest, prepare accepts the cached copy and unpacks it, so the
    // colour SVG exists afterwards.
    OpenMojiPackage good({"0.0.1", fileIntegritySha512(tarball)}, cache.string());
    std::string error;
    ASSERT_TRUE(good.prepare(error)) << error;
    EXPECT_TRUE(fs::exists(good.colorSvg("1F600")));

    // Same tarball, another expected hash: the cached copy is not trusted and nothing new is unpacked.
    fs::path other = dir / "other";
    fs::create_directories(other);
    fs::copy_file(tarball, other / "openmoji-0.0.1.tgz");
    kz_test::ScopedEnvironment environment;
    // With PATH set to a folder that does not exist, no outside tool can be found, so prepare
    // cannot fetch a new copy and fails on the hash mismatch alone.
    environment.set("PATH", (dir / "no-tools").string());  // no npm: the refetch cannot happen here
    OpenMojiPackage tampered({"0.0.1", "sha512-AAAA"}, other.string());
    EXPECT_FALSE(tampered.prepare(error));
    // Nothing from the refused copy is unpacked.
    EXPECT_FALSE(fs::exists(tampered.colorSvg("1F600")));
}

}  // namespace
