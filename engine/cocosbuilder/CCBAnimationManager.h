#pragma once
// Plays the timelines of one scene file. Starting a sequence stops what the driven nodes were
// doing, sets each keyed property to its first key, runs one eased action per pair of keys,
// and puts every other animated property back to the value the file gave it (its base
// value). The sequence completes after its duration on the document root: the next
// (chained) sequence starts, then the delegate and the completion callback hear of it.

#include <climits>
#include <functional>
#include <map>
#include <set>
#include <string>

#include "base/CCMap.h"
#include "base/CCRef.h"
#include "base/CCValue.h"
#include "base/CCVector.h"
#include "cocosbuilder/CCBSequence.h"
#include "cocosbuilder/CCBSequenceProperty.h"
#include "math/CCGeometry.h"

namespace cocos2d {
class ActionInterval;
class Node;
}  // namespace cocos2d

namespace cocosbuilder {

class CCBAnimationManagerDelegate {
public:
    virtual ~CCBAnimationManagerDelegate() {}
    virtual void completedAnimationSequenceNamed(const char* name) = 0;
};

class CCBAnimationManager : public cocos2d::Ref {
public:
    CCBAnimationManager() = default;
    ~CCBAnimationManager() override;

    cocos2d::Vector<CCBSequence*>& getSequences() { return _sequences; }
    void setSequences(const cocos2d::Vector<CCBSequence*>& sequences) { _sequences = sequences; }

    int getAutoPlaySequenceId() const { return _autoPlaySequenceId; }
    void setAutoPlaySequenceId(int autoPlaySequenceId) { _autoPlaySequenceId = autoPlaySequenceId; }

    // The document root: the first node of the file. Not retained (it owns this manager).
    cocos2d::Node* getRootNode() const { return _rootNode; }
    void setRootNode(cocos2d::Node* rootNode) { _rootNode = rootNode; }

    cocos2d::Ref* getOwner() const { return _owner; }
    void setOwner(cocos2d::Ref* owner) { _owner = owner; }

    // What a member variable, callback or timeline callback key of the file points at by its
    // target type: the document root or the owner; null for no target.
    cocos2d::Ref* getTarget(uint32_t targetType) const;

    // What positions of nodes without a parent refer to.
    const cocos2d::Size& getRootContainerSize() const { return _rootContainerSize; }
    void setRootContainerSize(const cocos2d::Size& size) { _rootContainerSize = size; }

    CCBAnimationManagerDelegate* getDelegate() const { return _delegate; }
    void setDelegate(CCBAnimationManagerDelegate* delegate) { _delegate = delegate; }

    const char* getRunningSequenceName() const;
    const std::string& getLastCompletedSequenceName() const { return _lastCompletedSequenceName; }

    // Timelines of a node: sequence id -> property name -> keys. Driven nodes other than the
    // document root are retained so a node the game removes cannot leave a dangling entry.
    void addNode(cocos2d::Node* node, const std::map<int, cocos2d::Map<std::string, CCBSequenceProperty*>>& sequences);
    // The value the file gave an animated property, restored when a sequence does not key it.
    void setBaseValue(const cocos2d::Value& value, cocos2d::Node* node, const std::string& propertyName);
    void setObject(cocos2d::Ref* object, cocos2d::Node* node, const std::string& propertyName);
    // Hands the timelines and base values of a sub-file wrapper to the root that replaces it.
    void moveAnimationsFromNode(cocos2d::Node* fromNode, cocos2d::Node* toNode);

    int getSequenceId(const char* sequenceName) const;
    float getSequenceDuration(const char* sequenceName) const;

    void runAnimationsForSequenceIdTweenDuration(int sequenceId, float tweenDuration);
    void runAnimationsForSequenceNamedTweenDuration(const char* name, float tweenDuration);
    void runAnimationsForSequenceNamed(const char* name);

    void setAnimationCompletedCallback(cocos2d::Ref* target, cocos2d::SEL_CallFunc callbackFunc);

private:
    struct NodeTimelines {
        std::map<int, cocos2d::Map<std::string, CCBSequenceProperty*>> sequences;
        std::map<std::string, cocos2d::Value> baseValues;
        cocos2d::Map<std::string, cocos2d::Ref*> baseObjects;
        bool retained = false;
    };

    CCBSequence* getSequence(int sequenceId) const;
    void startNodeTimelines(cocos2d::Node* node, NodeTimelines& timelines, int sequenceId, float tweenDuration);
    void setFirstFrame(cocos2d::Node* node, CCBSequenceProperty* property, const NodeTimelines& timelines,
                       float tweenDuration);
    void runKeyframeActions(cocos2d::Node* node, CCBSequenceProperty* property, const NodeTimelines& timelines,
                            float tweenDuration);
    void setAnimatedProperty(const std::string& propertyName, cocos2d::Node* node, const cocos2d::Value& value,
                             cocos2d::Ref* object, const NodeTimelines& timelines, float tweenDuration);
    cocos2d::ActionInterval* makeAction(const CCBKeyframe* fromKey, const CCBKeyframe* toKey,
                                        const std::string& propertyName, cocos2d::Node* node,
                                        const NodeTimelines& timelines);
    cocos2d::ActionInterval* makeEaseAction(cocos2d::ActionInterval* action, CCBKeyframe::EasingType easing,
                                            float easingOption);
    void runCallbackKeys(const CCBSequence* sequence, float tweenDuration);
    void runSoundKeys(const CCBSequence* sequence, float tweenDuration);
    // Runs on the document root, at each key's time, the step `stepFor(key)` makes (null: that
    // key does nothing). Keys come in time order.
    template <typename Key, typename StepFor>
    void runKeysOnRoot(const std::vector<Key>& keys, StepFor stepFor);
    void sequenceCompleted();
    void runChainedSequence(int sequenceId);
    cocos2d::Size containerSizeOf(cocos2d::Node* node) const;

    cocos2d::Vector<CCBSequence*> _sequences;
    std::map<cocos2d::Node*, NodeTimelines> _nodes;
    int _autoPlaySequenceId = -1;
    cocos2d::Node* _rootNode = nullptr;
    cocos2d::Ref* _owner = nullptr;
    cocos2d::Size _rootContainerSize;
    CCBSequence* _runningSequence = nullptr;
    // The frame of the last chained start: at most one chain runs at once per frame.
    unsigned int _lastChainFrame = UINT_MAX;
    std::string _lastCompletedSequenceName;
    CCBAnimationManagerDelegate* _delegate = nullptr;
    cocos2d::Ref* _completedTarget = nullptr;
    cocos2d::SEL_CallFunc _completedCallback = nullptr;
};

}  // namespace cocosbuilder
