/*
 * Draws straight lines as rotated LayerColor children, so clear() simply removes all children.
 */
#include "2d/CCDrawNode.h"

#include <cmath>
#include <new>

#include "2d/CCLayer.h"

NS_CC_BEGIN

DrawNode* DrawNode::create()
{
    auto* node = new (std::nothrow) DrawNode();
    if (node && node->init()) {
        node->autorelease();
        return node;
    }
    delete node;
    return nullptr;
}

void DrawNode::clear() { removeAllChildrenWithCleanup(true); }

void DrawNode::drawLine(const Vec2& from, const Vec2& to, const Color4F& color)
{
    const Vec2 along = to - from;
    const float length = along.length();
    // A zero-length segment, or a width of zero or less, adds nothing.
    if (length <= 0.0f || _lineWidth <= 0.0f) return;
    // Each segment is a solid rectangle turned about its centre onto the line.
    auto* strip = LayerColor::create(Color4B(color), length, _lineWidth);
    strip->setIgnoreAnchorPointForPosition(false);
    strip->setAnchorPoint(Vec2(0.5f, 0.5f));
    strip->setPosition((from + to) / 2.0f);
    // atan2 turns counter-clockwise and node rotation turns clockwise, hence the minus; a line
    // from (0,0) to (0,10) has angle 90 and gets rotation -90.
    strip->setRotation(-std::atan2(along.y, along.x) * 180.0f / static_cast<float>(M_PI));
    addChild(strip);
}

NS_CC_END
