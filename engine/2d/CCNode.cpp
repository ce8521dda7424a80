/*
 * Implements the scene-graph node: it stores a node's geometry, children, colour and lifecycle
 * state, and hands its actions, timers and listeners to the Director's ActionManager, Scheduler
 * and EventDispatcher, which it retains for its whole lifetime. Setters only store values and
 * raise dirty flags. Matrices are built lazily by getNodeToParentTransform and refreshed once per
 * frame in visit, which also sorts children by local z and order of arrival before drawing.
 * addChild and the remove methods drive onEnter/onExit down the subtree, and these resume or pause
 * the node's entries in the three services. Timers and actions registered before the node runs
 * therefore stay paused until it enters.
 */
#include "2d/CCNode.h"

#include <algorithm>
#include <cstdio>

#include "2d/CCAction.h"
#include "2d/CCActionManager.h"
#include "2d/CCScene.h"
#include "base/AutoreleasedCreate.h"
#include "base/CCDirector.h"
#include "base/CCEventDispatcher.h"
#include "base/CCScheduler.h"
#include "base/CCTouch.h"

NS_CC_BEGIN

unsigned int Node::s_globalOrderOfArrival = 0;
// Rises in onEnter and falls in onExit only while the node is marked running, so a second onExit
// on a stopped node leaves it unchanged.
static int s_attachedNodeCount = 0;

// The scheduler and dispatcher are retained unconditionally and so must exist; the action manager
// goes through the null-tolerant retain because it may be absent.
Node::Node()
{
    Director* director = Director::getInstance();
    _scheduler = director->getScheduler();
    _scheduler->retain();
    _actionManager = director->getActionManager();
    CC_SAFE_RETAIN(_actionManager);
    _eventDispatcher = director->getEventDispatcher();
    _eventDispatcher->retain();
}

Node::~Node()
{
    CC_SAFE_RELEASE_NULL(_userObject);
    // Children are not released here. Their parent pointer is cleared so a child that outlives
    // this node does not reach back into freed memory through getParent or getScene.
    for (Node* child : _children) child->_parent = nullptr;
    // Entries that name this node as their target are removed from all three services before the
    // services are released, so none of them keeps a pointer to the destroyed node.
    stopAllActions();
    _scheduler->unscheduleAllForTarget(this);
    _eventDispatcher->removeEventListenersForTarget(this);
    delete _additionalTransform;
    CC_SAFE_RELEASE(_actionManager);
    CC_SAFE_RELEASE(_scheduler);
    CC_SAFE_RELEASE(_eventDispatcher);
}

Node* Node::create()
{
    // init is passed as the initializer; Node::init always succeeds, so the node is always built.
    return createAutoreleased<Node>([&](Node* node) { return node->init(); });
}

bool Node::init() { return true; }

int Node::getAttachedNodeCount() { return s_attachedNodeCount; }

std::string Node::getDescription() const
{
    char text[64];
    // With tag 5 and name "hero" the result is "<Node | Tag = 5 | Name = hero>"; an empty name
    // drops the name part, giving "<Node | Tag = 5>".
    std::snprintf(text, sizeof(text), "<Node | Tag = %d", _tag);
    return std::string(text) + (_name.empty() ? "" : " | Name = " + _name) + ">";
}

// ---------------------------------------------------------------------------------------------
// Order

void Node::setLocalZOrder(int localZOrder)
{
    // An unchanged z returns before the order of arrival is renewed, so setting the same value
    // does not move the node behind its equal-z siblings.
    if (_localZOrder == localZOrder) return;
    _setLocalZOrder(localZOrder);
    // With a parent, reorderChild renews the arrival stamp and flags the parent for re-sorting.
    // Without a parent there is nothing to sort, so only the stamp is renewed.
    if (_parent) {
        _parent->reorderChild(this, localZOrder);
    } else {
        updateOrderOfArrival();
    }
    _eventDispatcher->setDirtyForNode(this);
}

// The counter is pre-incremented, so the first stamp is 1 and each later stamp is larger; among
// siblings with equal z, the most recently stamped one sorts last and is drawn on top.
void Node::updateOrderOfArrival() { _orderOfArrival = ++s_globalOrderOfArrival; }

void Node::setGlobalZOrder(float globalZOrder)
{
    // Only the value and the dispatcher's dirty mark change; the global z plays no part in the
    // sibling sort done by sortAllChildren.
    if (_globalZOrder == globalZOrder) return;
    _globalZOrder = globalZOrder;
    _eventDispatcher->setDirtyForNode(this);
}

void Node::reorderChild(Node* child, int localZOrder)
{
    CCASSERT(child != nullptr, "Node::reorderChild: null child");
    // Only a flag is set; the real sort waits for sortAllChildren in the next visit. Because the
    // child's stamp is renewed, moving it to a z that siblings already use places it after them.
    _reorderChildDirty = true;
    child->updateOrderOfArrival();
    child->_setLocalZOrder(localZOrder);
    _eventDispatcher->setDirtyForNode(child);
}

