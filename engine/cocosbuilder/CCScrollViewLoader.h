#pragma once
// Scroll views laid out in the editor; the scrolled content is a sub-file.
#include "cocosbuilder/CCNodeLoader.h"
#include "extensions/GUI/CCScrollView/CCScrollView.h"

namespace cocosbuilder {

class ScrollViewLoader : public NodeLoader {
public:
    ~ScrollViewLoader() override = default;
    CCB_STATIC_NEW_AUTORELEASE_OBJECT_METHOD(ScrollViewLoader, loader)

protected:
    CCB_VIRTUAL_NEW_AUTORELEASE_CREATECCNODE_METHOD(cocos2d::extension::ScrollView)

    void onHandlePropTypeSize(cocos2d::Node* node, cocos2d::Node* parent, const char* propertyName,
                              cocos2d::Size size, CCBReader* reader) override;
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
