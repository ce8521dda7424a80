/*
 * A node that keeps a second child list, the protected children, apart from user children, and
 * interleaves both with its own draw in visit. Adding a protected child sets its parent, z order,
 * tag and arrival order, and brings it into the running state if the node is running. Removal runs
 * the exit callbacks and detaches it. Lifecycle calls, cleanup and colour and opacity cascades on
 * the node are passed on to every protected child. Sorting is lazy, driven by a dirty flag that
 * visit consumes.
 */
#include "2d/CCProtectedNode.h"

#include <algorithm>
#include <new>

#include "base/CCDirector.h"

NS_CC_BEGIN

ProtectedNode* ProtectedNode::create()
{
    auto* node = new (std::nothrow) ProtectedNode();
    if (node && node->init()) {
        node->autorelease();
        return node;
    }
    delete node;
    return nullptr;
}

ProtectedNode::~ProtectedNode()
{
    // Detaches children so none keeps a parent pointer to the destroyed node.
    for (Node* child : _protectedChildren) child->setParent(nullptr);
}

void ProtectedNode::addProtectedChild(Node* child)
{
    // Uses the child's own z order and tag.
    if (child) addProtectedChild(child, child->getLocalZOrder(), child->getTag());
}

void ProtectedNode::addProtectedChild(Node* child, int localZOrder)
{
    if (child) addProtectedChild(child, localZOrder, child->getTag());
}

void ProtectedNode::addProtectedChild(Node* child, int localZOrder, int tag)
{
    // Rejects null, already-parented children and the node itself, only logging.
    if (child == nullptr || child->getParent() != nullptr || child == this) {
        log("ProtectedNode::addProtectedChild: child is null or already has a parent");
        return;
    }
    _protectedChildren.pushBack(child);
    // Marks the list for sorting on the next visit.
    _reorderProtectedChildDirty = true;
    child->_setLocalZOrder(localZOrder);
    child->setTag(tag);
    child->setParent(this);
    // Arrival order breaks ties between children with equal z.
    child->updateOrderOfArrival();
    // The child is brought to the node's state: onEnter, then onEnterTransitionDidFinish only if
    // the node's transition has finished.
    if (_running) {
        child->onEnter();
        if (_isTransitionFinished) child->onEnterTransitionDidFinish();
    }
    // Internal parts always show the node's own colour and opacity.
    child->updateDisplayedOpacity(_displayedOpacity);
    child->updateDisplayedColor(_displayedColor);
}

Node* ProtectedNode::getProtectedChildByTag(int tag)
{
    for (Node* child : _protectedChildren) {
        if (child->getTag() == tag) return child;
    }
    return nullptr;
}

void ProtectedNode::removeProtectedChild(Node* child, bool cleanup)
{
    if (child == nullptr) return;
    ssize_t index = _protectedChildren.getIndex(child);
    // A node that is not in the protected list is ignored.
    if (index < 0) return;
    // Exit callbacks run in the reverse order of the enter callbacks.
    if (_running) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    if (cleanup) child->cleanup();
    child->setParent(nullptr);
    _protectedChildren.erase(index);
}

void ProtectedNode::removeProtectedChildByTag(int tag, bool cleanup)
{
    removeProtectedChild(getProtectedChildByTag(tag), cleanup);
}

void ProtectedNode::removeAllProtectedChildren() { removeAllProtectedChildrenWithCleanup(true); }

void ProtectedNode::removeAllProtectedChildrenWithCleanup(bool cleanup)
{
    // Iterates a copy because removeProtectedChild erases from _protectedChildren.
    Vector<Node*> children = _protectedChildren;
    for (Node* child : children) removeProtectedChild(child, cleanup);
}

void ProtectedNode::reorderProtectedChild(Node* child, int localZOrder)
{
    if (child == nullptr) return;
    _reorderProtectedChildDirty = true;
    // A fresh arrival order puts the child after others with the same z.
    child->updateOrderOfArrival();
    child->_setLocalZOrder(localZOrder);
}