void Node::sortAllChildren()
{
    if (!_reorderChildDirty) return;
    // Example: A(z 0, arrival 5), B(z -1, arrival 7), C(z 0, arrival 3) sort to B, C, A: z decides
    // first, and arrival breaks the tie between A and C.
    std::stable_sort(_children.begin(), _children.end(), [](const Node* a, const Node* b) {
        if (a->_localZOrder != b->_localZOrder) return a->_localZOrder < b->_localZOrder;
        return a->_orderOfArrival < b->_orderOfArrival;
    });
    _reorderChildDirty = false;
}

// ---------------------------------------------------------------------------------------------
// Geometry

void Node::markTransformDirty() { _transformUpdated = _transformDirty = _inverseDirty = true; }

void Node::setScaleX(float scaleX)
{
    // Every geometry setter returns early on an equal value, so assigning an unchanged value does
    // not force the matrices to be rebuilt.
    if (_scaleX == scaleX) return;
    _scaleX = scaleX;
    markTransformDirty();
}

void Node::setScaleY(float scaleY)
{
    if (_scaleY == scaleY) return;
    _scaleY = scaleY;
    markTransformDirty();
}

void Node::setScaleZ(float scaleZ)
{
    if (_scaleZ == scaleZ) return;
    _scaleZ = scaleZ;
    markTransformDirty();
}

void Node::setScale(float scale)
{
    // The shortcut needs all three axes equal; it sets Z as well, unlike the two-argument
    // overload, which leaves Z as it was.
    if (_scaleX == scale && _scaleY == scale && _scaleZ == scale) return;
    _scaleX = _scaleY = _scaleZ = scale;
    markTransformDirty();
}

void Node::setScale(float scaleX, float scaleY)
{
    if (_scaleX == scaleX && _scaleY == scaleY) return;
    _scaleX = scaleX;
    _scaleY = scaleY;
    markTransformDirty();
}

float Node::getScale() const
{
    // Only X and Y are compared, so a node with a different Z scale still returns X here.
    CCASSERT(_scaleX == _scaleY, "Node::getScale: scaleX and scaleY differ, ask for one of them");
    return _scaleX;
}

void Node::setPosition(const Vec2& position) { setPosition(position.x, position.y); }

void Node::setPosition(float x, float y)
{
    // The shortcut is skipped while a normalized position is active, so an explicit position with
    // the same numbers still switches the node back to absolute positioning.
    if (_position.x == x && _position.y == y && !_usingNormalizedPosition) return;
    _position.x = x;
    _position.y = y;
    _usingNormalizedPosition = false;
    markTransformDirty();
}

void Node::getPosition(float* x, float* y) const
{
    *x = _position.x;
    *y = _position.y;
}

// Both single-axis setters go through setPosition(x, y), so each of them also leaves normalized
// mode.
void Node::setPositionX(float x) { setPosition(x, _position.y); }

void Node::setPositionY(float y) { setPosition(_position.x, y); }

void Node::setPositionZ(float z)
{
    if (_positionZ == z) return;
    _positionZ = z;
    markTransformDirty();
}

void Node::setPosition3D(const Vec3& position)
{
    // Each of the two calls may mark the transform dirty on its own; the flags are simply set
    // twice.
    setPositionZ(position.z);
    setPosition(position.x, position.y);
}

void Node::setNormalizedPosition(const Vec2& position)
{
    // There is no equality shortcut. The conversion to points happens in processParentFlags during
    // the next visit and only when the node has a parent; until then getPosition still returns the
    // previous absolute position.
    _normalizedPosition = position;
    _usingNormalizedPosition = true;
    _normalizedPositionDirty = true;
    markTransformDirty();
}

void Node::setSkewX(float skewX)
{
    if (_skewX == skewX) return;
    _skewX = skewX;
    markTransformDirty();
}

void Node::setSkewY(float skewY)
{
    if (_skewY == skewY) return;
    _skewY = skewY;
    markTransformDirty();
}

void Node::setAnchorPoint(const Vec2& point)
{
    if (point == _anchorPoint) return;
    _anchorPoint = point;
    // The anchor is kept in points as well. Example: content 80x40 and anchor (0.25, 1) give
    // anchor-in-points (20, 40).
    _anchorPointInPoints.set(_contentSize.width * point.x, _contentSize.height * point.y);
    markTransformDirty();
}

void Node::setContentSize(const Size& size)
{
    if (size == _contentSize) return;
    _contentSize = size;
    _anchorPointInPoints.set(_contentSize.width * _anchorPoint.x, _contentSize.height * _anchorPoint.y);
    markTransformDirty();
    // The next processParentFlags passes FLAGS_CONTENT_SIZE_DIRTY down, so children using
    // normalized positions convert them again against the new size.
    _contentSizeDirty = true;
}

