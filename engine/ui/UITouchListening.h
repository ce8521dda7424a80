#pragma once
// Touch handling for a node that takes touches itself: a one-by-one listener, retained and
// registered with the node's scene-graph priority, that hands every phase to the node's own
// onTouchBegan / onTouchMoved / onTouchEnded / onTouchCancelled.
#include "2d/CCNode.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListenerTouch.h"

NS_CC_BEGIN
namespace ui {

template <typename Target>
EventListenerTouchOneByOne* listenToTouches(Target* target, bool swallowTouches)
{
    auto* listener = EventListenerTouchOneByOne::create();
    listener->retain();
    listener->setSwallowTouches(swallowTouches);
    listener->onTouchBegan = [target](Touch* touch, Event* event) { return target->onTouchBegan(touch, event); };
    listener->onTouchMoved = [target](Touch* touch, Event* event) { target->onTouchMoved(touch, event); };
    listener->onTouchEnded = [target](Touch* touch, Event* event) { target->onTouchEnded(touch, event); };
    listener->onTouchCancelled = [target](Touch* touch, Event* event) { target->onTouchCancelled(touch, event); };
    target->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, target);
    return listener;
}

// Unregisters and releases a listener made by listenToTouches; `listener` becomes null.
inline void stopListeningToTouches(Node* target, EventListenerTouchOneByOne*& listener)
{
    if (listener == nullptr) return;
    target->getEventDispatcher()->removeEventListener(listener);
    listener->release();
    listener = nullptr;
}

// Whether `node` and every ancestor are visible: an invisible parent hides a node from touches.
inline bool isVisibleWithAncestors(const Node* node)
{
    for (; node != nullptr; node = node->getParent()) {
        if (!node->isVisible()) return false;
    }
    return true;
}

}  // namespace ui
NS_CC_END
