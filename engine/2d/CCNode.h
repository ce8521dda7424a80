/*
 * Declares Node, the reference-counted scene-graph element, with its inline accessors and the
 * state that setters, visit and the lifecycle callbacks share. Most members are virtual so
 * subclasses can react to changes, while getters mostly return stored fields directly. The
 * protected fields move in groups: transform inputs with their cached matrices and dirty flags;
 * the child list with parent link, tag, name and sort state; the three shared services; and the
 * real and displayed colour and opacity.
 */
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "base/CCRef.h"
#include "base/CCScheduler.h"
#include "base/CCVector.h"
#include "base/ccMacros.h"
#include "base/ccTypes.h"
#include "math/CCMath.h"

// The GL byte type the colour interface uses; identical to GL's own typedef, so both may appear.
typedef unsigned char GLubyte;

NS_CC_BEGIN

class Action;
class ActionManager;
class Camera;
class EventDispatcher;
class Renderer;
class Scene;
class Scheduler;
class Touch;

// The element of the scene graph: a transform (position, anchor, size, scale, rotation, skew), a
// draw order among its siblings, colour and opacity, children, and its actions, timers and listeners,
// which run while the node is in the running scene.
class Node : public Ref {
public:
    // Every node starts with this tag; the tag lookups and tag-based removal assert against it.
    static constexpr int INVALID_TAG = -1;

    // Flags passed down visit(): which parts of the parent changed this frame.
    enum {
        // Set when this node's or any ancestor's transform changed since the last visit; it forces
        // the model-view matrix to be rebuilt.
        FLAGS_TRANSFORM_DIRTY = (1 << 0),
        // Set when a parent's content size changed; children with normalized positions convert
        // them again on seeing it.
        FLAGS_CONTENT_SIZE_DIRTY = (1 << 1),
        FLAGS_RENDER_AS_3D = (1 << 3),
        // Either bit makes processParentFlags rebuild the node's model-view matrix.
        FLAGS_DIRTY_MASK = (FLAGS_TRANSFORM_DIRTY | FLAGS_CONTENT_SIZE_DIRTY),
    };

    // Returns an autoreleased node that the caller must retain or add to a parent to keep.
    static Node* create();
    // The number of nodes currently between onEnter and onExit, counted over every node.
    static int getAttachedNodeCount();
    virtual std::string getDescription() const;

    // Draw order among siblings: lower first; equal values keep the order of arrival.
    virtual void setLocalZOrder(int localZOrder);
    virtual int getLocalZOrder() const { return _localZOrder; }
    // Sets the value without touching the order of arrival or the parent's sort flag.
    virtual void _setLocalZOrder(int z) { _localZOrder = z; }
    // Gives the node a new stamp, larger than any earlier one, placing it after equal-z siblings
    // at the next sort.
    void updateOrderOfArrival();
    unsigned int getOrderOfArrival() const { return _orderOfArrival; }
    // The renderer sorts every draw command by this value first (stable).
    virtual void setGlobalZOrder(float globalZOrder);
    virtual float getGlobalZOrder() const { return _globalZOrder; }

    virtual void setScaleX(float scaleX);
    virtual float getScaleX() const { return _scaleX; }
    virtual void setScaleY(float scaleY);
    virtual float getScaleY() const { return _scaleY; }
    virtual void setScaleZ(float scaleZ);
    virtual float getScaleZ() const { return _scaleZ; }
    virtual void setScale(float scale);
    virtual float getScale() const;
    virtual void setScale(float scaleX, float scaleY);

    virtual void setPosition(const Vec2& position);
    virtual void setPosition(float x, float y);
    // While a normalized position is active, this holds the value converted during the last visit.
    virtual const Vec2& getPosition() const { return _position; }
    virtual void getPosition(float* x, float* y) const;
    virtual void setPositionX(float x);
    virtual float getPositionX() const { return _position.x; }
    virtual void setPositionY(float y);
    virtual float getPositionY() const { return _position.y; }
    virtual void setPositionZ(float z);
    virtual float getPositionZ() const { return _positionZ; }
    virtual void setPosition3D(const Vec3& position);
    // Built from the stored values on each call.
    virtual Vec3 getPosition3D() const { return Vec3(_position.x, _position.y, _positionZ); }
    // Position as a fraction of the parent's content size.
    virtual void setNormalizedPosition(const Vec2& position);
    virtual const Vec2& getNormalizedPosition() const { return _normalizedPosition; }

