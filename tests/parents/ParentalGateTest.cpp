/*
 * Exercises the parental gate on the real engine. Its images are replaced by white PNGs of fixed
 * sizes and its sounds by one click recording, all written to a temporary folder that becomes the
 * only search path. The opener is a RecordingLayer that logs its input switching and the gate's
 * two callbacks into one list, so tests can check their order. Tests open the gate, wait 0.8 s for
 * it to swing in, tap keys found by name (and back found by position), step time, then read
 * digits, field nodes, the busy flag and the playback log.
 */
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "SimpleAudioEngine.h"
#include "cocos2d.h"
#include "common/GameLayer.h"
#include "parents/ParentalGate.h"
#include "support/TempFolder.h"
#include "support/TestHarness.h"
#include "support/TestTextures.h"
#include "ui/UIButton.h"

using namespace cocos2d;

namespace {

// Everything the screen below sees and hears from the gate, in order.
using Events = std::vector<std::string>;

class RecordingLayer : public GameLayer {
public:
    CREATE_FUNC(RecordingLayer);
    // Calls the base first, then logs "input off" or "input on". The gate's callbacks append to
    // the same list, giving one timeline.
    void setInputEnabled(bool enabled) override
    {
        GameLayer::setInputEnabled(enabled);
        events.push_back(enabled ? "input on" : "input off");
    }
    Events events;
};

// The gate's images as plain white rectangles of known sizes, and its sounds, in a folder of
// their own: the gate is measured against its panel, not against the shipped art.
class GateImages {
public:
    // The panel background is 500 x 400, the size the tests' panel coordinates are scaled from.
    // Each digit gets a 20 x 30 image in both _w and _b forms, and the three sounds are copies of
    // one click file from the source tree.
    GateImages()
    {
        const std::string dir = folder.path() + "parental-gate/";
        std::filesystem::create_directories(dir);
        std::filesystem::create_directories(folder.path() + "localization/English");
        const std::vector<std::pair<std::string, std::pair<int, int>>> images = {
            {"empty-button.png", {4, 4}},           {"bg.png", {500, 400}},
            {"close_button.png", {40, 40}},         {"field.png", {60, 70}},
            {"back_button_normal.png", {50, 50}},   {"back_button_press.png", {50, 50}},
            {"number_button_normal.png", {60, 60}}, {"number_button_press.png", {60, 60}},
        };
        for (const auto& image : images) {
            kz_test::writeWhitePNG(dir + image.first, image.second.first, image.second.second);
        }
        for (int digit = 0; digit <= 9; ++digit) {
            kz_test::writeWhitePNG(dir + std::to_string(digit) + "_w.png", 20, 30);
            kz_test::writeWhitePNG(dir + std::to_string(digit) + "_b.png", 20, 30);
        }
        kz_test::writeWhitePNG(folder.path() + "localization/English/parental_gate_title.png", 200, 40);
        const std::string click = kz_test::readFile(std::string(KZ_SOURCE_DIR) + "/tests/fixtures/sounds/click.wav");
        for (const char* sound : {"click.wav", "parental-right.wav", "parental-wrong.wav"}) {
            folder.write(sound, click);
        }
    }
    const std::string& path() const { return folder.path(); }

private:
    kz_test::TempFolder folder;
};

class ParentalGateTest : public kz::test::EngineTest {
protected:
    // The temporary folder already holds the images here, because the images member is built
    // before SetUp runs. The search path list is replaced outright so only those files are found,
    // and the previous list is kept for TearDown.
    void SetUp() override
    {
        EngineTest::SetUp();
        savedSearchPaths = FileUtils::getInstance()->getSearchPaths();
        FileUtils::getInstance()->setSearchPaths({images.path()});
        CocosDenshion::SimpleAudioEngine::clearPlaybackLog();
        layer = RecordingLayer::create();
        Scene* scene = Scene::create();
        scene->addChild(layer);
        runScene(scene);
    }
    void TearDown() override
    {
        EngineTest::TearDown();
        FileUtils::getInstance()->setSearchPaths(savedSearchPaths);
    }

