/*
 * Declares the scene-file loader for ScrollView. TypedNodeLoader supplies the node through
 * ScrollView::create(), so a new view starts at 200 x 200 with an empty container. The overrides
 * then take the size, sub-file, check, float and labelled-integer properties the reader hands over
 * for that node.
 */
#pragma once
// Scroll views laid out in the editor; the scrolled content is a sub-file.
#include "cocosbuilder/CCTypedNodeLoader.h"
#include "extensions/GUI/CCScrollView/CCScrollView.h"

namespace cocosbuilder {

// The parent loader is NodeLoader, the template's default, so nothing sits between this loader and
// the generic node handlers.
class ScrollViewLoader : public TypedNodeLoader<cocos2d::extension::ScrollView> {
public:
    CCB_STATIC_NEW_AUTORELEASE_OBJECT_METHOD(ScrollViewLoader, loader)

protected:
    void onHandlePropTypeSize(cocos2d::Node* node, cocos2d::Node* parent, const char* propertyName, cocos2d::Size size,
                              CCBReader* reader) override;
    void onHandlePropTypeCCBFile(cocos2d::Node* node, cocos2d::Node* parent, const char* propertyName,
                                 cocos2d::Node* ccbFileNode, CCBReader* reader) override;
    void onHandlePropTypeCheck(cocos2d::Node* node, cocos2d::Node* parent, const char* propertyName, bool check,
                               CCBReader* reader) override;
    void onHandlePropTypeFloat(cocos2d::Node* node, cocos2d::Node* parent, const char* propertyName, float value,
                               CCBReader* reader) override;
    void onHandlePropTypeIntegerLabeled(cocos2d::Node* node, cocos2d::Node* parent, const char* propertyName,
                                        int integerLabeled, CCBReader* reader) override;
};

}  // namespace cocosbuilder
