// Property lists under arbitrary bytes, read as they are in use: the reader itself, a sprite
// sheet with its frames, and a particle file (with any embedded, compressed texture) that then
// emits and moves its particles for a few frames.
#include <cstddef>
#include <cstdint>

#include "2d/CCParticleSystemQuad.h"
#include "2d/CCSpriteFrameCache.h"
#include "FuzzEngine.h"
#include "base/CCDirector.h"
#include "platform/PlistReader.h"
#include "renderer/CCTextureCache.h"

using namespace cocos2d;

namespace {

// A 2 x 2 PNG for sheets that name "sheet.png" as their texture.
const uint8_t kSheetPng[] = {0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44,
                             0x52, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x02, 0x08, 0x06, 0x00, 0x00, 0x00, 0x72,
                             0xb6, 0x0d, 0x24, 0x00, 0x00, 0x00, 0x0e, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0xf8,
                             0x0f, 0x05, 0x0c, 0x30, 0x06, 0x00, 0x8f, 0x82, 0x0f, 0xf1, 0x3c, 0xa5, 0x56, 0x51, 0x00,
                             0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzing::startHeadlessEngine();
    PlistReader::readMap(reinterpret_cast<const char*>(data), size, "fuzz");
    PlistReader::readVector(reinterpret_cast<const char*>(data), size, "fuzz");

    fuzzing::writeScratchFile("sheet.png", kSheetPng, sizeof kSheetPng);
    const std::string plist = fuzzing::writeScratchFile("input.plist", data, size);
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile(plist);
    SpriteFrameCache::getInstance()->removeSpriteFrames();

    if (ParticleSystemQuad* particles = ParticleSystemQuad::create(plist)) {
        for (int frame = 0; frame < 4; ++frame) {
            particles->update(0.25f);
        }
    }
    fuzzing::stepFrames(1);  // drains the autorelease pool
    Director::getInstance()->getTextureCache()->removeAllTextures();
    fuzzing::clearScratchFolder();
    return 0;
}
