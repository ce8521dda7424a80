/*
 * Builds the play scene from the current picture's scene file and runs the frame around its
 * stages. The scene-file reader creates this layer as the root and hands it its sprite members.
 * After loading, onNodeLoaded adds the cover and the back, replay and next buttons and schedules
 * the dots stage. setInputEnabled is the one place that enables buttons and replaces the touch
 * listener, and it refuses input once leaving is set. Back and next fade the cover in, then pop to
 * the menu and unload the picture's voice; replay builds a fresh scene and restores input if that
 * fails.
 */
#include "game/GameScene.h"

#include <new>

#include "SimpleAudioEngine.h"
#include "common/GameProgress.h"
#include "common/SoundHelper.h"
#include "common/StringUtils.h"
#include "game/GameSceneLoader.h"
#include "game/GameSceneNodes.h"

using namespace cocos2d;

namespace {

// Kept in the same order as the member pointer array in onAssignCCBMemberVariable, because entry i
// of one is matched with entry i of the other; reordering only one of them assigns sprites to the
// wrong members.
const char* const kMemberNames[] = {
    "bg",       "drawingLayer", "puzzlesLayer", "animationLayer", "brushPositionsLayer", "puzzlesPositionsLayer",
    "dashLayer"};

// The cover sits above the buttons (120 > 100), so when it fades in on leaving it hides them.
constexpr int kCoverZOrder = 120;
constexpr int kButtonZOrder = 100;
constexpr float kCoverFadeOutDuration = 0.6f;
constexpr float kLeaveFadeDuration = 0.7f;
// In the next path without a cover, this delay is added to the fade so the pop still comes after
// 0.7 + 0.3 = 1.0 s.
constexpr float kNextPopDelay = 0.3f;
constexpr float kDotsStartDelay = 1.0f;

// On a phone a background narrower than the screen is stretched to its width; on a tablet the
// art is made for the screen and is left alone.
void fitWidthOnPhone(Node* node)
{
    if (!node || !game::isPhoneDevice()) return;
    float visibleWidth = Director::getInstance()->getVisibleSize().width;
    float width = node->getBoundingBox().size.width;
    // Scaling is uniform, so the height grows too. Example: a visible width of 1136 and a
    // background of 960 give a scale of about 1.183. A zero width is skipped so the division
    // cannot fail.
    if (width > 0.0f && visibleWidth > width) node->setScale(visibleWidth / width);
}

// Leaving the picture for the menu: its spoken name is not heard again until the picture opens
// again (which preloads it anew), so its decoded samples need not stay.
void stopEffectsAndPop()
{
    stopAllSoundEffects();
    CocosDenshion::SimpleAudioEngine::getInstance()->unloadEffect(game::currentPictureVoice().c_str());
    Director::getInstance()->popScene();
}

}  // namespace

GameScene* GameScene::create()
{
    auto* scene = new (std::nothrow) GameScene();
    if (scene && scene->init()) {
        scene->autorelease();
        return scene;
    }
    delete scene;
    return nullptr;
}

Scene* GameScene::createScene()
{
    const int pack = GameProgress::getCurrentPack();
    const int level = GameProgress::getCurrentLevel();
    // Pack and level are 0-based and file names are 1-based: pack 0, level 2 reads
    // "pack1level3.ccbi".
    const std::string fileName = string_format("pack%ilevel%i.ccbi", pack + 1, level + 1);

    auto* library = cocosbuilder::NodeLoaderLibrary::newDefaultNodeLoaderLibrary();
    // Without this registration the file's GameScene root would not be built as this class, and
    // the dynamic_cast below would fail.
    library->registerNodeLoader("GameScene", GameSceneLoader::loader());
    auto* reader = new (std::nothrow) cocosbuilder::CCBReader(library);
    if (!reader) return nullptr;
    Node* root = reader->readNodeGraphFromFile(fileName.c_str());
    reader->release();

    // A null root and a root of another class both end here; the log message tells the two cases
    // apart.
    auto* gameScene = dynamic_cast<GameScene*>(root);
    if (!gameScene) {
        log("GameScene::createScene(): %s %s", fileName.c_str(),
            root ? "has no GameScene at its root" : "cannot be read");
        return nullptr;
    }
    auto* scene = Scene::create();
    if (!scene) return nullptr;
    scene->addChild(gameScene);

    // The voice is preloaded only for a scene that was built, and it is unloaded again in
    // stopEffectsAndPop.
    preloadSoundEffect(game::currentPictureVoice());
    return scene;
}

