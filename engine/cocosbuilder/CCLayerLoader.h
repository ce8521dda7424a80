#pragma once
#include "2d/CCLayer.h"
#include "cocosbuilder/CCNodeLoader.h"

namespace cocosbuilder {

class LayerLoader : public NodeLoader {
public:
    ~LayerLoader() override = default;
    CCB_STATIC_NEW_AUTORELEASE_OBJECT_METHOD(LayerLoader, loader)

protected:
    CCB_VIRTUAL_NEW_AUTORELEASE_CREATECCNODE_METHOD(cocos2d::Layer)

    void onHandlePropTypeCheck(cocos2d::Node* node, cocos2d::Node* parent, const char* propertyName, bool check,
                               CCBReader* reader) override;
};

}  // namespace cocosbuilder
