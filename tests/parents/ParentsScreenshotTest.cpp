// The About Us and Settings pages under real GL (offscreen), on a small phone and a small tablet
// frame, checked for the obvious: text is drawn, nothing is black, nothing sticks out of the
// screen. The pictures are kept in the build folder for a person to look at.
#include <gtest/gtest.h>

#include "ParentsFixture.h"
#include "parents/BaseContainer.h"
#include "parents/ContentLayer.h"
#include "parents/ForParentsPanel.h"
#include "parents/ParentsPage.h"
#include "parents/ParentsStyle.h"
#include "support/GLRequirement.h"

using namespace cocos2d;

namespace {

class ParentsScreenshotTest : public parentstest::ParentsTest {
protected:
    // The second argument asks for real drawing. SetUp then skips or fails the test when no GL is
    // available.
    ParentsScreenshotTest() : ParentsTest(Size(667, 375), true) {}
    void SetUp() override
    {
        ParentsTest::SetUp();
        KZ_SKIP_OR_FAIL_WITHOUT_GL(isDrawing());
    }

    static bool near(const Color4B& pixel, const Color3B& colour, int tolerance)
    {
        return std::abs(pixel.r - colour.r) <= tolerance && std::abs(pixel.g - colour.g) <= tolerance &&
               std::abs(pixel.b - colour.b) <= tolerance;
    }
    static Rect worldBox(Node* node)
    {
        const Vec2 low = node->convertToWorldSpace(Vec2::ZERO);
        const Vec2 high = node->convertToWorldSpace(Vec2(node->getContentSize().width, node->getContentSize().height));
        return Rect(low.x, low.y, high.x - low.x, high.y - low.y);
    }
};

TEST_F(ParentsScreenshotTest, AboutUsAndSettingsAreDrawnInsideTheScreen)
{
    for (const Size& frame : {Size(667, 375), Size(512, 384)}) {
        restartOn(frame, true);
        ASSERT_TRUE(isDrawing());
        Scene* scene = ParentsPage::createScene();
        director()->pushScene(scene);
        step(2);
        auto* page = dynamic_cast<ParentsPage*>(scene->getChildren().at(0));
        ASSERT_NE(page, nullptr);
        // Both pages are checked on each frame, and each gets its own picture file named after the
        // page and the frame width.
        for (const std::string name : {"About Us", "Settings"}) {
            SCOPED_TRACE(name + " on " + std::to_string(int(frame.width)) + "x" + std::to_string(int(frame.height)));
            page->showPage(name);
            step();
            Image* shot = screenshot();
            ASSERT_NE(shot, nullptr);
            std::string file =
                std::string(KZ_BINARY_DIR) + "/parents-" + name + "-" + std::to_string(int(frame.width)) + ".png";
            shot->saveToFile(file, false);

            // A pixel counts as black below 16 in all channels, as text within 40 of the text
            // colour, and as white within 2.
            int black = 0, text = 0, white = 0;
            for (int y = 0; y < shot->getHeight(); ++y) {
                for (int x = 0; x < shot->getWidth(); ++x) {
                    const Color4B p = pixelAt(shot, x, y);
                    black += p.r < 16 && p.g < 16 && p.b < 16;
                    text += near(p, parents_colours::kText, 40);
                    white += near(p, Color3B::WHITE, 2);
                }
            }
            const int pixels = shot->getWidth() * shot->getHeight();
            EXPECT_EQ(black, 0);
            // On 667x375 there are 250125 pixels, so text needs more than 625 and white more than
            // 62531.
            EXPECT_GT(text, pixels / 400) << "too little text";
            EXPECT_GT(white, pixels / 4) << "the content area is not drawn";

            const Rect screen(0, 0, frame.width, frame.height);
            // The panel's lower-left corner must lie on the screen.
            EXPECT_TRUE(screen.containsPoint(worldBox(page->getPanel()->getPanelNode()).origin));
            for (BaseContainer* c : page->getContainers()) {
                if (!c->isVisible()) continue;
                const Rect box = worldBox(c);
                EXPECT_GE(box.getMinX(), 0);
                EXPECT_LE(box.getMaxX(), frame.width);
                // No row may be wider than its container, allowing half a pixel of slack.
                for (Node* item : c->getItems())
                    EXPECT_LE(item->getContentSize().width, c->getContentSize().width + 0.5f);
            }
        }
    }
}

}  // namespace