GameScene::~GameScene()
{
    EventDispatcher* dispatcher = getEventDispatcher();
    if (dispatcher) {
        if (touchListener) dispatcher->removeEventListener(touchListener);
        dispatcher->removeEventListenersForTarget(this);
    }
    touchListener = nullptr;
    // brush and the seven sprite members were retained by this class, so they are released here.
    // cover and the buttons are only children of the layer and are not released here.
    CC_SAFE_RELEASE_NULL(brush);
    for (Sprite** member : {&bg, &drawingLayer, &puzzlesLayer, &animationLayer, &brushPositionsLayer,
                            &puzzlesPositionsLayer, &dashLayer}) {
        CC_SAFE_RELEASE_NULL(*member);
    }
}

void GameScene::onEnter() { Layer::onEnter(); }

bool GameScene::init() { return Layer::init(); }

SEL_MenuHandler GameScene::onResolveCCBCCMenuItemSelector(Ref*, const char*) { return nullptr; }

extension::Control::Handler GameScene::onResolveCCBCCControlSelector(Ref*, const char*) { return nullptr; }

bool GameScene::onAssignCCBMemberVariable(Ref* target, const char* memberName, Node* node)
{
    // Assignments aimed at any other target, or with no name, are declined with false.
    if (target != this || !memberName) return false;
    Sprite** members[] = {
        &bg, &drawingLayer, &puzzlesLayer, &animationLayer, &brushPositionsLayer, &puzzlesPositionsLayer, &dashLayer};
    for (size_t i = 0; i < sizeof(members) / sizeof(members[0]); ++i) {
        if (std::string(memberName) != kMemberNames[i]) continue;
        Sprite* sprite = dynamic_cast<Sprite*>(node);
        Sprite*& member = *members[i];
        // The new sprite is retained before the old one is released, and reassigning the same
        // sprite changes nothing. A file that assigns "bg" twice to one node leaves its retain
        // count unchanged.
        if (sprite != member) {
            CC_SAFE_RETAIN(sprite);
            CC_SAFE_RELEASE(member);
            member = sprite;
        }
        return true;
    }
    return false;
}

bool GameScene::onAssignCCBCustomProperty(Ref*, const char*, const Value&) { return false; }

void GameScene::onNodeLoaded(Node*, cocosbuilder::NodeLoader*)
{
    GameProgress::setLastFinished(-1, 0);
    if (GameProgress::isEnteredFromMenu()) playBackgroundMusic("background-game", true, 1.0f);
    setUpCover();
    setUpButtons();

    // This local shadows the member brush; only its height is kept, and the member stays null
    // until the first stamp.
    Sprite* brush = game::makeSprite("brush.png");
    if (brush) brushSize = brush->getBoundingBox().size.height;

    GameProgress::setPending(-1, -1);

    const Size visible = Director::getInstance()->getVisibleSize();
    // The stage layers are centred and hidden until a stage shows them.
    for (Sprite* layer : {drawingLayer, puzzlesLayer, dashLayer}) {
        if (!layer) continue;
        layer->setPosition(visible.width / 2, visible.height / 2);
        layer->setVisible(false);
    }
    scheduleOnce(CC_SCHEDULE_SELECTOR(GameScene::startDotsGame), kDotsStartDelay);
    fitWidthOnPhone(bg);
}

