/*
 * Builds cocos2d node trees from scene files. Every entry point ends in readTopLevel, which has
 * CCBFileParser turn the bytes into a CCBDocument and checks that each class has a loader.
 * readDocument then installs the sequences, and buildNode recurses through the nodes. A sub-file
 * met during the build is loaded by readSubFile with a child reader. That reader shares the
 * parent's LoadState, which tracks the chain of files being built, each file root with its own
 * animation manager, and the extra property names each root declared. readTopLevel finally hands
 * each file root its manager and drops that state.
 */
#include "cocosbuilder/CCBReader.h"

#include <algorithm>

#include "2d/CCNode.h"
#include "2d/CCScene.h"
#include "base/CCConsole.h"
#include "base/CCDirector.h"
#include "cocosbuilder/CCBAnimationManager.h"
#include "cocosbuilder/CCBFileLoader.h"
#include "cocosbuilder/CCBFileParser.h"
#include "cocosbuilder/CCBMemberVariableAssigner.h"
#include "cocosbuilder/CCBResourceLookup.h"
#include "cocosbuilder/CCBSelectorResolver.h"
#include "cocosbuilder/CCNodeLoaderLibrary.h"
#include "cocosbuilder/CCNodeLoaderListener.h"
#include "platform/CCFileUtils.h"

using namespace cocos2d;

