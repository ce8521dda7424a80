// Frame cost of the main menu while the child moves it: the carousel during a drag (five pages
// scaled and tilted every frame) and a gallery during a swipe between two grids (grid scales and
// nine decoration groups every frame). Each runs on the no-GL back end (our code alone) and under
// GL offscreen, at 1334 x 750 and 2048 x 1536; "our_share" is no-GL time over GL time. The GL
// runs also report the process's resident memory with the engine started and nothing loaded
// ("rss_engine_mib"), with the menu on screen ("rss_menu_mib", beside the menu's decoded
// textures, "textures_menu_mib") and after one picture's play scene was opened over it
// ("rss_play_mib"), and of those textures the page sheets and preview sheets held ("pages_held_mib",
// "previews_held_mib") beside what all of them would take ("pages_all_mib", "previews_all_mib");
// the texture cache's list of what it holds is printed once per case. Resident memory is only
// meaningful for a case run alone (--benchmark_filter): the process keeps what earlier cases used.
// "PageSheetReload" times giving one page sheet's pixels back and reading them again, the work a
// page coming into reach costs.
// The still carousel (nobody touching) runs twice: with the nine pages' idle animations and with
// every page's actions stopped; "animation_ms" is the difference, the animations' own cost.
// The "Gesture" cases (GL only, at both screen sizes) play one gesture frame by frame at the
// display's pace, each frame finished by the driver: a carousel turn, a drag across several
// pages, entering a gallery and leaving it. They report the longest frame ("longest_ms"), the
// frames over the 16.7 ms budget ("over_16_7ms"), frames drawn while a texture had not arrived
// ("draw_reloads", a stall each) and the resident memory afterwards ("rss_mib").
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <numeric>
#include <string>
#include <thread>
#include <vector>

#include "cocos2d.h"
#include "common/GameProgress.h"
#include "game/GameScene.h"
#include "menu/MainMenuScene.h"
#include "support/EngineBenchmarks.h"
#include "support/MenuSceneFile.h"
#include "support/ProcessMemory.h"
#include "support/TempFolder.h"
#include "support/TemporaryWritableFolder.h"
#include "support/TestHarness.h"
#include "support/UnpackedResources.h"

using namespace cocos2d;
using kz::test::Harness;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

enum class Moment { CarouselDrag, GallerySwipe };

// The decoded size of every cached texture holding its pixels, as the texture cache reports it
// on its last line.
double textureMiB()
{
    const std::string info = Director::getInstance()->getTextureCache()->getCachedTextureInfo();
    const size_t total = info.rfind("textures, ");
    return total == std::string::npos ? 0.0 : std::atof(info.c_str() + total + 10);
}

// Pixel bytes of the menu's page sheets (with the titles) and preview sheets: held now, and
// what all of them would hold.
struct GroupedTextures {
    double pagesHeld = 0, pagesAll = 0, previewsHeld = 0, previewsAll = 0;
};

GroupedTextures groupedTextures(const MainMenuScene& menu)
{
    GroupedTextures sizes;
    const MenuTextureResidency& residency = menu.getTextureResidency();
    for (Texture2D* texture : residency.groupedTextures()) {
        if (residency.isPinned(texture)) continue;
        const double mib = texture->getPixelsWide() * static_cast<double>(texture->getPixelsHigh()) * 4 / 1048576.0;
        const bool preview = texture->getPath().find("previews/") != std::string::npos ||
                             texture->getPath().find("empty-grid") != std::string::npos;
        (preview ? sizes.previewsAll : sizes.pagesAll) += mib;
        if (texture->hasPixels()) (preview ? sizes.previewsHeld : sizes.pagesHeld) += mib;
    }
    return sizes;
}

// The texture cache's list, once per screen size, for the record of where the memory goes.
void printTextureList(const std::string& title)
{
    static std::map<std::string, bool> printed;
    if (printed[title]) return;
    printed[title] = true;
    std::printf("-- textures held by %s\n%s\n", title.c_str(),
                Director::getInstance()->getTextureCache()->getCachedTextureInfo().c_str());
}

using kz_test::residentMiB;

double engineResidentMiB = 0.0;

MainMenuScene* runningMenu()
{
    Scene* running = Director::getInstance()->getRunningScene();
    for (Node* child : running ? running->getChildren() : Vector<Node*>()) {
        if (auto* menu = dynamic_cast<MainMenuScene*>(child)) return menu;
    }
    return nullptr;
}

