#pragma once
#include <functional>
#include <string>

#include "platform/CCPlatformMacros.h"

NS_CC_BEGIN

class Image;

namespace utils {

// Saves the next drawn frame as a PNG (without alpha). A relative file name goes into the
// writable folder. The callback gets success and the full path, after the frame is drawn.
// Without GL there are no pixels: the callback gets false.
void captureScreen(const std::function<void(bool succeed, const std::string& outputFile)>& afterCaptured,
                   const std::string& filename);

// Hands the next drawn frame to the callback as an image (rows top first, opaque), or null
// without GL. The image lives for the duration of the callback; retain it to keep it.
void captureScreen(const std::function<void(Image* image)>& afterCaptured);

}  // namespace utils

NS_CC_END