    virtual void setSkewX(float skewX);
    virtual float getSkewX() const { return _skewX; }
    virtual void setSkewY(float skewY);
    virtual float getSkewY() const { return _skewY; }

    virtual void setAnchorPoint(const Vec2& anchorPoint);
    virtual const Vec2& getAnchorPoint() const { return _anchorPoint; }
    // Always content size times anchor point, kept in step by setAnchorPoint and setContentSize.
    virtual const Vec2& getAnchorPointInPoints() const { return _anchorPointInPoints; }

    virtual void setContentSize(const Size& contentSize);
    virtual const Size& getContentSize() const { return _contentSize; }

    virtual void setVisible(bool visible);
    virtual bool isVisible() const { return _visible; }

    // Degrees, clockwise.
    virtual void setRotation(float rotation);
    virtual float getRotation() const;
    virtual void setRotationSkewX(float rotationX);
    virtual float getRotationSkewX() const { return _rotationZ_X; }
    virtual void setRotationSkewY(float rotationY);
    virtual float getRotationSkewY() const { return _rotationZ_Y; }

    // When set, the position places the bottom-left corner instead of the anchor point.
    virtual void setIgnoreAnchorPointForPosition(bool ignore);
    virtual bool isIgnoreAnchorPointForPosition() const { return _ignoreAnchorPointForPosition; }
    // Same as setIgnoreAnchorPointForPosition.
    void ignoreAnchorPointForPosition(bool ignore) { setIgnoreAnchorPointForPosition(ignore); }

