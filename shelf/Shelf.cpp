/*
 * Drives the shelf badge, a button in the lower right corner of the game's layer that leads
 * through a parental gate to the shelf scene. One lazily made Shelf owns a ShelfData, remembers
 * the first GameLayer of the attached scene as its host and rebuilds the badge there, hidden,
 * whenever the data are ready. showAnimated schedules a check each second that slides the badge in
 * once the data are ready; hideAnimated cancels it and slides the badge out.
 */
#include "shelf/Shelf.h"

#include "2d/CCActionInstant.h"
#include "2d/CCActionInterval.h"
#include "2d/CCScene.h"
#include "2d/CCSprite.h"
#include "base/CCConsole.h"
#include "base/CCDirector.h"
#include "base/CCScheduler.h"
#include "base/CCUserDefault.h"
#include "common/AppContext.h"
#include "common/GameLayer.h"
#include "common/PlatformServices.h"
#include "common/SoundHelper.h"
#include "parents/ParentalGate.h"
#include "shelf/ShelfData.h"
#include "shelf/ShelfInputChecks.h"
#include "shelf/ShelfScene.h"
#include "ui/UIButton.h"

namespace {

Shelf* s_instance = nullptr;
// Read by onScheduledShow, which gets nothing but the frame time; each showAnimated call replaces
// it.
bool scheduledAnimated = false;

constexpr const char* kScheduleKey = "ScheduledOpenShelf";
constexpr const char* kStoreFrontKey = "store_front_cc";

float visibleWidth() { return cocos2d::Director::getInstance()->getVisibleSize().width; }

std::string firstBundleId(const ShelfData* data)
{
    return data->apps.empty() ? std::string() : data->apps.front().bundleId;
}

}  // namespace

Shelf* Shelf::getInstance()
{
    if (s_instance == nullptr) {
        s_instance = new Shelf();
    }
    return s_instance;
}

void Shelf::destroyInstance()
{
    delete s_instance;
    s_instance = nullptr;
}

Shelf::Shelf()
    : storeFrontCountry(cocos2d::UserDefault::getInstance()->getStringForKey(kStoreFrontKey, "")),
      shelfData(new ShelfData())
{
    // Each load fills the app context and rebuilds the badge on the current host.
    shelfData->onLoaded = [this] {
        initAppContext();
        _dataLoadCallback();
    };
}

Shelf::~Shelf()
{
    // The scheduled show refers to this object, so it is cancelled before the object goes.
    unscheduleShow();
    _removeBadge();
    delete shelfData;
}

void Shelf::loadData() { shelfData->requestMetadata(); }

void Shelf::setStoreFrontCountry(const std::string& code)
{
    storeFrontCountry = code;
    cocos2d::UserDefault::getInstance()->setStringForKey(kStoreFrontKey, code);
}

void Shelf::attachToScene(cocos2d::Scene* scene)
{
    // An empty scene leaves the current host as it was.
    if (scene == nullptr || scene->getChildrenCount() == 0) {
        return;
    }
    // With no GameLayer among the children the host stays null and no badge is built.
    host = nullptr;
    for (cocos2d::Node* child : scene->getChildren()) {
        if (auto* layer = dynamic_cast<GameLayer*>(child)) {
            host = layer;
            break;
        }
    }
    if (shelfData->isReady()) {
        _dataLoadCallback();
    }
}

void Shelf::forgetHost(GameLayer* layer)
{
    // Only the current host is forgotten; its badge is removed first, so no badge stays behind in
    // that layer.
    if (s_instance == nullptr || s_instance->host != layer || layer == nullptr) {
        return;
    }
    s_instance->_removeBadge();
    s_instance->host = nullptr;
}

void Shelf::_removeBadge()
{
    if (badge != nullptr) {
        badge->stopAllActions();
        badge->removeFromParent();
        badge->release();
        badge = nullptr;
    }
}

void Shelf::_dataLoadCallback()
{
    if (host == nullptr) {
        return;
    }
    _removeBadge();
    // Only ready data make a badge: an empty list has no featured app to show, and images that
    // are not acceptable PNGs are never decoded.
    if (!shelfData->isReady()) {
        return;
    }
    if (shelfData->apps.empty()) {
        cocos2d::log("Shelf::_dataLoadCallback(): the shelf list is empty; no badge");
        return;
    }
    const std::string iconPath = shelfData->getFilePath(shelfData->getFirstApp().icon);
    const std::string badgePath = shelfData->getFilePath(shelfData->getBadgeFile());
    const bool imagesAcceptable =
        isAcceptablePng(iconPath, shelf_limits::kImageSide) && isAcceptablePng(badgePath, shelf_limits::kImageSide);
    cocos2d::Sprite* icon = imagesAcceptable ? cocos2d::Sprite::create(iconPath) : nullptr;
    cocos2d::ui::Button* button =
        imagesAcceptable ? cocos2d::ui::Button::create(badgePath, badgePath, badgePath) : nullptr;
    if (icon == nullptr || button == nullptr || button->getContentSize().width <= 0.0f) {
        cocos2d::log("Shelf::_dataLoadCallback(): the badge images cannot be loaded; no badge");
        return;
    }
    badge = button;
    // Retained so the badge lives until _removeBadge, whatever its parent does; the release there
    // balances this.
    badge->retain();
    icon->setPosition(cocos2d::Vec2(badge->getContentSize().width * 0.545f, badge->getContentSize().height * 0.378f));
    badge->addChild(icon, -1);
    badge->addClickEventListener([this](cocos2d::Ref*) { _onBadgeTapped(); });
    // Anchored at its lower right corner: position (w, 0) shows it in the screen's corner and (w,
    // -h) puts it just below the screen.
    badge->setAnchorPoint(cocos2d::Vec2(1.0f, 0.0f));
    host->addChild(badge, 1000);
    hideAnimated(false);
}

