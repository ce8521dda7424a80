// Text and particles: the cost of laying out and drawing a short label and a wrapped paragraph
// (first time, and again once the fonts are open), and of updating and drawing 500 live
// particles per frame, on the no-GL back end (our code only: layout, rasterising, vertex work).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "2d/CCLabel.h"
#include "2d/CCParticleSystemQuad.h"
#include "renderer/CCTexture2D.h"
#include "support/TestHarness.h"
#include "support/TestTextures.h"

using namespace cocos2d;
using kz::test::Harness;

namespace {

const std::string kShortText = "Colour the picture, little one";  // 30 characters
std::string paragraph()
{
    std::string text;
    while (text.size() < 300) text += "The cat jumps over the fence and says hello to everyone. ";
    return text.substr(0, 300);
}

void layOut(const std::string& text, float width)
{
    auto* label = Label::createWithSystemFont(text, "HelveticaNeue", 24, Size(width, 0));
    benchmark::DoNotOptimize(label->getContentSize());
}

// The very first label pays for opening its fonts; later ones find them open.
void BM_LabelFirstEver(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        TextRasterizer::destroyInstance();
        state.ResumeTiming();
        layOut(kShortText, 0);
    }
}

void BM_LabelShort(benchmark::State& state)
{
    layOut(kShortText, 0);
    for (auto _ : state) layOut(kShortText, 0);
}

void BM_LabelParagraph300Wrapped(benchmark::State& state)
{
    layOut(kShortText, 0);
    for (auto _ : state) layOut(paragraph(), 400);
}

// A label drawn again with nothing changed costs only its quad.
void BM_LabelRedrawUnchanged(benchmark::State& state)
{
    auto* scene = Scene::create();
    auto* label = Label::createWithSystemFont(paragraph(), "HelveticaNeue", 24, Size(400, 0));
    scene->addChild(label);
    Harness::runScene(scene);
    for (auto _ : state) Harness::step();
}

void BM_Particles500(benchmark::State& state)
{
    auto* scene = Scene::create();
    Harness::runScene(scene);
    auto* system = ParticleSystemQuad::createWithTotalParticles(500);
    system->setTexture(kz_test::whiteTexture(16, 16));
    system->setDuration(ParticleSystem::DURATION_INFINITY);
    system->setLife(2.0f);
    system->setEmissionRate(250.0f);
    system->setSpeed(100.0f);
    system->setAngleVar(180.0f);
    system->setStartSize(12.0f);
    system->setEndSize(4.0f);
    system->setStartColor(Color4F(1, 0.5f, 0.2f, 1));
    system->setEndColor(Color4F(1, 0.5f, 0.2f, 0));
    scene->addChild(system);
    Harness::step(150);  // fill up
    for (auto _ : state) Harness::step();
    state.counters["live_particles"] = system->getParticleCount();
}

void withEngine(benchmark::State& state, void (*body)(benchmark::State&))
{
    Harness::start();
    body(state);
    Harness::stop();
}

}  // namespace

BENCHMARK_CAPTURE(withEngine, label_first_ever, BM_LabelFirstEver)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(withEngine, label_30_chars, BM_LabelShort)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(withEngine, label_300_chars_wrapped, BM_LabelParagraph300Wrapped)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(withEngine, label_redraw_unchanged_frame, BM_LabelRedrawUnchanged)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(withEngine, particles_500_frame, BM_Particles500)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
