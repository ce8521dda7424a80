#pragma once
// Reads a scene file into a node tree. The file is parsed completely and checked first
// (CCBFileParser), so a damaged file gives a log line and null before any node is made or
// any callback runs; then the tree is built record by record through the loaders of the
// library, with member variables, custom properties and onNodeLoaded delivered as the
// nodes are finished (children before their parent).

#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "base/CCData.h"
#include "base/CCRef.h"
#include "cocosbuilder/CCBDocument.h"
#include "cocosbuilder/CCBFileFormat.h"
#include "math/CCGeometry.h"

namespace cocos2d {
class Node;
class Scene;
}  // namespace cocos2d

namespace cocosbuilder {

class CCBAnimationManager;
class CCBMemberVariableAssigner;
class CCBSelectorResolver;
class NodeLoader;
class NodeLoaderLibrary;
class NodeLoaderListener;

class CCBReader : public cocos2d::Ref {
public:
    using PropertyType = cocosbuilder::PropertyType;
    using PlatformType = cocosbuilder::PlatformType;
    using TargetType = cocosbuilder::TargetType;
    using PositionType = cocosbuilder::PositionType;
    using SizeType = cocosbuilder::SizeType;
    using ScaleType = cocosbuilder::ScaleType;

    // Sub-files may include sub-files, but not without end.
    static constexpr int kMaxSubFileDepth = 16;

    CCBReader(NodeLoaderLibrary* library, CCBMemberVariableAssigner* memberVariableAssigner = nullptr,
              CCBSelectorResolver* selectorResolver = nullptr, NodeLoaderListener* nodeLoaderListener = nullptr);
    // A reader for a sub-file: same library, helpers, root path and loaded sheets.
    explicit CCBReader(CCBReader* parentReader);
    CCBReader();
    ~CCBReader() override;

    // Prefix for resource names inside files (images, sheets, sub-files, font files).
    void setCCBRootPath(const char* ccbRootPath);
    const std::string& getCCBRootPath() const { return _ccbRootPath; }

    // ".ccbi" is appended when missing. The root container size (what percentages of the root
    // node refer to) defaults to the Director's window size.
    cocos2d::Node* readNodeGraphFromFile(const char* ccbFileName);
    cocos2d::Node* readNodeGraphFromFile(const char* ccbFileName, cocos2d::Ref* owner);
    cocos2d::Node* readNodeGraphFromFile(const char* ccbFileName, cocos2d::Ref* owner, const cocos2d::Size& parentSize);
    cocos2d::Node* readNodeGraphFromData(std::shared_ptr<cocos2d::Data> data, cocos2d::Ref* owner,
                                         const cocos2d::Size& parentSize);
    cocos2d::Node* readNodeGraphFromBytes(const uint8_t* bytes, size_t size, cocos2d::Ref* owner,
                                          const cocos2d::Size& parentSize);

    cocos2d::Scene* createSceneWithNodeGraphFromFile(const char* ccbFileName);
    cocos2d::Scene* createSceneWithNodeGraphFromFile(const char* ccbFileName, cocos2d::Ref* owner);
    cocos2d::Scene* createSceneWithNodeGraphFromFile(const char* ccbFileName, cocos2d::Ref* owner,
                                                     const cocos2d::Size& parentSize);

    CCBMemberVariableAssigner* getCCBMemberVariableAssigner() const { return _memberVariableAssigner; }
    CCBSelectorResolver* getCCBSelectorResolver() const { return _selectorResolver; }
    NodeLoaderListener* getNodeLoaderListener() const { return _nodeLoaderListener; }
    NodeLoaderLibrary* getNodeLoaderLibrary() const { return _nodeLoaderLibrary; }

    // The manager of the file being read (or last read); the document root's user object
    // once the load is over.
    CCBAnimationManager* getAnimationManager() const { return _animationManager; }
    void setAnimationManager(CCBAnimationManager* animationManager);

    cocos2d::Ref* getOwner() const { return _owner; }
    bool isJSControlled() const { return _jsControlled; }

    // Sprite sheets this reader (and its parents) already put into the frame cache.
    std::set<std::string>& getLoadedSpriteSheet() { return _loadedSpriteSheets; }

    // Scale for "multiply by resolution" positions, sizes and scales; the game sets it.
    static float getResolutionScale();
    static void setResolutionScale(float scale);

    // --- used by the loaders ---

    // Loads a sub-file named in a property: root path + name, extension ".ccbi". Its root
    // container is the content size of `parent` (the root container when null).
    cocos2d::Node* readSubFile(const std::string& fileName, cocos2d::Node* parent);

    // Size the root node's percentages refer to.
    const cocos2d::Size& getRootContainerSize() const { return _rootContainerSize; }

    // Name of the file being read, for log lines.
    const std::string& getCurrentFileName() const { return _currentFileName; }

private:
    // State shared by a top-level reader and the readers of its sub-files.
    struct LoadState {
        LoadState() = default;
        LoadState(const LoadState&) = delete;
        LoadState& operator=(const LoadState&) = delete;
        ~LoadState();
        // Each file's root and its manager (retained: a sub-file's reader is gone before the
        // managers are handed to their roots).
        std::vector<std::pair<cocos2d::Node*, CCBAnimationManager*>> rootManagers;
        std::map<cocos2d::Node*, std::set<std::string>> rootExtraPropertyNames;
        std::vector<std::string> fileChain;  // files being read, outermost first
    };

    void init(NodeLoaderLibrary* library, CCBMemberVariableAssigner* assigner, CCBSelectorResolver* resolver,
              NodeLoaderListener* listener);
    // The whole scene file, found through the search paths; null (and logged) when missing or empty.
    cocos2d::Data readSceneFile(const std::string& fileName);
    cocos2d::Node* readTopLevel(const uint8_t* bytes, size_t size, cocos2d::Ref* owner,
                                const cocos2d::Size& parentSize);
    cocos2d::Node* readDocument(const CCBDocument& document);
    bool checkLoaders(const CCBNodeDesc& node);
    cocos2d::Node* buildNode(const CCBNodeDesc& desc, cocos2d::Node* parent);
    void registerTimelines(cocos2d::Node* node, const CCBNodeDesc& desc, std::set<std::string>& animatedNames);
    void applyProperties(cocos2d::Node* node, cocos2d::Node* parent, NodeLoader* loader, const CCBNodeDesc& desc,
                         const std::set<std::string>& animatedNames);
    cocos2d::Node* replaceSubFileWrapper(cocos2d::Node* node, bool& embedded);
    void assignMemberVariable(cocos2d::Node* node, const CCBNodeDesc& desc);
    void assignCustomProperties(cocos2d::Node* node, NodeLoader* loader);
    void notifyNodeLoaded(cocos2d::Node* node, NodeLoader* loader);
    void setOwner(cocos2d::Ref* owner);
    void setSharedState(std::shared_ptr<LoadState> state) { _state = std::move(state); }

    NodeLoaderLibrary* _nodeLoaderLibrary = nullptr;
    CCBMemberVariableAssigner* _memberVariableAssigner = nullptr;
    CCBSelectorResolver* _selectorResolver = nullptr;
    NodeLoaderListener* _nodeLoaderListener = nullptr;
    CCBAnimationManager* _animationManager = nullptr;
    cocos2d::Ref* _owner = nullptr;
    std::string _ccbRootPath;
    std::string _currentFileName;
    cocos2d::Size _rootContainerSize;
    std::set<std::string> _loadedSpriteSheets;
    bool _jsControlled = false;
    std::shared_ptr<LoadState> _state;
};

}  // namespace cocosbuilder
