/*
 * Builds the parents' side menu layer: a panel node with Back, one toggle entry per page title and
 * a privacy link, plus a menu button and a dimming overlay. On layouts other than the upright
 * phone the panel stays in place, and the menu button and overlay are parked far below the screen.
 * On the upright phone the panel starts hidden to the left. It opens from the menu button or a
 * rightward swipe that begins at the left edge, and closes on a leftward swipe or a tap outside
 * it. The open flag keeps repeated triggers from restarting a slide. The entries behave as a radio
 * group: onEntry marks the chosen one and then forwards the event to the page callback.
 */
#include "parents/ForParentsPanel.h"

#include "2d/CCActionInstant.h"
#include "2d/CCActionInterval.h"
#include "2d/CCSprite.h"
#include "base/CCConsole.h"
#include "base/CCDirector.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListenerTouch.h"
#include "common/ActionHelpers.h"
#include "common/LayoutHelpers.h"
#include "parents/ButtonWithImage.h"
#include "parents/LocalLabel.h"
#include "parents/ParentsAddresses.h"
#include "parents/ParentsMetrics.h"
#include "parents/ParentsStyle.h"
#include "parents/ToogleButton.h"
#include "ui/UIButton.h"

using namespace cocos2d;

namespace {
const int kSineIn = 1;
const int kSineOut = 2;
const float kSlideSeconds = 0.3f;
// Used as a Y position that moves the menu button and overlay out of view instead of removing
// them.
const float kOutOfSight = -1000000.0f;
// These titles are the entries' labels and their change-page values, and they match the names the
// page containers give themselves.
const char* const kPageTitles[] = {"About Us", "Settings", "Help center"};
}  // namespace

ForParentsPanel* ForParentsPanel::createWithCallback(const PageEventCallback& callback)
{
    ForParentsPanel* panel = ForParentsPanel::create();
    if (!panel) return nullptr;
    panel->callback = callback;
    panel->initPanel();
    return panel;
}

bool ForParentsPanel::init() { return Layer::init(); }