    // Returns whatever show returns, which is null when the gate cannot be built. The close
    // callback logs whether the verdict was right.
    ParentalGate* open()
    {
        return ParentalGate::show(
            layer, [this]() { layer->events.push_back("success"); },
            [this](bool result) { layer->events.push_back(result ? "closed: right" : "closed: wrong"); });
    }
    static void stepSeconds(float seconds) { step(static_cast<int>(seconds * 60.0f + 0.5f)); }
    // Opens the gate and waits for it to swing in.
    ParentalGate* openAndWait()
    {
        ParentalGate* gate = open();
        stepSeconds(0.8f);
        return gate;
    }

    static Vec2 centreOf(Node* node)
    {
        return node->convertToWorldSpace(Vec2(node->getContentSize().width / 2, node->getContentSize().height / 2));
    }
    static Node* key(ParentalGate* gate, int digit)
    {
        return gate->getPanel()->getChildByName("key " + std::to_string(digit));
    }
    // Back is found by its panel position, (450, 232), which is 0.9 and 0.58 of the 500 x 400
    // panel. Returns null if nothing sits there.
    static Node* backKey(ParentalGate* gate)
    {
        for (Node* child : gate->getPanel()->getChildren()) {
            if (child->getPosition().equals(Vec2(0.9f * 500, 0.58f * 400))) return child;
        }
        return nullptr;
    }
    // Field n's holder carries tag 100 + n, and the shown digit carries tag 1 inside it. Returns
    // null when either is missing.
    static Node* enteredDigit(ParentalGate* gate, int field)
    {
        Node* holder = gate->getPanel()->getChildByTag(100 + field);
        return holder ? holder->getChildByTag(1) : nullptr;
    }
    static void typeYear(ParentalGate* gate, const std::string& digits)
    {
        for (char c : digits) {
            tap(centreOf(key(gate, c - '0')));
            step(2);
        }
    }
    static int timesPlayed(const std::string& sound)
    {
        int count = 0;
        for (const auto& record : CocosDenshion::SimpleAudioEngine::getPlaybackLog()) {
            if (record.file == sound + ".wav") ++count;
        }
        return count;
    }
    // The gate is the only child this layer ever gets in these tests.
    bool gateIsOpen() const { return layer->getChildrenCount() > 0; }

