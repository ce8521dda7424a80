#pragma once
// The white content area of the parents' page, right of the side panel; the pages live in it.

#include "2d/CCLayer.h"

class ContentLayer : public cocos2d::Layer {
public:
    CREATE_FUNC(ContentLayer);
    static ContentLayer* createContent();

    bool init() override;
    cocos2d::Node* getContentNode() const { return contentNode; }

private:
    void initContent();

    cocos2d::Node* contentNode = nullptr;
};
