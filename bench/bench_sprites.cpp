// Frame cost of a field of moving, turning sprites: our engine without GL, our engine on GL
// (offscreen llvmpipe under the tests' settings), and the same field drawn by SDL's own
// renderer, printed at the end as a ratio of frame times (ours / SDL_Renderer's).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "cocos2d.h"
#include "support/TestHarness.h"
#include "support/TestTextures.h"

using namespace cocos2d;
using Clock = std::chrono::steady_clock;

namespace {

// Both engines draw in this frame size, and homeOf spreads sprites over it.
const Size kFrame(1334, 750);
// Matches the side of one tile in the sheet.
const int kSpriteSize = 24;
// Fixed step passed to every frame, so each run advances the actions identically.
const float kDt = 1.0f / 60.0f;

// Mean milliseconds per frame, by "mode/count", for the ratio table printed at the end.
std::map<std::string, double> s_frameMs;

// A 96x24 sheet of four 24x24 tiles, premultiplied like every PNG the game loads.
Texture2D* makeSheet()
{
    // Four bytes per pixel. A pixel is inside when its squared distance from its tile's centre
    // (12, 12) is under 121, giving a disc of radius just under 11. Red is 60 times the tile index
    // and blue 255 minus that, so tile 3 has red 180 and blue 75. Outside pixels are all zero and
    // inside ones have alpha 255, so the data is already premultiplied.
    std::vector<unsigned char> pixels(96 * 24 * 4);
    for (int y = 0; y < 24; ++y) {
        for (int x = 0; x < 96; ++x) {
            unsigned char* p = &pixels[(y * 96 + x) * 4];
            const bool inside = (x % 24 - 12) * (x % 24 - 12) + (y - 12) * (y - 12) < 121;
            p[0] = static_cast<unsigned char>(inside ? 60 * (x / 24) : 0);
            p[1] = static_cast<unsigned char>(inside ? 200 : 0);
            p[2] = static_cast<unsigned char>(inside ? 255 - 60 * (x / 24) : 0);
            p[3] = inside ? 255 : 0;
        }
    }
    return kz_test::textureFromPixels(pixels, 96, 24);
}

// Where sprite i starts, spread over the frame.
Vec2 homeOf(int i, int count)
{
    // Columns are chosen so the grid's shape follows the frame's. For 1000 sprites: sqrt(1000 *
    // 1334 / 750) ≈ 42.2, giving 43 columns and (1000 + 42) / 43 = 24 rows, with each sprite at
    // the centre of its cell.
    const int columns = static_cast<int>(std::ceil(std::sqrt(count * kFrame.width / kFrame.height)));
    const int row = i / columns;
    const int rows = (count + columns - 1) / columns;
    return Vec2((i % columns + 0.5f) * kFrame.width / columns, (row + 0.5f) * kFrame.height / rows);
}

// Times the phases of a frame through the Director's own events.
struct PhaseClock {
    // Time points are shared across the listeners: update spans before-update to after-update,
    // visit spans after-update to after-visit, and draw spans after-visit to after-draw. The sums
    // are in milliseconds over all frames and depend on the Director firing these events in that
    // order.
    Clock::time_point beforeUpdate, afterUpdate, afterVisit;
    double update = 0, visit = 0, draw = 0;
    std::vector<EventListenerCustom*> listeners;

    void attach()
    {
        auto* dispatcher = Director::getInstance()->getEventDispatcher();
        // The handlers capture this, so the PhaseClock must stay in place and must be detached
        // before it goes out of scope; keeping the listener pointers lets detach remove exactly
        // these.
        auto on = [&](const char* name, std::function<void()> f) {
            listeners.push_back(dispatcher->addCustomEventListener(name, [f](EventCustom*) { f(); }));
        };
        on(Director::EVENT_BEFORE_UPDATE, [this] { beforeUpdate = Clock::now(); });
        on(Director::EVENT_AFTER_UPDATE, [this] {
            afterUpdate = Clock::now();
            update += std::chrono::duration<double, std::milli>(afterUpdate - beforeUpdate).count();
        });
        on(Director::EVENT_AFTER_VISIT, [this] {
            afterVisit = Clock::now();
            visit += std::chrono::duration<double, std::milli>(afterVisit - afterUpdate).count();
        });
        on(Director::EVENT_AFTER_DRAW,
           [this] { draw += std::chrono::duration<double, std::milli>(Clock::now() - afterVisit).count(); });
    }