namespace cocosbuilder {

namespace {

// Process-wide and shared by every reader; this file only stores and returns it.
float gResolutionScale = 1.0f;

// Appended by readNodeGraphFromFile and substituted for an existing extension by
// withFileExtension.
constexpr const char* kFileExtension = ".ccbi";

// A sequence that takes no time and chains back to itself, directly or through other sequences
// that take no time, would restart inside the same frame forever. Returns, for each sequence,
// the chain to follow: the file's, or -1 where following it could never let a frame end.
std::vector<int32_t> chainsThatAdvance(const std::vector<CCBSequenceDesc>& sequences)
{
    // Starts as a copy of the file's chains, index for index, so each entry can be cut on its own.
    std::vector<int32_t> chains;
    for (const CCBSequenceDesc& sequence : sequences) {
        chains.push_back(sequence.chainedSequenceId);
    }
    // Linear search by id; an id no sequence has yields sequences.size(), which ends the walk
    // below as a chain that goes nowhere.
    auto indexOf = [&sequences](int32_t id) -> size_t {
        for (size_t i = 0; i < sequences.size(); ++i) {
            if (static_cast<int32_t>(sequences[i].sequenceId) == id) {
                return i;
            }
        }
        return sequences.size();
    };
    // Zero, negative and NaN durations all count as taking no time, since each fails the > test.
    auto takesTime = [&sequences](size_t index) { return sequences[index].duration > 0.0f; };
    for (size_t start = 0; start < sequences.size(); ++start) {
        // Only a sequence that takes no time and chains somewhere can restart within its own
        // frame.
        if (takesTime(start) || chains[start] == -1) {
            continue;
        }
        size_t current = indexOf(chains[start]);
        // The walk stops on reaching the start again, an unknown id, a sequence that takes time,
        // or a chain already cut; the hop bound ends cycles that do not pass through the start,
        // e.g. A->B->C->B seen from A.
        for (size_t hops = 0; hops < sequences.size() && current < sequences.size() && current != start &&
                              !takesTime(current) && chains[current] != -1;
             ++hops) {
            current = indexOf(chains[current]);
        }
        // Example, all taking no time, A->B->C->B: from A the walk never meets A, so A keeps its
        // chain; from B it goes C then B, so B is cut; from C it stops at the cut B, so C keeps
        // its chain. With A->B->A, A is cut first and B keeps chaining to A, which now ends.
        if (current == start) {
            chains[start] = -1;
        }
    }
    return chains;
}

bool endsWith(const std::string& text, const std::string& suffix)
{
    return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// "dir/name.ccb" -> "dir/name.ccbi"; a name without an extension gets one.
std::string withFileExtension(const std::string& name)
{
    size_t slash = name.find_last_of('/');
    size_t dot = name.find_last_of('.');
    // A dot before the last slash belongs to a directory, so "a.b/name" is kept whole and becomes
    // "a.b/name.ccbi"; "dir/name.ccbi" keeps "dir/name" and comes back unchanged.
    std::string stem =
        (dot == std::string::npos || (slash != std::string::npos && dot < slash)) ? name : name.substr(0, dot);
    return stem + kFileExtension;
}

// Walks every descendant, including the roots of embedded sub-files, so only the managers set
// afterwards remain as user objects.
void clearUserObjects(Node* node)
{
    node->setUserObject(nullptr);
    for (Node* child : node->getChildren()) {
        clearUserObjects(child);
    }
}

// What a timeline key holds; shared with the base values, which are the same values.
Value keyframeValueOf(PropertyType type, const CCBValue& v)
{
    // Positions, scale locks and FLOAT_XY pairs become two floats, colors a map of r, g and b;
    // bytes and colour channels keep only the low eight bits of their integer, so 300 becomes 44.
    // Sprite frames and other types yield a null Value; callers handle sprite frames themselves.
    switch (type) {
    case PropertyType::POSITION:
    case PropertyType::SCALE_LOCK:
    case PropertyType::FLOAT_XY: return Value(ValueVector{Value(v.floats[0]), Value(v.floats[1])});
    case PropertyType::DEGREES: return Value(v.floats[0]);
    // Any nonzero integer becomes true.
    case PropertyType::CHECK: return Value(v.ints[0] != 0);
    case PropertyType::BYTE: return Value(static_cast<unsigned char>(v.ints[0]));
    case PropertyType::COLOR3:
        return Value(ValueMap{{"r", Value(static_cast<unsigned char>(v.ints[0]))},
                              {"g", Value(static_cast<unsigned char>(v.ints[1]))},
                              {"b", Value(static_cast<unsigned char>(v.ints[2]))}});
    default: return Value();
    }
}

// What timelines fall back to. Positions and scales keep their type, which their keys lack;
// skews have no base value.
Value baseValueOf(const CCBPropertyDesc& property)
{
    const CCBValue& v = property.value;
    switch (property.type) {
    case PropertyType::POSITION:
    case PropertyType::SCALE_LOCK:
        // The third element is the integer in ints[0], stored after the two floats.
        return Value(ValueVector{Value(v.floats[0]), Value(v.floats[1]), Value(static_cast<int>(v.ints[0]))});
    // A null Value tells applyProperties to store no base value.
    case PropertyType::FLOAT_XY: return Value();
    default: return keyframeValueOf(property.type, v);
    }
}

}  // namespace

// Releases the retain readDocument took for each file root's manager; runs when the last reader
// sharing this state lets go of it.
CCBReader::LoadState::~LoadState()
{
    for (auto& rootAndManager : rootManagers) {
        rootAndManager.second->release();
    }
}

CCBReader::CCBReader(NodeLoaderLibrary* library, CCBMemberVariableAssigner* memberVariableAssigner,
                     CCBSelectorResolver* selectorResolver, NodeLoaderListener* nodeLoaderListener)
{
    init(library, memberVariableAssigner, selectorResolver, nodeLoaderListener);
}

CCBReader::CCBReader(CCBReader* parentReader)
{
    // Shares the parent's library, assigners, resolver and listener, but gets its own animation
    // manager from init.
    init(parentReader->_nodeLoaderLibrary, parentReader->_memberVariableAssigner, parentReader->_selectorResolver,
         parentReader->_nodeLoaderListener);
    _ccbRootPath = parentReader->_ccbRootPath;
    // A copy: sheets the sub-file loads are merged back by readSubFile only when its build
    // succeeds.
    _loadedSpriteSheets = parentReader->_loadedSpriteSheets;
    setOwner(parentReader->_owner);
    // Shared, not copied, so sub-files see and extend the same file chain, root managers and extra
    // property names.
    _state = parentReader->_state;
}

// Without a library, readTopLevel refuses every load.
CCBReader::CCBReader() { init(nullptr, nullptr, nullptr, nullptr); }

CCBReader::~CCBReader()
{
    // init does not retain the assigners, resolver or listener, so they are not released here and
    // must outlive the reader.
    CC_SAFE_RELEASE(_nodeLoaderLibrary);
    CC_SAFE_RELEASE(_animationManager);
    CC_SAFE_RELEASE(_owner);
}

void CCBReader::init(NodeLoaderLibrary* library, CCBMemberVariableAssigner* assigner, CCBSelectorResolver* resolver,
                     NodeLoaderListener* listener)
{
    _nodeLoaderLibrary = library;
    CC_SAFE_RETAIN(_nodeLoaderLibrary);
    _memberVariableAssigner = assigner;
    _selectorResolver = resolver;
    _nodeLoaderListener = listener;
    // The reader owns the one reference from new; the destructor or setAnimationManager releases
    // it.
    _animationManager = new CCBAnimationManager();
}

// A null path is stored as empty, so sub-file names are then used as given.
void CCBReader::setCCBRootPath(const char* ccbRootPath) { _ccbRootPath = ccbRootPath ? ccbRootPath : ""; }

void CCBReader::setAnimationManager(CCBAnimationManager* animationManager)
{
    // Retain before release, so passing the current manager again cannot free it.
    CC_SAFE_RETAIN(animationManager);
    CC_SAFE_RELEASE(_animationManager);
    _animationManager = animationManager;
}

void CCBReader::setOwner(Ref* owner)
{
    CC_SAFE_RETAIN(owner);
    CC_SAFE_RELEASE(_owner);
    _owner = owner;
}

float CCBReader::getResolutionScale() { return gResolutionScale; }

void CCBReader::setResolutionScale(float scale) { gResolutionScale = scale; }

// --- entry points ---

Node* CCBReader::readNodeGraphFromFile(const char* ccbFileName) { return readNodeGraphFromFile(ccbFileName, nullptr); }

Node* CCBReader::readNodeGraphFromFile(const char* ccbFileName, Ref* owner)
{
    // Defaults the parent size to the window size.
    return readNodeGraphFromFile(ccbFileName, owner, Director::getInstance()->getWinSize());
}

Node* CCBReader::readNodeGraphFromFile(const char* ccbFileName, Ref* owner, const Size& parentSize)
{
    // Null and empty names are refused before any file lookup.
    if (ccbFileName == nullptr || *ccbFileName == '\0') {
        log("CCBReader: no file name given");
        return nullptr;
    }
    std::string fileName = ccbFileName;
    // The extension is appended, not substituted: "intro" becomes "intro.ccbi" and "intro.ccb"
    // becomes "intro.ccb.ccbi"; sub-file names go through withFileExtension instead.
    if (!endsWith(fileName, kFileExtension)) {
        fileName += kFileExtension;
    }
    const Data data = readSceneFile(fileName);
    if (data.isNull()) {
        return nullptr;
    }
    // Set only once the file was read; used in log lines and as the first entry of the file chain.
    _currentFileName = fileName;
    return readTopLevel(data.getBytes(), static_cast<size_t>(data.getSize()), owner, parentSize);
}

Node* CCBReader::readNodeGraphFromData(std::shared_ptr<Data> data, Ref* owner, const Size& parentSize)
{
    // A null pointer or a non-positive size is refused before parsing.
    if (!data || data->getSize() <= 0) {
        log("CCBReader: no data to read");
        return nullptr;
    }
    return readNodeGraphFromBytes(data->getBytes(), static_cast<size_t>(data->getSize()), owner, parentSize);
}

Node* CCBReader::readNodeGraphFromBytes(const uint8_t* bytes, size_t size, Ref* owner, const Size& parentSize)
{
    // A name set by an earlier load on this reader is kept; "(data)" only labels a reader that
    // never had one.
    if (_currentFileName.empty()) {
        _currentFileName = "(data)";
    }
    return readTopLevel(bytes, size, owner, parentSize);
}

Scene* CCBReader::createSceneWithNodeGraphFromFile(const char* ccbFileName)
{
    return createSceneWithNodeGraphFromFile(ccbFileName, nullptr);
}

Scene* CCBReader::createSceneWithNodeGraphFromFile(const char* ccbFileName, Ref* owner)
{
    return createSceneWithNodeGraphFromFile(ccbFileName, owner, Director::getInstance()->getWinSize());
}

Scene* CCBReader::createSceneWithNodeGraphFromFile(const char* ccbFileName, Ref* owner, const Size& parentSize)
{
    Node* node = readNodeGraphFromFile(ccbFileName, owner, parentSize);
    if (node == nullptr) {
        return nullptr;
    }
    Scene* scene = Scene::create();
    // The scene comes from create and holds the node as its child.
    scene->addChild(node);
    return scene;
}

Data CCBReader::readSceneFile(const std::string& fileName)
{
    FileUtils* files = FileUtils::getInstance();
    // The name is resolved through FileUtils' search paths before reading.
    Data data = files->getDataFromFile(files->fullPathForFilename(fileName));
    if (data.isNull()) {
        log("CCBReader: scene file \"%s\" is missing or empty", fileName.c_str());
    }
    return data;
}

Node* CCBReader::readTopLevel(const uint8_t* bytes, size_t size, Ref* owner, const Size& parentSize)
{
    // Parsing and loader checks run before the owner, manager or state change, so a refused file
    // leaves the reader as it was.
    if (_nodeLoaderLibrary == nullptr) {
        log("CCBReader: no node loader library");
        return nullptr;
    }
    CCBDocument document;
    std::string error;
    if (!CCBFileParser::parse(bytes, size, document, error)) {
        log("CCBReader: %s: %s", _currentFileName.c_str(), error.c_str());
        return nullptr;
    }
    if (!checkLoaders(document.root)) {
        return nullptr;
    }

    setOwner(owner);
    _rootContainerSize = parentSize;
    // new gives one reference and setAnimationManager retains another; the release leaves the
    // reader holding exactly one, and the previous manager is released.
    setAnimationManager(new CCBAnimationManager());
    _animationManager->release();
    // Fresh for each top-level load; seeding the chain with this file makes a sub-file that
    // resolves to the same path string be refused.
    _state = std::make_shared<LoadState>();
    _state->fileChain.push_back(_currentFileName);

    Node* root = readDocument(document);
    if (root == nullptr) {
        // Dropping the state releases the managers retained for any file roots built before the
        // failure.
        _state.reset();
        return nullptr;
    }
    // User objects of the loaded tree are cleared, then every file root gets its manager.
    clearUserObjects(root);
    // The top file's autoplay starts here, after its sub-files already started theirs in
    // readSubFile.
    if (_animationManager->getAutoPlaySequenceId() != -1) {
        _animationManager->runAnimationsForSequenceIdTweenDuration(_animationManager->getAutoPlaySequenceId(), 0.0f);
    }
    // A file root that is itself an embedded root appears twice; the outer file's entry comes
    // later, so its manager is the one kept.
    for (auto& rootAndManager : _state->rootManagers) {
        rootAndManager.first->setUserObject(rootAndManager.second);
    }
    // Once no reader shares the state, this releases the reader's retains on the managers, leaving
    // the ones the nodes now hold.
    _state.reset();
    return root;
}

Node* CCBReader::readSubFile(const std::string& fileName, Node* parent)
{
    // _state exists only while readTopLevel is building, so a sub-file named at any other time is
    // refused.
    if (!_state) {
        log("CCBReader: sub-file \"%s\" named outside a load", fileName.c_str());
        return nullptr;
    }
    // Relative to the root path, with any extension replaced; e.g. root "ui/" and "btn.ccb" give
    // "ui/btn.ccbi".
    std::string path = withFileExtension(_ccbRootPath + fileName);
    // The chain holds the top file and each sub-file under construction, so at most
    // kMaxSubFileDepth sub-files nest below the top file.
    if (_state->fileChain.size() > static_cast<size_t>(kMaxSubFileDepth)) {
        log("CCBReader: %s: sub-files nested deeper than %d; \"%s\" not loaded", _currentFileName.c_str(),
            kMaxSubFileDepth, path.c_str());
        return nullptr;
    }
    // Exact string match against the files being built; a differently spelled path to the same
    // file is still bounded by the depth check.
    if (std::find(_state->fileChain.begin(), _state->fileChain.end(), path) != _state->fileChain.end()) {
        log("CCBReader: %s: sub-file \"%s\" includes itself; not loaded", _currentFileName.c_str(), path.c_str());
        return nullptr;
    }
    const Data data = readSceneFile(path);
    if (data.isNull()) {
        return nullptr;
    }
    CCBDocument document;
    std::string error;
    if (!CCBFileParser::parse(data.getBytes(), static_cast<size_t>(data.getSize()), document, error)) {
        log("CCBReader: %s: %s", path.c_str(), error.c_str());
        return nullptr;
    }

    // Starts with one reference, dropped at the end whether or not the build succeeds; its manager
    // survives through the retain readDocument adds to the shared root managers.
    auto* reader = new CCBReader(this);
    reader->_currentFileName = path;
    // Without a parent, the outer reader's container size is used.
    reader->_rootContainerSize = parent ? parent->getContentSize() : _rootContainerSize;
    Node* root = nullptr;
    if (reader->checkLoaders(document.root)) {
        // Pushed only around the build so nested sub-files see it, and popped so a later sibling
        // may embed the same file again; only ancestors are refused.
        _state->fileChain.push_back(path);
        root = reader->readDocument(document);
        _state->fileChain.pop_back();
    }
    if (root != nullptr) {
        _loadedSpriteSheets.insert(reader->_loadedSpriteSheets.begin(), reader->_loadedSpriteSheets.end());
        CCBAnimationManager* manager = reader->getAnimationManager();
        // The sub-file's own autoplay starts as soon as its tree exists, before the outer file
        // finishes.
        if (manager->getAutoPlaySequenceId() != -1) {
            manager->runAnimationsForSequenceIdTweenDuration(manager->getAutoPlaySequenceId(), 0.0f);
        }
    }
    reader->release();
    return root;
}

// --- building the tree ---

bool CCBReader::checkLoaders(const CCBNodeDesc& node)
{
    // Checks the whole tree before any node is created; all_of stops at the first class without a
    // loader, so only that one is logged.
    if (_nodeLoaderLibrary->getNodeLoader(node.className.c_str()) == nullptr) {
        log("CCBReader: %s: no loader registered for class \"%s\"", _currentFileName.c_str(), node.className.c_str());
        return false;
    }
    return std::all_of(node.children.begin(), node.children.end(),
                       [this](const CCBNodeDesc& child) { return checkLoaders(child); });
}

Node* CCBReader::readDocument(const CCBDocument& document)
{
    // Kept per reader, so each sub-file follows its own document's flag.
    _jsControlled = document.jsControlled;
    if (_jsControlled) {
        log("CCBReader: %s: script-controlled file; member variables and callbacks are not bound",
            _currentFileName.c_str());
    }
    // Set before buildNode because member assignment asks this manager for its targets.
    _animationManager->setRootContainerSize(_rootContainerSize);
    _animationManager->setOwner(_owner);
    Vector<CCBSequence*> sequences;
    const std::vector<int32_t> chains = chainsThatAdvance(document.sequences);
    for (size_t index = 0; index < document.sequences.size(); ++index) {
        const CCBSequenceDesc& desc = document.sequences[index];
        // The two differ only where chainsThatAdvance cut a cycle.
        if (chains[index] != desc.chainedSequenceId) {
            log("CCBReader: %s: sequence \"%s\" lasts %g s and chains back to itself; it plays once",
                _currentFileName.c_str(), desc.name.c_str(), static_cast<double>(desc.duration));
        }
        // pushBack retains the sequence; the release drops the reference from new so the vector
        // owns it.
        auto* sequence = new CCBSequence();
        sequence->setDuration(desc.duration);
        sequence->setName(desc.name.c_str());
        sequence->setSequenceId(static_cast<int>(desc.sequenceId));
        sequence->setChainedSequenceId(chains[index]);
        sequence->setCallbackKeys(desc.callbackKeys);
        sequence->setSoundKeys(desc.soundKeys);
        sequences.pushBack(sequence);
        sequence->release();
    }
    _animationManager->setSequences(sequences);
    // Only stored here; readTopLevel or readSubFile starts it once the tree is built.
    _animationManager->setAutoPlaySequenceId(document.autoPlaySequenceId);

    // Null if any node in the tree fails; no root-manager entry is added for this file then.
    Node* root = buildNode(document.root, nullptr);
    if (root != nullptr) {
        // Released by LoadState's destructor; this lets a sub-file's manager outlive its reader.
        _animationManager->retain();
        _state->rootManagers.emplace_back(root, _animationManager);
    }
    return root;
}

Node* CCBReader::buildNode(const CCBNodeDesc& desc, Node* parent)
{
    // checkLoaders found a loader for this class, but loadNode can still return null.
    NodeLoader* loader = _nodeLoaderLibrary->getNodeLoader(desc.className.c_str());
    Node* node = loader ? loader->loadNode(parent, this) : nullptr;
    if (node == nullptr) {
        log("CCBReader: %s: could not create a node of class \"%s\"", _currentFileName.c_str(), desc.className.c_str());
        return nullptr;
    }
    // The first node built is the document root, since children are built after their parent.
    if (_animationManager->getRootNode() == nullptr) {
        _animationManager->setRootNode(node);
    }

    std::set<std::string> animatedNames;
    // Timelines come first so applyProperties knows which properties need base values.
    registerTimelines(node, desc, animatedNames);
    applyProperties(node, parent, loader, desc, animatedNames);

    bool embedded = false;
    // Runs after the properties, whose position, rotation and scale it copies from the wrapper;
    // member variables, custom properties and children then use the embedded root.
    node = replaceSubFileWrapper(node, embedded);
    assignMemberVariable(node, desc);
    assignCustomProperties(node, loader);

    for (const CCBNodeDesc& childDesc : desc.children) {
        Node* child = buildNode(childDesc, node);
        if (child == nullptr) {
            // One failed child fails the whole build; nodes already created are not added to a
            // parent.
            return nullptr;
        }
        node->addChild(child);
    }
    // An embedded root was already notified, with its own file's loader, when its reader built it.
    if (!embedded) {
        notifyNodeLoaded(node, loader);
    }
    return node;
}

void CCBReader::registerTimelines(Node* node, const CCBNodeDesc& desc, std::set<std::string>& animatedNames)
{
    if (desc.timelines.empty()) {
        return;
    }
    // Ordered by sequence id; timelines with the same id share one entry.
    std::map<int, Map<std::string, CCBSequenceProperty*>> sequences;
    for (const CCBNodeTimelineDesc& timeline : desc.timelines) {
        Map<std::string, CCBSequenceProperty*>& properties = sequences[static_cast<int>(timeline.sequenceId)];
        for (const CCBAnimatedPropertyDesc& animated : timeline.properties) {
            // Collected across all sequences, so a property animated in any one of them gets a
            // base value.
            animatedNames.insert(animated.name);
            auto* property = new CCBSequenceProperty();
            property->setName(animated.name);
            property->setType(static_cast<int>(animated.type));
            for (const CCBKeyframeDesc& keyDesc : animated.keyframes) {
                auto* key = new CCBKeyframe();
                key->setTime(keyDesc.time);
                // An unknown easing leaves the key at its default, LINEAR.
                if (keyDesc.easingType < kEasingTypeCount) {
                    key->setEasingType(static_cast<EasingType>(keyDesc.easingType));
                } else {
                    log("CCBReader: %s: unknown easing %u on \"%s\"; played linearly", _currentFileName.c_str(),
                        keyDesc.easingType, animated.name.c_str());
                }
                key->setEasingOpt(keyDesc.easingOption);
                if (animated.type == PropertyType::SPRITEFRAME) {
                    // Sprite-frame keys hold the looked-up frame as an object instead of a Value.
                    key->setObject(lookUpSpriteFrame(keyDesc.value.strings[0], keyDesc.value.strings[1], this));
                } else {
                    key->setValue(keyframeValueOf(animated.type, keyDesc.value));
                }
                property->getKeyframes().pushBack(key);
                // The keyframe vector retains the key; the release leaves it the only owner.
                key->release();
            }
            properties.insert(animated.name, property);
            property->release();
        }
    }
    _animationManager->addNode(node, sequences);
}

void CCBReader::applyProperties(Node* node, Node* parent, NodeLoader* loader, const CCBNodeDesc& desc,
                                const std::set<std::string>& animatedNames)
{
    // Only properties for all platforms or iOS are applied; the others still reach the loader with
    // apply set to false.
    auto applies = [](const CCBPropertyDesc& property) {
        return property.platform == static_cast<uint8_t>(PlatformType::ALL) ||
               property.platform == static_cast<uint8_t>(PlatformType::IOS);
    };
    for (const CCBPropertyDesc& property : desc.properties) {
        // Animated properties also record a base value before the loader applies them.
        if (animatedNames.count(property.name) != 0) {
            if (property.type == PropertyType::SPRITEFRAME) {
                _animationManager->setObject(
                    lookUpSpriteFrame(property.value.strings[0], property.value.strings[1], this), node, property.name);
            } else {
                Value base = baseValueOf(property);
                if (!base.isNull()) {
                    _animationManager->setBaseValue(base, node, property.name);
                }
            }
        }
        loader->parseProperty(node, parent, property, applies(property), this);
    }

    // Extra properties: on a sub-file stand-in they go to the embedded root, but only those
    // the embedded file declared as its own root's extra properties; on a file's root they
    // apply as usual and their names are remembered for files that embed this one.
    auto* wrapper = dynamic_cast<CCBFile*>(node);
    // Read after the main properties were applied.
    Node* embeddedRoot = wrapper ? wrapper->getCCBFileNode() : nullptr;
    for (const CCBPropertyDesc& property : desc.extraProperties) {
        bool apply = applies(property);
        Node* target = node;
        if (embeddedRoot != nullptr) {
            // operator[] yields an empty set for a root that declared nothing, so every extra
            // property is then passed with apply false. Example: declared {"label"}, extras
            // "label" and "tint": label is applied to the embedded root, tint reaches the loader
            // unapplied.
            const auto& declared = _state->rootExtraPropertyNames[embeddedRoot];
            apply = apply && declared.count(property.name) != 0;
            target = embeddedRoot;
        } else if (node == _animationManager->getRootNode()) {
            // For a sub-file being built, this is the sub-file's own root, which the outer file
            // later sees as embeddedRoot.
            _state->rootExtraPropertyNames[node].insert(property.name);
        }
        loader->parseProperty(target, parent, property, apply, this);
    }
}

Node* CCBReader::replaceSubFileWrapper(Node* node, bool& embedded)
{
    auto* wrapper = dynamic_cast<CCBFile*>(node);
    if (wrapper == nullptr || wrapper->getCCBFileNode() == nullptr) {
        return node;
    }
    Node* root = wrapper->getCCBFileNode();
    // Position, rotation, scale and tag move to the embedded root; visibility is forced on
    // whatever the wrapper had.
    root->setPosition(wrapper->getPosition());
    root->setRotation(wrapper->getRotation());
    root->setScaleX(wrapper->getScaleX());
    root->setScaleY(wrapper->getScaleY());
    root->setTag(wrapper->getTag());
    root->setVisible(true);
    // Timelines registered on the wrapper now animate the embedded root.
    _animationManager->moveAnimationsFromNode(wrapper, root);
    // A file whose root is a wrapper gets the embedded root as its manager's root node.
    if (_animationManager->getRootNode() == wrapper) {
        _animationManager->setRootNode(root);
    }
    // The stand-in goes away with the autorelease pool; the embedded root outlives it.
    root->retain();
    wrapper->setCCBFileNode(nullptr);
    root->autorelease();
    embedded = true;
    return root;
}

void CCBReader::assignMemberVariable(Node* node, const CCBNodeDesc& desc)
{
    // Script-controlled files and nodes with no assignment target bind nothing.
    if (_jsControlled || desc.memberAssignType == static_cast<uint32_t>(TargetType::NONE)) {
        return;
    }
    Ref* target = _animationManager->getTarget(desc.memberAssignType);
    // A target the manager cannot supply means no binding at all.
    if (target == nullptr) {
        return;
    }
    const char* name = desc.memberAssignName.c_str();
    bool assigned = false;
    // The target itself gets the first chance; the reader's global assigner is asked only if it
    // declines, and its answer is ignored.
    if (auto* assigner = dynamic_cast<CCBMemberVariableAssigner*>(target)) {
        assigned = assigner->onAssignCCBMemberVariable(target, name, node);
    }
    if (!assigned && _memberVariableAssigner != nullptr) {
        _memberVariableAssigner->onAssignCCBMemberVariable(target, name, node);
    }
}

void CCBReader::assignCustomProperties(Node* node, NodeLoader* loader)
{
    // Delivered only when the node itself implements the assigner interface and the file is not
    // script-controlled.
    ValueMap& custom = loader->getCustomProperties();
    auto* assigner = dynamic_cast<CCBMemberVariableAssigner*>(node);
    if (custom.empty() || assigner == nullptr || _jsControlled) {
        return;
    }
    for (const auto& entry : custom) {
        // The node is its own target; the global assigner only receives what the node declines.
        bool assigned = assigner->onAssignCCBCustomProperty(node, entry.first.c_str(), entry.second);
        if (!assigned && _memberVariableAssigner != nullptr) {
            _memberVariableAssigner->onAssignCCBCustomProperty(node, entry.first.c_str(), entry.second);
        }
    }
}

void CCBReader::notifyNodeLoaded(Node* node, NodeLoader* loader)
{
    // A node that is itself a listener is notified instead of the reader's listener, not as well
    // as it.
    if (auto* listener = dynamic_cast<NodeLoaderListener*>(node)) {
        listener->onNodeLoaded(node, loader);
    } else if (_nodeLoaderListener != nullptr) {
        _nodeLoaderListener->onNodeLoaded(node, loader);
    }
}

}  // namespace cocosbuilder
