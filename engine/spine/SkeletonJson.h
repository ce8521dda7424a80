#pragma once
#include <memory>
#include <string>

#include "spine/SkeletonData.h"

namespace spine {

class Atlas;

// Reads Spine 3.8 JSON skeleton files. Region attachments take their images from the atlas.
// Features this runtime does not play (meshes and other attachment kinds, constraints, deform
// and two-colour timelines) are skipped with a log line.
class SkeletonJson {
public:
    explicit SkeletonJson(Atlas* atlas) : _atlas(atlas) {}

    // Lengths and positions are multiplied by the scale as they are read.
    void setScale(float scale) { _scale = scale; }

    // Null, with getError() and a log line saying why, when the text is not a usable skeleton.
    std::unique_ptr<SkeletonData> readSkeletonData(const std::string& json);
    std::unique_ptr<SkeletonData> readSkeletonDataFile(const std::string& path);

    const std::string& getError() const { return _error; }

private:
    Atlas* _atlas;
    float _scale = 1;
    std::string _error;
};

}  // namespace spine
