#pragma once
#include <string>

#include "spine/Color.h"

namespace spine {

class Bone;
struct AtlasRegion;

// A textured quad placed in a bone's space, showing one atlas region.
class RegionAttachment {
public:
    // Corner order of the vertex arrays: bottom-left, top-left, top-right, bottom-right.
    static constexpr int BLX = 0, BLY = 1, ULX = 2, ULY = 3, URX = 4, URY = 5, BRX = 6, BRY = 7;

    explicit RegionAttachment(const std::string& name) : _name(name) {}

    const std::string& getName() const { return _name; }
    const std::string& getPath() const { return _path; }
    void setPath(const std::string& path) { _path = path; }

    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, width = 32, height = 32;
    Color color;

    // Takes the region's texture coordinates and trimming; call once the fields above are set.
    void setRegion(AtlasRegion* region);
    AtlasRegion* getRegion() const { return _region; }

    // The four corners in world space, eight floats in corner order.
    void computeWorldVertices(const Bone& bone, float* worldVertices) const;
    const float* getUVs() const { return _uvs; }
    const float* getOffset() const { return _offset; }

private:
    void updateOffset();

    std::string _name;
    std::string _path;
    AtlasRegion* _region = nullptr;
    float _offset[8] = {};
    float _uvs[8] = {};
};

}  // namespace spine
