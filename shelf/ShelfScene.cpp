/*
 * Builds the shelf page as a layer in its own scene and handles its buttons. createScene mutes the
 * music, and init copies the app list from the Shelf singleton's ShelfData, sets the content scale
 * to 1 (the destructor restores the saved value), picks one of four layouts from the screen's
 * aspect ratio and calls the matching layout method. The layout methods call back into the helpers
 * here for labels, the "Featured" tag, the close button and the featured button. The tap handlers
 * report to the shared ShelfData and open the app or its store page. close restores the music,
 * pops the scene and runs the Shelf's onClosed callback.
 */
#include "shelf/ShelfScene.h"

#include <cmath>

#include "2d/CCActionEase.h"
#include "2d/CCActionInterval.h"
#include "2d/CCLabel.h"
#include "2d/CCScene.h"
#include "2d/CCSprite.h"
#include "base/CCConsole.h"
#include "base/CCDirector.h"
#include "base/CCEventDispatcher.h"
#include "common/ActionHelpers.h"
#include "common/LayoutHelpers.h"
#include "common/Localization.h"
#include "common/PlatformServices.h"
#include "common/SoundHelper.h"
#include "shelf/Shelf.h"
#include "shelf/ShelfData.h"
#include "ui/UIButton.h"

namespace {

const cocos2d::Color4B kTagText(93, 178, 37, 255);
const cocos2d::Color4B kWhite(255, 255, 255, 255);

// Locales that use the bundled TTF faces. The test is an exact, case-sensitive match, so "en-US"
// or "pt-br" get the system font.
const char* const kFileFontLocales[] = {"da", "nl", "en", "fi", "fr", "de", "it", "nb", "pt", "pt-BR", "es", "sv"};

std::string firstBundleIdOfData()
{
    ShelfData* data = Shelf::getInstance()->getShelfData();
    // Gives "" for an empty list, so the open event is still logged without an id.
    return data->apps.empty() ? std::string() : data->apps.front().bundleId;
}

}  // namespace

cocos2d::Scene* ShelfScene::createScene()
{
    setMusicVolume(0.0f);
    ShelfScene* layer = ShelfScene::create();
    // create returns null when init fails, for example on an empty app list, and the muted music
    // is set back to full volume.
    if (layer == nullptr) {
        // Nothing opened: the music plays on as before.
        setMusicVolume(1.0f);
        return nullptr;
    }
    cocos2d::Scene* scene = cocos2d::Scene::create();
    scene->addChild(layer);
    // The open event is logged only once the scene exists.
    logEvent("open_shelf", firstBundleIdOfData());
    return scene;
}

ShelfScene* ShelfScene::create()
{
    auto* scene = new (std::nothrow) ShelfScene();
    // With nothrow, new gives null instead of throwing. delete on null does nothing, and a scene
    // whose init failed is deleted without being autoreleased.
    if (scene != nullptr && scene->init()) {
        scene->autorelease();
        return scene;
    }
    delete scene;
    return nullptr;
}

ShelfScene::~ShelfScene()
{
    // Puts back the content scale that init replaced with 1.
    cocos2d::Director::getInstance()->setContentScaleFactor(savedContentScale);
    // The false argument removes only the listeners registered for this layer, not those of its
    // children.
    cocos2d::Director::getInstance()->getEventDispatcher()->removeEventListenersForTarget(this, false);
}

void ShelfScene::onEnter() { cocos2d::Layer::onEnter(); }

void ShelfScene::onExit() { cocos2d::Layer::onExit(); }

void ShelfScene::onKeyReleased(cocos2d::EventKeyboard::KeyCode, cocos2d::Event*)
{
    // The back key does not leave the shelf: only the close button does.
}

bool ShelfScene::init()
{
    if (!cocos2d::Layer::init()) {
        return false;
    }
    shelfData = Shelf::getInstance()->getShelfData();
    // The scene keeps its own list, and getFeaturedApp reads its front. This is why an empty list
    // must fail here.
    apps = shelfData->apps;
    if (apps.empty()) {
        cocos2d::log("ShelfScene::init(): the shelf list is empty");
        return false;
    }
    auto* director = cocos2d::Director::getInstance();
    savedContentScale = director->getContentScaleFactor();
    // Every layout value is computed in real pixels from the visible size read after this change.
    director->setContentScaleFactor(1.0f);

    const cocos2d::Size visible = director->getVisibleSize();
    addChild(cocos2d::LayerColor::create(cocos2d::Color4B(230, 243, 245, 255), visible.width, visible.height), 0);

    // Ratio of long side to short side against 1.51: 1024x768 gives 1.33 and LandscapeBannerTop,
    // 1920x1080 gives 1.78 and LandscapeBannerLeft, 768x1024 gives PortraitDoubleColumn and
    // 1080x1920 gives PortraitSingleColumn. A square screen takes the portrait branch with ratio
    // 1.
    layout = chooseLayout(visible);
    switch (layout) {
    case Layout::LandscapeBannerTop: setLandscapeBannerTopLayout(); break;
    case Layout::LandscapeBannerLeft: setLandscapeBannerLeftLayout(); break;
    case Layout::PortraitDoubleColumn: setPortraidLayoutDoubleColumn(); break;
    case Layout::PortraitSingleColumn: setPortraitLayoutSingleColumn(); break;
    }
    return true;
}

