// Atlas reader under arbitrary text: it must give an atlas or null, and every region of an atlas
// must sit on one of its pages.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "spine/Atlas.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    auto atlas = spine::Atlas::parse(text, "", nullptr);
    if (atlas == nullptr) {
        return 0;
    }
    for (const auto& region : atlas->getRegions()) {
        if (region->page == nullptr || region->page->width <= 0 || region->page->height <= 0) {
            std::abort();
        }
    }
    return 0;
}
