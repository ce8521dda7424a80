// The play scene in a real window on a real X server, with the real swap: bench/window_bench.sh
// runs it under Xvfb at each screen size. It plays a picture the way the run loop does (frames
// paced to 1/60 s by the steady clock) and prints, per moment, the time of a frame's work
// including the swap, how many frames were really drawn, in how many rectangles and how much of
// the window they redrew, and the CPU the process used; at the end the resident memory. With
// --always-draw every frame is drawn whole and shown, whether or not it changed, as the loop did
// before it learnt to leave still frames alone. With --menu it starts the way the game does
// instead (the intro, then the menu) and prints the menu's idle frames and the resident memory
// with the menu on screen. Under SDL's offscreen driver there is no real swap to measure, so it
// only says where it belongs. With --floor it draws a nearly empty scene in the same window and
// prints the resident memory: what the window and the GL driver take before the game has
// anything in them.
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "RunningGameScene.h"
#include "app/IntroScene.h"
#include "app/ResourceManager.h"
#include "cocos2d.h"
#include "common/GameProgress.h"
#include "game/GameScene.h"
#include "menu/MainMenuScene.h"
#include "support/TemporaryWritableFolder.h"
#include "support/TestHarness.h"

using namespace cocos2d;
using kz::test::Harness;
using Clock = std::chrono::steady_clock;

namespace {

bool s_alwaysDraw = false;

// The fastest fling touch systems still follow, in window pixels per second: about 1.5 m/s
// across a tablet. A child's quickest rub is no faster.
constexpr double kFastestFingerPixelsPerSecond = 8000.0;

double cpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// A field of /proc/self/smaps_rollup (the process's mappings summed), in MiB.
double rollupMiB(const char* field)
{
    std::ifstream rollup("/proc/self/smaps_rollup");
    const size_t length = std::strlen(field);
    for (std::string line; std::getline(rollup, line);) {
        if (line.compare(0, length, field) == 0 && line.size() > length && line[length] == ':') {
            return std::atof(line.c_str() + length + 1) / 1024.0;
        }
    }
    return 0.0;
}

// Resident memory, and how much of it is anonymous (the heap, the driver's buffers, the pages
// of libraries written at load) rather than mapped files (library code, most of it the GL
// driver's shader compiler, shared with every other process that maps it) and shared memory
// (the X image of the swap).
void printResident(const char* moment)
{
    const double resident = rollupMiB("Rss");
    const double anonymous = rollupMiB("Anonymous");
    std::printf("  resident memory, %s: %.1f MiB (anonymous %.1f MiB, mapped files and shared memory %.1f MiB)\n",
                moment, resident, anonymous, resident - anonymous);
}

// Frames as the run loop makes them: the steady clock's dt, then a sleep to the next 1/60 s.
// `input` runs before each frame, as the window's events would.
template <typename Input, typename Until>
void runFrames(const char* moment, double seconds, Input input, Until until, bool report = true)
{
    Director* director = Director::getInstance();
    std::vector<double> frameMs;
    double redrawnPixels = 0.0;
    size_t redrawnRects = 0;
    const unsigned int drawnBefore = director->getDrawnFrames();
    const double cpuBefore = cpuSeconds();
    const auto started = Clock::now();
    const auto interval = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / 60.0));
    auto next = started;
    while (std::chrono::duration<double>(Clock::now() - started).count() < seconds && !until()) {
        input(static_cast<int>(frameMs.size()));
        const auto frameStart = Clock::now();
        if (s_alwaysDraw) director->setNeedsRedraw();
        const unsigned int drawnBeforeFrame = director->getDrawnFrames();
        director->mainLoop();
        frameMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - frameStart).count());
        if (director->getDrawnFrames() != drawnBeforeFrame) {
            for (const PixelRect& redrawn : director->getRenderer()->getRedrawnRects()) {
                redrawnPixels += static_cast<double>(redrawn.width) * redrawn.height;
                ++redrawnRects;
            }
        }
        next += interval;
        const auto now = Clock::now();
        if (next > now) {
            std::this_thread::sleep_until(next);
        } else {
            next = now;
        }
    }
    if (!report || frameMs.empty()) return;
    const double wall = std::chrono::duration<double>(Clock::now() - started).count();
    const double cpu = cpuSeconds() - cpuBefore;
    std::vector<double> sorted = frameMs;
    std::sort(sorted.begin(), sorted.end());
    double sum = 0;
    size_t over25 = 0;
    for (double ms : frameMs) {
        sum += ms;
        over25 += ms > 25.0 ? 1 : 0;
    }
    const unsigned int drawn = director->getDrawnFrames() - drawnBefore;
    const Size window = director->getOpenGLView()->getFrameSize();
    const double windowPixels = static_cast<double>(window.width) * window.height;
    std::printf("  %-22s frame %6.2f ms mean, %6.2f ms p95, %6.2f ms max, %4.1f %% over 25 ms; "
                "%5.1f of %5.1f frames/s drawn, each in %4.1f rectangles redrawing %5.1f %% of the window; "
                "CPU %5.1f %% of one core; overdraw %.2f\n",
                moment, sum / frameMs.size(), sorted[sorted.size() * 95 / 100], sorted.back(),
                100.0 * over25 / frameMs.size(), drawn / wall, frameMs.size() / wall,
                drawn > 0 ? static_cast<double>(redrawnRects) / drawn : 0.0,
                drawn > 0 && windowPixels > 0 ? 100.0 * redrawnPixels / drawn / windowPixels : 0.0, 100.0 * cpu / wall,
                director->getRenderer()->getOverdraw());
}

