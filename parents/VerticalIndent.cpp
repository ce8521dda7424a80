#include "parents/VerticalIndent.h"

VerticalIndent* VerticalIndent::createWithHeight(float height)
{
    VerticalIndent* indent = VerticalIndent::create();
    if (indent) indent->setContentSize(cocos2d::Size(0.0f, height));
    return indent;
}
