#pragma once
#include "2d/CCLabel.h"
#include "cocosbuilder/CCNodeLoader.h"

namespace cocosbuilder {

// Text nodes of the editor's TTF label class; they become engine labels in a system font.
class LabelTTFLoader : public NodeLoader {
public:
    ~LabelTTFLoader() override = default;
    CCB_STATIC_NEW_AUTORELEASE_OBJECT_METHOD(LabelTTFLoader, loader)

protected:
    CCB_VIRTUAL_NEW_AUTORELEASE_CREATECCNODE_METHOD(cocos2d::Label)

    void onHandlePropTypeColor3(cocos2d::Node* node, cocos2d::Node* parent, const char* propertyName,
                                cocos2d::Color3B color, CCBReader* reader) override;
    void onHandlePropTypeByte(cocos2d::Node* node, cocos2d::Node* parent, const char* propertyName,
                              unsigned char byte, CCBReader* reader) override;
    void onHandlePropTypeBlendFunc(cocos2d::Node* node, cocos2d::Node* parent, const char* propertyName,
                                   cocos2d::BlendFunc blendFunc, CCBReader* reader) override;
    void onHandlePropTypeFontTTF(cocos2d::Node* node, cocos2d::Node* parent, const char* propertyName,
                                 const char* fontTTF, CCBReader* reader) override;
    void onHandlePropTypeText(cocos2d::Node* node, cocos2d::Node* parent, const char* propertyName,
                              const char* text, CCBReader* reader) override;
    void onHandlePropTypeFloatScale(cocos2d::Node* node, cocos2d::Node* parent, const char* propertyName,
                                    float floatScale, CCBReader* reader) override;
    void onHandlePropTypeIntegerLabeled(cocos2d::Node* node, cocos2d::Node* parent, const char* propertyName,
                                        int integerLabeled, CCBReader* reader) override;
    void onHandlePropTypeSize(cocos2d::Node* node, cocos2d::Node* parent, const char* propertyName,
                              cocos2d::Size size, CCBReader* reader) override;
};

}  // namespace cocosbuilder