void noInput(int) {}
bool never() { return false; }

// A still moment starts once every action has ended (fades, scatter moves, shakes).
bool nothingMoves() { return Director::getInstance()->getActionManager()->getNumberOfRunningActions() == 0; }

// ---- the menu, reached the way a player reaches it ----

bool menuIsRunning()
{
    Scene* running = Director::getInstance()->getRunningScene();
    if (!running || dynamic_cast<TransitionScene*>(running)) return false;
    for (Node* child : running->getChildren()) {
        if (dynamic_cast<MainMenuScene*>(child)) return true;
    }
    return false;
}

// The game's start: the intro plays while the resource archive is unpacked into the temporary
// writable folder, then the menu fades in; measured once it has settled. Whatever the intro
// left behind (its skeleton, its textures, its sounds) counts here, as it would in the game.
int measureMenu()
{
    ResourceManager::addCompressableSearchPath("sounds");
    Harness::runScene(IntroScene::createScene<MainMenuScene>());
    runFrames("intro", 60.0, noInput, menuIsRunning, false);
    if (!menuIsRunning()) {
        std::printf("bench_window: the menu did not open\n");
        return 1;
    }
    runFrames("menu fading in", 2.0, noInput, never, false);
    runFrames("menu, idle", 4.0, noInput, never);
    printResident("menu on screen");
    return 0;
}