// Starts the engine on the screen with the generated bundle (the stand-in menu file behind it
// when the bundle has none) and runs the menu until its fade-in is over.
MainMenuScene* openMenu(const kz::test::BenchScreen& screen, bool gl, const kz_test::TempFolder& standIn,
                        bool finishFrames = false)
{
    Harness::Options options;
    options.finishFrames = finishFrames;
    options.frameSize = Size(screen.width, screen.height);
    const bool tablet = screen.width / screen.height < 1.55f;
    options.contentScaleFactor = tablet ? 2048 / screen.width : 640 / screen.height;
    options.gl = gl;
    Harness::start(options);
    engineResidentMiB = residentMiB();
    const std::string bundle = KZ_BUNDLE_DIR;
    FileUtils* files = FileUtils::getInstance();
    files->setSearchPaths(
        {bundle + "/", bundle + (tablet ? "/hd/" : "/sd/"), kz_test::unpackedResourceFolder() + "sounds/"});
    if (!files->isFileExist("Main-Menu.ccbi")) {
        kz_test::MenuSceneFile::write(standIn.path());
        files->setSearchPaths({bundle + "/", bundle + (tablet ? "/hd/" : "/sd/"),
                               kz_test::unpackedResourceFolder() + "sounds/", standIn.path()});
        kz_test::MenuSceneFile::addPreviewFrames();
    }
    GameProgress::setPending(-1, -1);
    Scene* scene = MainMenuScene::createScene();
    if (!scene) return nullptr;
    Harness::runScene(scene);
    Harness::step(70, kFrame);
    return runningMenu();
}

// The menu on the case's screen and back end; null (the case marked skipped and the engine
// stopped) when it cannot run there.
MainMenuScene* openMenuForCase(benchmark::State& state, const kz_test::TempFolder& standIn, bool gl,
                               bool finishFrames = false)
{
    const kz::test::BenchScreen& screen = kz::test::kBenchScreens[state.range(0)];
    MainMenuScene* menu = openMenu(screen, gl, standIn, finishFrames);
    if (!menu || (gl && !Harness::isDrawing())) {
        state.SkipWithError(gl ? "no GL context" : "the menu did not open");
        Harness::stop();
        return nullptr;
    }
    return menu;
}

