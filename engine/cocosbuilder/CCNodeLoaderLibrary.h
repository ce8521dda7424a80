#pragma once
// Which loader builds the nodes of each class name found in scene files.

#include <map>
#include <string>

#include "base/CCRef.h"
#include "cocosbuilder/CCNodeLoader.h"

namespace cocosbuilder {

class NodeLoaderLibrary : public cocos2d::Ref {
public:
    NodeLoaderLibrary() = default;
    ~NodeLoaderLibrary() override;

    CCB_STATIC_NEW_AUTORELEASE_OBJECT_METHOD(NodeLoaderLibrary, library)

    // CCNode, CCLayer, CCLayerColor, CCLayerGradient, CCSprite, CCLabelTTF, CCScale9Sprite,
    // CCParticleSystemQuad, CCScrollView and CCBFile.
    void registerDefaultNodeLoaders();
    // The library retains the loader; a loader registered earlier under the name is replaced.
    void registerNodeLoader(const char* className, NodeLoader* nodeLoader);
    void unregisterNodeLoader(const char* className);
    // Null when no loader is registered under exactly this name.
    NodeLoader* getNodeLoader(const char* className) const;
    void purge(bool releaseNodeLoaders);

    static NodeLoaderLibrary* getInstance();
    static void destroyInstance();
    // A new (autoreleased) library with the default loaders.
    static NodeLoaderLibrary* newDefaultNodeLoaderLibrary();

private:
    std::map<std::string, NodeLoader*> _nodeLoaders;
};

}  // namespace cocosbuilder