void ProtectedNode::sortAllProtectedChildren()
{
    if (!_reorderProtectedChildDirty) return;
    // Stable sort by z, then by arrival: two z-0 children with arrivals 5 and 3 end up with 3
    // first.
    std::stable_sort(_protectedChildren.begin(), _protectedChildren.end(), [](Node* a, Node* b) {
        if (a->getLocalZOrder() != b->getLocalZOrder()) return a->getLocalZOrder() < b->getLocalZOrder();
        return a->getOrderOfArrival() < b->getOrderOfArrival();
    });
    _reorderProtectedChildDirty = false;
}

void ProtectedNode::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags)
{
    // An invisible node skips its own draw and both child lists.
    if (!_visible) return;
    uint32_t flags = processParentFlags(parentTransform, parentFlags);
    Director* director = Director::getInstance();
    // The model-view stack is pushed here and popped at the end of visit.
    director->pushMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW);
    director->loadMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW, _modelViewTransform);

    // Both lists must be sorted for the z < 0 splits below to hold.
    sortAllChildren();
    sortAllProtectedChildren();
    // User children below zero, then the internal parts below zero, the node, the internal
    // parts at zero or above, and the remaining user children.
    ssize_t user = 0, inner = 0;
    const ssize_t userCount = _children.size(), innerCount = _protectedChildren.size();
    // With user children at z -1 and 2 and protected children at -2 and 0, the order is user -1,
    // protected -2, the node, protected 0, then user 2.
    for (; user < userCount && _children.at(user)->getLocalZOrder() < 0; ++user) {
        _children.at(user)->visit(renderer, _modelViewTransform, flags);
    }
    for (; inner < innerCount && _protectedChildren.at(inner)->getLocalZOrder() < 0; ++inner) {
        _protectedChildren.at(inner)->visit(renderer, _modelViewTransform, flags);
    }
    draw(renderer, _modelViewTransform, flags);
    for (; inner < _protectedChildren.size(); ++inner) {
        _protectedChildren.at(inner)->visit(renderer, _modelViewTransform, flags);
    }
    for (; user < _children.size(); ++user) _children.at(user)->visit(renderer, _modelViewTransform, flags);

    director->popMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW);
}

void ProtectedNode::cleanup()
{
    Node::cleanup();
    // Protected children are cleaned up after the node's own cleanup.
    for (Node* child : _protectedChildren) child->cleanup();
}

void ProtectedNode::onEnter()
{
    Node::onEnter();
    // Copies the list so callbacks that add or remove protected children do not disturb the loop.
    Vector<Node*> children = _protectedChildren;
    for (Node* child : children) child->onEnter();
}

void ProtectedNode::onEnterTransitionDidFinish()
{
    Node::onEnterTransitionDidFinish();
    Vector<Node*> children = _protectedChildren;
    for (Node* child : children) child->onEnterTransitionDidFinish();
}

void ProtectedNode::onExit()
{
    Node::onExit();
    Vector<Node*> children = _protectedChildren;
    for (Node* child : children) child->onExit();
}

void ProtectedNode::onExitTransitionDidStart()
{
    Node::onExitTransitionDidStart();
    Vector<Node*> children = _protectedChildren;
    for (Node* child : children) child->onExitTransitionDidStart();
}

void ProtectedNode::updateDisplayedOpacity(GLubyte parentOpacity)
{
    Node::updateDisplayedOpacity(parentOpacity);
    // Protected children receive the node's displayed opacity even when cascading is off.
    for (Node* child : _protectedChildren) child->updateDisplayedOpacity(_displayedOpacity);
}

void ProtectedNode::updateDisplayedColor(const Color3B& parentColor)
{
    Node::updateDisplayedColor(parentColor);
    for (Node* child : _protectedChildren) child->updateDisplayedColor(_displayedColor);
}

void ProtectedNode::disableCascadeColor()
{
    Node::disableCascadeColor();
    // After disabling cascade, the node's reset displayed colour is pushed to its protected
    // children so they follow it.
    for (Node* child : _protectedChildren) child->updateDisplayedColor(_displayedColor);
}

void ProtectedNode::disableCascadeOpacity()
{
    Node::disableCascadeOpacity();
    for (Node* child : _protectedChildren) child->updateDisplayedOpacity(_displayedOpacity);
}

NS_CC_END
