// Frame cost of the play scene's busiest moments, on the real engine with the generated bundle:
// a brush stroke at the fastest finger speed the colouring stage sees, the shake of a
// twelve-piece jigsaw, and a piece dragged across the screen. Each runs on the no-GL back end
// (our code alone) and under GL offscreen (our code plus the driver), at 1334 x 750 and
// 2048 x 1536; the "our_share" counter of the GL runs is no-GL time over GL time.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "RunningGameScene.h"
#include "cocos2d.h"
#include "common/GameProgress.h"
#include "game/GameScene.h"
#include "support/EngineBenchmarks.h"
#include "support/TemporaryWritableFolder.h"
#include "support/TestHarness.h"
#include "support/UnpackedResources.h"

using namespace cocos2d;
using kz::test::Harness;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

enum class Moment { Stroke, Shake, Drag };

template <typename Condition>
bool stepUntil(Condition done, float maxSeconds)
{
    for (int frame = 0; frame < static_cast<int>(maxSeconds * 60); ++frame) {
        if (done()) return true;
        Harness::step(1, kFrame);
    }
    return done();
}

Vec2 worldOf(Node* node) { return node->getParent()->convertToWorldSpace(node->getPosition()); }

// Starts the engine on the screen and opens a picture with twelve pieces at its jigsaw (or at
// its colouring for a stroke). The stages are reached by calling their steps directly.
GameScene* openAt(const kz::test::BenchScreen& screen, bool gl, Moment moment)
{
    Harness::Options options;
    options.frameSize = Size(screen.width, screen.height);
    const bool tablet = screen.width / screen.height < 1.55f;
    options.contentScaleFactor =
        tablet ? (screen.width >= 2048 ? 2048 / screen.width : 1024 / screen.width) : 640 / screen.height;
    options.gl = gl;
    options.finishFrames = true;
    Harness::start(options);
    const std::string bundle = KZ_BUNDLE_DIR;
    FileUtils::getInstance()->setSearchPaths({bundle + "/", bundle + (tablet && screen.width >= 2048 ? "/hd/" : "/sd/"),
                                              kz_test::unpackedResourceFolder() + "sounds/"});
    Harness::runScene(Scene::create());
    // The twelfth picture of the animals has twelve pieces.
    GameProgress::setCurrent(0, 11);
    GameProgress::setEnteredFromMenu(false);
    Scene* scene = GameScene::createScene();
    if (!scene) return nullptr;
    Director::getInstance()->pushScene(scene);
    Harness::step(1, kFrame);
    GameScene* game = runningGameScene();
    if (!game) return nullptr;
    game->unscheduleAllCallbacks();
    if (moment == Moment::Stroke) {
        game->startDrawingGame(0);
        stepUntil([&] { return game->getTouchListener() != nullptr; }, 5);
    } else {
        game->startPuzzlesGame(0);
        if (moment == Moment::Drag) {
            stepUntil([&] { return game->getTouchListener() != nullptr; }, 12);
            Harness::step(90, kFrame);
        } else {
            // Into the shake, which lasts about 3 s with twelve pieces: the measured frames
            // fall inside it.
            Harness::step(30, kFrame);
        }
    }
    return game;
}

void runMoment(benchmark::State& state, Moment moment, const char* name)
{
    const kz::test::BenchScreen& screen = kz::test::kBenchScreens[state.range(0)];
    const bool gl = state.range(1) != 0;
    kz_test::TemporaryWritableFolder writable;
    if (gl) state.SetLabel("each frame ends with glFinish");
    GameScene* game = openAt(screen, gl, moment);
    if (!game || (gl && !Harness::isDrawing())) {
        state.SkipWithError(gl ? "no GL context" : "the play scene did not open");
        Harness::stop();
        return;
    }
    Sprite* drawing = game->getDrawingLayer();
    const Size visible = Director::getInstance()->getVisibleSize();

    // The fastest stroke the stage sees: one move event per frame across the whole drawing
    // layer, back and forth (a move stamps once per point of travel).
    const Vec2 left = drawing ? drawing->convertToWorldSpace(Vec2(0, drawing->getContentSize().height / 2)) : Vec2();
    const Vec2 right =
        drawing
            ? drawing->convertToWorldSpace(Vec2(drawing->getContentSize().width, drawing->getContentSize().height / 2))
            : Vec2();
    Node* piece = nullptr;
    if (moment == Moment::Stroke) {
        Harness::touchBegan(left);
    } else if (moment == Moment::Drag && !game->getPieces().empty()) {
        piece = game->getPieces().front();
        Harness::touchBegan(worldOf(piece));
    }
    bool atRight = false;
    int frames = 0;
    const auto started = std::chrono::steady_clock::now();
    for (auto _ : state) {
        if (moment == Moment::Stroke) {
            atRight = !atRight;
            Harness::touchMoved(atRight ? right : left);
        } else if (moment == Moment::Drag) {
            // Far from every home, so the piece is never placed.
            const float x = (frames % 2 == 0) ? 0.05f : 0.1f;
            Harness::touchMoved(Vec2(visible.width * x, visible.height * 0.5f));
        }
        Harness::step(1, kFrame);
        ++frames;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    const double frameMs = frames > 0 ? seconds * 1000.0 / frames : 0.0;
    kz::test::reportFrameTime(state, std::string(name) + "/" + std::to_string(state.range(0)), gl, frameMs);
    if (moment == Moment::Stroke) state.counters["stamps_per_frame"] = left.distance(right) + 1;
    if (moment == Moment::Shake) state.counters["pieces"] = static_cast<double>(game->getPieces().size());
    Harness::touchCancelled(Vec2());
    Harness::stop();
}

void BM_BrushStroke(benchmark::State& state) { runMoment(state, Moment::Stroke, "stroke"); }
void BM_ShakeTwelvePieces(benchmark::State& state) { runMoment(state, Moment::Shake, "shake"); }
void BM_DragPiece(benchmark::State& state) { runMoment(state, Moment::Drag, "drag"); }

}  // namespace

BENCHMARK(BM_BrushStroke)->Apply(kz::test::screensAndBackends);
BENCHMARK(BM_ShakeTwelvePieces)->Apply(kz::test::screensAndBackends);
BENCHMARK(BM_DragPiece)->Apply(kz::test::screensAndBackends);

BENCHMARK_MAIN();
