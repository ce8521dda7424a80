/*
 * Keeps a map from scene-file class names to loader objects and holds one reference to each loader
 * in it. getInstance builds a process-wide library on first use and fills it with the ten default
 * loaders. destroyInstance releases that library, so the next getInstance starts fresh. Lookups
 * return borrowed pointers that stay valid only while the loader remains registered.
 */
#include "cocosbuilder/CCNodeLoaderLibrary.h"

#include "cocosbuilder/CCBFileLoader.h"
#include "cocosbuilder/CCLabelTTFLoader.h"
#include "cocosbuilder/CCLayerColorLoader.h"
#include "cocosbuilder/CCLayerGradientLoader.h"
#include "cocosbuilder/CCLayerLoader.h"
#include "cocosbuilder/CCParticleSystemQuadLoader.h"
#include "cocosbuilder/CCScale9SpriteLoader.h"
#include "cocosbuilder/CCScrollViewLoader.h"
#include "cocosbuilder/CCSpriteLoader.h"

namespace cocosbuilder {

namespace {

// Created with plain new in getInstance, so it starts with one reference that only destroyInstance
// gives up.
NodeLoaderLibrary* gSharedLibrary = nullptr;

}  // namespace

// Releases every loader still registered, balancing the retain taken in registerNodeLoader.
NodeLoaderLibrary::~NodeLoaderLibrary() { purge(true); }

// Each loader() result is autoreleased; registerNodeLoader retains it, and a null one from failed
// allocation is skipped.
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
    registerNodeLoader("CCParticleSystemQuad", ParticleSystemQuadLoader::loader());
    registerNodeLoader("CCScrollView", ScrollViewLoader::loader());
}

void NodeLoaderLibrary::registerNodeLoader(const char* className, NodeLoader* nodeLoader)
{
    // A null name or loader is ignored, and no reference is taken.
    if (className == nullptr || nodeLoader == nullptr) {
        return;
    }
    // Retaining before the unregister keeps the loader alive when the same loader is registered
    // again under the same name. Otherwise the release in unregisterNodeLoader could free it.
    nodeLoader->retain();
    unregisterNodeLoader(className);
    _nodeLoaders[className] = nodeLoader;
}

void NodeLoaderLibrary::unregisterNodeLoader(const char* className)
{
    // A null name is treated as not found, so the call does nothing.
    auto found = className ? _nodeLoaders.find(className) : _nodeLoaders.end();
    if (found != _nodeLoaders.end()) {
        found->second->release();
        _nodeLoaders.erase(found);
    }
}

NodeLoader* NodeLoaderLibrary::getNodeLoader(const char* className) const
{
    auto found = className ? _nodeLoaders.find(className) : _nodeLoaders.end();
    // Not retained: the caller borrows the library's reference.
    return found == _nodeLoaders.end() ? nullptr : found->second;
}

void NodeLoaderLibrary::purge(bool releaseNodeLoaders)
{
    // With false, the map is emptied but the references the library took are not given back.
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
    // CC_SAFE_RELEASE does nothing when no instance was ever created; resetting the pointer lets
    // getInstance build a new one.
    CC_SAFE_RELEASE(gSharedLibrary);
    gSharedLibrary = nullptr;
}

NodeLoaderLibrary* NodeLoaderLibrary::newDefaultNodeLoaderLibrary()
{
    // library() comes from the autoreleasing macro, so the result must be retained to outlive the
    // current pool; it is null if allocation failed.
    NodeLoaderLibrary* library = NodeLoaderLibrary::library();
    if (library != nullptr) {
        library->registerDefaultNodeLoaders();
    }
    return library;
}

}  // namespace cocosbuilder