ShelfScene::Layout ShelfScene::chooseLayout(const cocos2d::Size& visible)
{
    const float w = visible.width;
    const float h = visible.height;
    if (w > h) {
        const float ratio = w / h;
        return double(ratio) < 1.51 ? Layout::LandscapeBannerTop : Layout::LandscapeBannerLeft;
    }
    const float ratio = h / w;
    return double(ratio) < 1.51 ? Layout::PortraitDoubleColumn : Layout::PortraitSingleColumn;
}

bool ShelfScene::usesSystemFont()
{
    const std::string locale = getAppLocale();
    for (const char* code : kFileFontLocales) {
        if (locale == code) return false;
    }
    return true;
}

cocos2d::Label* ShelfScene::createLabel(const std::string& text, const cocos2d::Color4B& colour, int weight,
                                        bool singleLine, int depth, float size, float maxWidth, float maxHeight)
{
    // The boost applies only at depth 0, so it is not compounded by the shrinking calls below.
    if (depth == 0 && getAppLocale() == "zh-Hans") {
        size *= 1.15f;
    }
    // Font sizes are rounded on every pass: 20 shrinks to 19.
    size = std::round(size);
    // Only mediumWeight picks the medium face. Any other weight, including unusedWeight, gets the
    // regular one.
    const bool medium = weight == mediumWeight;
    cocos2d::Label* label = nullptr;
    if (usesSystemFont()) {
        label = cocos2d::Label::createWithSystemFont(text, medium ? "HelveticaNeue-Medium" : "HelveticaNeue", size,
                                                     cocos2d::Size::ZERO, cocos2d::TextHAlignment::LEFT,
                                                     cocos2d::TextVAlignment::TOP);
    } else {
        label = cocos2d::Label::createWithTTF(text, medium ? "shelf/positype_medium.ttf" : "shelf/positype.ttf", size,
                                              cocos2d::Size::ZERO, cocos2d::TextHAlignment::LEFT,
                                              cocos2d::TextVAlignment::TOP);
    }
    if (label == nullptr) {
        // An empty label stands in when the font cannot be used, so callers never receive null.
        label = cocos2d::Label::create();
    }
    label->setTextColor(colour);
    label->setHorizontalAlignment(cocos2d::TextHAlignment::LEFT);
    label->setVerticalAlignment(cocos2d::TextVAlignment::CENTER);
    // Left-middle is only the default; most callers set their own anchor afterwards.
    label->setAnchorPoint(cocos2d::Vec2(0.0f, 0.5f));
    if (singleLine) {
        return label;
    }
    // Wraps at maxWidth with unbounded height. If the wrapped text is taller than maxHeight, a
    // fresh label is built 5% smaller, for at most ten retries. After that the label is returned
    // even if it is still too tall.
    label->setDimensions(maxWidth, 0.0f);
    if (label->getBoundingBox().size.height > maxHeight && depth < 10) {
        return createLabel(text, colour, weight, false, depth + 1, size * 0.95f, maxWidth, maxHeight);
    }
    return label;
}

cocos2d::Layer* ShelfScene::createTitleLabel(const std::string& text, float size, float height)
{
    cocos2d::Label* label = createLabel(text, kTagText, regularWeight, true, 0, size, 0.0f, 1000000.0f);
    cocos2d::Layer* tag = cocos2d::Layer::create();
    // Pads the text by 0.4 of the height on each side, so a 100-pixel-wide text in a 30-pixel tag
    // gives a 124 x 30 tag.
    tag->setContentSize(cocos2d::Size(label->getBoundingBox().size.width + 0.8f * height, height));
    const cocos2d::Vec2 centre(tag->getContentSize().width / 2, tag->getContentSize().height / 2);
    cocos2d::Layer* background = createLabelBackground(tag->getContentSize());
    background->setPosition(centre);
    tag->addChild(background, 0);
    label->setAnchorPoint(cocos2d::Vec2(0.5f, 0.5f));
    label->setPosition(centre);
    // z 100 keeps the text above the background pieces at z 0.
    tag->addChild(label, 100);
    return tag;
}

