#pragma once
// Opens a picture's play scene on the real engine, headless, with the generated bundle, on a
// 1334 x 750 phone screen (the smallest the game supports), and drives it as a child would:
// taps on the dots, strokes over the checkpoints, drags of the pieces.

#include <memory>
#include <string>
#include <vector>

#include "SimpleAudioEngine.h"
#include "cocos2d.h"
#include "game/GameScene.h"
#include "support/TemporaryWritableFolder.h"
#include "support/TestHarness.h"

namespace playtest {

constexpr float kFrame = 1.0f / 60.0f;

class PlaySceneTest : public kz::test::EngineTest {
protected:
    kz::test::Harness::Options options() const override;
    void SetUp() override;
    void TearDown() override;

    // Sets the current picture (0-based) and pushes its play scene over a plain base scene.
    // Returns the scene's layer, or null when it could not be made.
    GameScene* openPicture(int pack, int level, bool fromMenu = true);
    // The running play scene's layer, or null.
    GameScene* runningGameScene() const;

    // Frames of the engine. Sound effects are stopped before each: a test runs far faster than
    // the sound device plays, and effects left playing would soon fill every mixer channel.
    static void step(int frames = 1, float dt = kFrame);
    void stepSeconds(float seconds);
    // Steps frame by frame until `done` holds or `maxSeconds` have passed; true if it held.
    template <typename Condition>
    bool stepUntil(Condition done, float maxSeconds = 10.0f)
    {
        for (int frame = 0; frame < static_cast<int>(maxSeconds * 60.0f) + 1; ++frame) {
            if (done()) return true;
            step(1, kFrame);
        }
        return done();
    }

    // The stages, played through as a child would; each returns once its stage is over.
    void playDots(GameScene* scene);
    void rubCheckpoints(GameScene* scene);
    void dragPiecesHome(GameScene* scene);
    // Opens a picture and plays its dots; returns it once the colouring accepts strokes (null
    // when it could not be opened).
    GameScene* openReadyToRub(int pack, int level, bool fromMenu = true);
    // Waits for the colouring stage to accept strokes; for the jigsaw to accept drags.
    void waitForRubbing(GameScene* scene);
    void waitForDragging(GameScene* scene);

    static cocos2d::Vec2 worldOf(cocos2d::Node* node);
    // Effects and music started since the last clearSounds, by the name the game gave.
    static std::vector<std::string> soundsPlayed();
    static int countSound(const std::string& name);
    static void clearSounds() { CocosDenshion::SimpleAudioEngine::clearPlaybackLog(); }

    // The base scene below the play scene (the menu's place).
    cocos2d::Scene* baseScene = nullptr;

private:
    std::unique_ptr<kz_test::TemporaryWritableFolder> writable;
    std::vector<std::string> savedSearchPaths;
};

// The play scene drawn for real (GL offscreen) on a small phone screen, 667 x 375, to keep
// llvmpipe quick; skipped where no GL context can be made.
class PlayPixelTest : public PlaySceneTest {
protected:
    kz::test::Harness::Options options() const override;
    void SetUp() override;
};

}  // namespace playtest
