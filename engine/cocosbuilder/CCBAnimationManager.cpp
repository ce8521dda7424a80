/*
 * Keeps, for each driven node, its timelines, base values and base objects in _nodes, and turns a
 * chosen sequence into engine actions. Running a sequence stops the root's actions. Then, for each
 * node, it applies the first frames, queues one eased action per pair of keys and restores the
 * properties the sequence does not key. Finally it schedules on the root a completion step plus
 * the callback and sound keys. The completion step clears the running sequence, starts any chained
 * sequence, then tells the delegate and the completion callback. Values are read from Value
 * containers, and missing entries fall back to zero.
 */
#include "cocosbuilder/CCBAnimationManager.h"

#include <cstring>
#include <vector>

#include "2d/CCActionEase.h"
#include "2d/CCActionInstant.h"
#include "2d/CCActionInterval.h"
#include "2d/CCNode.h"
#include "base/CCConsole.h"
#include "base/CCDirector.h"
#include "cocosbuilder/CCBAnimationActions.h"
#include "cocosbuilder/CCBResourceLookup.h"
#include "cocosbuilder/CCBSelectorResolver.h"
#include "cocosbuilder/CCNode+CCBRelativePositioning.h"

using namespace cocos2d;

namespace cocosbuilder {

namespace {

// Reads an [x, y] value vector; with fewer than two entries the result is the zero point, so
// nothing is read out of range.
Vec2 pointOf(const Value& value)
{
    const ValueVector& xy = value.asValueVector();
    return xy.size() >= 2 ? Vec2(xy[0].asFloat(), xy[1].asFloat()) : Vec2::ZERO;
}

// A missing channel reads as 0; for example {r:255} gives (255, 0, 0).
Color3B colorOf(const Value& value)
{
    const ValueMap& rgb = value.asValueMap();
    auto channel = [&rgb](const char* name) {
        auto found = rgb.find(name);
        return found == rgb.end() ? uint8_t(0) : found->second.asByte();
    };
    return Color3B(channel("r"), channel("g"), channel("b"));
}

// The type code of a property's base value (position type, scale type); 0 when none.
uint32_t baseTypeOf(const std::map<std::string, Value>& baseValues, const std::string& propertyName)
{
    // The base value must be a vector whose third entry holds the type code: [x, y, 2] gives 2,
    // and [x, y] gives 0.
    auto found = baseValues.find(propertyName);
    if (found == baseValues.end() || found->second.getType() != Value::Type::VECTOR) {
        return 0;
    }
    const ValueVector& values = found->second.asValueVector();
    return values.size() >= 3 ? values[2].asUnsignedInt() : 0;
}

}  // namespace

// Only nodes that addNode or moveAnimationsFromNode retained are released here; the root node is
// never retained, so it is never released.
CCBAnimationManager::~CCBAnimationManager()
{
    for (auto& entry : _nodes) {
        if (entry.second.retained) {
            entry.first->release();
        }
    }
}

const char* CCBAnimationManager::getRunningSequenceName() const
{
    return _runningSequence ? _runningSequence->getName() : nullptr;
}

void CCBAnimationManager::addNode(Node* node, const std::map<int, Map<std::string, CCBSequenceProperty*>>& sequences)
{
    // operator[] creates the entry the first time a node is seen. The retained flag stops repeated
    // addNode calls from retaining the same node twice.
    NodeTimelines& timelines = _nodes[node];
    if (!timelines.retained && node != _rootNode) {
        node->retain();
        timelines.retained = true;
    }
    for (const auto& entry : sequences) {
        // Sequences with the same id replace the earlier ones, and other ids are kept.
        timelines.sequences[entry.first] = entry.second;
    }
}

void CCBAnimationManager::setBaseValue(const Value& value, Node* node, const std::string& propertyName)
{
    _nodes[node].baseValues[propertyName] = value;
}

void CCBAnimationManager::setObject(Ref* object, Node* node, const std::string& propertyName)
{
    NodeTimelines& timelines = _nodes[node];
    // Erasing first makes a repeated set replace the old entry, and a null object leaves the
    // property with no base object.
    timelines.baseObjects.erase(propertyName);
    if (object != nullptr) {
        timelines.baseObjects.insert(propertyName, object);
    }
}

void CCBAnimationManager::moveAnimationsFromNode(Node* fromNode, Node* toNode)
{
    auto found = _nodes.find(fromNode);
    if (found == _nodes.end()) {
        return;
    }
    // The entry is moved out and erased before _nodes[toNode] can insert into the map. Values from
    // fromNode overwrite toNode's entries of the same name, and toNode's other entries stay.
    // fromNode is released last, after toNode is retained, so if both are the same node its count
    // never drops to zero during the move.
    NodeTimelines moved = std::move(found->second);
    bool fromRetained = moved.retained;
    _nodes.erase(found);
    NodeTimelines& target = _nodes[toNode];
    for (auto& entry : moved.sequences) {
        target.sequences[entry.first] = entry.second;
    }
    for (auto& entry : moved.baseValues) {
        target.baseValues[entry.first] = entry.second;
    }
    for (const auto& name : moved.baseObjects.keys()) {
        target.baseObjects.erase(name);
        target.baseObjects.insert(name, moved.baseObjects.at(name));
    }
    if (!target.retained && toNode != _rootNode) {
        toNode->retain();
        target.retained = true;
    }
    if (fromRetained) {
        fromNode->release();
    }
}

// Linear search in which the first sequence with the id wins; -1 or an unknown id gives null.
CCBSequence* CCBAnimationManager::getSequence(int sequenceId) const
{
    for (CCBSequence* sequence : _sequences) {
        if (sequence->getSequenceId() == sequenceId) {
            return sequence;
        }
    }
    return nullptr;
}

// A null or unknown name gives -1, which getSequence then turns into null.
int CCBAnimationManager::getSequenceId(const char* sequenceName) const
{
    if (sequenceName == nullptr) {
        return -1;
    }
    for (CCBSequence* sequence : _sequences) {
        if (strcmp(sequence->getName(), sequenceName) == 0) {
            return sequence->getSequenceId();
        }
    }
    return -1;
}

// An unknown name gives a duration of 0.
float CCBAnimationManager::getSequenceDuration(const char* sequenceName) const
{
    CCBSequence* sequence = getSequence(getSequenceId(sequenceName));
    return sequence ? sequence->getDuration() : 0.0f;
}

Ref* CCBAnimationManager::getTarget(uint32_t targetType) const
{
    // Every other target type, NONE included, has no target.
    if (targetType == static_cast<uint32_t>(TargetType::DOCUMENT_ROOT)) {
        return _rootNode;
    }
    if (targetType == static_cast<uint32_t>(TargetType::OWNER)) {
        return _owner;
    }
    return nullptr;
}

void CCBAnimationManager::setAnimationCompletedCallback(Ref* target, SEL_CallFunc callbackFunc)
{
    _completedTarget = target;
    _completedCallback = callbackFunc;
}

// Positions of a node with a parent refer to the parent's content size. A node without a parent
// uses the size given to setRootContainerSize.
Size CCBAnimationManager::containerSizeOf(Node* node) const
{
    Node* parent = node->getParent();
    return parent ? parent->getContentSize() : _rootContainerSize;
}

void CCBAnimationManager::runAnimationsForSequenceNamed(const char* name)
{
    runAnimationsForSequenceNamedTweenDuration(name, 0.0f);
}

void CCBAnimationManager::runAnimationsForSequenceNamedTweenDuration(const char* name, float tweenDuration)
{
    runAnimationsForSequenceIdTweenDuration(getSequenceId(name), tweenDuration);
}

void CCBAnimationManager::runAnimationsForSequenceIdTweenDuration(int sequenceId, float tweenDuration)
{
    CCBSequence* sequence = getSequence(sequenceId);
    // Without a root there is nowhere to run the completion step, so nothing starts.
    if (sequence == nullptr || _rootNode == nullptr) {
        log("CCBAnimationManager: no sequence with id %d to run", sequenceId);
        return;
    }
    // The completion, callback and sound steps of the previous run all live on the root. Stopping
    // the root's actions cancels them, so restarting a sequence does not also complete the old
    // one.
    _rootNode->stopAllActions();
    for (auto& entry : _nodes) {
        startNodeTimelines(entry.first, entry.second, sequenceId, tweenDuration);
    }

    // Completion waits for the duration plus the tween; for example, a 2 s sequence started with a
    // 0.5 s tween completes after 2.5 s.
    auto* completion = Sequence::create(DelayTime::create(sequence->getDuration() + tweenDuration),
                                        CallFunc::create([this] { sequenceCompleted(); }), nullptr);
    _rootNode->runAction(completion);
    runCallbackKeys(sequence, tweenDuration);
    runSoundKeys(sequence, tweenDuration);
    // _runningSequence is set only after all actions are queued; sequenceCompleted does nothing
    // while it is null.
    _runningSequence = sequence;
}

void CCBAnimationManager::startNodeTimelines(Node* node, NodeTimelines& timelines, int sequenceId, float tweenDuration)
{
    // The node's own actions stop first, so tweens left from the previous sequence cannot fight
    // the new ones.
    node->stopAllActions();
    // keyed collects the properties this sequence animates, so the two base passes below skip
    // them.
    std::set<std::string> keyed;
    auto sequenceProperties = timelines.sequences.find(sequenceId);
    if (sequenceProperties != timelines.sequences.end()) {
        for (const std::string& name : sequenceProperties->second.keys()) {
            CCBSequenceProperty* property = sequenceProperties->second.at(name);
            keyed.insert(name);
            setFirstFrame(node, property, timelines, tweenDuration);
            runKeyframeActions(node, property, timelines, tweenDuration);
        }
    }
    // What this sequence does not key goes back to the file's value.
    for (const auto& base : timelines.baseValues) {
        if (keyed.count(base.first) == 0) {
            setAnimatedProperty(base.first, node, base.second, nullptr, timelines, tweenDuration);
        }
    }
    for (const std::string& name : timelines.baseObjects.keys()) {
        if (keyed.count(name) == 0) {
            setAnimatedProperty(name, node, Value(), timelines.baseObjects.at(name), timelines, tweenDuration);
        }
    }
}

// With keys, the first key's value and object apply. A property without keys falls back to its
// base value, and otherwise to its base object.
void CCBAnimationManager::setFirstFrame(Node* node, CCBSequenceProperty* property, const NodeTimelines& timelines,
                                        float tweenDuration)
{
    const Vector<CCBKeyframe*>& keys = property->getKeyframes();
    if (!keys.empty()) {
        setAnimatedProperty(property->getName(), node, keys.at(0)->getValue(), keys.at(0)->getObject(), timelines,
                            tweenDuration);
        return;
    }
    auto base = timelines.baseValues.find(property->getName());
    if (base != timelines.baseValues.end()) {
        setAnimatedProperty(property->getName(), node, base->second, nullptr, timelines, tweenDuration);
    } else if (timelines.baseObjects.at(property->getName()) != nullptr) {
        setAnimatedProperty(property->getName(), node, Value(), timelines.baseObjects.at(property->getName()),
                            timelines, tweenDuration);
    }
}

void CCBAnimationManager::runKeyframeActions(Node* node, CCBSequenceProperty* property, const NodeTimelines& timelines,
                                             float tweenDuration)
{
    const Vector<CCBKeyframe*>& keys = property->getKeyframes();
    // A single key has nothing to move between; setFirstFrame has already applied it.
    if (keys.size() < 2) {
        return;
    }
    Vector<FiniteTimeAction*> steps;
    // The chain first waits for the first key's time plus the tween. For example, a first key at 1
    // s with a 0.5 s tween gives a 1.5 s delay, and during it the first-frame tween runs.
    float startDelay = keys.at(0)->getTime() + tweenDuration;
    if (startDelay > 0.0f) {
        steps.pushBack(DelayTime::create(startDelay));
    }
    // There is one step per pair of neighbouring keys, eased by the easing of the earlier key.
    // Pairs whose property has no action are left out of the chain.
    for (ssize_t i = 0; i + 1 < keys.size(); ++i) {
        CCBKeyframe* from = keys.at(i);
        CCBKeyframe* to = keys.at(i + 1);
        ActionInterval* action = makeAction(from, to, property->getName(), node, timelines);
        if (action != nullptr) {
            steps.pushBack(makeEaseAction(action, from->getEasingType(), from->getEasingOpt()));
        }
    }
    if (!steps.empty()) {
        node->runAction(Sequence::create(steps));
    }
}

ActionInterval* CCBAnimationManager::makeAction(const CCBKeyframe* fromKey, const CCBKeyframe* toKey,
                                                const std::string& propertyName, Node* node,
                                                const NodeTimelines& timelines)
{
    // A null fromKey means timing starts at 0; setAnimatedProperty's tween relies on this. A
    // negative gap is clamped, so keys at 2 s and 1.5 s give a 0 s step.
    float duration = toKey->getTime() - (fromKey ? fromKey->getTime() : 0.0f);
    if (duration < 0.0f) {
        duration = 0.0f;
    }
    const Value& value = toKey->getValue();
    // Rotations use CCBRotateTo, so the turn covers the plain difference between the two angles.
    if (propertyName == "rotation") {
        return CCBRotateTo::create(duration, value.asFloat());
    }
    if (propertyName == "rotationX") {
        return CCBRotateTo::create(duration, value.asFloat(), CCBRotateTo::Axis::SKEW_X);
    }
    if (propertyName == "rotationY") {
        return CCBRotateTo::create(duration, value.asFloat(), CCBRotateTo::Axis::SKEW_Y);
    }
    if (propertyName == "opacity") {
        return FadeTo::create(duration, value.asByte());
    }
    if (propertyName == "color") {
        return TintTo::create(duration, colorOf(value));
    }
    if (propertyName == "visible") {
        // Visibility and frame changes are switches, not blends: a delay the length of the segment
        // runs first, so the new value appears at the later key's time.
        FiniteTimeAction* change = value.asBool() ? static_cast<FiniteTimeAction*>(Show::create())
                                                  : static_cast<FiniteTimeAction*>(Hide::create());
        return Sequence::createWithTwoActions(DelayTime::create(duration), change);
    }
    if (propertyName == "displayFrame") {
        return Sequence::createWithTwoActions(DelayTime::create(duration),
                                              CCBSetSpriteFrame::create(toKey->getObject()));
    }
    if (propertyName == "position") {
        // A position key is converted to an absolute point using the base value's type code and
        // the size of the node's container.
        Vec2 target =
            getAbsolutePosition(pointOf(value), baseTypeOf(timelines.baseValues, propertyName), containerSizeOf(node));
        return MoveTo::create(duration, target);
    }
    if (propertyName == "scale") {
        // A scale key is multiplied by the factor for the base type code; for example, key (2, 1)
        // with factor 0.5 gives (1, 0.5).
        float factor = scaleFactorFor(baseTypeOf(timelines.baseValues, propertyName));
        Vec2 scale = pointOf(value);
        return ScaleTo::create(duration, scale.x * factor, scale.y * factor);
    }
    if (propertyName == "skew") {
        Vec2 skew = pointOf(value);
        return SkewTo::create(duration, skew.x, skew.y);
    }
    log("CCBAnimationManager: property \"%s\" cannot be animated", propertyName.c_str());
    return nullptr;
}

ActionInterval* CCBAnimationManager::makeEaseAction(ActionInterval* action, CCBKeyframe::EasingType easing,
                                                    float easingOption)
{
    // Cubic eases take the key's easing option as their rate and elastic eases as their period;
    // bounce and back eases ignore it.
    switch (easing) {
    case EasingType::INSTANT: return CCBEaseInstant::create(action);
    case EasingType::LINEAR: return action;
    case EasingType::CUBIC_IN: return EaseIn::create(action, easingOption);
    case EasingType::CUBIC_OUT: return EaseOut::create(action, easingOption);
    case EasingType::CUBIC_INOUT: return EaseInOut::create(action, easingOption);
    case EasingType::ELASTIC_IN: return EaseElasticIn::create(action, easingOption);
    case EasingType::ELASTIC_OUT: return EaseElasticOut::create(action, easingOption);
    case EasingType::ELASTIC_INOUT: return EaseElasticInOut::create(action, easingOption);
    case EasingType::BOUNCE_IN: return EaseBounceIn::create(action);
    case EasingType::BOUNCE_OUT: return EaseBounceOut::create(action);
    case EasingType::BOUNCE_INOUT: return EaseBounceInOut::create(action);
    case EasingType::BACK_IN: return EaseBackIn::create(action);
    case EasingType::BACK_OUT: return EaseBackOut::create(action);
    case EasingType::BACK_INOUT: return EaseBackInOut::create(action);
    }
    // Reached only for values outside the listed cases, which then play linearly.
    return action;
}

void CCBAnimationManager::setAnimatedProperty(const std::string& propertyName, Node* node, const Value& value,
                                              Ref* object, const NodeTimelines& timelines, float tweenDuration)
{
    // A positive tween turns the assignment into a linear action from the current value. A
    // temporary keyframe carries the value so that makeAction can be reused, and because fromKey
    // is null, the key's time becomes the action's duration.
    if (tweenDuration > 0.0f) {
        // Glide from wherever the node is to the first value over the tween time.
        auto* key = new CCBKeyframe();
        key->setValue(value);
        key->setObject(object);
        key->setTime(tweenDuration);
        key->setEasingType(EasingType::LINEAR);
        ActionInterval* action = makeAction(nullptr, key, propertyName, node, timelines);
        // The key was made with new, so this release frees it. The action already holds its target
        // values, and CCBSetSpriteFrame retains its frame.
        key->release();
        if (action != nullptr) {
            node->runAction(action);
        }
        return;
    }
    // With no tween the value applies at once, using the same conversions as makeAction.
    if (propertyName == "position") {
        node->setPosition(
            getAbsolutePosition(pointOf(value), baseTypeOf(timelines.baseValues, propertyName), containerSizeOf(node)));
    } else if (propertyName == "scale") {
        float factor = scaleFactorFor(baseTypeOf(timelines.baseValues, propertyName));
        Vec2 scale = pointOf(value);
        node->setScaleX(scale.x * factor);
        node->setScaleY(scale.y * factor);
    } else if (propertyName == "skew") {
        Vec2 skew = pointOf(value);
        node->setSkewX(skew.x);
        node->setSkewY(skew.y);
    } else if (propertyName == "rotation") {
        node->setRotation(value.asFloat());
    } else if (propertyName == "rotationX") {
        node->setRotationSkewX(value.asFloat());
    } else if (propertyName == "rotationY") {
        node->setRotationSkewY(value.asFloat());
    } else if (propertyName == "opacity") {
        node->setOpacity(value.asByte());
    } else if (propertyName == "color") {
        node->setColor(colorOf(value));
    } else if (propertyName == "visible") {
        node->setVisible(value.asBool());
    } else if (propertyName == "displayFrame") {
        showSpriteFrame(node, object);
    } else {
        log("CCBAnimationManager: property \"%s\" cannot be animated", propertyName.c_str());
    }
}

template <typename Key, typename StepFor>
void CCBAnimationManager::runKeysOnRoot(const std::vector<Key>& keys, StepFor stepFor)
{
    Vector<FiniteTimeAction*> steps;
    // Key times are absolute, so each step waits only the gap since the previous key: keys at 0.5
    // s and 2 s give waits of 0.5 and 1.5, and equal times add no wait.
    float lastTime = 0.0f;
    for (const Key& key : keys) {
        float wait = key.time - lastTime;
        lastTime = key.time;
        if (wait > 0.0f) {
            steps.pushBack(DelayTime::create(wait));
        }
        // A null step is skipped, but its time still counts, so later keys keep their times.
        if (FiniteTimeAction* step = stepFor(key)) {
            steps.pushBack(step);
        }
    }
    if (!steps.empty()) {
        _rootNode->runAction(Sequence::create(steps));
    }
}

void CCBAnimationManager::runCallbackKeys(const CCBSequence* sequence, float tweenDuration)
{
    (void)tweenDuration;  // callback keys keep their own times, tween or not
    // The selector is looked up when the sequence starts, not when the key fires. A target that is
    // not a selector resolver, or that returns no selector, adds no step, and only keys with a
    // real target type log a message.
    runKeysOnRoot(sequence->getCallbackKeys(), [this](const CCBCallbackKeyDesc& key) -> FiniteTimeAction* {
        Ref* target = getTarget(key.targetType);
        auto* resolver = dynamic_cast<CCBSelectorResolver*>(target);
        SEL_CallFuncN selector =
            resolver ? resolver->onResolveCCBCCCallFuncSelector(target, key.selector.c_str()) : nullptr;
        if (selector == nullptr) {
            if (key.targetType != static_cast<uint32_t>(TargetType::NONE)) {
                log("CCBAnimationManager: no method for timeline callback \"%s\"", key.selector.c_str());
            }
            return nullptr;
        }
        // The root is captured by value, so the call passes the root this run started on.
        Node* root = _rootNode;
        return CallFunc::create([target, selector, root] { (target->*selector)(root); });
    });
}

void CCBAnimationManager::runSoundKeys(const CCBSequence* sequence, float tweenDuration)
{
    (void)tweenDuration;
    // Each sound key becomes an instant action, which keeps the key's pitch, pan and gain.
    runKeysOnRoot(sequence->getSoundKeys(), [](const CCBSoundKeyDesc& key) -> FiniteTimeAction* {
        return CCBSoundEffect::create(key.file, key.pitch, key.pan, key.gain);
    });
}

void CCBAnimationManager::runChainedSequence(int sequenceId)
{
    // A sequence that ends within the update that started it would, chained to itself (or in a
    // ring), restart forever without the frame ever ending. The second chain within one frame
    // waits for the next frame instead.
    const unsigned int frame = cocos2d::Director::getInstance()->getTotalFrames();
    // The first chain in a frame starts at once and records the frame. A call without a root also
    // goes straight through and only logs. A second chain in the same frame is deferred by
    // scheduleOnce.
    if (_lastChainFrame != frame || _rootNode == nullptr) {
        _lastChainFrame = frame;
        runAnimationsForSequenceIdTweenDuration(sequenceId, 0.0f);
        return;
    }
    _rootNode->scheduleOnce([this, sequenceId](float) { runAnimationsForSequenceIdTweenDuration(sequenceId, 0.0f); },
                            0.0f, "CCBAnimationManager.chain");
}

void CCBAnimationManager::sequenceCompleted()
{
    if (_runningSequence == nullptr) {
        return;
    }
    // The name and chain id are copied, and _runningSequence is cleared, before anything else
    // runs. A chained start sets a new running sequence, and clearing afterwards would wipe it.
    std::string completedName = _runningSequence->getName();
    int nextSequenceId = _runningSequence->getChainedSequenceId();
    _runningSequence = nullptr;
    _lastCompletedSequenceName = completedName;
    // -1 means the sequence has no chain.
    if (nextSequenceId != -1) {
        runChainedSequence(nextSequenceId);
    }
    // The delegate and the callback run after the chained start. When that start was not deferred,
    // getRunningSequenceName inside them already gives the chained sequence.
    if (_delegate != nullptr) {
        _delegate->completedAnimationSequenceNamed(completedName.c_str());
    }
    if (_completedTarget != nullptr && _completedCallback != nullptr) {
        (_completedTarget->*_completedCallback)();
    }
}

}  // namespace cocosbuilder