cocos2d::Layer* ShelfScene::createLabelBackground(const cocos2d::Size& size)
{
    cocos2d::Layer* container = cocos2d::Layer::create();
    container->setContentSize(size);
    cocos2d::Sprite* left = cocos2d::Sprite::create("shelf/label_left.png");
    cocos2d::Sprite* right = cocos2d::Sprite::create("shelf/label_right.png");
    cocos2d::Sprite* middle = cocos2d::Sprite::create("shelf/label_center.png");
    // The pieces are placed only if all three images load with usable sizes. Otherwise an empty
    // container of the right size is returned.
    if (left != nullptr && right != nullptr && middle != nullptr && left->getContentSize().height > 0.0f &&
        middle->getContentSize().width > 0.0f) {
        // k scales the caps to the full height. The middle piece is stretched across the width the
        // caps leave. For a 100 x 20 size and 10-pixel caps, k is 2. Caps 8 wide become 16 each,
        // so the middle must cover 68 pixels.
        const float k = size.height / left->getContentSize().height;
        left->setScale(k);
        right->setScale(k);
        middle->setScaleY(k);
        middle->setScaleX((size.width - getNodeBBWidth(left, 1.0f) - getNodeBBWidth(right, 1.0f)) /
                          middle->getContentSize().width);
        left->setAnchorPoint(cocos2d::Vec2(0.0f, 0.0f));
        left->setPosition(cocos2d::Vec2(0.0f, 0.0f));
        right->setAnchorPoint(cocos2d::Vec2(1.0f, 0.0f));
        right->setPosition(cocos2d::Vec2(size.width, 0.0f));
        middle->setAnchorPoint(cocos2d::Vec2(0.5f, 0.0f));
        middle->setPosition(cocos2d::Vec2(size.width / 2, 0.0f));
        container->addChild(left);
        container->addChild(right);
        container->addChild(middle);
    }
    // Centre anchoring lets createTitleLabel place the background by the tag's centre.
    container->setIgnoreAnchorPointForPosition(false);
    container->setAnchorPoint(cocos2d::Vec2(0.5f, 0.5f));
    return container;
}

cocos2d::ui::Button* ShelfScene::createCloseButton(float height, bool scaleBeforeSlide)
{
    closeButton = cocos2d::ui::Button::create("shelf/button_close.png", "shelf/button_close_pressed.png",
                                              "shelf/button_close.png");
    addChild(closeButton, 100);
    closeButton->setAnchorPoint(cocos2d::Vec2(1.0f, 1.0f));
    const cocos2d::Size visible = cocos2d::Director::getInstance()->getVisibleSize();
    // With anchor (1,1), this places the button in the top-right corner of the visible area.
    closeButton->setPosition(cocos2d::Vec2(visible.width, visible.height));
    closeButton->addTouchEventListener(
        [this](cocos2d::Ref*, cocos2d::ui::Widget::TouchEventType type) { onCloseTouched(type); });
    const float imageHeight = closeButton->getContentSize().height;
    // When scaled here, the off-screen start offset below uses the scaled size.
    if (height > 0.0f && scaleBeforeSlide && imageHeight > 0.0f) {
        closeButton->setScale(height / imageHeight);
    }
    const cocos2d::Vec2 target = closeButton->getPosition();
    // Moves the button up and right by its own size. The action then slides it back to the corner
    // after a delay.
    closeButton->setPosition(target +
                             cocos2d::Vec2(getNodeBBWidth(closeButton, 1.0f), getNodeBBHeight(closeButton, 1.0f)));
    closeButton->runAction(cocos2d::Sequence::create(
        createDelayAction(-1, 1.0f), cocos2d::EaseSineOut::create(cocos2d::MoveTo::create(0.4f, target)), nullptr));
    // When not scaled before the slide, the offset used the image size and the scale is applied
    // only now. The MoveTo target was already fixed.
    if (height > 0.0f && !scaleBeforeSlide && imageHeight > 0.0f) {
        closeButton->setScale(height / imageHeight);
    }
    return closeButton;
}

