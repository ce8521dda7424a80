#pragma once
// The app shelf's controller: owns the data service, keeps the store-front country, and puts
// the shelf badge (the featured app's icon behind the badge art) in the bottom-right corner of
// the main menu. A tap on the badge leads through the parental gate to the shelf scene.

#include <functional>
#include <string>

class GameLayer;
class ShelfData;

namespace cocos2d {
class Scene;
namespace ui {
class Button;
}
}  // namespace cocos2d

class Shelf {
public:
    static Shelf* getInstance();
    // Drops the singleton (and its data) so that the next getInstance starts afresh: for a new
    // engine, as in the tests.
    static void destroyInstance();
    virtual ~Shelf();

    void loadData();
    ShelfData* getShelfData() const { return shelfData; }
    std::string getStoreFrontCountry() const { return storeFrontCountry; }
    void setStoreFrontCountry(const std::string& code);

    void attachToScene(cocos2d::Scene* scene);
    // Called by the badge's host as it goes: the shelf forgets it, and the badge with it, until a
    // new scene is attached. Makes no shelf when there is none.
    static void forgetHost(GameLayer* layer);
    void showAnimated(bool animated, const std::function<void()>& onShown);
    void hideAnimated(bool animated);
    void setBadgeEnabled(bool flag);
    // The scale of the shown badge: the application's UI scale, handed in at start (1 until then).
    void setBadgeScale(float scale) { badgeScale = scale; }
    float getBadgeScale() const { return badgeScale; }
    static void emptyCallback() {}

    // The badge as it stands (null when none is built), for the menu and the tests.
    cocos2d::ui::Button* getBadge() const { return badge; }

    std::function<void()> onShown;
    std::function<void()> onTap;
    std::function<void()> onClosed;

private:
    Shelf();
    Shelf(const Shelf&) = delete;
    Shelf& operator=(const Shelf&) = delete;

    void scheduleShow();
    void unscheduleShow();
    static void onScheduledShow(float dt);
    void showAnimatedNow(bool animated);
    void _dataLoadCallback();
    void _onBadgeTapped();
    void _removeBadge();
    void _openShelfScene();

    float badgeScale = 1.0f;
    std::string storeFrontCountry;
    GameLayer* host = nullptr;
    ShelfData* shelfData = nullptr;
    cocos2d::ui::Button* badge = nullptr;
};