void Node::setVisible(bool visible)
{
    if (visible == _visible) return;
    _visible = visible;
    // While hidden, visit returns before processParentFlags, so the model-view matrix can go
    // stale. Marking the transform dirty on becoming visible makes the next visit rebuild it and
    // pass the dirty flag down to the subtree.
    if (_visible) markTransformDirty();
}

void Node::setRotation(float rotation)
{
    // A plain rotation keeps both skew angles equal, which is what getRotation asserts.
    if (_rotationZ_X == rotation && _rotationZ_Y == rotation) return;
    _rotationZ_X = _rotationZ_Y = rotation;
    markTransformDirty();
}

float Node::getRotation() const
{
    CCASSERT(_rotationZ_X == _rotationZ_Y, "Node::getRotation: the two rotation angles differ");
    return _rotationZ_X;
}

void Node::setRotationSkewX(float rotationX)
{
    if (_rotationZ_X == rotationX) return;
    _rotationZ_X = rotationX;
    markTransformDirty();
}

void Node::setRotationSkewY(float rotationY)
{
    if (_rotationZ_Y == rotationY) return;
    _rotationZ_Y = rotationY;
    markTransformDirty();
}

void Node::setIgnoreAnchorPointForPosition(bool ignore)
{
    if (ignore == _ignoreAnchorPointForPosition) return;
    _ignoreAnchorPointForPosition = ignore;
    markTransformDirty();
}

// ---------------------------------------------------------------------------------------------
// Children

void Node::addChild(Node* child)
{
    CCASSERT(child != nullptr, "Node::addChild: null child");
    // The child keeps its own z and name, and its tag is left as it is.
    addChild(child, child->_localZOrder, child->_name);
}

void Node::addChild(Node* child, int localZOrder)
{
    CCASSERT(child != nullptr, "Node::addChild: null child");
    addChild(child, localZOrder, child->_name);
}

// Only the tag is applied; the empty name passed along is ignored because setTag is true.
void Node::addChild(Node* child, int localZOrder, int tag) { addChildHelper(child, localZOrder, tag, "", true); }

void Node::addChild(Node* child, int localZOrder, const std::string& name)
{
    // Only the name is applied; the child's tag is left unchanged.
    addChildHelper(child, localZOrder, INVALID_TAG, name, false);
}

void Node::addChildHelper(Node* child, int localZOrder, int tag, const std::string& name, bool setTag)
{
    CCASSERT(child != nullptr, "Node::addChild: null child");
    CCASSERT(child->_parent == nullptr, "Node::addChild: the child already has a parent");
    // The assertions vanish in release builds, so this guard quietly ignores a null child, one
    // that already has a parent, or the node itself.
    if (child == nullptr || child->_parent != nullptr || child == this) return;

    // A small initial capacity is reserved only for the first child.
    if (_children.empty()) childrenAlloc();
    // The child is appended unsorted; its place in the draw order is settled by sortAllChildren at
    // the next visit.
    insertChild(child, localZOrder);
    if (setTag) {
        child->setTag(tag);
    } else {
        child->setName(name);
    }
    // The parent link is set before onEnter, so the child can already reach its parent and scene
    // inside onEnter.
    child->setParent(this);
    // The stamp is taken after insertion, so the newest child sorts after older siblings that
    // share its z.
    child->updateOrderOfArrival();
    child->markTransformDirty();

    // A node added to a stopped parent gets no callbacks now; it enters later when the parent's
    // own onEnter walks its children.
    if (_running) {
        child->onEnter();
        // A child added after the parent's transition finished does not wait for another one.
        if (_isTransitionFinished) child->onEnterTransitionDidFinish();
    }
    // This node's colour and opacity are recomputed, which cascades down to every child, the new
    // one included, when cascading is on.
    if (_cascadeColorEnabled) updateCascadeColor();
    if (_cascadeOpacityEnabled) updateCascadeOpacity();
}

void Node::insertChild(Node* child, int z)
{
    // Flags this node so its next visit passes FLAGS_TRANSFORM_DIRTY to all children, and the new
    // child's model-view matrix gets built.
    _transformUpdated = true;
    _reorderChildDirty = true;
    _children.pushBack(child);
    child->_setLocalZOrder(z);
    _eventDispatcher->setDirtyForNode(child);
}