// The same window showing a scene with next to nothing in it: a small half-transparent colour
// square and a small sprite of a 2x2 texture, so that the driver has compiled its drawing code
// for the same kinds of draws as the game makes. What it takes is the driver's own share (on a
// software GL, its shader compiler and framebuffers), which every GL program at this size pays.
int measureFloor()
{
    Scene* scene = Scene::create();
    scene->addChild(LayerColor::create(Color4B(200, 120, 40, 128), 64, 64));
    const unsigned char white[2 * 2 * 4] = {255, 255, 255, 255, 255, 255, 255, 255,
                                            255, 255, 255, 255, 255, 255, 255, 255};
    auto* texture = new Texture2D();
    texture->initWithData(white, sizeof white, Texture2D::PixelFormat::RGBA8888, 2, 2, Size(2, 2));
    Sprite* sprite = Sprite::createWithTexture(texture);
    texture->release();
    sprite->setPosition(96, 32);
    sprite->setScale(32);
    sprite->setOpacity(200);
    scene->addChild(sprite);
    Harness::runScene(scene);
    runFrames("nearly empty scene", 1.0, noInput, never, false);
    printResident("nearly empty window (the driver's floor)");
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    int width = 1334, height = 750;
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--frame") == 0) std::sscanf(argv[i + 1], "%dx%d", &width, &height);
    }
    bool menu = false;
    bool emptyWindow = false;
    for (int i = 1; i < argc; ++i) {
        s_alwaysDraw = s_alwaysDraw || std::strcmp(argv[i], "--always-draw") == 0;
        menu = menu || std::strcmp(argv[i], "--menu") == 0;
        emptyWindow = emptyWindow || std::strcmp(argv[i], "--floor") == 0;
    }
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (driver && std::strcmp(driver, "offscreen") == 0) {
        std::printf("bench_window: measures the real swap on an X server; bench/window_bench.sh runs it under Xvfb\n");
        return 0;
    }

    kz_test::TemporaryWritableFolder writable;
    Harness::Options options;
    options.frameSize = Size(static_cast<float>(width), static_cast<float>(height));
    const bool tablet = static_cast<float>(width) / height < 1.55f;
    const bool hd = tablet && width >= 2048;
    options.contentScaleFactor = tablet ? (hd ? 2048.0f / width : 1024.0f / width) : 640.0f / height;
    options.gl = true;
    Harness::start(options);
    if (!Harness::isDrawing()) {
        std::printf("bench_window: no GL window here (DISPLAY=%s)\n",
                    std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "");
        Harness::stop();
        return 1;
    }
    const std::string bundle = KZ_BUNDLE_DIR;
    FileUtils::getInstance()->setSearchPaths({bundle + "/", bundle + (hd ? "/hd/" : "/sd/"), bundle + "/sounds/"});
    std::printf("ours at %dx%d%s (frame = the loop's update, draw and swap, in a real X window):\n", width, height,
                s_alwaysDraw ? ", every frame drawn" : "");
    if (menu || emptyWindow) {
        const int status = menu ? measureMenu() : measureFloor();
        Harness::stop();
        return status;
    }

    Harness::runScene(Scene::create());
    GameProgress::setCurrent(0, 0);
    GameProgress::setEnteredFromMenu(false);
    Director::getInstance()->pushScene(GameScene::createScene());
    runFrames("opening", 2.0, noInput, never, false);
    GameScene* game = runningGameScene();
    if (!game || !game->getDrawingLayer()) {
        std::printf("bench_window: the play scene did not open\n");
        Harness::stop();
        return 1;
    }
    runFrames("dots (pulsing dot)", 4.0, noInput, never);

    // Straight to the colouring stage: the dots stage's own actions (the pulsing dot) stop
    // here, as they would when the child had finished it.
    game->unscheduleAllCallbacks();
    Director::getInstance()->getActionManager()->removeAllActions();
    game->startDrawingGame(0);
    runFrames(
        "reveal", 6.0, noInput, [&] { return game->getTouchListener() != nullptr; }, false);
    runFrames("line art fading in", 2.0, noInput, nothingMoves, false);
    runFrames("colouring, still", 4.0, noInput, never);
    Sprite* drawing = game->getDrawingLayer();
    const float middle = drawing->getContentSize().height / 2;
    const Vec2 left = drawing->convertToWorldSpace(Vec2(0, middle));
    const Vec2 right = drawing->convertToWorldSpace(Vec2(drawing->getContentSize().width, middle));
    // Rubbed far beyond any finger: one move a frame across the whole picture, back and forth.
    Harness::touchBegan(left);
    runFrames(
        "rub, width a frame", 4.0, [&](int frame) { Harness::touchMoved(frame % 2 == 0 ? right : left); }, never);
    Harness::touchCancelled(left);
    // Rubbed back and forth across the picture at the fastest finger speed, by the clock.
    const Vec2 from = Harness::worldToPixels(left), to = Harness::worldToPixels(right);
    const double span = to.x - from.x;
    const auto rubStarted = Clock::now();
    auto fingerX = [&] {
        const double travelled =
            kFastestFingerPixelsPerSecond * std::chrono::duration<double>(Clock::now() - rubStarted).count();
        const double along = std::fmod(travelled, 2.0 * span);
        return static_cast<float>(from.x + (along < span ? along : 2.0 * span - along));
    };
    std::printf("  (fastest finger: %.0f window pixels per second, about 1.5 m/s on a tablet)\n",
                kFastestFingerPixelsPerSecond);
    Harness::touchBeganPixels(from.x, from.y);
    runFrames(
        "rub, fastest finger", 4.0, [&](int) { Harness::touchMovedPixels(fingerX(), from.y); }, never);
    Harness::touchCancelledPixels(fingerX(), from.y);

    // The jigsaw once its pieces have scattered, waiting for the child.
    game->unscheduleAllCallbacks();
    game->startPuzzlesGame(0);
    runFrames(
        "shake", 12.0, noInput, [&] { return game->getTouchListener() != nullptr; }, false);
    runFrames("settle", 5.0, noInput, nothingMoves, false);
    runFrames("jigsaw, still", 6.0, noInput, never);

    // The final stage between the child's taps, once the picture has jumped and the buttons
    // have swung in.
    game->unscheduleAllCallbacks();
    game->startFeedingGame(0);
    runFrames("final stage reacting", 8.0, noInput, nothingMoves, false);
    runFrames("final stage, still", 4.0, noInput, never);
    printResident("picture open");
    Harness::stop();
    return 0;
}
