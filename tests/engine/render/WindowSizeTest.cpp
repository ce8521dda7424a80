// The game's window under a real X server, given sizes other than the frame's as a window
// manager gives them: the whole scene shows in it, fitted, and what the window shows after each
// frame is what a frame drawn whole shows, however the frames before were shown.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "cocos2d.h"
#include "platform/desktop/CCGLViewImpl-desktop.h"
#include "support/GLRequirement.h"
#include "support/ScopedEnvironment.h"
#include "support/TestHarness.h"
#include "support/TestTextures.h"
#include "support/XWindowPixels.h"
#include "support/XvfbServer.h"

using namespace cocos2d;
using kz::test::Harness;

namespace {

constexpr int kFrameWidth = 240, kFrameHeight = 135;  // the game's shape, small for the software GL
constexpr int kCorner = 12;                           // design points

using Shown = kz_test::XWindowPixels;

bool near(uint32_t shown, const Color3B& wanted)
{
    const int r = static_cast<int>((shown >> 16) & 0xff), g = static_cast<int>((shown >> 8) & 0xff),
              b = static_cast<int>(shown & 0xff);
    return std::abs(r - wanted.r) <= 8 && std::abs(g - wanted.g) <= 8 && std::abs(b - wanted.b) <= 8;
}

std::string hex(uint32_t pixel)
{
    char text[16];
    std::snprintf(text, sizeof(text), "#%06x", pixel);
    return text;
}

const Color3B kBackground(0, 128, 255), kBar(0, 0, 0);
const Color3B kTopLeft(255, 0, 0), kTopRight(0, 255, 0), kBottomLeft(255, 255, 0), kBottomRight(255, 0, 255);

// What must show where in a window of `width` x `height`: the frame as large as fits, centred, a
// coloured square in each of its corners, black bars beside it.
void checkFitted(const Shown& shown, int width, int height, std::string* failures)
{
    const std::string size = std::to_string(width) + "x" + std::to_string(height);
    if (shown.width != width || shown.height != height) {
        *failures +=
            "window is " + std::to_string(shown.width) + "x" + std::to_string(shown.height) + ", wanted " + size + "\n";
        return;
    }
    const double fit = std::min(static_cast<double>(width) / kFrameWidth, static_cast<double>(height) / kFrameHeight);
    const int left = static_cast<int>(std::lround((width - kFrameWidth * fit) / 2));
    const int top = static_cast<int>(std::lround((height - kFrameHeight * fit) / 2));
    const int right = width - left, bottom = height - top;
    const int inset = static_cast<int>(kCorner * fit / 2);
    const struct {
        const char* what;
        int x, y;
        Color3B colour;
        bool there;
    } samples[] = {
        {"top left corner", left + inset, top + inset, kTopLeft, true},
        {"top right corner", right - 1 - inset, top + inset, kTopRight, true},
        {"bottom left corner", left + inset, bottom - 1 - inset, kBottomLeft, true},
        {"bottom right corner", right - 1 - inset, bottom - 1 - inset, kBottomRight, true},
        {"scene", width / 2, top + inset, kBackground, true},
        {"left bar", left / 2, height / 2, kBar, left >= 4},
        {"right bar", width - 1 - left / 2, height / 2, kBar, left >= 4},
        {"top bar", width / 2, top / 2, kBar, top >= 4},
        {"bottom bar", width / 2, height - 1 - top / 2, kBar, top >= 4},
    };
    for (const auto& sample : samples) {
        if (!sample.there) continue;
        const uint32_t pixel = shown.at(sample.x, sample.y);
        if (!near(pixel, sample.colour)) {
            *failures += size + ": " + sample.what + " at " + std::to_string(sample.x) + "," +
                         std::to_string(sample.y) + " shows " + hex(pixel) + "\n";
        }
    }
}

LayerColor* square(const Color3B& colour, float x, float y)
{
    auto* layer = LayerColor::create(Color4B(colour), kCorner, kCorner);
    layer->setPosition(x, y);
    return layer;
}

// Runs in a process of its own, on the X server DISPLAY names: a scene with a marked corner each
// and something moving, in a window given one size after another. Ends the process: status 0
// when every frame showed what it should, 1 with the differences on the standard error otherwise.
// An X error ends it too (with status 1 and the error on the standard error).
[[noreturn]] void playWindowSizes()
{
    Harness::Options options;
    options.frameSize = Size(kFrameWidth, kFrameHeight);
    options.gl = true;
    Harness::start(options);
    if (!Harness::isDrawing()) {
        std::fprintf(stderr, "no GL window on the X server\n");
        std::_Exit(2);
    }
    SDL_Window* window = static_cast<GLViewImpl*>(Harness::view())->getWindow();
    auto* scene = Scene::create();
    scene->addChild(LayerColor::create(Color4B(kBackground)));
    scene->addChild(square(kTopLeft, 0, kFrameHeight - kCorner));
    scene->addChild(square(kTopRight, kFrameWidth - kCorner, kFrameHeight - kCorner));
    scene->addChild(square(kBottomLeft, 0, 0));
    scene->addChild(square(kBottomRight, kFrameWidth - kCorner, 0));
    auto* mover = Sprite::createWithTexture(kz_test::whiteTexture(16, 16));
    mover->setPosition(40, kFrameHeight / 2);
    scene->addChild(mover);
    Harness::runScene(scene);

    std::string failures;
    // Larger of another shape, wider, smaller, a pixel larger each way, and back to the frame.
    const struct {
        int width, height;
    } sizes[] = {{320, 200}, {400, 135}, {180, 150}, {241, 136}, {kFrameWidth, kFrameHeight}};
    int moves = 0;
    for (const auto& size : sizes) {
        SDL_SetWindowSize(window, size.width, size.height);
        for (int frame = 0; frame < 8; ++frame) {
            // Every third frame nothing moves, and the window keeps what it shows.
            if (frame % 3 != 2) mover->setPosition(40.0f + 7.0f * static_cast<float>(++moves % 24), kFrameHeight / 2);
            Harness::step();
            const Shown shown = kz_test::readXWindowPixels(window);
            Harness::director()->setNeedsRedraw();
            Harness::step(1, 0.0f);
            const Shown whole = kz_test::readXWindowPixels(window);
            // The window system resizes the window while the first frame is drawn for the old
            // size: that frame is shown as it was drawn. From the next one on, the new size holds.
            if (frame > 0 && !(shown == whole)) {
                int differing = 0;
                for (size_t i = 0; i < std::min(shown.pixels.size(), whole.pixels.size()); ++i) {
                    differing += shown.pixels[i] != whole.pixels[i] ? 1 : 0;
                }
                failures += std::to_string(size.width) + "x" + std::to_string(size.height) + ", frame " +
                            std::to_string(frame) + ": " + std::to_string(differing) +
                            " pixels differ from the same frame drawn whole\n";
            }
        }
        checkFitted(kz_test::readXWindowPixels(window), size.width, size.height, &failures);
    }
    std::fputs(failures.c_str(), stderr);
    std::fflush(stderr);
    Harness::stop();
    std::_Exit(failures.empty() ? 0 : 1);
}

}  // namespace

TEST(WindowSizeDeathTest, TheWholeSceneFollowsTheWindowThroughEverySize)
{
    kz_test::XvfbServer server(1024, 768);
    KZ_SKIP_OR_FAIL_WITHOUT_GL(server.isRunning());
    // Forked at the check, so that the X server and the environment are the child's as they are here.
    GTEST_FLAG_SET(death_test_style, "fast");
    kz_test::ScopedEnvironment environment;
    environment.set("DISPLAY", server.display());
    environment.set("SDL_VIDEODRIVER", "x11");
    EXPECT_EXIT(playWindowSizes(), testing::ExitedWithCode(0), "");
}