void ForParentsPanel::initPanel()
{
    setContentSize(getScreenSize());
    const Size panelSize = getPanelSize();
    panelNode = createNode(this, 100, Vec2::ZERO, Vec2::ZERO, -1, "", panelSize.width, panelSize.height);
    panelNode->setPosition(Vec2(getPageMarginX(), getPanelMarginY()));

    const bool phonePortrait = getLayoutClass() == kPhonePortraitLayout;
    addAreaBackground(panelNode, parents_colours::kPanelBackground, panelSize);

    addBackButton();
    addEntries();
    addPrivacyLink();
    addMenuButtonAndOverlay();

    // The touch listener below is added only for the upright phone, so the swipe and outside-tap
    // handling exists only there.
    if (!phonePortrait) {
        menuButton->setPositionY(kOutOfSight);
        overlay->setPositionY(kOutOfSight);
        return;
    }
    // Shifting the panel left by its own width hides it entirely when the page opens.
    panelNode->setPositionX(-panelSize.width);
    touchListener = EventListenerTouchOneByOne::create();
    // Swallowing means touches claimed in onTouchBegan don't reach the nodes underneath.
    touchListener->setSwallowTouches(true);
    touchListener->onTouchBegan = [this](Touch* touch, Event* event) { return onTouchBegan(touch, event); };
    touchListener->onTouchMoved = [this](Touch* touch, Event* event) { onTouchMoved(touch, event); };
    touchListener->onTouchEnded = [this](Touch* touch, Event* event) { onTouchEnded(touch, event); };
    touchListener->onTouchCancelled = [this](Touch* touch, Event* event) { onTouchCancelled(touch, event); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(touchListener, this);
}

void ForParentsPanel::addBackButton()
{
    ButtonWithImage* back =
        ButtonWithImage::createWithNodes(Size(0.0f, getFontSize(kLargeFontSize)), createIcon(kIconBackWhite),
                                         createTextLabel(" Back", kSmallFontSize, Color3B::WHITE), callback);
    back->setEvent("button-clicked", "back");
    back->setName("Back");
    panelNode->addChild(back);
    back->setAnchorPoint(Vec2(0.0f, 0.5f));
    const float height = back->getContentSize().height;
    // addEntries measures from this value, so addBackButton must run before it.
    backButtonY = panelNode->getContentSize().height - getPanelInsetY() - height / 2.0f;
    back->setPosition(Vec2(getPanelInsetX(), backButtonY));
}

void ForParentsPanel::addEntries()
{
    // Entries step down by 1.8 large fonts. For example, a large font of 40 places the first entry
    // 72 below Back and the second 144 below it.
    const float step = getFontSize(kLargeFontSize) * 1.8f;
    float y = backButtonY - step;
    for (const char* title : kPageTitles) {
        LocalLabel* bold = createTextLabel(title, kMediumFontSize, Color3B::WHITE, true);
        LocalLabel* regular = createTextLabel(title, kMediumFontSize, Color3B::WHITE, false);
        ToogleButton* entry = ToogleButton::createWithLabels(
            title, Size(0.0f, getFontSize(kLargeFontSize)), bold, regular,
            [this](const std::string& event, const std::string& value) { onEntry(event, value); });
        entry->setEvent("change-page", title);
        panelNode->addChild(entry, 100);
        entries.push_back(entry);
        // "About Us" starts selected, matching the page that is shown first.
        entry->setSelected(std::string(title) == "About Us");
        entry->setAnchorPoint(Vec2(0.0f, 0.5f));
        entry->setPosition(Vec2(getPanelInsetX(), y));
        y -= step;
    }
}

void ForParentsPanel::onEntry(const std::string& event, const std::string& value)
{
    // The entry whose value equals the event value becomes the only selected one before the
    // callback runs.
    for (ToogleButton* entry : entries) entry->setSelected(entry->getValue() == value);
    if (callback) callback(event, value);
}

void ForParentsPanel::addPrivacyLink()
{
    LocalLabel* label = createTextLabel("Privacy policy", kSmallFontSize, parents_colours::kAccent);
    label->enableUnderline();
    ButtonWithImage* link =
        ButtonWithImage::createWithNodes(Size(0.0f, getFontSize(kLargeFontSize)), label, nullptr, callback);
    link->setEvent("open-url", getParentsAddresses().privacyPage);
    link->setName("Privacy policy");
    panelNode->addChild(link);
    link->setAnchorPoint(Vec2(0.0f, 0.5f));
    // The link's centre sits half its height above the bottom inset, so its bottom edge rests on
    // the inset.
    link->setPosition(Vec2(getPanelInsetX(), getPanelInsetY() + link->getContentSize().height / 2.0f));
}

void ForParentsPanel::addMenuButtonAndOverlay()
{
    const Size screen = getScreenSize();
    menuButton = ui::Button::create("parents-page/btn-menu.png", "", "", ui::Widget::TextureResType::LOCAL);
    const float imageHeight = menuButton->getContentSize().height;
    // A missing image has zero height, and the scale would divide by it, so the button is left
    // unscaled and the problem is logged.
    if (imageHeight > 0.0f) {
        menuButton->setScale(getFontSize(kLargeFontSize) * 1.8f / imageHeight);
    } else {
        log("ForParentsPanel::initPanel(): missing image parents-page/btn-menu.png");
    }
    menuButton->setAnchorPoint(Vec2(0.0f, 1.0f));
    // Long screens measure the button's top from the screen margin; other screens use one medium
    // font from the top.
    const float top = isLongScreen() ? screen.height - getScreenMargin() : screen.height - getFontSize(kMediumFontSize);
    menuButton->setPosition(Vec2(0.0f, top));
    addChild(menuButton, 10);
    menuButton->addTouchEventListener([this](Ref*, ui::Widget::TouchEventType type) {
        if (type == ui::Widget::TouchEventType::ENDED) openPanel();
    });

    // A screen-sized button receives taps behind the panel and dims the view.
    overlay = createButton(this, Vec2::ZERO, Vec2::ZERO, 20, screen.width, screen.height);
    // The dim layer is drawn at the overlay's own size, undoing the button's scale.
    LayerColor* dim = createColorLayer(parents_colours::kDimOverlay, overlay, 0, Vec2::ZERO, Vec2::ZERO, -1, "",
                                       screen.width / overlay->getScaleX(), screen.height / overlay->getScaleY());
    (void)dim;
    // Cascading opacity lets the overlay's fades reach the dim layer; starting at zero opacity and
    // hidden keeps it invisible until openPanel.
    overlay->setCascadeOpacityEnabled(true);
    // A local z-order of -100 draws the overlay below every other child of this layer, including
    // the panel at 100 and the menu button at 10.
    overlay->setLocalZOrder(-100);
    overlay->setOpacity(0);
    overlay->setVisible(false);
}

void ForParentsPanel::openPanel()
{
    // onTouchMoved can call this on every move past the threshold, and the guard keeps the slide
    // from restarting.
    if (open) return;
    open = true;
    panelNode->stopAllActions();
    panelNode->runAction(createMoveAction(kSineOut, Vec2::ZERO, -1, kSlideSeconds));
    overlay->stopAllActions();
    overlay->setVisible(true);
    overlay->runAction(createFadeInAction(-1, 0.2f));
}

void ForParentsPanel::closePanel()
{
    if (!open) return;
    open = false;
    panelNode->stopAllActions();
    panelNode->runAction(createMoveAction(kSineIn, Vec2(-panelNode->getContentSize().width, 0.0f), -1, kSlideSeconds));
    overlay->stopAllActions();
    // The overlay is hidden only after its fade finishes, so it stays visible while it fades out.
    overlay->runAction(createSequenceAction({createFadeOutAction(-1, kSlideSeconds), createHideAction(-1)}, -1));
}

bool ForParentsPanel::onTouchBegan(Touch* touch, Event*)
{
    const Vec2 at = touch->getLocation();
    log("onTouchBegan, %f %f", at.x, at.y);
    // A touch is claimed while the panel is open, or when it starts within one large font of the
    // left edge. For example, with a large font of 40 a closed panel takes x 30 but not x 50.
    if (open || at.x < getFontSize(kLargeFontSize)) {
        touchStart = at;
        tracking = true;
        return true;
    }
    tracking = false;
    return false;
}

void ForParentsPanel::onTouchMoved(Touch* touch, Event*)
{
    if (!tracking) return;
    const float threshold = getFontSize(kLargeFontSize);
    const float x = touch->getLocation().x;
    // One large font of horizontal travel from the start point decides the swipe: leftward closes
    // an open panel, rightward opens a closed one.
    if (open && touchStart.x - x > threshold) {
        closePanel();
    } else if (!open && x - touchStart.x > threshold) {
        openPanel();
    }
}

void ForParentsPanel::onTouchEnded(Touch* touch, Event*)
{
    // Closes only when the touch ends outside the panel and began on the right half of the screen.
    // For example, on a screen 720 wide, a start at x 400 qualifies.
    if (tracking && open && !panelNode->getBoundingBox().containsPoint(touch->getLocation()) &&
        touchStart.x > getScreenSize().width / 2.0f) {
        closePanel();
    }
    tracking = false;
}

void ForParentsPanel::onTouchCancelled(Touch*, Event*) { tracking = false; }
