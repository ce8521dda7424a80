#pragma once
#include "spine/Atlas.h"

namespace spine {

// Loads atlas pages through the Director's texture cache, with the page's filters and wrapping.
class CocosTextureLoader : public TextureLoader {
public:
    bool load(AtlasPage& page, const std::string& path) override;
    void unload(void* texture) override;
};

}  // namespace spine
