#include "app/AppDelegate.h"

#include <algorithm>

#include "2d/CCScene.h"
#include "app/IntroScene.h"
#include "base/CCDirector.h"
#include "base/CCEventDispatcher.h"
#include "base/CCUserDefault.h"
#include "common/GameProgress.h"
#include "common/LayoutHelpers.h"
#include "menu/MainMenuScene.h"
#include "network/HttpClient.h"
#include "shelf/Shelf.h"
#include "shelf/ShelfData.h"

int AppDelegate::firstPack = -1;
int AppDelegate::firstLevel = -1;
std::string AppDelegate::shelfService;
std::string AppDelegate::shelfCertificateAuthority;

void AppDelegate::setShelfService(const std::string& address, const std::string& caFile)
{
    shelfService = address;
    shelfCertificateAuthority = caFile;
}

void AppDelegate::setFirstPicture(int pack, int level)
{
    firstPack = pack;
    firstLevel = level;
}

float AppDelegate::contentScaleFor(int resolutionClass, const cocos2d::Size& visibleSize)
{
    const float longSide = std::max(visibleSize.width, visibleSize.height);
    const float shortSide = std::min(visibleSize.width, visibleSize.height);
    switch (resolutionClass) {
    case 0: return 2048.0f / longSide;
    case 1: return 1024.0f / longSide;
    case 2: return 1280.0f / shortSide;
    default: return 640.0f / shortSide;
    }
}

void AppDelegate::setupResolution()
{
    addSearchPath(artFolder());
    const cocos2d::Size visible(getScreenWidth(1.0f), getScreenHeight(1.0f));
    cocos2d::Director::getInstance()->setContentScaleFactor(contentScaleFor(resolutionClass, visible));
}

void AppDelegate::startGame()
{
    for (const char* path :
         {"sounds", "sounds/pack1", "sounds/pack2", "sounds/pack3", "sounds/pack4", "sounds/pack5", "sounds/pack6",
          "sounds/pack7", "sounds/pack8", "sounds/pack9", "generic", "compressable/sounds", "compressable"}) {
        addSearchPath(path);
    }
    // A picture asked for on the command line is opened by the menu as if next had asked for it,
    // so back lands on the menu.
    if (firstPack >= 0) GameProgress::setPending(firstPack, firstLevel);
    Shelf::getInstance()->setBadgeScale(getUIScale());
    cocos2d::Director::getInstance()->runWithScene(IntroScene::createScene<MainMenuScene>());

    auto* settings = cocos2d::UserDefault::getInstance();
    if (!shelfService.empty()) settings->setStringForKey(ShelfData::kServiceAddressKey, shelfService);
    if (!shelfCertificateAuthority.empty()) {
        settings->setStringForKey(ShelfData::kCertificateAuthorityKey, shelfCertificateAuthority);
    }
    // Once per run, with the engine up: the badge shows when the menu asks and the data are ready.
    Shelf::getInstance()->loadData();
    endTheNetworkWithTheDirector();
}

void AppDelegate::endTheNetworkWithTheDirector()
{
    // The Director resets as it is taken down (the game quits). The network's threads end there,
    // while it still exists: the shelf with its downloader first, then the HTTP client. Each waits
    // for its threads, so no transfer reports to the main thread once the Director is gone, and
    // what the transfers held is let go of here, on the main thread.
    cocos2d::Director::getInstance()->getEventDispatcher()->addCustomEventListener(
        cocos2d::Director::EVENT_RESET, [](cocos2d::EventCustom*) {
            Shelf::destroyInstance();
            cocos2d::network::HttpClient::destroyInstance();
        });
}

// Apps may have been installed or removed while the game was away, as when the shelf sent the
// user to a store page.
void AppDelegate::onEnterForeground() { Shelf::getInstance()->getShelfData()->recheckInstalledApps(); }
