/*
 * Tests UI widgets inside a running scene: buttons made from white PNGs written to a temporary
 * folder, their sizing, touch and click callbacks, enabled and bright states, pressed look, and
 * the cases that refuse touches. Further tests cover scroll view dragging and edges, image view
 * and text sizing, and the pixel clamping of clipping boxes. SetUp runs an empty scene that each
 * test adds its widgets to. recordingButton wires a button's callbacks to the caller's vector and
 * counter, and touches go in as window points.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>
#include <vector>

#include "2d/CCSprite.h"
#include "support/TemporaryWritableFolder.h"
#include "support/TestHarness.h"
#include "support/TestTextures.h"
#include "ui/CocosGUI.h"

using namespace cocos2d;
using TouchType = ui::Widget::TouchEventType;

namespace {

class WidgetTest : public kz::test::EngineTest {
protected:
    void SetUp() override
    {
        kz::test::EngineTest::SetUp();
        // The pressed image is half the normal one each way, so the sizing test can see it
        // stretched to the button.
        normalImage = writeImage("normal.png", 100, 40);
        pressedImage = writeImage("pressed.png", 50, 20);
        scene = Scene::create();
        runScene(scene);
    }

    // A plain opaque PNG of the given size, in the temporary folder.
    std::string writeImage(const std::string& name, int width, int height)
    {
        std::string path = folder.path() + name;
        // A failed write is only reported; the path is returned either way.
        EXPECT_TRUE(kz_test::writeWhitePNG(path, width, height)) << path;
        return path;
    }

    // A button at (200, 200) recording the events its touch callback and click callback get.
    ui::Button* recordingButton(std::vector<TouchType>* events, int* clicks, const std::string& pressed = "")
    {
        auto* button = ui::Button::create(normalImage, pressed, "");
        // With the centred anchor and the 100 x 40 image, the button covers x 150..250 and y
        // 180..220.
        button->setPosition(Vec2(200, 200));
        button->addTouchEventListener([events](Ref*, TouchType type) { events->push_back(type); });
        button->addClickEventListener([clicks](Ref*) { ++*clicks; });
        scene->addChild(button);
        return button;
    }

    kz_test::TemporaryWritableFolder folder;
    std::string normalImage;
    std::string pressedImage;
    Scene* scene = nullptr;
};

}  // namespace

TEST_F(WidgetTest, ButtonTakesItsSizeFromTheNormalImage)
{
    auto* button = ui::Button::create(normalImage, pressedImage, "");
    EXPECT_EQ(button->getContentSize(), Size(100, 40));
    // The smaller pressed image is stretched to the button.
    EXPECT_FLOAT_EQ(button->getRendererClicked()->getScaleX(), 2.0f);
    EXPECT_TRUE(button->isTouchEnabled());

    // No images, a one-space title: an invisible touch area as large as the title.
    auto* area = ui::Button::create();
    area->setTitleText(" ");
    EXPECT_GT(area->getContentSize().width, 0);
    EXPECT_GT(area->getContentSize().height, 0);
}

TEST_F(WidgetTest, PlainWidgetsKeepTheSizeTheyAreGiven)
{
    auto* plain = ui::Widget::create();
    plain->setContentSize(Size(120, 30));
    EXPECT_EQ(plain->getContentSize(), Size(120, 30));
    // One with an image of its own still follows the image while it adapts to its content.
    auto* button = ui::Button::create(normalImage);
    // While the button adapts to its image, the given size is ignored but kept. Turning adapting
    // off brings back 10 x 10 without setting it again.
    button->setContentSize(Size(10, 10));
    EXPECT_EQ(button->getContentSize(), Size(100, 40));
    button->ignoreContentAdaptWithSize(false);
    EXPECT_EQ(button->getContentSize(), Size(10, 10));
}

TEST_F(WidgetTest, TapGivesBeganEndedAndClickDragOutGivesCanceled)
{
    std::vector<TouchType> events;
    int clicks = 0;
    recordingButton(&events, &clicks);

    // Inside the button: one began, one ended and one click.
    tap(Vec2(210, 205));
    EXPECT_EQ(events, (std::vector<TouchType>{TouchType::BEGAN, TouchType::ENDED}));
    EXPECT_EQ(clicks, 1);

    events.clear();
    touchBegan(Vec2(200, 200));
    // Moving far outside while held turns the release into a cancel, with no click.
    touchMoved(Vec2(400, 400));
    touchEnded(Vec2(400, 400));
    EXPECT_EQ(events, (std::vector<TouchType>{TouchType::BEGAN, TouchType::MOVED, TouchType::CANCELED}));
    EXPECT_EQ(clicks, 1);

    events.clear();
    tap(Vec2(600, 600));  // outside: not claimed
    EXPECT_TRUE(events.empty());
}

TEST_F(WidgetTest, EnabledAndBrightAreSeparate)
{
    struct Case {
        const char* name;
        bool enabled;
        bool bright;
        bool reactsToTouch;
        bool showsNormalImage;
    };
    // Clicks follow enabled alone and the image shown follows bright alone, so a disabled but
    // bright button keeps its normal image and still ignores taps.
    const Case cases[] = {
        {"enabled", true, true, true, true},
        {"disabled", false, false, false, false},
        {"disabled but bright keeps its look", false, true, false, true},
        {"not bright still works", true, false, true, false},
    };
    for (const Case& c : cases) {
        std::vector<TouchType> events;
        int clicks = 0;
        auto* button = recordingButton(&events, &clicks);
        // disabled.png is rewritten each pass at the normal image's size. Each pass's button is
        // removed at the end, so the next tap reaches only the new one.
        button->loadTextureDisabled(writeImage("disabled.png", 100, 40));
        button->setEnabled(c.enabled);
        button->setBright(c.bright);
        tap(Vec2(200, 200));
        EXPECT_EQ(clicks, c.reactsToTouch ? 1 : 0) << c.name;
        EXPECT_EQ(button->getRendererNormal()->isVisible(), c.showsNormalImage) << c.name;
        EXPECT_EQ(button->getRendererDisabled()->isVisible(), !c.showsNormalImage) << c.name;
        button->removeFromParent();
    }
}

TEST_F(WidgetTest, PressedLookSwapsImagesOrZoomsTheNormalOne)
{
    std::vector<TouchType> events;
    int clicks = 0;
    auto* plain = recordingButton(&events, &clicks);
    touchBegan(Vec2(200, 200));
    EXPECT_FLOAT_EQ(plain->getRendererNormal()->getScaleX(), 1.1f);  // at once, no animation
    touchEnded(Vec2(200, 200));
    EXPECT_FLOAT_EQ(plain->getRendererNormal()->getScaleX(), 1.0f);
    plain->removeFromParent();

    // Both buttons share the event vector and counter; only the images are checked here.
    auto* swapping = recordingButton(&events, &clicks, pressedImage);
    touchBegan(Vec2(200, 200));
    EXPECT_FALSE(swapping->getRendererNormal()->isVisible());
    EXPECT_TRUE(swapping->getRendererClicked()->isVisible());
    touchEnded(Vec2(200, 200));
    EXPECT_TRUE(swapping->getRendererNormal()->isVisible());
}

TEST_F(WidgetTest, HiddenAncestorsDisabledParentsAndClippingRefuseTouches)
{
    std::vector<TouchType> events;
    int clicks = 0;

    auto* hiddenParent = Node::create();
    scene->addChild(hiddenParent);
    auto* button = ui::Button::create(normalImage);
    button->setPosition(Vec2(200, 200));
    button->addClickEventListener([&clicks](Ref*) { ++clicks; });
    hiddenParent->addChild(button);
    // Hidden after the button is added: an invisible ancestor alone blocks the tap.
    hiddenParent->setVisible(false);
    tap(Vec2(200, 200));
    EXPECT_EQ(clicks, 0);
    hiddenParent->removeFromParent();

    auto* disabledParent = ui::Layout::create();
    disabledParent->setContentSize(Size(500, 500));
    scene->addChild(disabledParent);
    // Built in the scene, then moved into the layout. With the layout at the origin, its (200,
    // 200) is the same window point.
    auto* child = recordingButton(&events, &clicks);
    child->removeFromParent();
    disabledParent->addChild(child);
    disabledParent->setEnabled(false);
    tap(Vec2(200, 200));
    EXPECT_EQ(clicks, 0);
    disabledParent->setEnabled(true);
    tap(Vec2(200, 200));
    EXPECT_EQ(clicks, 1);

    // A clipping layout that ends at x = 190 hides the button's right part from touches.
    disabledParent->setContentSize(Size(190, 500));
    disabledParent->setClippingEnabled(true);
    // The button spans x 150..250, so 230 falls outside the 190-wide clip and 170 inside it,
    // giving the second click.
    tap(Vec2(230, 200));
    EXPECT_EQ(clicks, 1);
    tap(Vec2(170, 200));
    EXPECT_EQ(clicks, 2);
}

TEST_F(WidgetTest, ScrollViewTakesOverADragThatStartsOnAChildButton)
{
    auto* view = ui::ScrollView::create();
    view->setContentSize(Size(300, 300));
    view->setInnerContainerSize(Size(300, 900));
    scene->addChild(view);
    // 900 - 300 = 600: the inner container starts 600 down, so its top meets the view's top.
    EXPECT_FLOAT_EQ(view->getInnerContainerPosition().y, -600.0f);  // top-aligned

    std::vector<TouchType> events;
    int clicks = 0;
    auto* button = ui::Button::create(normalImage);
    button->setPosition(Vec2(150, 750));  // shown at y 150 in the view
    button->addTouchEventListener([&events](Ref*, TouchType type) { events.push_back(type); });
    button->addClickEventListener([&clicks](Ref*) { ++clicks; });
    view->addChild(button);
    // Added through the view, yet counted as the view's one child.
    EXPECT_EQ(view->getChildrenCount(), 1);

    // A small wobble stays a tap.
    touchBegan(Vec2(150, 150));
    touchMoved(Vec2(150, 152));
    touchEnded(Vec2(150, 152));
    EXPECT_EQ(clicks, 1);

    // A real drag cancels the button's press and scrolls the view.
    events.clear();
    touchBegan(Vec2(150, 150));
    touchMoved(Vec2(150, 170));
    touchMoved(Vec2(150, 200));
    touchEnded(Vec2(150, 200));
    // Only the last event is checked: the press ends in cancel with no click, and the container
    // has moved up from -600.
    EXPECT_EQ(events.back(), TouchType::CANCELED);
    EXPECT_EQ(clicks, 1);
    EXPECT_GT(view->getInnerContainerPosition().y, -600.0f);
}

TEST_F(WidgetTest, ScrollViewStaysInsideItsEdgesWithoutBounce)
{
    auto* view = ui::ScrollView::create();
    view->setContentSize(Size(300, 300));
    view->setInnerContainerSize(Size(300, 900));
    view->setPosition(Vec2(0, 0));
    scene->addChild(view);

    drag(Vec2(150, 150), Vec2(150, 50));  // pulling down at the top goes nowhere
    // The 120 harness steps let any scrolling settle before the position is read.
    step(120);
    EXPECT_FLOAT_EQ(view->getInnerContainerPosition().y, -600.0f);

    // Fifty percent is halfway between -600 (top) and 0 (bottom).
    view->jumpToPercentVertical(50);
    EXPECT_FLOAT_EQ(view->getInnerContainerPosition().y, -300.0f);
    // A half-second eased scroll; after 40 steps it must sit exactly at the bottom.
    view->scrollToBottom(0.5f, true);
    step(40);
    EXPECT_FLOAT_EQ(view->getInnerContainerPosition().y, 0.0f);
    // Pushing up at the bottom must leave it at 0: without bounce the container never passes its
    // edge.
    drag(Vec2(150, 150), Vec2(150, 290));
    step(120);
    EXPECT_FLOAT_EQ(view->getInnerContainerPosition().y, 0.0f);
}

TEST_F(WidgetTest, ImageViewAndTextSizeFromTheirContent)
{
    auto* image = ui::ImageView::create(normalImage);
    EXPECT_EQ(image->getContentSize(), Size(100, 40));
    image->setScale9Enabled(true);
    // With nine-slice on, the given 300 x 60 replaces the image's 100 x 40.
    image->setContentSize(Size(300, 60));
    EXPECT_EQ(image->getContentSize(), Size(300, 60));

    auto* text = ui::Text::create("Hello", "Arial", 20);
    // Twenty is only a floor; the real width depends on the font.
    EXPECT_GT(text->getContentSize().width, 20);
    EXPECT_FALSE(text->isTouchEnabled());
}

// A clipping box scaled far beyond the screen (a scene file can ask for that) still gives whole
// pixel numbers GL can take: clamped, never wrapped to negative sizes.
TEST_F(WidgetTest, ClippingBoxesBeyondAnyScreenGiveUsablePixels)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        const char* what;
        Rect world;
    } cases[] = {
        {"huge", Rect(-1.2e27f, -1e20f, 2.4e27f, 3e20f)},
        {"not a number", Rect(nan, 0, nan, 10)},
    };
    for (const auto& c : cases) {
        const PixelRect box = ui::ScissorClip::toPixels(c.world);
        EXPECT_GE(box.width, 0) << c.what;
        EXPECT_GE(box.height, 0) << c.what;
        // Summed in 64 bits so a large x and width cannot wrap before the comparison with 1 << 26.
        EXPECT_LE(std::abs(static_cast<int64_t>(box.x)) + box.width, int64_t{1} << 26) << c.what;
    }
}
