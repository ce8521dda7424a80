// A brush stroke erased into a 1024x1024 render texture, as the colouring stage does it: 100
// stamps of a soft round brush with (ZERO, ONE_MINUS_SRC_ALPHA), one frame, GL offscreen.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "2d/CCRenderTexture.h"
#include "2d/CCSprite.h"
#include "renderer/CCTexture2D.h"
#include "support/TestHarness.h"
#include "support/TestTextures.h"

using namespace cocos2d;
using kz::test::Harness;

namespace {

const int kStamps = 100;

// Builds a 64x64 brush whose alpha falls off as 1 - d² from the centre, with d being the distance
// over the 32-pixel radius. The centre gets 255, a pixel 16 away gets 255 * 0.75 = 191, and the
// corners, where d > 1, clamp to 0.
Texture2D* softBrush()
{
    const int size = 64;
    std::vector<unsigned char> pixels(size * size * 4);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            float d = std::hypot(x - size / 2.0f, y - size / 2.0f) / (size / 2.0f);
            auto alpha = static_cast<unsigned char>(255.0f * std::max(0.0f, 1.0f - d * d));
            unsigned char* p = &pixels[(y * size + x) * 4];
            p[0] = p[1] = p[2] = p[3] = alpha;  // premultiplied white
        }
    }
    return kz_test::textureFromPixels(pixels, size, size);
}

void BM_BrushStroke100Stamps(benchmark::State& state)
{
    Harness::Options options;
    options.gl = true;
    options.finishFrames = true;
    options.frameSize = Size(1024, 768);
    Harness::start(options);
    state.SetLabel("each frame ends with glFinish");
    // Without a GL context nothing is drawn, so the run is skipped rather than timing empty
    // frames.
    if (!Harness::isDrawing()) {
        state.SkipWithError("no GL context (set SDL_VIDEODRIVER=offscreen)");
        Harness::stop();
        return;
    }
    auto* scene = Scene::create();
    auto* canvas = RenderTexture::create(1024, 1024);
    canvas->setPosition(512, 384);
    scene->addChild(canvas);
    Harness::runScene(scene);
    Texture2D* brushTexture = softBrush();
    auto* brush = Sprite::createWithTexture(brushTexture);
    // The sprite is never added to a scene, so it is retained to survive the frame steps between
    // iterations, and it is released after the loop.
    brush->retain();
    // With a source factor of zero and a destination factor of one minus source alpha, each stamp
    // scales the canvas by the brush's inverse alpha, which erases it toward transparent.
    brush->setBlendFunc(BlendFunc{GL_ZERO, GL_ONE_MINUS_SRC_ALPHA});
    for (auto _ : state) {
        // Clearing the canvas to opaque white and presenting that frame happen outside the timed
        // part, so each iteration erases a fresh canvas.
        state.PauseTiming();
        canvas->beginWithClear(1, 1, 1, 1);
        canvas->end();
        Harness::step();
        state.ResumeTiming();
        canvas->begin();
        for (int i = 0; i < kStamps; ++i) {
            // Stamps step 8 pixels right from x = 100, so the last is at 892, and they follow a
            // sine of amplitude 200 around y = 300.
            brush->setPosition(100.0f + i * 8.0f, 300.0f + 200.0f * std::sin(i * 0.1f));
            brush->visit();
        }
        canvas->end();
        Harness::step();  // the frame that draws the stamps
    }
    // kIsRate divides iterations × 100 stamps by the elapsed time, and kInvert turns stamps per
    // second into time per stamp.
    state.counters["us_per_stamp"] = benchmark::Counter(static_cast<double>(state.iterations()) * kStamps,
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    brush->release();
    Harness::stop();
}

}  // namespace

// Real time is used because time spent waiting for the GPU would not show up as this thread's CPU
// time.
BENCHMARK(BM_BrushStroke100Stamps)->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseRealTime();
BENCHMARK_MAIN();