void Shelf::showAnimated(bool animated, const std::function<void()>& onShownCallback)
{
    onShown = onShownCallback;
    scheduledAnimated = animated;
    scheduleShow();
}

void Shelf::scheduleShow()
{
    unscheduleShow();
    // Hidden before scheduling, because hideAnimated cancels any scheduled show.
    hideAnimated(false);
    // The check runs a second later; showAnimatedNow cancels it once it has shown the badge.
    cocos2d::Director::getInstance()->getScheduler()->schedule(&Shelf::onScheduledShow, this, 1.0f, false,
                                                               kScheduleKey);
}

void Shelf::unscheduleShow() { cocos2d::Director::getInstance()->getScheduler()->unschedule(kScheduleKey, this); }

void Shelf::onScheduledShow(float)
{
    if (s_instance != nullptr) {
        s_instance->showAnimatedNow(scheduledAnimated);
    }
}

void Shelf::showAnimatedNow(bool animated)
{
    // Data not ready: try again a second later.
    if (!shelfData->isReady()) {
        scheduleShow();
        return;
    }
    // The badge is rebuilt after the refresh, which leaves it hidden and disabled until it is
    // placed below.
    shelfData->refreshInstalledApps();
    _dataLoadCallback();
    if (badge != nullptr) {
        logEvent("show_badge", firstBundleId(shelfData));
        const float w = visibleWidth();
        if (animated) {
            // The start height is read at scale 1, so the badge starts one unscaled height below
            // the bottom edge before badgeScale is applied.
            badge->setScale(1.0f);
            badge->setPosition(cocos2d::Vec2(w, -badge->getBoundingBox().size.height));
            badge->setScale(badgeScale);
            badge->stopAllActions();
            // Waits two seconds, plays the sound, slides up in 0.3 seconds, then calls onShown;
            // only this animated path calls onShown.
            badge->runAction(cocos2d::Sequence::create(
                cocos2d::DelayTime::create(2.0f),
                cocos2d::CallFunc::create([] { playSoundEffect("shelf-badge-appear", false, 0.3f); }),
                cocos2d::MoveTo::create(0.3f, cocos2d::Vec2(w, 0.0f)), cocos2d::CallFunc::create([this] {
                    if (onShown) onShown();
                }),
                nullptr));
        } else {
            badge->setScale(badgeScale);
            badge->setPosition(cocos2d::Vec2(w, 0.0f));
        }
    }
    setBadgeEnabled(true);
    unscheduleShow();
}

void Shelf::hideAnimated(bool animated)
{
    unscheduleShow();
    if (badge != nullptr) {
        // With a badge but no ready data, returns before anything moves or is disabled.
        if (!shelfData->isReady()) {
            return;
        }
        badge->stopAllActions();
        const float w = visibleWidth();
        const float h = badge->getBoundingBox().size.height;
        if (animated) {
            badge->setPosition(cocos2d::Vec2(w, 0.0f));
            badge->runAction(cocos2d::Sequence::create(
                cocos2d::CallFunc::create([] { playSoundEffect("shelf-badge-appear", false, 0.3f); }),
                cocos2d::MoveTo::create(0.3f, cocos2d::Vec2(w, -h)), nullptr));
        } else {
            badge->setPosition(cocos2d::Vec2(w, -h));
        }
    }
    setBadgeEnabled(false);
}

void Shelf::setBadgeEnabled(bool flag)
{
    if (badge != nullptr) {
        badge->setEnabled(flag);
    }
}

void Shelf::_onBadgeTapped()
{
    logEvent("tap_badge", firstBundleId(shelfData));
    // Off while the gate is up, so repeat taps open no second gate; the gate's close callback
    // turns it back on.
    setBadgeEnabled(false);
    if (onTap) onTap();
    // The first callback opens the shelf scene when the gate is passed; the second runs on
    // closing, and onClosed runs only when its result is false.
    const ParentalGate* gate = ParentalGate::show(
        host, [this] { _openShelfScene(); },
        [this](bool result) {
            setBadgeEnabled(true);
            if (!result && onClosed) onClosed();
        });
    if (gate == nullptr) {
        // No gate, no way to the shelf: the badge must not stay switched off.
        setBadgeEnabled(true);
    }
    playClickSound();
}

void Shelf::_openShelfScene()
{
    // Reset even when the list is empty and the scene is not opened.
    shelfData->featuredRotated = false;
    // The scene needs a featured app; an empty list never opens it.
    if (shelfData->apps.empty()) {
        cocos2d::log("Shelf: the shelf list is empty; the shelf is not opened");
        return;
    }
    if (cocos2d::Scene* scene = ShelfScene::createScene()) {
        cocos2d::Director::getInstance()->pushScene(scene);
    }
}