Node* Node::getChildByTag(int tag) const
{
    // Linear scan that returns the first match. With duplicate tags the winner depends on the
    // current child order, which sorting can change.
    CCASSERT(tag != INVALID_TAG, "Node::getChildByTag: invalid tag");
    for (Node* child : _children) {
        if (child->_tag == tag) return child;
    }
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const
{
    CCASSERT(!name.empty(), "Node::getChildByName: empty name");
    // Same rule as getChildByTag: the first child with an equal name is returned.
    for (Node* child : _children) {
        if (child->_name == name) return child;
    }
    return nullptr;
}

void Node::removeFromParent() { removeFromParentAndCleanup(true); }

void Node::removeFromParentAndCleanup(bool cleanup)
{
    // A node without a parent is left as it is.
    if (_parent != nullptr) _parent->removeChild(this, cleanup);
}

void Node::removeChild(Node* child, bool cleanup)
{
    if (child == nullptr || _children.empty()) return;
    // getIndex yields -1 when the node is not among the children, in which case nothing happens.
    ssize_t index = _children.getIndex(child);
    if (index != -1) detachChild(child, index, cleanup);
}

void Node::removeChildByTag(int tag, bool cleanup)
{
    CCASSERT(tag != INVALID_TAG, "Node::removeChildByTag: invalid tag");
    Node* child = getChildByTag(tag);
    if (child == nullptr) {
        // A missing tag is only logged; no error is raised.
        log("Node::removeChildByTag: no child with tag %d", tag);
        return;
    }
    removeChild(child, cleanup);
}

void Node::removeChildByName(const std::string& name, bool cleanup)
{
    Node* child = getChildByName(name);
    if (child == nullptr) {
        log("Node::removeChildByName: no child named '%s'", name.c_str());
        return;
    }
    removeChild(child, cleanup);
}

void Node::removeAllChildren() { removeAllChildrenWithCleanup(true); }

void Node::removeAllChildrenWithCleanup(bool cleanup)
{
    Vector<Node*> leaving = _children;  // keeps them alive through their exit callbacks
    for (Node* child : leaving) {
        // Exit callbacks of earlier children may have moved this one to another parent; such a
        // child is skipped, so its new parent link is not cleared.
        if (child->_parent != this) continue;
        if (_running) {
            // Exit runs in the reverse order of entering: the exit transition first, then onExit.
            child->onExitTransitionDidStart();
            child->onExit();
        }
        if (cleanup) child->cleanup();
        child->setParent(nullptr);
    }
    // The list is emptied only after every callback has run, so the loop over the copy never sees
    // a half-cleared list.
    _children.clear();
    _eventDispatcher->setDirtyForNode(this);
}

void Node::detachChild(Node* child, ssize_t index, bool doCleanup)
{
    child->retain();  // the exit callbacks may drop other references
    // Callbacks run only for a running parent, matching addChild, which sends onEnter only when
    // running.
    if (_running) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    if (doCleanup) child->cleanup();
    // The callbacks may have changed the children; find it again.
    index = _children.getIndex(child);
    // If a callback already removed the child, it is not erased a second time; the dispatcher is
    // marked dirty either way.
    if (index != -1) {
        child->setParent(nullptr);
        _children.erase(index);
    }
    _eventDispatcher->setDirtyForNode(this);
    child->release();
}

void Node::setUserObject(Ref* userObject)
{
    // The new object is retained before the old one is released, so setting the current object
    // again does not free it in between.
    CC_SAFE_RETAIN(userObject);
    CC_SAFE_RELEASE(_userObject);
    _userObject = userObject;
}

// ---------------------------------------------------------------------------------------------
// Life cycle

void Node::onEnter()
{
    // Order: callback, children, resume, then running. Children enter while this node still
    // reports isRunning() false.
    if (_onEnterCallback) _onEnterCallback();
    // Cleared here and set again by onEnterTransitionDidFinish; addChild reads it to decide
    // whether a late child gets that call at once.
    _isTransitionFinished = false;
    // Callbacks may add or remove children, so the loop runs over a copy and skips entries whose
    // parent is no longer this node.
    Vector<Node*> children = _children;
    for (Node* child : children) {
        if (child->_parent == this) child->onEnter();
    }
    // Unpauses the timers, actions and listeners that were registered as paused while the node was
    // not running.
    resume();
    _running = true;
    ++s_attachedNodeCount;
}

void Node::onEnterTransitionDidFinish()
{
    if (_onEnterTransitionDidFinishCallback) _onEnterTransitionDidFinishCallback();
    // The flag is set before the children are told, so a child added by a child's callback already
    // gets the finish call from addChild.
    _isTransitionFinished = true;
    Vector<Node*> children = _children;
    for (Node* child : children) {
        if (child->_parent == this) child->onEnterTransitionDidFinish();
    }
}

void Node::onExitTransitionDidStart()
{
    if (_onExitTransitionDidStartCallback) _onExitTransitionDidStartCallback();
    Vector<Node*> children = _children;
    for (Node* child : children) {
        if (child->_parent == this) child->onExitTransitionDidStart();
    }
}

void Node::onExit()
{
    // This mirrors onEnter in reverse: the node pauses and stops running before its children
    // leave.
    if (_onExitCallback) _onExitCallback();
    pause();
    // Only a running node takes itself off the attached count.
    if (_running) --s_attachedNodeCount;
    _running = false;
    Vector<Node*> children = _children;
    for (Node* child : children) {
        if (child->_parent == this) child->onExit();
    }
}

void Node::cleanup()
{
    // Unlike the enter and exit walks, every child in the copy is cleaned, with no parent check.
    stopAllActions();
    unscheduleAllCallbacks();
    Vector<Node*> children = _children;
    for (Node* child : children) child->cleanup();
}

// ---------------------------------------------------------------------------------------------
// Drawing

void Node::draw(Renderer*, const Mat4&, uint32_t) {}

uint32_t Node::processParentFlags(const Mat4& parentTransform, uint32_t parentFlags)
{
    // Example: normalized (0.5, 0.25) under a parent of size 200x100 gives position (100, 25). The
    // conversion runs again when the parent's content size changed or the normalized value was set
    // again.
    if (_usingNormalizedPosition && _parent != nullptr &&
        ((parentFlags & FLAGS_CONTENT_SIZE_DIRTY) || _normalizedPositionDirty)) {
        const Size& size = _parent->getContentSize();
        _position.set(_normalizedPosition.x * size.width, _normalizedPosition.y * size.height);
        markTransformDirty();
        _normalizedPositionDirty = false;
    }
    // The parent's flags are kept and this node's own changes are added to them, so a change
    // anywhere above makes the whole subtree rebuild its model-view matrix.
    uint32_t flags = parentFlags;
    if (_transformUpdated) flags |= FLAGS_TRANSFORM_DIRTY;
    if (_contentSizeDirty) flags |= FLAGS_CONTENT_SIZE_DIRTY;
    if (flags & FLAGS_DIRTY_MASK) _modelViewTransform = transform(parentTransform);
    // Both per-frame flags are consumed here, so each change reaches the children during exactly
    // one visit.
    _transformUpdated = false;
    _contentSizeDirty = false;
    return flags;
}

Mat4 Node::transform(const Mat4& parentTransform) { return parentTransform * getNodeToParentTransform(); }

void Node::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags)
{
    // An invisible node hides its whole subtree (it still runs actions and gets events).
    if (!_visible) return;
    // An invisible node never reaches this point, so its flags stay set until it is shown again.
    uint32_t flags = processParentFlags(parentTransform, parentFlags);

    Director* director = Director::getInstance();
    // The director's model-view stack holds this node's matrix while it and its subtree draw, and
    // is popped afterwards.
    director->pushMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW);
    director->loadMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW, _modelViewTransform);

    if (_children.empty()) {
        draw(renderer, _modelViewTransform, flags);
    } else {
        sortAllChildren();
        // Children below zero first, then the node, then the rest (in sorted order).
        ssize_t i = 0;
        ssize_t count = _children.size();
        for (; i < count; ++i) {
            Node* child = _children.at(i);
            // Children with negative z are drawn before the node, and z 0 comes after it. Example:
            // z -2, -1, 0, 3 visits -2 and -1, then draws the node, then visits 0 and 3.
            if (child->_localZOrder >= 0) break;
            child->visit(renderer, _modelViewTransform, flags);
        }
        draw(renderer, _modelViewTransform, flags);
        // The size is read again on every pass, so this second loop follows any change a visit
        // made to the child count.
        for (; i < _children.size(); ++i) _children.at(i)->visit(renderer, _modelViewTransform, flags);
    }

    director->popMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW);
}