void GameScene::setUpCover()
{
    cover = game::makeSprite("main-menu-bg.png");
    if (!cover) return;
    const Size visible = Director::getInstance()->getVisibleSize();
    cover->setPosition(visible.width / 2, visible.height / 2);
    fitWidthOnPhone(cover);
    addChild(cover, kCoverZOrder);
    // The cover is shown only when the scene was entered from the menu, but it fades out over 0.6
    // s in every case.
    cover->setVisible(GameProgress::isEnteredFromMenu());
    cover->runAction(FadeOut::create(kCoverFadeOutDuration));
}

void GameScene::setUpButtons()
{
    float margin = 0.0f;
    // The margin is 30% of the empty-rect width, so a 100 px rect gives 30 px, and the back
    // button's corner sits 30 px in from the top-left. If an image is missing, the margin or size
    // is 0 and the button is centred on that corner.
    if (Sprite* emptyRect = game::makeSprite("empty-rect.png")) margin = 0.3f * emptyRect->getBoundingBox().size.width;
    Size backSize;
    if (Sprite* backImage = game::makeSprite("button-back-normal.png")) backSize = backImage->getBoundingBox().size;
    const Size visible = Director::getInstance()->getVisibleSize();
    backButtonPosition = Vec2(margin + backSize.width / 2, visible.height - margin - backSize.height / 2);

    backButton = ui::Button::create("button-back-normal.png", "button-back-normal.png", "button-back-normal.png",
                                    ui::Widget::TextureResType::LOCAL);
    if (backButton) {
        backButton->addTouchEventListener(CC_CALLBACK_2(GameScene::onBackPressed, this));
        backButton->setPosition(backButtonPosition);
        buttons.push_back(backButton);
        addChild(backButton, kButtonZOrder);
    }
    // Replay and next start turned about anchors outside their corners, swung out of view; the
    // final stage swings them in.
    replayButton = addButton("button-replay.png", Vec2::ZERO, 90.0f, Vec2(-0.2f, -0.2f), &GameScene::onReplayPressed);
    nextButton =
        addButton("button-next.png", Vec2(visible.width, 0.0f), -90.0f, Vec2(1.2f, -0.2f), &GameScene::onNextPressed);
}

ui::Button* GameScene::addButton(const std::string& normalImage, const Vec2& position, float rotation,
                                 const Vec2& anchor, void (GameScene::*handler)(Ref*, ui::Widget::TouchEventType))
{
    auto* button = ui::Button::create(normalImage, "", "", ui::Widget::TextureResType::LOCAL);
    if (!button) {
        log("GameScene::addButton(): cannot make the button %s", normalImage.c_str());
        return nullptr;
    }
    button->addTouchEventListener(
        [this, handler](Ref* sender, ui::Widget::TouchEventType type) { (this->*handler)(sender, type); });
    button->setRotation(rotation);
    button->setAnchorPoint(anchor);
    button->setPosition(position);
    addChild(button, kButtonZOrder);
    // Only buttons that were created are added to the list, so setInputEnabled never reaches a
    // null entry.
    buttons.push_back(button);
    return button;
}

void GameScene::setInputEnabled(bool buttonsEnabled, bool touchesEnabled)
{
    if (leaving) {
        buttonsEnabled = false;
        touchesEnabled = false;
    }
    for (ui::Button* button : buttons) {
        button->setEnabled(buttonsEnabled);
        // setBright(true) keeps disabled buttons drawn normally instead of greyed out.
        button->setBright(true);
    }
    // The old listener is always removed first, so the scene has at most one listener. The new one
    // is built for the current gameMode, so gameMode must be set before this call.
    if (touchListener) {
        _eventDispatcher->removeEventListener(touchListener);
        touchListener = nullptr;
    }
    if (touchesEnabled) installTouchHandlers();
}