void runMoment(benchmark::State& state, Moment moment, const char* name)
{
    const bool gl = state.range(1) != 0;
    kz_test::TemporaryWritableFolder writable;
    kz_test::TempFolder standIn;
    MainMenuScene* menu = openMenuForCase(state, standIn, state.range(1) != 0);
    if (!menu) return;
    const Size visible = Director::getInstance()->getVisibleSize();
    if (moment == Moment::GallerySwipe) {
        Node* area = menu->getCurrentPage()->getChildByTag(MainMenuScene::kPictureAreaTag);
        Harness::tap(area->getParent()->convertToWorldSpace(area->getPosition()));
        Harness::step(160, kFrame);
    }
    const double rssMenu = residentMiB();
    const double texturesMenu = textureMiB();
    const GroupedTextures grouped = groupedTextures(*menu);
    if (gl)
        printTextureList(std::string(name) + " at " + std::to_string(int(visible.width)) + "x" +
                         std::to_string(int(visible.height)) + " points");

    // One move per frame of just under 1% of the width, swinging back and forth across a third
    // of the screen: a drag that never turns into a flick.
    const float stepX = 0.009f * visible.width;
    float x = visible.width / 2;
    float direction = -1.0f;
    Harness::touchBegan(Vec2(x, visible.height / 2));
    int frames = 0;
    const auto started = std::chrono::steady_clock::now();
    for (auto _ : state) {
        if (x < visible.width / 3 || x > 2 * visible.width / 3) direction = -direction;
        x += direction * stepX;
        Harness::touchMoved(Vec2(x, visible.height / 2));
        Harness::step(1, kFrame);
        ++frames;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    Harness::touchEnded(Vec2(x, visible.height / 2));
    const double frameMs = frames > 0 ? seconds * 1000.0 / frames : 0.0;
    kz::test::reportFrameTime(state, std::string(name) + "/" + std::to_string(state.range(0)), gl, frameMs);
    if (gl) {
        state.counters["rss_engine_mib"] = engineResidentMiB;
        state.counters["rss_menu_mib"] = rssMenu;
        state.counters["textures_menu_mib"] = texturesMenu;
        state.counters["pages_held_mib"] = grouped.pagesHeld;
        state.counters["pages_all_mib"] = grouped.pagesAll;
        state.counters["previews_held_mib"] = grouped.previewsHeld;
        state.counters["previews_all_mib"] = grouped.previewsAll;
        GameProgress::setCurrent(0, 0);
        GameProgress::setEnteredFromMenu(true);
        if (Scene* play = GameScene::createScene()) {
            Director::getInstance()->pushScene(play);
            Harness::step(90, kFrame);
            state.counters["rss_play_mib"] = residentMiB();
        }
    }
    Harness::stop();
}

void stopActionsBelow(Node* node)
{
    node->stopAllActions();
    for (Node* child : node->getChildren()) stopActionsBelow(child);
}

// Frames of the carousel with nobody touching it: the idle animations are all that moves.
void runStill(benchmark::State& state, bool animated)
{
    static std::map<std::string, double> animatedFrameTimes;
    const bool gl = state.range(1) != 0;
    kz_test::TemporaryWritableFolder writable;
    kz_test::TempFolder standIn;
    MainMenuScene* menu = openMenuForCase(state, standIn, state.range(1) != 0);
    if (!menu) return;
    if (!animated) {
        for (int pack = 0; pack < 9; ++pack) {
            if (Node* page = menu->getPage(pack)) stopActionsBelow(page->getChildByTag(MainMenuScene::kPictureAreaTag));
        }
    }
    int frames = 0;
    const auto started = std::chrono::steady_clock::now();
    for (auto _ : state) {
        Harness::step(1, kFrame);
        ++frames;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    const double frameMs = frames > 0 ? seconds * 1000.0 / frames : 0.0;
    const std::string key = std::to_string(state.range(0)) + "/" + std::to_string(state.range(1));
    kz::test::reportFrameTime(
        state, std::string(animated ? "animated" : "stopped") + "/" + std::to_string(state.range(0)), gl, frameMs);
    if (animated) {
        animatedFrameTimes[key] = frameMs;
    } else if (animatedFrameTimes.count(key)) {
        state.counters["animation_ms"] = animatedFrameTimes[key] - frameMs;
    }
    Harness::stop();
}

// What bringing one page back costs: its page sheet read from the file, decoded and uploaded,
// as when the carousel re-anchors and a new far page is tracked.
void BM_PageSheetReload(benchmark::State& state)
{
    kz_test::TemporaryWritableFolder writable;
    kz_test::TempFolder standIn;
    MainMenuScene* menu = openMenuForCase(state, standIn, state.range(1) != 0);
    if (!menu) return;
    auto* card = dynamic_cast<Sprite*>(menu->getCurrentPage()->getChildByTag(MainMenuScene::kPictureAreaTag));
    Texture2D* sheet = card ? card->getTexture() : nullptr;
    if (!sheet || !sheet->unloadPixels()) {
        state.SkipWithError("the menu's pages are not drawn from sheets");
        Harness::stop();
        return;
    }
    for (auto _ : state) {
        sheet->unloadPixels();
        sheet->reloadPixels();
    }
    state.counters["sheet_mib"] = sheet->getPixelsWide() * static_cast<double>(sheet->getPixelsHigh()) * 4 / 1048576.0;
    Harness::stop();
}

void BM_CarouselDrag(benchmark::State& state) { runMoment(state, Moment::CarouselDrag, "carousel"); }
void BM_GallerySwipe(benchmark::State& state) { runMoment(state, Moment::GallerySwipe, "gallery"); }

void BM_StillAnimated(benchmark::State& state) { runStill(state, true); }
void BM_StillStopped(benchmark::State& state) { runStill(state, false); }

// The frames of what a child does in the menu, each paced like the real display (a frame every
// 1/60 s; the time left over is slept), with every frame finished by the GL driver (glFinish)
// so that its time includes the driver's work. Reading a page or preview sheet back happens
// inside these frames or beside them; what counts is the longest frame and how many frames
// missed the 16.7 ms budget. GL offscreen only.
enum class Gesture { CarouselTurn, SwipeThreePages, EnterGallery, LeaveGallery };

struct PacedFrames {
    std::vector<double> ms;
    // Steps one frame of 1/60 s and sleeps out the rest of its 1/60 s.
    void step()
    {
        const auto started = std::chrono::steady_clock::now();
        Harness::step(1, kFrame);
        const auto finished = std::chrono::steady_clock::now();
        ms.push_back(std::chrono::duration<double, std::milli>(finished - started).count());
        std::this_thread::sleep_until(started + std::chrono::microseconds(16667));
    }
    void stepSeconds(float seconds)
    {
        for (int frame = 0; frame < static_cast<int>(seconds * 60.0f); ++frame) step();
    }
};

// Moves of `perFrame` of the width each frame, one frame each, from `fromX` to `toX`.
void pacedDrag(PacedFrames& frames, float fromX, float toX, float y, float perFrame)
{
    const int moves = std::max(1, static_cast<int>(std::ceil(std::fabs(toX - fromX) / perFrame)));
    Harness::touchBegan(Vec2(fromX, y));
    for (int i = 1; i <= moves; ++i) {
        Harness::touchMoved(Vec2(fromX + (toX - fromX) * static_cast<float>(i) / static_cast<float>(moves), y));
        frames.step();
    }
    Harness::touchEnded(Vec2(toX, y));
}

void pressButton(ui::Button* button)
{
    const Size size = button->getContentSize();
    Harness::tap(button->convertToWorldSpace(Vec2(size.width / 2, size.height / 2)));
}

void runGesture(benchmark::State& state, Gesture gesture)
{
    kz_test::TemporaryWritableFolder writable;
    kz_test::TempFolder standIn;
    MainMenuScene* menu = openMenuForCase(state, standIn, true, true);
    if (!menu) return;
    const Size visible = Director::getInstance()->getVisibleSize();
    const Vec2 middle(visible.width / 2, visible.height / 2);
    auto tapPicture = [menu] {
        Node* area = menu->getCurrentPage()->getChildByTag(MainMenuScene::kPictureAreaTag);
        Harness::tap(area->getParent()->convertToWorldSpace(area->getPosition()));
    };
    PacedFrames settle;
    settle.stepSeconds(1.0f);
    if (gesture == Gesture::LeaveGallery) {
        tapPicture();
        settle.stepSeconds(3.0f);
    }
    const unsigned int drawReloads = Texture2D::getReloadsOnDraw();
    PacedFrames frames;
    for (auto _ : state) {
        switch (gesture) {
        case Gesture::CarouselTurn:
            // A slow drag of a fifth of the screen to the left: the next page turns in.
            pacedDrag(frames, 0.6f * visible.width, 0.4f * visible.width, middle.y, 0.009f * visible.width);
            break;
        case Gesture::SwipeThreePages:
            // One long drag across three pages, as fast as a drag goes without counting as a flick.
            pacedDrag(frames, 0.95f * visible.width, 0.05f * visible.width, middle.y, 0.018f * visible.width);
            pacedDrag(frames, 0.95f * visible.width, 0.05f * visible.width, middle.y, 0.018f * visible.width);
            pacedDrag(frames, 0.95f * visible.width, 0.05f * visible.width, middle.y, 0.018f * visible.width);
            break;
        case Gesture::EnterGallery: tapPicture(); break;
        case Gesture::LeaveGallery: pressButton(menu->getBackButton()); break;
        }
        frames.stepSeconds(2.5f);
    }
    const double longest = frames.ms.empty() ? 0.0 : *std::max_element(frames.ms.begin(), frames.ms.end());
    state.counters["frames"] = static_cast<double>(frames.ms.size());
    state.counters["longest_ms"] = longest;
    state.counters["over_16_7ms"] =
        static_cast<double>(std::count_if(frames.ms.begin(), frames.ms.end(), [](double ms) { return ms > 16.667; }));
    state.counters["mean_ms"] =
        frames.ms.empty() ? 0.0 : std::accumulate(frames.ms.begin(), frames.ms.end(), 0.0) / frames.ms.size();
    state.counters["draw_reloads"] = Texture2D::getReloadsOnDraw() - drawReloads;
    state.counters["rss_mib"] = residentMiB();
    Harness::stop();
}

void gestureCases(benchmark::internal::Benchmark* b)
{
    b->ArgNames({"screen"});
    for (int screen : {0, 1}) b->Args({screen});
    b->Iterations(1)->Unit(benchmark::kMillisecond);
}

void BM_GestureCarouselTurn(benchmark::State& state) { runGesture(state, Gesture::CarouselTurn); }
void BM_GestureSwipeThreePages(benchmark::State& state) { runGesture(state, Gesture::SwipeThreePages); }
void BM_GestureEnterGallery(benchmark::State& state) { runGesture(state, Gesture::EnterGallery); }
void BM_GestureLeaveGallery(benchmark::State& state) { runGesture(state, Gesture::LeaveGallery); }

}  // namespace

BENCHMARK(BM_StillAnimated)->Apply(kz::test::screensAndBackends);
BENCHMARK(BM_StillStopped)->Apply(kz::test::screensAndBackends);
BENCHMARK(BM_CarouselDrag)->Apply(kz::test::screensAndBackends);
BENCHMARK(BM_GallerySwipe)->Apply(kz::test::screensAndBackends);
BENCHMARK(BM_PageSheetReload)->Apply(kz::test::screensAndBackends);
BENCHMARK(BM_GestureCarouselTurn)->Apply(gestureCases);
BENCHMARK(BM_GestureSwipeThreePages)->Apply(gestureCases);
BENCHMARK(BM_GestureEnterGallery)->Apply(gestureCases);
BENCHMARK(BM_GestureLeaveGallery)->Apply(gestureCases);

BENCHMARK_MAIN();
