// What changed in a frame, kept as a few rectangles: apart where things change far apart, one
// where they overlap, lie close or are too many.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "renderer/DamageRegion.h"

using namespace cocos2d;

namespace {

DamageRegion::Box box(float left, float bottom, float right, float top)
{
    DamageRegion::Box b;
    b.add(left, bottom);
    b.add(right, top);
    return b;
}

std::string describe(const std::vector<PixelRect>& rects)
{
    std::string text;
    for (const PixelRect& r : rects) {
        text += "(" + std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.width) + "x" +
                std::to_string(r.height) + ")";
    }
    return text.empty() ? "none" : text;
}

const PixelRect kViewport{0, 0, 1000, 800};

}  // namespace

TEST(DamageRegion, KeepsThingsFarApartApartAndMergesTheRest)
{
    struct Case {
        std::string what;
        std::vector<DamageRegion::Box> boxes;
        std::vector<PixelRect> pixels;  // with a margin of one pixel
    };
    const std::vector<Case> cases = {
        {"nothing", {}, {}},
        {"two small boxes in opposite corners",
         {box(10, 10, 30, 30), box(900, 700, 920, 720)},
         {{9, 9, 22, 22}, {899, 699, 22, 22}}},
        {"two boxes that overlap", {box(100, 100, 200, 200), box(150, 150, 250, 250)}, {{99, 99, 152, 152}}},
        {"two boxes a few pixels apart", {box(100, 100, 200, 200), box(205, 100, 300, 200)}, {{99, 99, 202, 102}}},
        {"two tall boxes with a wide gap between them",
         {box(100, 0, 200, 800), box(400, 0, 500, 800)},
         {{99, 0, 102, 800}, {399, 0, 102, 800}}},
        {"a box overlapping two others joins them",
         {box(100, 100, 150, 150), box(400, 100, 450, 150), box(140, 140, 420, 145)},
         {{99, 99, 352, 52}}},
        {"boxes apart that the margin brings together",
         {box(100, -2000, 200.5f, 3000), box(202, -2000, 300, 3000)},
         {{99, 0, 202, 800}}},
        {"a box partly off the window", {box(-20, 780, 20, 820)}, {{0, 779, 21, 21}}},
        {"a box wholly off the window", {box(1100, 100, 1200, 200)}, {}},
    };
    for (const Case& c : cases) {
        DamageRegion region;
        for (const DamageRegion::Box& b : c.boxes) region.add(b);
        const std::vector<PixelRect> pixels = region.toPixels(kViewport, 1);
        EXPECT_EQ(describe(pixels), describe(c.pixels)) << c.what;
    }
}

TEST(DamageRegion, ManyBoxesApartBecomeAFewThatCoverThemAll)
{
    DamageRegion region;
    std::vector<DamageRegion::Box> boxes;
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 5; ++column) {
            boxes.push_back(box(column * 200.0f, row * 200.0f, column * 200.0f + 40, row * 200.0f + 40));
            region.add(boxes.back());
        }
    }
    const std::vector<PixelRect> rects = region.toPixels(kViewport, 0);
    ASSERT_LE(rects.size(), static_cast<size_t>(DamageRegion::MOST_RECTANGLES));
    ASSERT_GT(rects.size(), 1u);
    for (const DamageRegion::Box& b : boxes) {
        bool covered = false;
        for (const PixelRect& r : rects) {
            covered =
                covered || (r.x <= b.left && r.y <= b.bottom && r.x + r.width >= b.right && r.y + r.height >= b.top);
        }
        EXPECT_TRUE(covered) << b.left << "," << b.bottom;
    }
    for (size_t i = 0; i < rects.size(); ++i) {
        for (size_t j = i + 1; j < rects.size(); ++j) {
            const PixelRect& a = rects[i];
            const PixelRect& b = rects[j];
            const bool overlap =
                a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
            EXPECT_FALSE(overlap) << describe({a, b});
        }
    }
}

TEST(DamageRegion, AWholeRegionIsTheViewportWhateverElseItHolds)
{
    DamageRegion region;
    region.add(box(10, 10, 20, 20));
    DamageRegion whole;
    whole.setWhole();
    region.add(whole);
    EXPECT_EQ(describe(region.toPixels(kViewport, 1)), describe({kViewport}));
}