    GateImages images;
    std::vector<std::string> savedSearchPaths;
    RecordingLayer* layer = nullptr;
};

TEST_F(ParentalGateTest, AYearPassesWhenThePersonIsEighteenToAHundred)
{
    const int year = getCurrentYear();
    struct Case {
        std::string digits;
        bool right;
    };
    // Passing ages run from 18 to 100 inclusive, so year − 18 and year − 100 pass while year − 17,
    // year − 101 and next year fail. "0012" is read as 12 because stoi drops the zeros, and it
    // fails.
    const std::vector<Case> cases = {
        {std::to_string(year - 17), false},  {std::to_string(year - 18), true}, {std::to_string(year - 100), true},
        {std::to_string(year - 101), false}, {std::to_string(year + 1), false}, {"0012", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.digits);
        layer->events.clear();
        CocosDenshion::SimpleAudioEngine::clearPlaybackLog();
        ParentalGate* gate = openAndWait();
        ASSERT_NE(gate, nullptr);
        typeYear(gate, c.digits);
        EXPECT_EQ(gate->getNumber(), std::stoi(c.digits));
        stepSeconds(2.5f);
        // The screen below is live again before either callback runs.
        const Events expected = c.right ? Events{"input off", "input on", "success", "closed: right"}
                                        : Events{"input off", "input on", "closed: wrong"};
        EXPECT_EQ(layer->events, expected);
        // Exactly one of the two verdict sounds plays, matching the verdict.
        EXPECT_EQ(timesPlayed("parental-right"), c.right ? 1 : 0);
        EXPECT_EQ(timesPlayed("parental-wrong"), c.right ? 0 : 1);
        EXPECT_FALSE(gateIsOpen());
    }
}

TEST_F(ParentalGateTest, TheVerdictTakesItsTimeThenTheGateSwingsAway)
{
    const int year = getCurrentYear();
    struct Case {
        int year;
        float verdictSeconds;
    };
    // A right verdict waits 1.7 s after the fourth digit and a wrong one 1.1 s. Just before that
    // the gate is not busy, and just after it is, with only "input off" logged; 0.6 s later every
    // event is in.
    for (const Case& c : {Case{year - 30, 1.7f}, Case{year - 5, 1.1f}}) {
        layer->events.clear();
        ParentalGate* gate = openAndWait();
        typeYear(gate, std::to_string(c.year));
        stepSeconds(c.verdictSeconds - 0.1f);
        EXPECT_FALSE(gate->isBusy()) << c.year;
        stepSeconds(0.2f);
        EXPECT_TRUE(gate->isBusy()) << c.year;
        EXPECT_EQ(layer->events.size(), 1u);
        stepSeconds(0.6f);
        EXPECT_EQ(layer->events.size(), c.year == year - 30 ? 4u : 3u);
    }
}

TEST_F(ParentalGateTest, TouchesUnderWayWhenTheFourthDigitGoesInAreIgnored)
{
    ParentalGate* gate = openAndWait();
    typeYear(gate, "198");
    // A second finger rests on a key and a third on back while the fourth digit goes in.
    touchBegan(centreOf(key(gate, 7)), 1);
    touchBegan(centreOf(backKey(gate)), 2);
    tap(centreOf(key(gate, 0)), 3);
    touchEnded(centreOf(key(gate, 7)), 1);
    touchEnded(centreOf(backKey(gate)), 2);
    // Only finger 3's tap counts: the ended touches of fingers 1 and 2 neither add a 7 nor remove
    // the 0, and every field shows a digit.
    EXPECT_EQ(gate->getDigits(), (std::vector<int>{1, 9, 8, 0}));
    for (int field = 0; field < 4; ++field) EXPECT_NE(enteredDigit(gate, field), nullptr) << field;
    stepSeconds(3.0f);
    EXPECT_EQ(layer->events, (Events{"input off", "input on", "success", "closed: right"}));
}

TEST_F(ParentalGateTest, BackTakesTheLastDigitAndTheNextDigitTakesItsField)
{
    ParentalGate* gate = openAndWait();
    // Back with no digits removes nothing but still clicks.
    tap(centreOf(backKey(gate)));
    EXPECT_TRUE(gate->getDigits().empty());
    EXPECT_EQ(timesPlayed("click"), 1);

    typeYear(gate, "19");
    tap(centreOf(backKey(gate)));
    // Straight away, before the shrinking digit is gone.
    typeYear(gate, "7");
    EXPECT_EQ(gate->getDigits(), (std::vector<int>{1, 7}));
    // After 0.3 s the second field holds only the 7 at full size, since the shrinking 9 has gone,
    // and the third field is empty. The gate is still open, so nothing past "input off" is logged.
    stepSeconds(0.3f);
    Node* secondField = gate->getPanel()->getChildByTag(101);
    ASSERT_NE(secondField, nullptr);
    EXPECT_EQ(secondField->getChildrenCount(), 1u);
    ASSERT_NE(enteredDigit(gate, 1), nullptr);
    EXPECT_FLOAT_EQ(enteredDigit(gate, 1)->getScale(), 1.0f);
    EXPECT_EQ(enteredDigit(gate, 2), nullptr);
    EXPECT_EQ(layer->events, Events{"input off"});
}

TEST_F(ParentalGateTest, CloseAndOutsideTapsCancelOnlyOnceTheGateIsIn)
{
    struct Case {
        const char* what;
        int clicks;
    };
    for (const Case& c : {Case{"close", 1}, Case{"outside", 0}}) {
        SCOPED_TRACE(c.what);
        layer->events.clear();
        CocosDenshion::SimpleAudioEngine::clearPlaybackLog();
        ParentalGate* gate = open();
        // The close button's spot, 0.925 of the panel's width and height, is converted to world
        // space; the outside case taps (10, 10).
        auto target = [&]() {
            return c.clicks ? gate->getPanel()->convertToWorldSpace(Vec2(0.925f * 500, 0.925f * 400)) : Vec2(10, 10);
        };
        // Most of the way in, with the close button on screen, but not yet waiting for digits.
        stepSeconds(0.5f);
        // This tap comes at 0.5 s, before the gate waits for digits, so it is ignored.
        tap(target());
        stepSeconds(0.3f);
        EXPECT_EQ(layer->events, Events{"input off"});
        // A tap on the panel between the keys is swallowed by it.
        tap(gate->getPanel()->convertToWorldSpace(Vec2(0.5f * 500, 0.7f * 400)));
        step(2);
        EXPECT_EQ(layer->events, Events{"input off"});
        // Once the gate is in, the same tap cancels with a wrong verdict. Only the close button
        // clicks.
        tap(target());
        stepSeconds(0.6f);
        EXPECT_EQ(layer->events, (Events{"input off", "input on", "closed: wrong"}));
        EXPECT_EQ(timesPlayed("click"), c.clicks);
        EXPECT_FALSE(gateIsOpen());
    }
}

TEST_F(ParentalGateTest, EmptyCallbacksAreAllowed)
{
    ASSERT_NE(ParentalGate::show(layer, nullptr, nullptr), nullptr);
    stepSeconds(0.8f);
    // The return value was not kept, so the gate is fetched as the layer's first child.
    ParentalGate* gate = dynamic_cast<ParentalGate*>(layer->getChildren().at(0));
    typeYear(gate, std::to_string(getCurrentYear() - 40));
    stepSeconds(2.5f);
    // With null callbacks only the input switching is logged, and the gate still removes itself.
    EXPECT_EQ(layer->events, (Events{"input off", "input on"}));
    EXPECT_FALSE(gateIsOpen());
}

TEST_F(ParentalGateTest, WithoutItsImagesTheGateIsNotShownAndTheScreenStaysLive)
{
    // The only search path is now a folder with none of the images. The layer is still switched
    // off and back on.
    FileUtils::getInstance()->setSearchPaths({images.path() + "nothing-here/"});
    EXPECT_EQ(open(), nullptr);
    EXPECT_EQ(layer->events, (Events{"input off", "input on"}));
    EXPECT_FALSE(gateIsOpen());
    EXPECT_EQ(ParentalGate::show(nullptr, nullptr, nullptr), nullptr);
}

TEST_F(ParentalGateTest, ThePanelIsScaledToTheShorterSide)
{
    struct Case {
        Size frame;
        float width, height;
    };
    // The test panel is 500 x 400.
    for (const Case& c : {Case{Size(2048, 1536), 1536.0f, 1228.8f}, Case{Size(1536, 2048), 1382.4f, 1105.92f}}) {
        kz::test::Harness::stop();
        kz::test::Harness::Options o;
        o.frameSize = c.frame;
        kz::test::Harness::start(o);
        auto* opener = RecordingLayer::create();
        Scene* scene = Scene::create();
        scene->addChild(opener);
        runScene(scene);
        ParentalGate* gate = ParentalGate::show(opener, nullptr, nullptr);
        ASSERT_NE(gate, nullptr);
        stepSeconds(0.8f);
        const Rect box = gate->getPanel()->getBoundingBox();
        EXPECT_NEAR(box.size.width, c.width, 0.1f);
        EXPECT_NEAR(box.size.height, c.height, 0.1f);
        EXPECT_NEAR(box.getMidX(), c.frame.width / 2, 0.5f);
        EXPECT_NEAR(box.getMidY(), c.frame.height / 2, 0.5f);
    }
}

}  // namespace
