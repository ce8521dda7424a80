/*
 * EventLog collects strings in the order the callbacks arrive. RecordingLayerLoader creates each
 * RecordingLayer and hands it the loader's log; the layer then answers the reader's member,
 * custom-property and selector queries and logs them. GlobalHelpers logs the same callbacks under
 * a "global" prefix and claims every assignment. SceneFolder puts a temporary folder in front of
 * the search paths for its lifetime and restores the previous paths when destroyed.
 */
#pragma once
// Helpers shared by the scene-file reader tests: a layer class that records what the reader
// tells it, and a folder of scene files on disk.

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "cocos2d.h"
#include "cocosbuilder/CocosBuilder.h"
#include "support/TempFolder.h"

namespace ccbtest {

// What the reader delivered, in order: "assign <target> <name>", "custom <name>=<value>",
// "loaded <tag>".
struct EventLog {
    std::vector<std::string> events;
    // Linear scan for an exact match; neither order nor repeats are considered.
    bool contains(const std::string& event) const
    {
        for (const std::string& e : events) {
            if (e == event) {
                return true;
            }
        }
        return false;
    }
};

// Floats are formatted with %g, so 1.5 logs as "1.5" without trailing zeros; every other type goes
// through asString.
inline std::string describe(const cocos2d::Value& value)
{
    if (value.getType() == cocos2d::Value::Type::FLOAT) {
        char text[32];
        // snprintf truncates rather than writing past the 32-byte buffer.
        std::snprintf(text, sizeof text, "%g", value.asFloat());
        return text;
    }
    return value.asString();
}

// A layer that is its own member assigner, selector resolver and load listener, as game
// scenes are.
class RecordingLayer : public cocos2d::Layer,
                       public cocosbuilder::CCBSelectorResolver,
                       public cocosbuilder::CCBMemberVariableAssigner,
                       public cocosbuilder::NodeLoaderListener {
public:
    CREATE_FUNC(RecordingLayer);

    // Not owned. While it is null nothing is logged, so the layer also works when no loader set
    // it.
    EventLog* log = nullptr;
    cocos2d::Node* member = nullptr;
    // A test clears this to make the layer decline "mySprite".
    bool claimAssignments = true;
    int callbackCount = 0;
    // The node passed to the latest onTimelineCallback; callbackCount counts those calls.
    cocos2d::Node* callbackSender = nullptr;

    void onTimelineCallback(cocos2d::Node* sender)
    {
        ++callbackCount;
        callbackSender = sender;
    }
    void onMenuItem(cocos2d::Ref*) {}
    void onControl(cocos2d::Ref*, cocos2d::extension::Control::EventType) {}

    cocos2d::SEL_MenuHandler onResolveCCBCCMenuItemSelector(cocos2d::Ref* pTarget, const char* pSelectorName) override
    {
        // The glue returns the handler only when pTarget is this layer and the name matches;
        // anything else falls through to nullptr.
        CCB_SELECTORRESOLVER_CCMENUITEM_GLUE(this, "onMenuItem", RecordingLayer::onMenuItem);
        return nullptr;
    }
    cocos2d::extension::Control::Handler onResolveCCBCCControlSelector(cocos2d::Ref* pTarget,
                                                                       const char* pSelectorName) override
    {
        CCB_SELECTORRESOLVER_CCCONTROL_GLUE(this, "onControl", RecordingLayer::onControl);
        return nullptr;
    }
    cocos2d::SEL_CallFuncN onResolveCCBCCCallFuncSelector(cocos2d::Ref* pTarget, const char* pSelectorName) override
    {
        // Routes the timeline callback named "onIntroDone" to onTimelineCallback.
        CCB_SELECTORRESOLVER_CALLFUNC_GLUE(this, "onIntroDone", RecordingLayer::onTimelineCallback);
        return nullptr;
    }
    bool onAssignCCBMemberVariable(cocos2d::Ref* target, const char* name, cocos2d::Node* node) override
    {
        if (log) {
            // Records whether the target was this layer, so a test can tell the layer's own
            // members from other owners' members.
            log->events.push_back(std::string("assign ") + (target == this ? "self " : "other ") + name);
        }
        // Claims only "mySprite" aimed at this layer and keeps that node; every other assignment
        // returns false.
        if (claimAssignments && target == this && std::strcmp(name, "mySprite") == 0) {
            member = node;
            return true;
        }
        return false;
    }
    bool onAssignCCBCustomProperty(cocos2d::Ref*, const char* name, const cocos2d::Value& value) override
    {
        if (log) {
            log->events.push_back(std::string("custom ") + name + "=" + describe(value));
        }
        // Every custom property is claimed once it has been logged.
        return true;
    }
    void onNodeLoaded(cocos2d::Node* node, cocosbuilder::NodeLoader*) override
    {
        if (log) {
            // The tag tells nodes apart, and " self" marks the load of the layer itself.
            log->events.push_back("loaded " + std::to_string(node->getTag()) + (node == this ? " self" : ""));
        }
    }
};

class RecordingLayerLoader : public cocosbuilder::LayerLoader {
public:
    CCB_STATIC_NEW_AUTORELEASE_OBJECT_METHOD(RecordingLayerLoader, loader)
    EventLog* log = nullptr;

protected:
    // Replaces the loader's factory so each loaded layer is a RecordingLayer sharing the loader's
    // log. The log must be set before reading, or the layer logs nothing.
    RecordingLayer* createNode(cocos2d::Node*, cocosbuilder::CCBReader*) override
    {
        RecordingLayer* layer = RecordingLayer::create();
        layer->log = log;
        return layer;
    }
};

// A global assigner and listener given to the reader.
class GlobalHelpers : public cocosbuilder::CCBMemberVariableAssigner, public cocosbuilder::NodeLoaderListener {
public:
    EventLog log;
    // Holds only the arguments of the latest assignment, without retaining them.
    cocos2d::Ref* lastTarget = nullptr;
    cocos2d::Node* lastNode = nullptr;

