#pragma once
// An empty row of a given height.

#include "ui/UIWidget.h"

class VerticalIndent : public cocos2d::ui::Widget {
public:
    CREATE_FUNC(VerticalIndent);
    static VerticalIndent* createWithHeight(float height);
};
