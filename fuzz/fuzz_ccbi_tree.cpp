// Scene files under arbitrary bytes, built into a node tree with the engine's own loaders and
// then run for a few frames: whatever the file says, building and playing its timelines ends.
#include <cstddef>
#include <cstdint>

#include "2d/CCNode.h"
#include "2d/CCScene.h"
#include "FuzzEngine.h"
#include "base/CCDirector.h"
#include "cocosbuilder/CocosBuilder.h"
#include "renderer/CCTextureCache.h"

using namespace cocos2d;
using namespace cocosbuilder;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzing::startHeadlessEngine();
    Director* director = Director::getInstance();
    NodeLoaderLibrary* library = NodeLoaderLibrary::newDefaultNodeLoaderLibrary();  // autoreleased
    auto* reader = new CCBReader(library);
    Node* root = reader->readNodeGraphFromBytes(data, size, nullptr, Size(480, 320));
    reader->release();
    if (root != nullptr) {
        director->getRunningScene()->addChild(root);
        fuzzing::stepFrames(3);
        root->removeFromParent();
    }
    fuzzing::stepFrames(1);  // drains the autorelease pool
    director->getTextureCache()->removeAllTextures();
    return 0;
}