    bool onAssignCCBMemberVariable(cocos2d::Ref* target, const char* name, cocos2d::Node* node) override
    {
        log.events.push_back(std::string("global assign ") + name);
        lastTarget = target;
        lastNode = node;
        // Claims every member, whatever the target.
        return true;
    }
    bool onAssignCCBCustomProperty(cocos2d::Ref*, const char* name, const cocos2d::Value& value) override
    {
        log.events.push_back(std::string("global custom ") + name + "=" + describe(value));
        return true;
    }
    void onNodeLoaded(cocos2d::Node* node, cocosbuilder::NodeLoader*) override
    {
        log.events.push_back("global loaded " + std::to_string(node->getTag()));
    }
};

// A folder of scene files, found through the file search paths while it exists.
class SceneFolder {
public:
    SceneFolder()
    {
        // Saved before the folder is added, so the destructor restores exactly the paths the test
        // began with.
        _savedSearchPaths = cocos2d::FileUtils::getInstance()->getSearchPaths();
        // Passing true puts the folder first, so its files win over files of the same name
        // elsewhere.
        cocos2d::FileUtils::getInstance()->addSearchPath(_folder.path(), true);
    }
    ~SceneFolder()
    {
        cocos2d::FileUtils::getInstance()->setSearchPaths(_savedSearchPaths);
        // Full paths cached while the folder existed would outlive it; purging the cache makes
        // later lookups search again.
        cocos2d::FileUtils::getInstance()->purgeCachedEntries();
    }
    // A copy would restore the search paths a second time.
    SceneFolder(const SceneFolder&) = delete;
    SceneFolder& operator=(const SceneFolder&) = delete;

    void write(const std::string& name, const std::vector<uint8_t>& bytes) const
    {
        // The range constructor copies every byte, zero bytes included, into the string.
        _folder.write(name, std::string(bytes.begin(), bytes.end()));
    }
    const std::string& path() const { return _folder.path(); }

private:
    kz_test::TempFolder _folder;
    std::vector<std::string> _savedSearchPaths;
};

}  // namespace ccbtest