void Node::visit()
{
    Director* director = Director::getInstance();
    // The transform-dirty flag makes the whole subtree rebuild its model-view matrices against the
    // director's current matrix.
    visit(director->getRenderer(), director->getMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW),
          FLAGS_TRANSFORM_DIRTY);
}

Scene* Node::getScene() const
{
    // The walk ends at the topmost ancestor, which counts only if it is a Scene; a node without a
    // parent, a scene included, gets null.
    if (_parent == nullptr) return nullptr;
    Node* root = _parent;
    while (root->_parent != nullptr) root = root->_parent;
    return dynamic_cast<Scene*>(root);
}

Rect Node::getBoundingBox() const
{
    const Mat4& m = getNodeToParentTransform();
    // All four content corners are mapped because rotation or skew can make any of them the
    // extreme on either axis.
    const Vec2 corners[4] = {m.transformPoint(Vec2(0, 0)), m.transformPoint(Vec2(_contentSize.width, 0)),
                             m.transformPoint(Vec2(0, _contentSize.height)),
                             m.transformPoint(Vec2(_contentSize.width, _contentSize.height))};
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const Vec2& corner : corners) {
        minX = std::min(minX, corner.x);
        maxX = std::max(maxX, corner.x);
        minY = std::min(minY, corner.y);
        maxY = std::max(maxY, corner.y);
    }
    // Example: content 100x50, anchor (0, 0), position (0, 0), rotation 90 maps the corners to
    // (0,0), (0,-100), (50,0), (50,-100), giving Rect(0, -100, 50, 100).
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

// ---------------------------------------------------------------------------------------------
// Transforms

