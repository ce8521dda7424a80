#include "cocosbuilder/CCNodeLoaderLibrary.h"

#include "2d/CCNode.h"
#include "base/CCConsole.h"
#include "cocosbuilder/CCBFileLoader.h"
#include "cocosbuilder/CCLabelTTFLoader.h"
#include "cocosbuilder/CCLayerColorLoader.h"
#include "cocosbuilder/CCLayerGradientLoader.h"
#include "cocosbuilder/CCLayerLoader.h"
#include "cocosbuilder/CCScale9SpriteLoader.h"
#include "cocosbuilder/CCSpriteLoader.h"

namespace cocosbuilder {

namespace {

NodeLoaderLibrary* gSharedLibrary = nullptr;

// Stands in for a class this engine does not offer: a plain node takes its place, keeps the
// properties every node has, and the class's own properties are logged and skipped.
class UnavailableClassLoader : public NodeLoader {
public:
    explicit UnavailableClassLoader(const char* className) : _className(className) {}

protected:
    cocos2d::Node* createNode(cocos2d::Node*, CCBReader*) override
    {
        cocos2d::log("CCBReader: class %s is not available; a plain node stands in", _className.c_str());
        return cocos2d::Node::create();
    }

private:
    std::string _className;
};

NodeLoader* unavailable(const char* className)
{
    auto* loader = new UnavailableClassLoader(className);
    loader->autorelease();
    return loader;
}

}  // namespace

NodeLoaderLibrary::~NodeLoaderLibrary()
{
    purge(true);
}

void NodeLoaderLibrary::registerDefaultNodeLoaders()
{
    registerNodeLoader("CCNode", NodeLoader::loader());
    registerNodeLoader("CCLayer", LayerLoader::loader());
    registerNodeLoader("CCLayerColor", LayerColorLoader::loader());
    registerNodeLoader("CCLayerGradient", LayerGradientLoader::loader());
    registerNodeLoader("CCBFile", CCBFileLoader::loader());
    registerNodeLoader("CCLabelTTF", LabelTTFLoader::loader());
    registerNodeLoader("CCSprite", SpriteLoader::loader());
    registerNodeLoader("CCScale9Sprite", Scale9SpriteLoader::loader());
    for (const char* className : {"CCParticleSystemQuad", "CCScrollView"}) {
        registerNodeLoader(className, unavailable(className));
    }
}

void NodeLoaderLibrary::registerNodeLoader(const char* className, NodeLoader* nodeLoader)
{
    if (className == nullptr || nodeLoader == nullptr) {
        return;
    }
    nodeLoader->retain();
    unregisterNodeLoader(className);
    _nodeLoaders[className] = nodeLoader;
}

void NodeLoaderLibrary::unregisterNodeLoader(const char* className)
{
    auto found = className ? _nodeLoaders.find(className) : _nodeLoaders.end();
    if (found != _nodeLoaders.end()) {
        found->second->release();
        _nodeLoaders.erase(found);
    }
}

NodeLoader* NodeLoaderLibrary::getNodeLoader(const char* className) const
{
    auto found = className ? _nodeLoaders.find(className) : _nodeLoaders.end();
    return found == _nodeLoaders.end() ? nullptr : found->second;
}

void NodeLoaderLibrary::purge(bool releaseNodeLoaders)
{
    if (releaseNodeLoaders) {
        for (auto& entry : _nodeLoaders) {
            entry.second->release();
        }
    }
    _nodeLoaders.clear();
}

NodeLoaderLibrary* NodeLoaderLibrary::getInstance()
{
    if (gSharedLibrary == nullptr) {
        gSharedLibrary = new NodeLoaderLibrary();
        gSharedLibrary->registerDefaultNodeLoaders();
    }
    return gSharedLibrary;
}

void NodeLoaderLibrary::destroyInstance()
{
    CC_SAFE_RELEASE(gSharedLibrary);
    gSharedLibrary = nullptr;
}

NodeLoaderLibrary* NodeLoaderLibrary::newDefaultNodeLoaderLibrary()
{
    NodeLoaderLibrary* library = NodeLoaderLibrary::library();
    if (library != nullptr) {
        library->registerDefaultNodeLoaders();
    }
    return library;
}

}  // namespace cocosbuilder
