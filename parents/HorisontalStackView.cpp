/*
 * Lays the given nodes left to right in one row, each vertically centred, and sizes the row to the
 * larger of their total scaled width and the minimum. When the minimum width is non-zero and there
 * are at least two nodes, the spare width is split into equal gaps. For example, a minimum of 600
 * with three nodes 100 wide gives gaps of 150, placing the nodes at x 0, 250 and 500. With a zero
 * minimum the nodes sit edge to edge.
 */
#include "parents/HorisontalStackView.h"

#include <algorithm>

HorisontalStackView* HorisontalStackView::createWithNodes(const cocos2d::Size& minimum,
                                                          const std::vector<cocos2d::Node*>& nodes)
{
    HorisontalStackView* row = HorisontalStackView::create();
    if (!row) return nullptr;
    float sumOfWidths = 0.0f;
    float tallest = 0.0f;
    for (cocos2d::Node* node : nodes) {
        row->addChild(node);
        node->setAnchorPoint(cocos2d::Vec2(0.0f, 0.5f));
        // Scaled sizes are used, so a scaled sprite takes up its drawn width and height.
        sumOfWidths += node->getContentSize().width * node->getScaleX();
        tallest = std::max(tallest, node->getContentSize().height * node->getScaleY());
    }
    const cocos2d::Size size(std::max(sumOfWidths, minimum.width), std::max(tallest, minimum.height));
    row->setContentSize(size);

    // A single node has no neighbour to keep a gap to.
    float gap = 0.0f;
    if (minimum.width != 0.0f && nodes.size() >= 2) {
        gap = (minimum.width - sumOfWidths) / static_cast<float>(nodes.size() - 1);
    }
    float x = 0.0f;
    for (cocos2d::Node* node : nodes) {
        // Every node's anchor is (0, 0.5), so placing it at half the row height centres it
        // vertically.
        node->setPosition(cocos2d::Vec2(x, size.height / 2.0f));
        x += node->getContentSize().width * node->getScaleX() + gap;
    }
    return row;
}