cocos2d::ui::Button* ShelfScene::createFeaturedButton()
{
    auto* button = cocos2d::ui::Button::create(
        "shelf/shelf-button-big-normal.png", "shelf/shelf-button-big-pressed.png", "shelf/shelf-button-big-normal.png");
    const bool installed = getFeaturedApp().isInstalled();
    const std::string key = installed ? "BTN_OPEN" : "BTN_GET_NOW";
    const cocos2d::Size image = button->getContentSize();
    cocos2d::Label* label = createLabel(localize(key, ""), kWhite, mediumWeight, true, 0, 0.4f * image.height);
    const float labelWidth = getNodeBBWidth(label, 1.0f);
    // A label wider than 70% of the button image is scaled down to exactly 70%.
    if (labelWidth > 0.7f * image.width && labelWidth > 0.0f) {
        label->setScale(0.7f * image.width / label->getContentSize().width);
    }
    label->setAnchorPoint(cocos2d::Vec2(0.5f, 0.5f));
    // Not installed: the label and an arrow sit together in a box centred on the button. The box
    // is as wide as label, gap and arrow. The label is anchored at the box's left edge and the
    // arrow at its right edge.
    if (!installed) {
        cocos2d::Sprite* arrow = cocos2d::Sprite::create("shelf/arrow.png");
        // A missing arrow image gives an empty sprite, so both the gap and the arrow width are 0.
        if (arrow == nullptr) arrow = cocos2d::Sprite::create();
        const float gap = 0.8f * arrow->getContentSize().height;
        cocos2d::Layer* box = createNode(button, 10, getNodeBBPercentPosition(button, 0.5f), cocos2d::Vec2(0.5f, 0.5f),
                                         -1, "", getNodeBBWidth(label, 1.0f) + gap + getNodeBBWidth(arrow, 1.0f), 0.0f);
        label->setAnchorPoint(cocos2d::Vec2(0.0f, 0.5f));
        label->setPosition(cocos2d::Vec2(0.0f, 0.0f));
        box->addChild(label);
        arrow->setAnchorPoint(cocos2d::Vec2(1.0f, 0.5f));
        arrow->setPosition(cocos2d::Vec2(box->getContentSize().width, 0.0f));
        box->addChild(arrow);
    } else {
        label->setPosition(cocos2d::Vec2(image.width / 2, image.height / 2));
        button->addChild(label, 0);
    }
    button->addTouchEventListener(
        [this](cocos2d::Ref*, cocos2d::ui::Widget::TouchEventType type) { onFeaturedTouched(type); });
    featuredButton = button;
    return button;
}

float ShelfScene::measureCellLabelScale(const std::string& measureImage)
{
    cocos2d::Sprite* measure = cocos2d::Sprite::create(measureImage);
    if (measure == nullptr) return 1.0f;
    const cocos2d::Size size = measure->getContentSize();
    // Both captions are measured so that every cell gets one common scale, whichever caption it
    // shows.
    cocos2d::Label* a = createLabel(localize("BTN_GET_NOW", ""), kWhite, mediumWeight, true, 0, 0.46f * size.height);
    cocos2d::Label* b = createLabel(localize("BTN_OPEN", ""), kWhite, mediumWeight, true, 0, 0.46f * size.height);
    const float widest = std::max(a->getContentSize().width, b->getContentSize().width);
    // Example: a 200-pixel-wide image and a widest caption of 180 give 160 / 180 ≈ 0.89. A caption
    // of 150 keeps 1.
    return widest > 0.8f * size.width ? 0.8f * size.width / widest : 1.0f;
}

void ShelfScene::onCloseTouched(cocos2d::ui::Widget::TouchEventType type)
{
    // The enabled test drops repeated taps, because the button is disabled before the scene is
    // popped.
    if (type != cocos2d::ui::Widget::TouchEventType::ENDED || !closeButton->isEnabled()) {
        return;
    }
    closeButton->setEnabled(false);
    // Reports the close with no bundle id and 1, where app taps pass their id and 3.
    shelfData->updateOrder("", 1);
    close(nullptr);
}

void ShelfScene::onFeaturedTouched(cocos2d::ui::Widget::TouchEventType type)
{
    if (type != cocos2d::ui::Widget::TouchEventType::ENDED) {
        return;
    }
    playClickSound();
    const ShelfApp app = getFeaturedApp();
    logEvent("tap_banner", app.bundleId);
    // The flag is set on the shared ShelfData, not on the scene.
    shelfData->featuredRotated = true;
    shelfData->updateOrder(app.bundleId, 3);
    openAppOrStore(app.bundleId, app.url);
}

void ShelfScene::onAppTouched(cocos2d::ui::Widget::TouchEventType type, const std::string& bundleId,
                              const std::string& url)
{
    if (type != cocos2d::ui::Widget::TouchEventType::ENDED) {
        return;
    }
    playClickSound();
    logEvent("tap_app", bundleId);
    // Reported before the app or store is opened.
    shelfData->updateOrder(bundleId, 3);
    openAppOrStore(bundleId, url);
}

void ShelfScene::close(cocos2d::Ref*)
{
    setMusicVolume(1.0f);
    playClickSound();
    // Music comes back and the scene is popped before the owner's callback runs.
    cocos2d::Director::getInstance()->popScene();
    Shelf* shelf = Shelf::getInstance();
    if (shelf->onClosed) {
        shelf->onClosed();
    }
}
