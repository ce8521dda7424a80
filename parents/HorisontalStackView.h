#pragma once
// A row of nodes, left to right and centred on the row's height. With a minimum width the
// nodes spread to fill it: the first at the left edge, the last at the right.

#include <vector>

#include "ui/UIWidget.h"

class HorisontalStackView : public cocos2d::ui::Widget {
public:
    CREATE_FUNC(HorisontalStackView);
    static HorisontalStackView* createWithNodes(const cocos2d::Size& minimum, const std::vector<cocos2d::Node*>& nodes);
};
