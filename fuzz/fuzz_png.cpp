// Image files under arbitrary bytes, through the engine's image loader: it must refuse what it
// cannot decode, and what it decodes must hold exactly the pixels its size says.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "platform/CCImage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    auto* image = new cocos2d::Image();
    if (image->initWithImageData(data, static_cast<ssize_t>(size))) {
        const ssize_t expected = static_cast<ssize_t>(image->getWidth()) * image->getHeight() * 4;
        if (image->getWidth() <= 0 || image->getHeight() <= 0 || image->getDataLen() != expected) {
            std::abort();
        }
    }
    image->release();
    return 0;
}
