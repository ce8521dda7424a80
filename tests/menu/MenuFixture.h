#pragma once
// The main menu on the real engine, headless, on a 1334 x 750 screen, read from a stand-in scene
// file whose layout the tests know (support/MenuSceneFile.h), with the bundle's sounds behind it.

#include <memory>
#include <string>
#include <vector>

#include "SimpleAudioEngine.h"
#include "cocos2d.h"
#include "menu/MainMenuScene.h"
#include "support/TempFolder.h"
#include "support/TemporaryWritableFolder.h"
#include "support/TestHarness.h"

namespace menutest {

constexpr float kFrame = 1.0f / 60.0f;
constexpr float kW = 1334.0f;
constexpr float kH = 750.0f;

class MenuTest : public kz::test::EngineTest {
protected:
    kz::test::Harness::Options options() const override;
    void SetUp() override;
    void TearDown() override;

    // Writes the stand-in scene file (with `missing` top-level tags left out) into the test's
    // folder; SetUp has written the complete one already.
    void rewriteSceneFile(const std::vector<int>& missing, bool withoutLastSlots = false);
    // Reads the generated bundle's scene file, images and sheets instead of the stand-in, with the
    // sprite frames of earlier tests forgotten; false when the bundle has no menu.
    bool useGeneratedMenu();
    // Runs the menu scene and steps until its fade-in is over; null when it has no menu layer.
    MainMenuScene* openMenu();
    MainMenuScene* runningMenu() const;

    static void step(int frames = 1);
    static void stepSeconds(float seconds);
    template <typename Condition>
    static bool stepUntil(Condition done, float maxSeconds = 10.0f)
    {
        for (int frame = 0; frame < static_cast<int>(maxSeconds * 60.0f) + 1; ++frame) {
            if (done()) return true;
            step(1);
        }
        return done();
    }

    // The middle of the current page's picture area, in world points.
    static cocos2d::Vec2 pictureAreaCentre(MainMenuScene* menu);
    // The middle of a slot of the current grid, in world points.
    static cocos2d::Vec2 slotCentre(MainMenuScene* menu, int slot);
    static cocos2d::Vec2 worldOf(cocos2d::Node* node);
    // A slow horizontal drag: moves of at most 1% of the width, so no move counts as a flick.
    static void slowDrag(float fromX, float toX, float y = kH / 2, bool end = true);
    // The moves of a slow drag alone, for a finger that is already down.
    static void slowMove(float fromX, float toX, float y = kH / 2);
    // Presses a button as a finger would (touch began and ended on its middle).
    static void press(cocos2d::ui::Button* button);
    // Taps the page in the middle and waits until the gallery accepts touches.
    void enterGallery(MainMenuScene* menu);

    static std::vector<std::string> soundsPlayed();
    static int countSound(const std::string& name);
    static void clearSounds() { CocosDenshion::SimpleAudioEngine::clearPlaybackLog(); }

    kz_test::TempFolder sceneFolder;

private:
    std::unique_ptr<kz_test::TemporaryWritableFolder> writable;
    std::vector<std::string> savedSearchPaths;
};

// The same, with the menu open on its carousel when the test starts and the sounds of opening it
// forgotten.
class OpenMenuTest : public MenuTest {
protected:
    void SetUp() override
    {
        MenuTest::SetUp();
        menu = openMenu();
        ASSERT_NE(menu, nullptr);
        clearSounds();
    }

    MainMenuScene* menu = nullptr;
};

}  // namespace menutest
