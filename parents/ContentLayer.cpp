/*
 * Makes a screen-sized layer that holds one content node sized to the content area, with its
 * background added by addAreaBackground. The node is anchored at its bottom-right corner, so
 * placing it sets where its right edge and bottom sit. getContentNode hands that node out so pages
 * can be added inside it.
 */
#include "parents/ContentLayer.h"

#include "2d/CCSprite.h"
#include "common/LayoutHelpers.h"
#include "parents/ParentsMetrics.h"
#include "parents/ParentsStyle.h"

ContentLayer* ContentLayer::createContent()
{
    ContentLayer* layer = ContentLayer::create();
    if (layer) layer->initContent();
    return layer;
}

bool ContentLayer::init() { return cocos2d::Layer::init(); }

void ContentLayer::initContent()
{
    const cocos2d::Size screen = getScreenSize();
    setContentSize(screen);
    const cocos2d::Size area = getContentAreaSize();
    // With anchor (1, 0), the position set next is the node's bottom-right corner.
    contentNode = createNode(this, 0, cocos2d::Vec2::ZERO, cocos2d::Vec2(1.0f, 0.0f), -1, "", area.width, area.height);
    // The right edge keeps the same margin as the panel's left edge.
    contentNode->setPosition(cocos2d::Vec2(screen.width - getPageMarginX(), getContentMarginY()));
    addAreaBackground(contentNode, parents_colours::kContentBackground, area);
}
