/*
 * Applies scroll-view properties. The editor's contentSize becomes the visible window, and a
 * CCBFile property named container becomes the scrolled content. Two flags, a scale and a
 * direction enum are mapped to their setters. Every other name is forwarded to NodeLoader's
 * handler of the same type.
 */
#include "cocosbuilder/CCScrollViewLoader.h"

#include <cstring>

#include "base/CCConsole.h"
#include "cocosbuilder/CCBReader.h"

using namespace cocos2d;
using cocos2d::extension::ScrollView;

namespace cocosbuilder {

void ScrollViewLoader::onHandlePropTypeSize(Node* node, Node* parent, const char* propertyName, Size size,
                                            CCBReader* reader)
{
    // The editor's size of a scroll view is the window onto the content, not the content.
    if (strcmp(propertyName, "contentSize") == 0) {
        // Not forwarded, so the base size handler never sets the node's own content size from this
        // key.
        typed(node)->setViewSize(size);
    } else {
        NodeLoader::onHandlePropTypeSize(node, parent, propertyName, size, reader);
    }
}

void ScrollViewLoader::onHandlePropTypeCCBFile(Node* node, Node* parent, const char* propertyName, Node* ccbFileNode,
                                               CCBReader* reader)
{
    if (strcmp(propertyName, "container") != 0) {
        NodeLoader::onHandlePropTypeCCBFile(node, parent, propertyName, ccbFileNode, reader);
    } else if (ccbFileNode != nullptr) {
        // The sub-file's root node becomes the scrolled content.
        typed(node)->setContainer(ccbFileNode);
    } else {
        // With no node, the container is left as it was and only the log records the failure.
        log("CCBReader: %s: scroll view content could not be loaded; it stays empty",
            reader->getCurrentFileName().c_str());
    }
}

void ScrollViewLoader::onHandlePropTypeCheck(Node* node, Node* parent, const char* propertyName, bool check,
                                             CCBReader* reader)
{
    // "clipsToBounds" controls whether content outside the view is clipped; "bounces" controls
    // bouncing at the edges.
    if (strcmp(propertyName, "clipsToBounds") == 0) {
        typed(node)->setClippingToBounds(check);
    } else if (strcmp(propertyName, "bounces") == 0) {
        typed(node)->setBounceable(check);
    } else {
        NodeLoader::onHandlePropTypeCheck(node, parent, propertyName, check, reader);
    }
}

void ScrollViewLoader::onHandlePropTypeFloat(Node* node, Node* parent, const char* propertyName, float value,
                                             CCBReader* reader)
{
    if (strcmp(propertyName, "scale") == 0) {
        // Applied through the Node interface as one uniform scale. Because it is not forwarded,
        // the base float handler never sees "scale" for this class.
        node->setScale(value);
    } else {
        NodeLoader::onHandlePropTypeFloat(node, parent, propertyName, value, reader);
    }
}

void ScrollViewLoader::onHandlePropTypeIntegerLabeled(Node* node, Node* parent, const char* propertyName,
                                                      int integerLabeled, CCBReader* reader)
{
    if (strcmp(propertyName, "direction") != 0) {
        // Only 0, 1 and 2 are cast to ScrollView::Direction; 3, for example, is logged and the
        // current direction stays.
        NodeLoader::onHandlePropTypeIntegerLabeled(node, parent, propertyName, integerLabeled, reader);
    } else if (integerLabeled >= 0 && integerLabeled <= 2) {
        // 0 horizontal, 1 vertical, 2 both.
        typed(node)->setDirection(static_cast<ScrollView::Direction>(integerLabeled));
    } else {
        log("CCBReader: %s: unknown scroll direction %d; both kept", reader->getCurrentFileName().c_str(),
            integerLabeled);
    }
}

}  // namespace cocosbuilder