    void detach()
    {
        auto* dispatcher = Director::getInstance()->getEventDispatcher();
        for (auto* listener : listeners) dispatcher->removeEventListener(listener);
        listeners.clear();
    }
};

// A new harness is started for every run with the given GL setting; finishFrames makes each GL
// frame wait for the GPU, so the timed frame includes the drawing itself.
void ourSprites(benchmark::State& state, bool gl)
{
    const int count = static_cast<int>(state.range(0));
    kz::test::Harness::Options options;
    options.frameSize = kFrame;
    options.gl = gl;
    options.finishFrames = true;
    kz::test::Harness::start(options);
    if (gl) state.SetLabel("each frame ends with glFinish");
    if (gl && !kz::test::Harness::isDrawing()) {
        state.SkipWithError("no offscreen GL");
        kz::test::Harness::stop();
        return;
    }

    Texture2D* sheet = makeSheet();
    auto* scene = Scene::create();
    for (int i = 0; i < count; ++i) {
        // Tile i % 4 of the sheet. Each sprite moves 10 to 16 px right over 0.5 s and back, and
        // turns once every 2 s.
        Sprite* sprite = Sprite::createWithTexture(sheet, Rect(24.0f * (i % 4), 0, kSpriteSize, kSpriteSize));
        sprite->setPosition(homeOf(i, count));
        const float reach = 10.0f + i % 7;
        sprite->runAction(RepeatForever::create(
            Sequence::create(MoveBy::create(0.5f, Vec2(reach, 0)), MoveBy::create(0.5f, Vec2(-reach, 0)), nullptr)));
        sprite->runAction(RepeatForever::create(RotateBy::create(2.0f, 360.0f)));
        scene->addChild(sprite);
    }
    kz::test::Harness::runScene(scene);
    // Three frames before timing so first-frame setup is not counted.
    kz::test::Harness::step(3, kDt);

    PhaseClock phases;
    phases.attach();
    Renderer* renderer = Director::getInstance()->getRenderer();
    double totalMs = 0;
    int frames = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        // One full frame at the fixed step, timed on our own clock for the ratio table, separately
        // from the benchmark's timer.
        Director::getInstance()->mainLoop(kDt);
        totalMs += std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        ++frames;
    }
    // The batch count is the renderer's figure; the phase sums are divided by the number of frames
    // to give milliseconds per frame.
    state.counters["draw_calls"] = static_cast<double>(renderer->getDrawnBatches());
    state.counters["update_ms"] = phases.update / frames;
    state.counters["visit_ms"] = phases.visit / frames;
    state.counters["draw_ms"] = phases.draw / frames;
    s_frameMs[std::string(gl ? "gl" : "nogl") + "/" + std::to_string(count)] = totalMs / frames;
    phases.detach();
    kz::test::Harness::stop();
}

void BM_SpritesNoGL(benchmark::State& state) { ourSprites(state, false); }

void BM_SpritesGL(benchmark::State& state) { ourSprites(state, true); }

