/*
 * Runs the grown-up page. createScene wraps a page in its own scene. onEnter builds the page once
 * at a content scale of 1: a background, the side panel, and a content layer holding four
 * containers. All of these report through one handler, onPageEvent, which switches the visible
 * container, toggles music, opens web and mail links, or leaves. leave restores the saved scale
 * and pops the scene, and every event after that is ignored.
 */
#include "parents/ParentsPage.h"

#include "2d/CCScene.h"
#include "base/CCConsole.h"
#include "base/CCDirector.h"
#include "common/LayoutHelpers.h"
#include "common/PlatformServices.h"
#include "common/SoundHelper.h"
#include "common/StringUtils.h"
#include "parents/BaseContainer.h"
#include "parents/ChangeLocale.h"
#include "parents/ContainerAboutUs.h"
#include "parents/ContainerHelpCenter.h"
#include "parents/ContainerSettings.h"
#include "parents/ContentLayer.h"
#include "parents/ForParentsPanel.h"
#include "parents/ParentsAddresses.h"
#include "parents/ParentsMetrics.h"
#include "parents/ParentsStyle.h"
#include "platform/CCApplication.h"

using namespace cocos2d;

namespace {

// The page opens only web pages and mail; anything else in an event is not a link of ours.
bool isPageLink(const std::string& link)
{
    // Matching uses a lower-cased copy, so upper-case prefixes pass too. Comparing from position 0
    // over the prefix's length is a starts-with test, and it is false for any link shorter than
    // the prefix.
    const std::string lower = toLower(link);
    for (const char* prefix : {"http://", "https://", "mailto:"}) {
        if (lower.compare(0, std::string(prefix).size(), prefix) == 0) return true;
    }
    return false;
}
}  // namespace

std::string composeFeedbackMailLink(const std::string& address, const std::string& title, const std::string& version)
{
    // A title of "My Game" and version "1.2" give the subject "My Game v1.2 Feedback;". Then every
    // space in the whole link becomes %20.
    const std::string subject = string_format("%s v%s Feedback;", title.c_str(), version.c_str());
    return replaceAll("mailto:" + address + "?subject=" + subject, " ", "%20");
}

Scene* ParentsPage::createScene()
{
    ParentsPage* page = ParentsPage::create();
    if (!page) return nullptr;
    Scene* scene = Scene::create();
    scene->addChild(page);
    return scene;
}

bool ParentsPage::init() { return Layer::init(); }

void ParentsPage::onEnter()
{
    Layer::onEnter();
    // The page is never covered by another scene, but an engine may enter a node twice.
    if (built) return;
    built = true;
    // The engine's scale is saved before it is forced to 1, and leave puts it back.
    savedContentScale = Director::getInstance()->getContentScaleFactor();
    Director::getInstance()->setContentScaleFactor(1.0f);
    build();
}

void ParentsPage::onExit() { Layer::onExit(); }

void ParentsPage::onKeyReleased(EventKeyboard::KeyCode, Event*) {}

void ParentsPage::build()
{
    const Size screen = getScreenSize();
    // The background goes in at order -1, under the content layer at 50 and the panel at 100.
    createColorLayer(Color4B(parents_colours::kPageBackground), this, 0, Vec2::ZERO, Vec2::ZERO, -1, "", screen.width,
                     screen.height);
    auto handler = [this](const std::string& event, const std::string& value) { onPageEvent(event, value); };
    panel = ForParentsPanel::createWithCallback(handler);
    addChild(panel, 100);
    contentLayer = ContentLayer::createContent();
    addChild(contentLayer, 50);
    for (BaseContainer* container :
         {static_cast<BaseContainer*>(ContainerAboutUs::createWithCallback(handler)),
          static_cast<BaseContainer*>(ContainerHelpCenter::createWithCallback(handler)),
          static_cast<BaseContainer*>(ContainerSettings::createWithCallback(!isBackgroundMusicMuted(), handler)),
          static_cast<BaseContainer*>(ChangeLocale::createWithCallback(handler))}) {
        // Each container is found later by its name, which showPage compares with the requested
        // page.
        contentLayer->getContentNode()->addChild(container);
        containers.push_back(container);
    }
    // The page opens on the container named "About Us".
    showPage("About Us");
}

void ParentsPage::showPage(const std::string& name)
{
    for (BaseContainer* container : containers) {
        // Every container is refreshed whether it is shown or not. A name that matches none of
        // them hides them all.
        container->setVisible(container->getName() == name);
        container->refresh();
    }
    // In phone portrait, choosing a page also closes the panel.
    if (getLayoutClass() == kPhonePortraitLayout && panel) panel->closePanel();
}

void ParentsPage::onPageEvent(const std::string& event, const std::string& value)
{
    // Once leaving is set, later events are dropped, so leave runs only once.
    if (leaving) return;
    if (event == "button-clicked") {
        // Each value is tested on its own line, and unknown values do nothing.
        if (value == "back") leave();
        if (value == "manage-notification") openAppSettings();
        if (value == "change-locale") showPage("Change locale");
        if (value == "back-to-settins-page") showPage("Settings");
    } else if (event == "open-url") {
        openLink(value);
    } else if (event == "change-page") {
        showPage(value);
    } else if (event == "switch-background-music") {
        // Any value other than "on" mutes the music.
        if (value == "on") {
            unmuteBackgroundMusic();
        } else {
            muteBackgroundMusic();
        }
    } else if (event == "send-email") {
        sendFeedbackMail();
    }
}

void ParentsPage::leave()
{
    leaving = true;
    // The saved content scale goes back before the pop, so the scene underneath gets its own scale
    // again.
    Director::getInstance()->setContentScaleFactor(savedContentScale);
    Director::getInstance()->popScene();
}

void ParentsPage::openLink(const std::string& link)
{
    // Every link from every event passes through here, so only web and mail links reach openURL.
    if (!isPageLink(link)) {
        log("ParentsPage::onPageEvent(): not a web or mail link: %s", link.c_str());
        return;
    }
    Application* application = Application::getInstance();
    if (!application) {
        log("ParentsPage::onPageEvent(): no application to open %s", link.c_str());
        return;
    }
    application->openURL(link);
}

void ParentsPage::sendFeedbackMail()
{
    // The mail link is built from the feedback address, the product title and the app's version
    // string, then sent through the same link check.
    openLink(composeFeedbackMailLink(getParentsAddresses().feedbackMail, kProductTitle, getAppVersionString()));
}
