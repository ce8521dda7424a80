/*
 * Declares the loader that builds label nodes from the editor's TTF label entries, overriding the
 * five property handlers whose names a label understands.
 */
#pragma once
#include "2d/CCLabel.h"
#include "cocosbuilder/CCTypedNodeLoader.h"

namespace cocosbuilder {

// Text nodes of the editor's TTF label class; they become engine labels in a system font.
class LabelTTFLoader : public ColoredNodeLoader<cocos2d::Label> {
public:
    CCB_STATIC_NEW_AUTORELEASE_OBJECT_METHOD(LabelTTFLoader, loader)

protected:
    // Each override handles only its own property names and hands any other name to NodeLoader's
    // version directly, not to ColoredNodeLoader's.
    void onHandlePropTypeFontTTF(cocos2d::Node* node, cocos2d::Node* parent, const char* propertyName,
                                 const char* fontTTF, CCBReader* reader) override;
    void onHandlePropTypeText(cocos2d::Node* node, cocos2d::Node* parent, const char* propertyName, const char* text,
                              CCBReader* reader) override;
    void onHandlePropTypeFloatScale(cocos2d::Node* node, cocos2d::Node* parent, const char* propertyName,
                                    float floatScale, CCBReader* reader) override;
    // Alignment values outside 0 to 2 are ignored without a log line.
    void onHandlePropTypeIntegerLabeled(cocos2d::Node* node, cocos2d::Node* parent, const char* propertyName,
                                        int integerLabeled, CCBReader* reader) override;
    void onHandlePropTypeSize(cocos2d::Node* node, cocos2d::Node* parent, const char* propertyName, cocos2d::Size size,
                              CCBReader* reader) override;
};

}  // namespace cocosbuilder