// The same field through SDL_Renderer: positions and angles computed by hand each frame, one
// SDL_RenderCopyEx per sprite, then present.
void BM_SpritesSDLRenderer(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    // A hidden window with an accelerated renderer; without one, the benchmark is skipped and
    // everything made so far is torn down.
    SDL_InitSubSystem(SDL_INIT_VIDEO);
    SDL_Window* window = SDL_CreateWindow("bench", 0, 0, static_cast<int>(kFrame.width),
                                          static_cast<int>(kFrame.height), SDL_WINDOW_HIDDEN);
    SDL_Renderer* sdl = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
    if (!sdl) {
        state.SkipWithError("no SDL renderer");
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return;
    }
    SDL_RendererInfo info;
    SDL_GetRendererInfo(sdl, &info);
    state.SetLabel(info.name);

    // The same sheet packed as ARGB8888 words (alpha in the top byte, then red, green, blue).
    // Alpha is only 0 or 255, so SDL's straight-alpha blending gives the same pixels as our
    // premultiplied sheet.
    std::vector<Uint32> pixels(96 * 24);
    for (int y = 0; y < 24; ++y) {
        for (int x = 0; x < 96; ++x) {
            const bool inside = (x % 24 - 12) * (x % 24 - 12) + (y - 12) * (y - 12) < 121;
            pixels[y * 96 + x] =
                inside ? (0xFF000000u | (60u * (x / 24)) << 16 | 200u << 8 | (255u - 60u * (x / 24))) : 0u;
        }
    }
    SDL_Texture* texture = SDL_CreateTexture(sdl, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 96, 24);
    SDL_UpdateTexture(texture, nullptr, pixels.data(), 96 * 4);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);

    double totalMs = 0;
    int frames = 0;
    float time = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        time += kDt;
        SDL_SetRenderDrawColor(sdl, 0, 0, 0, 255);
        SDL_RenderClear(sdl);
        for (int i = 0; i < count; ++i) {
            const Vec2 home = homeOf(i, count);
            const float reach = 10.0f + i % 7;
            // phase runs 0..1 s; dx rises linearly to reach at 0.5 and falls back. With reach 10,
            // phases 0.25 and 0.75 both give 5, matching the MoveBy pair.
            const float phase = std::fmod(time, 1.0f);
            const float dx = phase < 0.5f ? reach * phase * 2 : reach * (1 - (phase - 0.5f) * 2);
            SDL_Rect source{24 * (i % 4), 0, kSpriteSize, kSpriteSize};
            // SDL places a rect by its top-left corner with y growing downward, so y is flipped
            // and half a sprite is subtracted from each coordinate; the angle time * 180 makes one
            // turn per 2 s, matching RotateBy.
            SDL_FRect target{home.x + dx - kSpriteSize / 2.0f, kFrame.height - home.y - kSpriteSize / 2.0f,
                             static_cast<float>(kSpriteSize), static_cast<float>(kSpriteSize)};
            SDL_RenderCopyExF(sdl, texture, &source, &target, std::fmod(time * 180.0f, 360.0f), nullptr, SDL_FLIP_NONE);
        }
        // Present is part of the timed frame, just as the end of each GL frame is in ours.
        SDL_RenderPresent(sdl);
        totalMs += std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        ++frames;
    }
    s_frameMs["sdl/" + std::to_string(count)] = totalMs / frames;
    SDL_DestroyTexture(texture);
    SDL_DestroyRenderer(sdl);
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace

// GL and SDL get at least 2 s each so more frames go into their averages.
BENCHMARK(BM_SpritesNoGL)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SpritesGL)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_SpritesSDLRenderer)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The plain benchmark runner is used here, since each benchmark starts its own harness or SDL
// video itself.
int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("\nFrame time, ours on GL / SDL_Renderer (same sprites, same window size):\n");
    for (int count : {1000, 10000}) {
        const std::string n = std::to_string(count);
        // A row is printed only when both GL and SDL recorded this count, so a skipped benchmark
        // leaves its row out.
        if (s_frameMs.count("gl/" + n) && s_frameMs.count("sdl/" + n)) {
            std::printf("  %5d sprites: %.2f ms / %.2f ms = %.2f\n", count, s_frameMs["gl/" + n], s_frameMs["sdl/" + n],
                        s_frameMs["gl/" + n] / s_frameMs["sdl/" + n]);
        }
    }
    return 0;
}