const Mat4& Node::getNodeToParentTransform() const
{
    // The matrix is cached in mutable members and rebuilt only after markTransformDirty, which is
    // why a const getter can update it.
    if (!_transformDirty) return _transform;

    Vec2 offset = _position;
    // Example: content 100x50, anchor (0.5, 0.5), position (200, 100). Normally local (50, 25)
    // lands on (200, 100); when the anchor is ignored the offset becomes (250, 125), so local (0,
    // 0) lands on (200, 100).
    if (_ignoreAnchorPointForPosition) offset += _anchorPointInPoints;

    // Positive angles turn clockwise. The x axis follows rotationSkewY's angle and the y axis
    // rotationSkewX's, so equal angles are a plain rotation.
    const float radiansX = -CC_DEGREES_TO_RADIANS(_rotationZ_X);
    const float radiansY = -CC_DEGREES_TO_RADIANS(_rotationZ_Y);
    Mat4 rotateScale;
    // In this column-major layout m[0], m[1] hold the image of the x axis and m[4], m[5] that of
    // the y axis, each scaled by its own factor. Rotation 90 gives -π/2, so the x axis maps to (0,
    // -1), turning clockwise.
    rotateScale.m[0] = std::cos(radiansY) * _scaleX;
    rotateScale.m[1] = std::sin(radiansY) * _scaleX;
    rotateScale.m[4] = -std::sin(radiansX) * _scaleY;
    rotateScale.m[5] = std::cos(radiansX) * _scaleY;
    rotateScale.m[10] = _scaleZ;

    Mat4 skew;
    // m[4] shears x by y and m[1] shears y by x. Example: skewX 45 has tangent 1, so local (0, 10)
    // moves to (10, 10).
    skew.m[4] = std::tan(CC_DEGREES_TO_RADIANS(_skewX));
    skew.m[1] = std::tan(CC_DEGREES_TO_RADIANS(_skewY));

    // A local point is first moved so the anchor sits at the origin, then skewed, rotated and
    // scaled around it, then translated to the position, which keeps the anchor point on the
    // position.
    _transform = Mat4::createTranslation(offset.x, offset.y, _positionZ) * rotateScale * skew *
                 Mat4::createTranslation(-_anchorPointInPoints.x, -_anchorPointInPoints.y, 0.0f);
    // The extra matrix is multiplied on the right, so it acts on local coordinates before the
    // anchor shift and the node's own transform.
    if (_additionalTransform != nullptr) _transform = _transform * *_additionalTransform;
    _transformDirty = false;
    return _transform;
}

Mat4 Node::getParentToNodeTransform() const
{
    // The inverse has its own flag. markTransformDirty raises it, and it is cleared only here, so
    // the inverse is computed once per change.
    if (_inverseDirty) {
        _inverse = getNodeToParentTransform().getInversed();
        _inverseDirty = false;
    }
    return _inverse;
}

Mat4 Node::getNodeToWorldTransform() const
{
    Mat4 t = getNodeToParentTransform();
    // Each ancestor's matrix is multiplied on the left. This walks the parent chain on every call,
    // does not use the per-frame model-view matrix, and works outside drawing.
    for (const Node* p = _parent; p != nullptr; p = p->_parent) t = p->getNodeToParentTransform() * t;
    return t;
}

// The inverse is computed on each call, with no caching.
Mat4 Node::getWorldToNodeTransform() const { return getNodeToWorldTransform().getInversed(); }

void Node::setAdditionalTransform(const Mat4* additionalTransform)
{
    // The extra matrix is heap-owned by the node and freed here or in the destructor; a null
    // argument clears it.
    if (additionalTransform == nullptr) {
        delete _additionalTransform;
        _additionalTransform = nullptr;
    } else {
        // The storage is allocated once and then overwritten in place on later calls.
        if (_additionalTransform == nullptr) _additionalTransform = new Mat4();
        *_additionalTransform = *additionalTransform;
    }
    markTransformDirty();
}

