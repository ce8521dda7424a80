#pragma once
// The full-screen page of the maker's other apps: the featured app (the first of the list) with
// its banner and a big action button in a header or side panel, every other app in a cell of a
// vertically scrolling list. One of four layouts is chosen by the shape of the visible area.
// The page works in real pixels: the content scale factor is 1 while it exists.

#include <string>
#include <vector>

#include "2d/CCLayer.h"
#include "base/ccTypes.h"
#include "shelf/ShelfApp.h"
#include "ui/UIWidget.h"

class ShelfData;
struct ShelfLayoutValues;

namespace cocos2d {
class Label;
class Scene;
class Sprite;
namespace ui {
class Button;
class ScrollView;
}  // namespace ui
}  // namespace cocos2d

class ShelfScene : public cocos2d::Layer {
public:
    enum class Layout { LandscapeBannerTop, LandscapeBannerLeft, PortraitSingleColumn, PortraitDoubleColumn };

    // Null when the list is empty or the page cannot be built; the music volume is then as before.
    static cocos2d::Scene* createScene();
    static ShelfScene* create();

    ~ShelfScene() override;
    void onEnter() override;
    void onExit() override;
    bool init() override;
    void onKeyReleased(cocos2d::EventKeyboard::KeyCode keyCode, cocos2d::Event* event) override;

    // The layout for a visible area of this size.
    static Layout chooseLayout(const cocos2d::Size& visible);

    void setLandscapeBannerTopLayout();
    void setLandscapeBannerLeftLayout();
    void setPortraitLayoutSingleColumn();
    void setPortraidLayoutDoubleColumn();

    cocos2d::Label* createLabel(const std::string& text, const cocos2d::Color4B& colour, int weight, bool singleLine,
                                int depth, float size, float maxWidth = 0.0f, float maxHeight = 0.0f);
    static bool usesSystemFont();
    cocos2d::Layer* createTitleLabel(const std::string& text, float size, float height);
    cocos2d::Layer* createLabelBackground(const cocos2d::Size& size);
    const ShelfApp& getFeaturedApp() const { return apps.front(); }
    void close(cocos2d::Ref* sender);

    // For the tests: what the layout built.
    cocos2d::ui::Button* getCloseButton() const { return closeButton; }
    cocos2d::ui::ScrollView* getScrollView() const { return scrollView; }
    cocos2d::ui::Button* getFeaturedButton() const { return featuredButton; }
    Layout getLayout() const { return layout; }

private:
    void buildLayout(const ShelfLayoutValues& values);
    cocos2d::ui::Button* createCloseButton(float height, bool scaleBeforeSlide);
    cocos2d::ui::Button* createFeaturedButton();
    float measureCellLabelScale(const std::string& measureImage);
    cocos2d::Node* addCell(const ShelfApp& app, const ShelfLayoutValues& values, float labelScale);
    void onCloseTouched(cocos2d::ui::Widget::TouchEventType type);
    void onFeaturedTouched(cocos2d::ui::Widget::TouchEventType type);
    void onAppTouched(cocos2d::ui::Widget::TouchEventType type, const std::string& bundleId, const std::string& url);

    cocos2d::ui::ScrollView* scrollView = nullptr;
    const int regularWeight = 0;
    const int unusedWeight = 1;
    const int mediumWeight = 2;
    float savedContentScale = 1.0f;
    cocos2d::ui::Button* closeButton = nullptr;
    std::vector<ShelfApp> apps;
    ShelfData* shelfData = nullptr;
    cocos2d::ui::Button* featuredButton = nullptr;
    Layout layout = Layout::LandscapeBannerTop;
};
