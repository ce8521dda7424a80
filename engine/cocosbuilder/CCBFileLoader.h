#pragma once
// Sub-files: a CCBFile node is a stand-in that carries the root of another scene file; the
// reader swaps the stand-in for that root once the stand-in's properties are read.

#include "2d/CCNode.h"
#include "cocosbuilder/CCTypedNodeLoader.h"

namespace cocosbuilder {

class CCBFile : public cocos2d::Node {
public:
    static CCBFile* create();
    ~CCBFile() override;

    cocos2d::Node* getCCBFileNode() const { return _CCBFileNode; }
    // Retained.
    void setCCBFileNode(cocos2d::Node* node);

private:
    cocos2d::Node* _CCBFileNode = nullptr;
};

class CCBFileLoader : public TypedNodeLoader<CCBFile> {
public:
    CCB_STATIC_NEW_AUTORELEASE_OBJECT_METHOD(CCBFileLoader, loader)

protected:
    void onHandlePropTypeCCBFile(cocos2d::Node* node, cocos2d::Node* parent, const char* propertyName,
                                 cocos2d::Node* ccbFileNode, CCBReader* reader) override;
};

}  // namespace cocosbuilder
