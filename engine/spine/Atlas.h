#pragma once
#include <memory>
#include <string>
#include <vector>

namespace spine {

enum class AtlasFilter {
    Nearest,
    Linear,
    MipMap,
    MipMapNearestNearest,
    MipMapLinearNearest,
    MipMapNearestLinear,
    MipMapLinearLinear
};
enum class AtlasWrap { ClampToEdge, Repeat };

// One texture image of an atlas and how to sample it.
struct AtlasPage {
    std::string name;
    int width = 0;
    int height = 0;
    std::string format;
    AtlasFilter minFilter = AtlasFilter::Nearest;
    AtlasFilter magFilter = AtlasFilter::Nearest;
    AtlasWrap uWrap = AtlasWrap::ClampToEdge;
    AtlasWrap vWrap = AtlasWrap::ClampToEdge;
    void* rendererObject = nullptr;  // the loaded texture, owned by the atlas's texture loader
};

// A named image packed into a page, possibly trimmed and turned.
struct AtlasRegion {
    AtlasPage* page = nullptr;
    std::string name;
    int x = 0, y = 0;           // top-left of the packed pixels, y down
    int width = 0, height = 0;  // packed size, upright
    float u = 0, v = 0, u2 = 0, v2 = 0;
    float offsetX = 0, offsetY = 0;  // lower-left of the packed box inside the original, y up
    int originalWidth = 0, originalHeight = 0;
    int index = -1;
    int degrees = 0;  // 90: stored turned a quarter counter-clockwise
    bool rotate = false;
};

// Makes textures for atlas pages. The loader sets page.rendererObject and may correct the
// page size to the size of the image it actually loaded.
class TextureLoader {
public:
    virtual ~TextureLoader() = default;
    // False when the image cannot be loaded.
    virtual bool load(AtlasPage& page, const std::string& path) = 0;
    virtual void unload(void* texture) = 0;
};

// A libgdx-style text atlas: pages, each with its packed regions.
class Atlas {
public:
    // Null (with a log line) when the text is malformed or a page image cannot be loaded.
    // `folder` is where page images are looked up; `loader` may be null (no textures).
    static std::unique_ptr<Atlas> parse(const std::string& text, const std::string& folder, TextureLoader* loader);
    static std::unique_ptr<Atlas> createFromFile(const std::string& path, TextureLoader* loader);

    ~Atlas();
    Atlas(const Atlas&) = delete;
    Atlas& operator=(const Atlas&) = delete;

    // First region with exactly this name, or null.
    AtlasRegion* findRegion(const std::string& name);

    const std::vector<std::unique_ptr<AtlasPage>>& getPages() const { return _pages; }
    const std::vector<std::unique_ptr<AtlasRegion>>& getRegions() const { return _regions; }

private:
    Atlas() = default;
    friend class AtlasReader;

    std::vector<std::unique_ptr<AtlasPage>> _pages;
    std::vector<std::unique_ptr<AtlasRegion>> _regions;
    TextureLoader* _loader = nullptr;
};

}  // namespace spine