void GameScene::installTouchHandlers()
{
    auto* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    switch (gameMode) {
    case kModeDots: listener->onTouchBegan = CC_CALLBACK_2(GameScene::onTouchBeganDots, this); break;
    case kModePuzzles:
        listener->onTouchBegan = CC_CALLBACK_2(GameScene::onTouchBeganPuzzles, this);
        listener->onTouchMoved = CC_CALLBACK_2(GameScene::onTouchMovedPuzzles, this);
        listener->onTouchEnded = CC_CALLBACK_2(GameScene::onTouchEndedPuzzles, this);
        listener->onTouchCancelled = CC_CALLBACK_2(GameScene::onTouchCancelledPuzzles, this);
        break;
    case kModeFeeding:
        listener->onTouchBegan = CC_CALLBACK_2(GameScene::onTouchBeganFeeding, this);
        listener->onTouchMoved = CC_CALLBACK_2(GameScene::onTouchMovedFeeding, this);
        listener->onTouchEnded = CC_CALLBACK_2(GameScene::onTouchEndedFeeding, this);
        listener->onTouchCancelled = CC_CALLBACK_2(GameScene::onTouchCancelledFeeding, this);
        break;
    // Covers kModeDrawing and any value not listed above.
    default:
        listener->onTouchBegan = CC_CALLBACK_2(GameScene::onTouchBeganDrawing, this);
        listener->onTouchMoved = CC_CALLBACK_2(GameScene::onTouchMovedDrawing, this);
        listener->onTouchEnded = CC_CALLBACK_2(GameScene::onTouchEndedDrawing, this);
        listener->onTouchCancelled = CC_CALLBACK_2(GameScene::onTouchCancelledDrawing, this);
        break;
    }
    touchListener = listener;
    _eventDispatcher->addEventListenerWithSceneGraphPriority(listener, this);
}

void GameScene::onBackPressed(Ref*, ui::Widget::TouchEventType type)
{
    // Only a completed tap counts. The click sound plays even while leaving, but the exit starts
    // only once.
    if (type != ui::Widget::TouchEventType::ENDED) return;
    playClickSound();
    if (leaving) return;
    leaving = true;
    setInputEnabled(false, false);
    // The pop waits 0.7 s, the same time the cover takes to fade in, so the scene changes while
    // fully covered.
    runAction(Sequence::create(DelayTime::create(kLeaveFadeDuration), CallFunc::create(stopEffectsAndPop), nullptr));
    if (cover) {
        cover->stopAllActions();
        cover->setVisible(true);
        cover->runAction(FadeIn::create(kLeaveFadeDuration));
    }
}

void GameScene::onReplayPressed(Ref*, ui::Widget::TouchEventType type)
{
    if (type != ui::Widget::TouchEventType::ENDED) return;
    playClickSound();
    if (leaving) return;
    // The touch state is remembered so that a failed rebuild restores it along with the buttons.
    const bool hadTouches = touchListener != nullptr;
    leaving = true;
    setInputEnabled(false, false);
    // With this flag false, the new scene's cover stays hidden and onNodeLoaded does not restart
    // the music.
    GameProgress::setEnteredFromMenu(false);
    Scene* fresh = createScene();
    if (!fresh) {
        // The scene stays; the child can still use its buttons.
        leaving = false;
        setInputEnabled(true, hadTouches);
        return;
    }
    Director::getInstance()->replaceScene(fresh);
}

void GameScene::onNextPressed(Ref*, ui::Widget::TouchEventType type)
{
    if (type != ui::Widget::TouchEventType::ENDED) return;
    playClickSound();
    if (leaving) return;
    leaving = true;
    setInputEnabled(false, false);
    GameProgress::requestNextPicture();
    // One CallFunc serves both branches; without a cover, the delay matches the cover's 0.7 s fade
    // plus 0.3 s.
    auto* pop = CallFunc::create(stopEffectsAndPop);
    if (cover) {
        cover->stopAllActions();
        cover->setVisible(true);
        cover->runAction(
            Sequence::create(FadeIn::create(kLeaveFadeDuration), DelayTime::create(kNextPopDelay), pop, nullptr));
    } else {
        runAction(Sequence::create(DelayTime::create(kLeaveFadeDuration + kNextPopDelay), pop, nullptr));
    }
}
