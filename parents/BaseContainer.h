#pragma once
// A page of the parents' content area: a vertical scroll list of rows stacked from the top.

#include <vector>

#include "2d/CCLayer.h"
#include "parents/BaseButton.h"

namespace cocos2d {
namespace ui {
class ScrollView;
}
}  // namespace cocos2d

class BaseContainer : public cocos2d::Layer {
public:
    // Re-reads what the page shows from stored state; called each time a page is shown.
    virtual void refresh() {}

    void setCallback(const PageEventCallback& pageCallback) { callback = pageCallback; }
    PageEventCallback getCallback() const { return callback; }

    cocos2d::ui::ScrollView* getScrollView() const { return scrollView; }
    const std::vector<cocos2d::Node*>& getItems() const { return items; }

protected:
    void initBase();
    void addTopIndent();
    void addItem(cocos2d::Node* node);
    void addBottomIndent();
    void addIndent();
    void addSmallIndent();
    void addSeparator();
    void updateLayout();
    // The width rows are laid out in.
    float getWidth() const { return getContentSize().width; }

    cocos2d::ui::ScrollView* scrollView = nullptr;
    PageEventCallback callback;
    std::vector<cocos2d::Node*> items;
};
