/*
 * Sets up the play-scene fixture and its helpers. SetUp makes a temporary writable folder, points
 * file lookups at the bundle, its sd folder and the unpacked sounds, clears the sound log and runs
 * a plain base scene; TearDown undoes these in reverse. openPicture puts the chosen picture in
 * GameProgress before calling createScene, which is given no picture itself, then checks that
 * every part of the scene exists. The stage helpers follow one another: playDots ends in drawing
 * mode, rubCheckpoints ends the colouring, and dragPiecesHome waits for the jigsaw and empties its
 * pieces. Each helper moves time forward through step.
 */
#include "PlaySceneFixture.h"
#include "support/GLRequirement.h"

#include <cmath>

#include "common/GameProgress.h"
#include "support/UnpackedResources.h"

using namespace cocos2d;

namespace playtest {

kz::test::Harness::Options PlaySceneTest::options() const
{
    kz::test::Harness::Options phone;
    phone.frameSize = Size(1334.0f, 750.0f);
    // A 1334 x 750 phone shows the half-size images at 640 pixels per 750 points.
    phone.contentScaleFactor = 640.0f / 750.0f;
    return phone;
}

kz::test::Harness::Options PlayPixelTest::options() const
{
    // Starts from the phone's options, so anything not changed here stays as on the phone.
    kz::test::Harness::Options small = PlaySceneTest::options();
    small.frameSize = Size(667.0f, 375.0f);
    // Half the phone's points each way, so the same 640 image pixels span 375 points: 640 / 375 is
    // about 1.71, twice the phone's 0.853.
    small.contentScaleFactor = 640.0f / 375.0f;
    small.gl = true;
    return small;
}

void PlayPixelTest::SetUp()
{
    // The base SetUp runs first so the engine exists; only then can isDrawing say whether a GL
    // context came up.
    PlaySceneTest::SetUp();
    KZ_SKIP_OR_FAIL_WITHOUT_GL(isDrawing());
}

void PlaySceneTest::SetUp()
{
    // Made before the engine starts and, in TearDown, dropped only after the engine is down.
    writable = std::make_unique<kz_test::TemporaryWritableFolder>();
    EngineTest::SetUp();
    FileUtils* files = FileUtils::getInstance();
    // FileUtils is a singleton, so the paths are saved here and restored in TearDown for the tests
    // that follow.
    savedSearchPaths = files->getSearchPaths();
    const std::string bundle = KZ_BUNDLE_DIR;
    // FileUtils tries these in order, so a name in the bundle root wins over the same name under
    // sd/ or in the sounds folder.
    files->setSearchPaths({bundle + "/", bundle + "/sd/", kz_test::unpackedResourceFolder() + "sounds/"});
    clearSounds();
    // The play scene is pushed over this scene, so popping it brings this scene back, which the
    // flow tests check.
    baseScene = Scene::create();
    runScene(baseScene);
}

void PlaySceneTest::TearDown()
{
    EngineTest::TearDown();
    FileUtils::getInstance()->setSearchPaths(savedSearchPaths);
    writable.reset();
}

GameScene* PlaySceneTest::openPicture(int pack, int level, bool fromMenu)
{
    // The route of entry is stored too; the flow tests show it decides whether the cover is shown.
    GameProgress::setCurrent(pack, level);
    GameProgress::setEnteredFromMenu(fromMenu);
    Scene* scene = GameScene::createScene();
    // When no scene is made, nothing is pushed and the base scene stays running.
    if (!scene) return nullptr;
    director()->pushScene(scene);
    // One frame lets the director switch to the pushed scene; before it, getRunningScene still
    // returns the base scene.
    step(1, kFrame);
    GameScene* game = runningGameScene();
    // Every test here relies on the whole scene file; a missing part fails the test cleanly.
    if (!game) return nullptr;
    // The casts give the list one element type, Node*, since the getters return different types.
    for (Node* part : {static_cast<Node*>(game->getBackground()), static_cast<Node*>(game->getDrawingLayer()),
                       static_cast<Node*>(game->getPuzzlesLayer()), static_cast<Node*>(game->getAnimationLayer()),
                       static_cast<Node*>(game->getBrushPositionsLayer()),
                       static_cast<Node*>(game->getPuzzlesPositionsLayer()), static_cast<Node*>(game->getDashLayer()),
                       static_cast<Node*>(game->getCover()), static_cast<Node*>(game->getBackButton()),
                       static_cast<Node*>(game->getReplayButton()), static_cast<Node*>(game->getNextButton())}) {
        if (!part) {
            ADD_FAILURE() << "the play scene of pack " << pack << " picture " << level << " is incomplete";
            return nullptr;
        }
    }
    return game;
}

GameScene* PlaySceneTest::runningGameScene() const
{
    Scene* running = Director::getInstance()->getRunningScene();
    if (!running) return nullptr;
    // The scene from createScene holds the GameScene layer as a child; the first child that casts
    // to GameScene is returned.
    for (Node* child : running->getChildren()) {
        if (auto* game = dynamic_cast<GameScene*>(child)) return game;
    }
    return nullptr;
}

void PlaySceneTest::step(int frames, float dt)
{
    for (int i = 0; i < frames; ++i) {
        CocosDenshion::SimpleAudioEngine::getInstance()->stopAllEffects();
        kz::test::Harness::step(1, dt);
    }
}

// Seconds are rounded to whole 60 Hz frames: 1.5 s gives 90 frames, 3 * kFrame gives 3.
void PlaySceneTest::stepSeconds(float seconds) { step(static_cast<int>(std::lround(seconds * 60.0f)), kFrame); }

Vec2 PlaySceneTest::worldOf(Node* node) { return node->getParent()->convertToWorldSpace(node->getPosition()); }

std::vector<std::string> PlaySceneTest::soundsPlayed()
{
    std::vector<std::string> names;
    // One name per entry, in log order and with repeats kept, which countSound relies on.
    for (const auto& record : CocosDenshion::SimpleAudioEngine::getPlaybackLog()) names.push_back(record.file);
    return names;
}

int PlaySceneTest::countSound(const std::string& name)
{
    int count = 0;
    for (const std::string& played : soundsPlayed()) count += played == name ? 1 : 0;
    return count;
}

void PlaySceneTest::playDots(GameScene* scene)
{
    ASSERT_TRUE(stepUntil([&] { return scene->getTouchRect() != nullptr; }, 2.0f));
    // The number of dashes fixes the number of taps.
    const size_t count = scene->getDashes().size();
    for (size_t i = 0; i < count; ++i) {
        ASSERT_TRUE(stepUntil(
            [&] {
                // The tap waits until the touch rect has finished growing and stopped moving, so
                // it lands where the rect stays.
                return scene->getIsDotArmed() && scene->getTouchRect()->getScale() >= 0.99f &&
                       scene->getTouchRect()->getNumberOfRunningActions() == 0;
            },
            3.0f))
            << "dot " << i;
        tap(worldOf(scene->getTouchRect()));
        // An accepted tap disarms the dot within the same frame, before any step.
        ASSERT_FALSE(scene->getIsDotArmed());
    }
    ASSERT_TRUE(stepUntil([&] { return scene->getGameMode() == GameScene::kModeDrawing; }, 2.0f));
}

GameScene* PlaySceneTest::openReadyToRub(int pack, int level, bool fromMenu)
{
    GameScene* scene = openPicture(pack, level, fromMenu);
    if (!scene) return nullptr;
    playDots(scene);
    waitForRubbing(scene);
    return scene;
}

void PlaySceneTest::waitForRubbing(GameScene* scene)
{
    ASSERT_TRUE(stepUntil(
        [&] { return scene->getGameMode() == GameScene::kModeDrawing && scene->getTouchListener() != nullptr; }, 5.0f));
}

void PlaySceneTest::rubCheckpoints(GameScene* scene)
{
    waitForRubbing(scene);
    // Each pass strokes from the first remaining checkpoint to the second, or over the only one
    // left; the loop stops when the scene drops its touch listener, after at most 400 strokes.
    for (int stroke = 0; stroke < 400 && scene->getTouchListener(); ++stroke) {
        const auto& left = scene->getCheckpoints();
        ASSERT_FALSE(left.empty());
        // Checkpoints are in the drawing layer's space.
        const Vec2 from = scene->getDrawingLayer()->convertToWorldSpace(left.front());
        const Vec2 to = scene->getDrawingLayer()->convertToWorldSpace(left.size() > 1 ? left[1] : left.front());
        drag(from, to, 4);
        step(1, kFrame);
    }
    ASSERT_EQ(scene->getTouchListener(), nullptr) << "the colouring stage did not end";
}

void PlaySceneTest::waitForDragging(GameScene* scene)
{
    ASSERT_TRUE(stepUntil(
        [&] { return scene->getGameMode() == GameScene::kModePuzzles && scene->getTouchListener() != nullptr; },
        12.0f));
    // Let the longest scatter come to rest.
    stepSeconds(1.5f);
}

void PlaySceneTest::dragPiecesHome(GameScene* scene)
{
    waitForDragging(scene);
    Sprite* layer = scene->getPuzzlesLayer();
    // Always the front piece: a piece placed home leaves the list, so the next one comes to the
    // front.
    for (int attempt = 0; attempt < 200 && !scene->getPieces().empty(); ++attempt) {
        Node* first = scene->getPieces().front();
        const Vec2 finger = worldOf(first);
        touchBegan(finger);
        Node* held = scene->getHeldPiece();
        if (held) {
            // The finger need not touch the piece's centre. Example: piece at (110,100) and finger
            // at (100,100) give an offset of (10,0); with home at (300,200) the finger aims at
            // (290,200), which puts the piece at (300,200).
            const Vec2 grabOffset = worldOf(held) - finger;
            // Targets are indexed by the held piece's tag and are in the puzzles layer's space.
            const Vec2 homeWorld = layer->convertToWorldSpace(scene->getPieceTargets()[held->getTag()]);
            const Vec2 target = homeWorld - grabOffset;
            // Four equal moves: a quarter, half, three quarters and all of the way to the target.
            for (int i = 1; i <= 4; ++i) touchMoved(finger + (target - finger) * (i / 4.0f));
        }
        touchEnded(finger);
        step(1, kFrame);
    }
    ASSERT_TRUE(scene->getPieces().empty());
}

}  // namespace playtest