    // Children -----------------------------------------------------------------------------------
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int localZOrder);
    virtual void addChild(Node* child, int localZOrder, int tag);
    virtual void addChild(Node* child, int localZOrder, const std::string& name);

    virtual Node* getChildByTag(int tag) const;
    virtual Node* getChildByName(const std::string& name) const;
    template <typename T>
    T getChildByTag(int tag) const
    {
        // static_cast performs no check, so T must match the child's real type, or a null result
        // is returned when no child matches.
        return static_cast<T>(getChildByTag(tag));
    }
    template <typename T>
    T getChildByName(const std::string& name) const
    {
        return static_cast<T>(getChildByName(name));
    }

    // Editing this list directly skips the parent links, lifecycle calls and resort flag that
    // addChild and removeChild maintain.
    virtual Vector<Node*>& getChildren() { return _children; }
    virtual const Vector<Node*>& getChildren() const { return _children; }
    virtual ssize_t getChildrenCount() const { return _children.size(); }

    // Only stores the pointer; it neither adds the node to the parent's children nor retains the
    // parent.
    virtual void setParent(Node* parent) { _parent = parent; }
    virtual Node* getParent() { return _parent; }
    virtual const Node* getParent() const { return _parent; }

    virtual void removeFromParent();
    virtual void removeFromParentAndCleanup(bool cleanup);
    // With cleanup, the child's actions and timers, and those of its subtree, are stopped as it
    // leaves.
    virtual void removeChild(Node* child, bool cleanup = true);
    virtual void removeChildByTag(int tag, bool cleanup = true);
    virtual void removeChildByName(const std::string& name, bool cleanup = true);
    virtual void removeAllChildren();
    virtual void removeAllChildrenWithCleanup(bool cleanup);

    virtual void reorderChild(Node* child, int localZOrder);
    // Sorts the children by (local z, order of arrival) if the order changed since the last sort.
    virtual void sortAllChildren();

    virtual int getTag() const { return _tag; }
    virtual void setTag(int tag) { _tag = tag; }
    virtual const std::string& getName() const { return _name; }
    virtual void setName(const std::string& name) { _name = name; }

    // A raw pointer that the node neither owns nor frees.
    virtual void* getUserData() { return _userData; }
    virtual const void* getUserData() const { return _userData; }
    virtual void setUserData(void* userData) { _userData = userData; }
    // The user object is retained.
    virtual Ref* getUserObject() { return _userObject; }
    virtual const Ref* getUserObject() const { return _userObject; }
    virtual void setUserObject(Ref* userObject);

    // Life cycle -----------------------------------------------------------------------------------
    virtual bool isRunning() const { return _running; }
    // Called by the parent's onEnter or by addChild on a running parent; it resumes the node and
    // marks it running.
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExit();
    virtual void onExitTransitionDidStart();
    // Stops all actions and timers of the node and its subtree (listeners stay registered).
    virtual void cleanup();

    // Each stored callback runs first inside the matching lifecycle method, before the children
    // are walked.
    void setOnEnterCallback(const std::function<void()>& callback) { _onEnterCallback = callback; }
    void setOnExitCallback(const std::function<void()>& callback) { _onExitCallback = callback; }
    void setonEnterTransitionDidFinishCallback(const std::function<void()>& callback)
    {
        _onEnterTransitionDidFinishCallback = callback;
    }
    void setonExitTransitionDidStartCallback(const std::function<void()>& callback)
    {
        _onExitTransitionDidStartCallback = callback;
    }

    // Drawing ------------------------------------------------------------------------------------
    virtual void draw(Renderer* renderer, const Mat4& transform, uint32_t flags);
    // Skips the whole subtree when invisible; otherwise it refreshes the matrices, sorts the
    // children and draws in z order.
    virtual void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags);
    // Visits with the Director's renderer under the current model-view matrix (render textures use it).
    void visit();
    // Null unless the topmost ancestor is a Scene.
    virtual Scene* getScene() const;
    // The content rectangle in the parent's space (axis-aligned around the transformed corners).
    virtual Rect getBoundingBox() const;

    // Actions --------------------------------------------------------------------------------------
    virtual void setActionManager(ActionManager* actionManager);
    virtual ActionManager* getActionManager() { return _actionManager; }
    virtual const ActionManager* getActionManager() const { return _actionManager; }
    // Returns its argument, so a call can be chained or its result stored.
    virtual Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    void stopAllActionsByTag(int tag);
    void stopActionsByFlags(unsigned int flags);
    Action* getActionByTag(int tag);
    ssize_t getNumberOfRunningActions() const;
    // Both counts are 0 when the node has no action manager.
    ssize_t getNumberOfRunningActionsByTag(int tag) const;

    // Timers -------------------------------------------------------------------------------------
    virtual void setScheduler(Scheduler* scheduler);
    virtual Scheduler* getScheduler() { return _scheduler; }
    virtual const Scheduler* getScheduler() const { return _scheduler; }
    // Asks the node's current scheduler, keyed by selector or by the string key given when
    // scheduling.
    bool isScheduled(SEL_SCHEDULE selector) const;
    bool isScheduled(const std::string& key) const;
    void scheduleUpdate();
    void scheduleUpdateWithPriority(int priority);
    void unscheduleUpdate();
    void schedule(SEL_SCHEDULE selector, float interval, unsigned int repeat, float delay);
    void schedule(SEL_SCHEDULE selector, float interval);
    void scheduleOnce(SEL_SCHEDULE selector, float delay);
    // The key identifies the callback for later unschedule and isScheduled calls.
    void scheduleOnce(const std::function<void(float)>& callback, float delay, const std::string& key);
    void schedule(SEL_SCHEDULE selector);
    void schedule(const std::function<void(float)>& callback, const std::string& key);
    void schedule(const std::function<void(float)>& callback, float interval, const std::string& key);
    void schedule(const std::function<void(float)>& callback, float interval, unsigned int repeat, float delay,
                  const std::string& key);
    void unschedule(SEL_SCHEDULE selector);
    void unschedule(const std::string& key);
    void unscheduleAllCallbacks();

    // Pauses or resumes this node's actions, timers and event listeners (not its children's).
    virtual void resume();
    virtual void pause();
    // Called every frame after scheduleUpdate().
    virtual void update(float delta);

    // Events -------------------------------------------------------------------------------------
    virtual void setEventDispatcher(EventDispatcher* dispatcher);
    // Non-null from construction; setEventDispatcher refuses null.
    virtual EventDispatcher* getEventDispatcher() const { return _eventDispatcher; }

    // Transforms ---------------------------------------------------------------------------------
    virtual const Mat4& getNodeToParentTransform() const;
    // Returned by value from a cached inverse that is rebuilt only after the transform changes.
    virtual Mat4 getParentToNodeTransform() const;
    // Multiplies the parent chain on each call, so it is current even between frames.
    virtual Mat4 getNodeToWorldTransform() const;
    virtual Mat4 getWorldToNodeTransform() const;
    // By-value aliases of the getters above.
    Mat4 nodeToParentTransform() const { return getNodeToParentTransform(); }
    Mat4 parentToNodeTransform() const { return getParentToNodeTransform(); }
    Mat4 nodeToWorldTransform() const { return getNodeToWorldTransform(); }
    Mat4 worldToNodeTransform() const { return getWorldToNodeTransform(); }
    // An extra matrix applied after the node's own transform (null clears it).
    virtual void setAdditionalTransform(const Mat4* additionalTransform);
    virtual void setAdditionalTransform(const Mat4& additionalTransform);

    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    // The AR variants measure node-space points from the anchor rather than from the bottom-left
    // corner.
    Vec2 convertToNodeSpaceAR(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpaceAR(const Vec2& nodePoint) const;
    // Uses the touch's location, converted like any world point.
    Vec2 convertTouchToNodeSpace(Touch* touch) const;
    Vec2 convertTouchToNodeSpaceAR(Touch* touch) const;

    // Colour and opacity ----------------------------------------------------------------------------
    virtual GLubyte getOpacity() const { return _realOpacity; }
    // The opacity after the parent's cascade; getOpacity returns the node's own value.
    virtual GLubyte getDisplayedOpacity() const { return _displayedOpacity; }
    virtual void setOpacity(GLubyte opacity);
    // Sets the displayed opacity from the parent's and, when cascading, passes it on to every
    // child.
    virtual void updateDisplayedOpacity(GLubyte parentOpacity);
    virtual bool isCascadeOpacityEnabled() const { return _cascadeOpacityEnabled; }
    virtual void setCascadeOpacityEnabled(bool cascadeOpacityEnabled);

    virtual const Color3B& getColor() const { return _realColor; }
    virtual const Color3B& getDisplayedColor() const { return _displayedColor; }
    virtual void setColor(const Color3B& color);
    virtual void updateDisplayedColor(const Color3B& parentColor);
    virtual bool isCascadeColorEnabled() const { return _cascadeColorEnabled; }
    virtual void setCascadeColorEnabled(bool cascadeColorEnabled);

    // In Node itself the setter does nothing and the getter always returns false.
    virtual void setOpacityModifyRGB(bool value) { (void)value; }
    virtual bool isOpacityModifyRGB() const { return false; }

    // Always succeeds in Node; create calls it for each new node.
    virtual bool init();

    // Builds a node with a reference count but no autorelease; create is the autoreleasing path.
    Node();
    ~Node() override;

protected:
    // Node-to-parent matrix from the current position, anchor, scale, rotation and skew.
    Mat4 transform(const Mat4& parentTransform);
    // Refreshes the model-view matrix when needed and returns the flags to hand to the children;
    // it clears the node's per-frame flags.
    uint32_t processParentFlags(const Mat4& parentTransform, uint32_t parentFlags);
    virtual void updateCascadeOpacity();
    virtual void disableCascadeOpacity();
    virtual void updateCascadeColor();
    virtual void disableCascadeColor();
    // Called when the displayed colour or opacity changed, for nodes that draw with them.
    virtual void updateColor() {}
    // Reserves room for four children, used when the first child is added.
    void childrenAlloc() { _children.reserve(4); }
    void addChildHelper(Node* child, int localZOrder, int tag, const std::string& name, bool setTag);
    void detachChild(Node* child, ssize_t index, bool doCleanup);
    void insertChild(Node* child, int z);
    // Raises three flags: one consumed by the next visit, one for the node-to-parent cache and one
    // for its inverse.
    void markTransformDirty();

    float _rotationX = 0.0f;
    float _rotationY = 0.0f;
    // rotationSkewX's angle in degrees; getNodeToParentTransform uses it to turn the node's y
    // axis.
    float _rotationZ_X = 0.0f;  // the x axis turn, also what getRotation() returns
    // rotationSkewY's angle in degrees, which turns the node's x axis; setRotation sets both
    // angles to one value.
    float _rotationZ_Y = 0.0f;

    float _scaleX = 1.0f;
    float _scaleY = 1.0f;
    float _scaleZ = 1.0f;

    // Overwritten during visit while a normalized position is active.
    Vec2 _position;
    float _positionZ = 0.0f;
    Vec2 _normalizedPosition;
    // True from setNormalizedPosition until any absolute position is set.
    bool _usingNormalizedPosition = false;
    // Asks the next processParentFlags to convert the normalized position even when the parent's
    // size did not change.
    bool _normalizedPositionDirty = false;

    float _skewX = 0.0f;
    float _skewY = 0.0f;

    // Always content size times anchor point, in points.
    Vec2 _anchorPointInPoints;
    Vec2 _anchorPoint;
    Size _contentSize;
    // Starts true, so the first visit sends the content-size flag down and children resolve their
    // normalized positions.
    bool _contentSizeDirty = true;

    // Parent model-view times node-to-parent, rebuilt in processParentFlags and used to draw the
    // node and visit its children.
    Mat4 _modelViewTransform;
    // Mutable so the const getter can cache the matrix; valid only while the dirty flag below is
    // false.
    mutable Mat4 _transform;
    mutable bool _transformDirty = true;
    // Cached inverse of the node-to-parent matrix, with its own dirty flag.
    mutable Mat4 _inverse;
    mutable bool _inverseDirty = true;
    // Owned by the node; null means no extra matrix.
    Mat4* _additionalTransform = nullptr;
    // Starts true, so the first visit builds the model-view matrix and passes the transform-dirty
    // flag to the children.
    bool _transformUpdated = true;

    int _localZOrder = 0;
    // The tie-breaker for equal local z; 0 until the first stamp.
    unsigned int _orderOfArrival = 0;
    float _globalZOrder = 0.0f;

    // Shared by all nodes and only ever incremented.
    static unsigned int s_globalOrderOfArrival;

    // Kept unsorted until sortAllChildren runs in visit.
    Vector<Node*> _children;
    // A raw link that is not retained; the parent clears it on removal and in its destructor.
    Node* _parent = nullptr;

    int _tag = INVALID_TAG;
    std::string _name;

    void* _userData = nullptr;
    // Retained by setUserObject and released in the destructor.
    Ref* _userObject = nullptr;

    // All three services are retained from construction until destruction.
    Scheduler* _scheduler = nullptr;
    ActionManager* _actionManager = nullptr;
    EventDispatcher* _eventDispatcher = nullptr;

    // True between onEnter and onExit; while false, new timers and actions are registered paused.
    bool _running = false;
    bool _visible = true;
    bool _ignoreAnchorPointForPosition = false;
    // Set by insertion and reordering; cleared once sortAllChildren has sorted.
    bool _reorderChildDirty = false;
    // Lets addChild send onEnterTransitionDidFinish right away to a child added late.
    bool _isTransitionFinished = false;

    // The displayed values are the real ones scaled by a cascading parent's displayed values; the
    // real ones hold what was set.
    GLubyte _displayedOpacity = 255;
    GLubyte _realOpacity = 255;
    Color3B _displayedColor = Color3B::WHITE;
    Color3B _realColor = Color3B::WHITE;
    // Both cascades start disabled, so by default a node's displayed values equal its real ones.
    bool _cascadeColorEnabled = false;
    bool _cascadeOpacityEnabled = false;

    // Each callback is optional and runs only when set.
    std::function<void()> _onEnterCallback;
    std::function<void()> _onExitCallback;
    std::function<void()> _onEnterTransitionDidFinishCallback;
    std::function<void()> _onExitTransitionDidStartCallback;

private:
    // Copying is disabled; nodes are shared by pointer under reference counting.
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;
};

NS_CC_END
