/*
 * Reads back the frame the renderer has just drawn and hands it on as an Image, or saves it to a
 * file. Both public functions register an after-render callback on the Director's renderer, so the
 * read happens once the frame's drawing is complete. The file variant wraps the image variant.
 * readWindowPixels produces the image that both paths use, and returns null when nothing is being
 * drawn or the read yields no bytes.
 */
#include "renderer/CCScreenCapture.h"

#include "base/CCConsole.h"
#include "base/CCDirector.h"
#include "platform/CCFileUtils.h"
#include "platform/CCGLView.h"
#include "platform/CCImage.h"
#include "renderer/CCRenderer.h"

NS_CC_BEGIN

namespace {

// The window's pixels as an image; null when nothing is drawn.
Image* readWindowPixels()
{
    Director* director = Director::getInstance();
    Renderer* renderer = director->getRenderer();
    GLView* view = director->getOpenGLView();
    if (!renderer->isDrawingPixels() || !view) return nullptr;
    const Size window = view->getWindowSize();
    const int width = static_cast<int>(window.width);
    const int height = static_cast<int>(window.height);
    // Reads the whole window from its origin; width and height are the window size truncated to
    // whole pixels.
    std::vector<uint8_t> pixels = renderer->getBackend()->readPixels(PixelRect{0, 0, width, height});
    if (pixels.empty()) return nullptr;
    // The window has no meaningful alpha of its own.
    for (size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
    auto* image = new Image();
    // On failure the new Image, which starts with one reference, is released so it does not leak.
    if (!image->initWithRawData(pixels.data(), static_cast<ssize_t>(pixels.size()), width, height, 8, true)) {
        image->release();
        return nullptr;
    }
    // Flipped so that the rows run top first, as the header promises.
    image->flipVertically();
    return image;
}

}  // namespace

namespace utils {

void captureScreen(const std::function<void(bool, const std::string&)>& afterCaptured, const std::string& filename)
{
    auto* files = FileUtils::getInstance();
    // A relative name is put in the writable folder, so "shot.png" becomes the writable path
    // followed by "shot.png".
    const std::string outputFile = files->isAbsolutePath(filename) ? filename : files->getWritablePath() + filename;
    captureScreen([afterCaptured, outputFile](Image* image) {
        bool saved = false;
        if (!image) {
            log("captureScreen: nothing drawn, %s not written", outputFile.c_str());
        } else {
            saved = image->saveToFile(outputFile, true);
        }
        // The callback runs even when nothing was saved; it then gets false and the full path.
        if (afterCaptured) afterCaptured(saved, outputFile);
    });
}

void captureScreen(const std::function<void(Image*)>& afterCaptured)
{
    // Deferred until after rendering, so the pixels read belong to the finished frame.
    Director::getInstance()->getRenderer()->addAfterRenderCallback([afterCaptured] {
        Image* image = readWindowPixels();
        if (afterCaptured) afterCaptured(image);
        // The callback only borrows the image; this releases the one reference it was created
        // with.
        if (image) image->release();
    });
}

}  // namespace utils

NS_CC_END