void Node::setAdditionalTransform(const Mat4& additionalTransform) { setAdditionalTransform(&additionalTransform); }

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const
{
    return getWorldToNodeTransform().transformPoint(worldPoint);
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const
{
    return getNodeToWorldTransform().transformPoint(nodePoint);
}

Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const
{
    // The result is measured from the anchor. Example: anchor-in-points (50, 25) turns the
    // node-space point (60, 30) into (10, 5).
    return convertToNodeSpace(worldPoint) - _anchorPointInPoints;
}

Vec2 Node::convertToWorldSpaceAR(const Vec2& nodePoint) const
{
    return convertToWorldSpace(nodePoint + _anchorPointInPoints);
}

Vec2 Node::convertTouchToNodeSpace(Touch* touch) const { return convertToNodeSpace(touch->getLocation()); }

Vec2 Node::convertTouchToNodeSpaceAR(Touch* touch) const { return convertToNodeSpaceAR(touch->getLocation()); }

// ---------------------------------------------------------------------------------------------
// Actions

void Node::setActionManager(ActionManager* actionManager)
{
    // Running actions are stopped on the old manager first, because once the pointer changes they
    // could no longer be reached from this node.
    if (actionManager == _actionManager) return;
    stopAllActions();
    CC_SAFE_RETAIN(actionManager);
    CC_SAFE_RELEASE(_actionManager);
    _actionManager = actionManager;
}

Action* Node::runAction(Action* action)
{
    CCASSERT(action != nullptr, "Node::runAction: null action");
    // Without a manager the action is returned unchanged but never runs.
    if (action == nullptr || _actionManager == nullptr) return action;
    // An action added to a node that is not running starts paused and begins when onEnter resumes
    // the target.
    _actionManager->addAction(action, this, !_running);
    return action;
}

void Node::stopAllActions()
{
    if (_actionManager) _actionManager->removeAllActionsFromTarget(this);
}

void Node::stopAction(Action* action)
{
    if (_actionManager) _actionManager->removeAction(action);
}

void Node::stopActionByTag(int tag)
{
    CCASSERT(tag != Action::INVALID_TAG, "Node::stopActionByTag: invalid tag");
    if (_actionManager) _actionManager->removeActionByTag(tag, this);
}

void Node::stopAllActionsByTag(int tag)
{
    CCASSERT(tag != Action::INVALID_TAG, "Node::stopAllActionsByTag: invalid tag");
    if (_actionManager) _actionManager->removeAllActionsByTag(tag, this);
}

void Node::stopActionsByFlags(unsigned int flags)
{
    // A zero mask removes nothing and skips the call.
    if (flags > 0 && _actionManager) _actionManager->removeActionsByFlags(flags, this);
}

Action* Node::getActionByTag(int tag)
{
    CCASSERT(tag != Action::INVALID_TAG, "Node::getActionByTag: invalid tag");
    return _actionManager ? _actionManager->getActionByTag(tag, this) : nullptr;
}

ssize_t Node::getNumberOfRunningActions() const
{
    return _actionManager ? _actionManager->getNumberOfRunningActionsInTarget(this) : 0;
}

ssize_t Node::getNumberOfRunningActionsByTag(int tag) const
{
    return _actionManager ? _actionManager->getNumberOfRunningActionsInTargetByTag(this, tag) : 0;
}

static void pauseActions(ActionManager* manager, Node* node, bool paused)
{
    // A missing action manager is tolerated; the scheduler and dispatcher calls in pause and
    // resume have no such check.
    if (manager == nullptr) return;
    if (paused) {
        manager->pauseTarget(node);
    } else {
        manager->resumeTarget(node);
    }
}

// ---------------------------------------------------------------------------------------------
// Timers

void Node::setScheduler(Scheduler* scheduler)
{
    // A null scheduler is ignored. Callbacks on the old scheduler are removed rather than moved,
    // so they must be scheduled again after the switch.
    if (scheduler == _scheduler || scheduler == nullptr) return;
    unscheduleAllCallbacks();
    scheduler->retain();
    _scheduler->release();
    _scheduler = scheduler;
}

bool Node::isScheduled(SEL_SCHEDULE selector) const { return _scheduler->isScheduled(selector, this); }

bool Node::isScheduled(const std::string& key) const { return _scheduler->isScheduled(key, this); }

void Node::scheduleUpdate() { scheduleUpdateWithPriority(0); }

// As with actions, an update scheduled before the node runs stays paused until onEnter.
void Node::scheduleUpdateWithPriority(int priority) { _scheduler->scheduleUpdate(this, priority, !_running); }

void Node::unscheduleUpdate() { _scheduler->unscheduleUpdate(this); }

void Node::schedule(SEL_SCHEDULE selector, float interval, unsigned int repeat, float delay)
{
    CCASSERT(selector != nullptr, "Node::schedule: null selector");
    _scheduler->schedule(selector, this, interval, repeat, delay, !_running);
}

// Repeats forever with no delay. scheduleOnce below uses interval 0 and repeat 0 with a delay, so
// it fires a single time.
void Node::schedule(SEL_SCHEDULE selector, float interval) { schedule(selector, interval, CC_REPEAT_FOREVER, 0.0f); }

void Node::scheduleOnce(SEL_SCHEDULE selector, float delay) { schedule(selector, 0.0f, 0, delay); }

void Node::scheduleOnce(const std::function<void(float)>& callback, float delay, const std::string& key)
{
    _scheduler->schedule(callback, this, 0.0f, 0, delay, !_running, key);
}

void Node::schedule(SEL_SCHEDULE selector) { schedule(selector, 0.0f, CC_REPEAT_FOREVER, 0.0f); }

void Node::schedule(const std::function<void(float)>& callback, const std::string& key)
{
    _scheduler->schedule(callback, this, 0.0f, !_running, key);
}

void Node::schedule(const std::function<void(float)>& callback, float interval, const std::string& key)
{
    _scheduler->schedule(callback, this, interval, !_running, key);
}

void Node::schedule(const std::function<void(float)>& callback, float interval, unsigned int repeat, float delay,
                    const std::string& key)
{
    _scheduler->schedule(callback, this, interval, repeat, delay, !_running, key);
}

void Node::unschedule(SEL_SCHEDULE selector)
{
    // A null selector is ignored.
    if (selector != nullptr) _scheduler->unschedule(selector, this);
}

void Node::unschedule(const std::string& key) { _scheduler->unschedule(key, this); }

void Node::unscheduleAllCallbacks() { _scheduler->unscheduleAllForTarget(this); }

void Node::resume()
{
    // Pause and resume touch only this node's own entries in the three services; the lifecycle
    // walks handle children.
    _scheduler->resumeTarget(this);
    pauseActions(_actionManager, this, false);
    _eventDispatcher->resumeEventListenersForTarget(this);
}

void Node::pause()
{
    _scheduler->pauseTarget(this);
    pauseActions(_actionManager, this, true);
    _eventDispatcher->pauseEventListenersForTarget(this);
}

void Node::update(float) {}

// ---------------------------------------------------------------------------------------------
// Events

void Node::setEventDispatcher(EventDispatcher* dispatcher)
{
    if (dispatcher == _eventDispatcher || dispatcher == nullptr) return;
    // Listeners are removed from the old dispatcher and not registered with the new one.
    _eventDispatcher->removeEventListenersForTarget(this);
    dispatcher->retain();
    _eventDispatcher->release();
    _eventDispatcher = dispatcher;
}

// ---------------------------------------------------------------------------------------------
// Colour and opacity

void Node::setOpacity(GLubyte opacity)
{
    // The displayed value set here is recomputed at once by updateCascadeOpacity from the parent.
    _displayedOpacity = _realOpacity = opacity;
    updateCascadeOpacity();
}

void Node::updateDisplayedOpacity(GLubyte parentOpacity)
{
    // The result is real times parent over 255, truncated. Example: real 128 under parent 128
    // gives 16384 / 255.0 = 64.25, stored as 64; 255 under 255 stays 255.
    _displayedOpacity = static_cast<GLubyte>(_realOpacity * parentOpacity / 255.0);
    updateColor();
    // Children are updated only while cascading is on; otherwise they keep their last displayed
    // value.
    if (_cascadeOpacityEnabled) {
        for (Node* child : _children) child->updateDisplayedOpacity(_displayedOpacity);
    }
}

void Node::setCascadeOpacityEnabled(bool cascadeOpacityEnabled)
{
    if (_cascadeOpacityEnabled == cascadeOpacityEnabled) return;
    _cascadeOpacityEnabled = cascadeOpacityEnabled;
    if (cascadeOpacityEnabled) {
        updateCascadeOpacity();
    } else {
        disableCascadeOpacity();
    }
}

void Node::updateCascadeOpacity()
{
    GLubyte parentOpacity = 255;
    // A parent that does not cascade counts as fully opaque, 255, so the node shows its own
    // opacity.
    if (_parent != nullptr && _parent->isCascadeOpacityEnabled()) parentOpacity = _parent->getDisplayedOpacity();
    updateDisplayedOpacity(parentOpacity);
}

void Node::disableCascadeOpacity()
{
    // The node's own displayed value drops back to its real one too, until its next update.
    _displayedOpacity = _realOpacity;
    // The node's children are reset to their own values by passing full opacity.
    for (Node* child : _children) child->updateDisplayedOpacity(255);
}

void Node::setColor(const Color3B& color)
{
    _displayedColor = _realColor = color;
    updateCascadeColor();
}

void Node::updateDisplayedColor(const Color3B& parentColor)
{
    // Each channel is scaled separately. Example: real (200, 100, 50) under parent (255, 128, 0)
    // gives (200, 50, 0), since 100*128/255.0 = 50.2 truncates to 50.
    _displayedColor.r = static_cast<GLubyte>(_realColor.r * parentColor.r / 255.0);
    _displayedColor.g = static_cast<GLubyte>(_realColor.g * parentColor.g / 255.0);
    _displayedColor.b = static_cast<GLubyte>(_realColor.b * parentColor.b / 255.0);
    updateColor();
    if (_cascadeColorEnabled) {
        for (Node* child : _children) child->updateDisplayedColor(_displayedColor);
    }
}

void Node::setCascadeColorEnabled(bool cascadeColorEnabled)
{
    if (_cascadeColorEnabled == cascadeColorEnabled) return;
    _cascadeColorEnabled = cascadeColorEnabled;
    if (cascadeColorEnabled) {
        updateCascadeColor();
    } else {
        disableCascadeColor();
    }
}

void Node::updateCascadeColor()
{
    Color3B parentColor = Color3B::WHITE;
    // A parent that does not cascade counts as white, leaving the node's own colour unchanged.
    if (_parent != nullptr && _parent->isCascadeColorEnabled()) parentColor = _parent->getDisplayedColor();
    updateDisplayedColor(parentColor);
}

void Node::disableCascadeColor()
{
    for (Node* child : _children) child->updateDisplayedColor(Color3B::WHITE);
}

NS_CC_END
