/*
 * Builds the main menu from Main-Menu.ccbi and runs it. The loader creates this layer and hands
 * over the "bg" sprite, then onNodeLoaded lays out the buttons, pack pages and grids, titles,
 * previews and decorations, and starts a fast timer that rescales what is moving. The menu is
 * either in the page carousel or in a pack's picture gallery, and setInputEnabled swaps the touch
 * handlers to match that state. Pages, grids and decoration groups are found by tag, a base plus
 * the pack. Each return from a pushed scene goes through onEnter, which refreshes progress and
 * then either opens a pending picture or restores the current state.
 */
#include "menu/MainMenuScene.h"

#include <new>
#include <string>

#include "common/LayoutHelpers.h"
#include "common/Localization.h"
#include "common/RateUsDialogue.h"
#include "common/SoundHelper.h"
#include "game/GameScene.h"
#include "game/GameSceneNodes.h"
#include "menu/MainMenuSceneLoader.h"
#include "parents/ParentalGate.h"
#include "parents/ParentsPage.h"
#include "shelf/Shelf.h"

using namespace cocos2d;

namespace {

// Buttons and the fade layer share a z-order; the fade layer is added after the buttons, so it
// draws above them.
constexpr int kButtonZOrder = 1000;
constexpr int kFadeLayerZOrder = 1000;
constexpr float kFadeInDuration = 1.0f;
constexpr float kTransformInterval = 0.01f;
constexpr float kMenuMusicVolume = 0.8f;

// Indexed by pack number, so the order must match the packs'; addTitles localizes each name before
// loading it.
const char* const kTitleImages[GameProgress::kPackCount] = {
    "title-animals.png",   "title-halloween.png", "title-fairy.png",       "title-sweets.png",   "title-space.png",
    "title-christmas.png", "title-sea.png",       "title-professions.png", "title-dinosaurs.png"};

Size visibleSize() { return Director::getInstance()->getVisibleSize(); }

// The size of an image at scale 1, measured through a sprite that is never shown.
Size measuredImageSize(const std::string& image)
{
    // The sprite is never added to a node; a missing image gives a zero size, which places a
    // button at the bare margins.
    Sprite* sprite = Sprite::create(image);
    if (!sprite) {
        log("MainMenuScene: cannot measure %s", image.c_str());
        return Size::ZERO;
    }
    return sprite->getBoundingBox().size;
}

}  // namespace

MainMenuScene* MainMenuScene::create()
{
    // Two-phase creation: the nothrow new may give null, and a failed init deletes the object
    // instead of autoreleasing it.
    auto* menu = new (std::nothrow) MainMenuScene();
    if (menu && menu->init()) {
        menu->autorelease();
        return menu;
    }
    delete menu;
    return nullptr;
}

Scene* MainMenuScene::createScene()
{
    auto* library = cocosbuilder::NodeLoaderLibrary::newDefaultNodeLoaderLibrary();
    // Registering the loader under this name makes the reader build a MainMenuScene wherever the
    // file names that class.
    library->registerNodeLoader("MainMenuScene", MainMenuSceneLoader::loader());
    auto* reader = new (std::nothrow) cocosbuilder::CCBReader(library);
    Node* root = nullptr;
    if (reader) {
        root = reader->readNodeGraphFromFile("Main-Menu.ccbi");
        reader->release();
    }
    auto* scene = Scene::create();
    if (!scene) return nullptr;
    auto* menu = dynamic_cast<MainMenuScene*>(root);
    // When the file cannot be read or its root is another class, the caller still gets an empty
    // scene; null comes only from Scene::create failing.
    if (!menu) {
        log("MainMenuScene::createScene(): Main-Menu.ccbi %s",
            root ? "has no MainMenuScene at its root" : "cannot be read");
        return scene;
    }
    scene->addChild(menu);
    return scene;
}

MainMenuScene::~MainMenuScene()
{
    Shelf::forgetHost(this);
    // bg was retained in onAssignCCBMemberVariable; its children and its place in the tree are
    // removed first, then that retain is released.
    if (bg) {
        bg->removeAllChildren();
        bg->removeFromParent();
        bg->release();
    }
}

bool MainMenuScene::init()
{
    if (!GameLayer::init()) return false;
    // Keyboard events then reach onKeyReleased, which ignores them.
    setKeyboardEnabled(true);
    return true;
}

void MainMenuScene::onKeyReleased(EventKeyboard::KeyCode, Event*)
{
    // The menu is the bottom of the stack: there is nothing for the back key to go back to.
}

void MainMenuScene::onExit()
{
    GameLayer::onExit();
    // This also runs when a scene is pushed over the menu, so the textures are released while the
    // play scene runs.
    releaseHiddenTextures();
}

// No selectors from the file are bound; every button is made and wired in setUpButtons.
SEL_MenuHandler MainMenuScene::onResolveCCBCCMenuItemSelector(Ref*, const char*) { return nullptr; }

extension::Control::Handler MainMenuScene::onResolveCCBCCControlSelector(Ref*, const char*) { return nullptr; }

bool MainMenuScene::onAssignCCBMemberVariable(Ref* target, const char* memberName, Node* node)
{
    // Only the "bg" member of this very layer is claimed; anything else returns false to the
    // reader.
    if (target != this || std::string(memberName) != "bg") return false;
    auto* sprite = dynamic_cast<Sprite*>(node);
    // The new sprite is retained before the old one is released; a node that is not a Sprite
    // leaves bg null, which checkSceneNodes then reports.
    if (sprite != bg) {
        if (sprite) sprite->retain();
        if (bg) bg->release();
        bg = sprite;
    }
    return true;
}

bool MainMenuScene::onAssignCCBCustomProperty(Ref*, const char*, const Value&) { return false; }

Node* MainMenuScene::getPage(int pack) const { return getChildByTag(kPageTagBase + pack); }

Node* MainMenuScene::getGrid(int pack) const { return getChildByTag(kGridTagBase + pack); }

Node* MainMenuScene::getDecorationGroup(int pack) const { return getChildByTag(kDecorationTagBase + pack); }

// Tags are a base plus the pack, so with bases that are multiples of 100, a tag of 205 gives pack
// 5; a null node gives -1.
int MainMenuScene::packOf(const Node* node) { return node ? node->getTag() % 100 : -1; }

bool MainMenuScene::checkSceneNodes()
{
    // Every missing node is logged, not only the first; the children of a missing node are not
    // looked for.
    bool allThere = true;
    auto expect = [&allThere](const Node* node, const std::string& what) {
        if (node) return true;
        log("MainMenuScene::onNodeLoaded(): Main-Menu.ccbi has no %s", what.c_str());
        allThere = false;
        return false;
    };
    expect(bg, "member \"bg\"");
    for (int pack = 0; pack < GameProgress::kPackCount; ++pack) {
        const std::string packName = std::to_string(pack);
        if (Node* page = getPage(pack); expect(page, "page " + std::to_string(kPageTagBase + pack))) {
            expect(page->getChildByTag(kPictureAreaTag), "picture area of page " + packName);
            Node* title = page->getChildByTag(kTitleTag);
            if (expect(title, "title container of page " + packName)) {
                // The title holder sits inside a container that has the same tag on the page.
                expect(title->getChildByTag(kTitleTag), "title holder of page " + packName);
            }
        }
        if (Node* group = getDecorationGroup(pack);
            expect(group, "decoration group " + std::to_string(kDecorationTagBase + pack))) {
            for (int item = 0; item < kDecorationItemCount; ++item) {
                Node* node = group->getChildByTag(item);
                const std::string itemName = "item " + std::to_string(item) + " of decoration group " + packName;
                if (!expect(node, itemName)) continue;
                // Each decoration item needs children tagged 0 to 3.
                for (int child = 0; child <= 3; ++child) {
                    expect(node->getChildByTag(child), "child " + std::to_string(child) + " of " + itemName);
                }
            }
        }
        if (Node* grid = getGrid(pack); expect(grid, "grid " + std::to_string(kGridTagBase + pack))) {
            for (int slot = 0; slot < GameProgress::kPicturesPerPack; ++slot) {
                expect(grid->getChildByTag(slot), "slot " + std::to_string(slot) + " of grid " + packName);
            }
        }
    }
    return allThere;
}

void MainMenuScene::onNodeLoaded(Node*, cocosbuilder::NodeLoader*)
{
    const Size visible = visibleSize();
    // These distances scale with the screen: a visible width of 1000 gives a drag threshold of 10
    // and snap and reanchor distances of 100.
    dragThreshold = 0.01f * visible.width;
    snapDistance = 0.1f * visible.width;
    reanchorDistance = 0.1f * visible.width;
    // The result is stored, and the set-up below runs whatever it is.
    complete = checkSceneNodes();

    setUpButtons();

    // The carousel starts on pack 0's page and the gallery on pack 0's grid.
    currentPage = getPage(0);
    updateNeighbourPages();
    layoutPages();
    addTitles();
    for (int pack : GameProgress::packOrder) startPackAnimation(getPage(pack));

    currentGrid = getGrid(0);
    setInputEnabled(true);
    createGalleryPreviews();
    updateGalleryPreviews();

    // The menu fades in from white; the faded layer stays, transparent.
    auto* white = LayerColor::create(Color4B::WHITE, visible.width, visible.height);
    if (white) {
        addChild(white, kFadeLayerZOrder);
        white->runAction(FadeOut::create(kFadeInDuration));
    }

    placeDecorations();
    schedule(CC_SCHEDULE_SELECTOR(MainMenuScene::updateTransforms), kTransformInterval);
    fitBackgroundOnPhone();
    groupTextures();
}

void MainMenuScene::setUpButtons()
{
    const Size visible = visibleSize();
    const float rectWidth = measuredImageSize("empty-rect.png").width;
    // Margins come from the empty rectangle's width: at 100 wide, m1 = 30 keeps buttons off the
    // edges and m2 = 200 pushes a button off the top.
    const float m1 = 0.3f * rectWidth;
    const float m2 = 2.0f * rectWidth;

    const Size back = measuredImageSize("button-back-normal.png");
    backPos = Vec2(m1 + back.width / 2, visible.height - m1 - back.height / 2);
    // With an 80 x 80 back button on a screen 768 high, backPos is (70, 698) and the hidden spot
    // is (70, 898), above the screen.
    backHiddenPos = Vec2(backPos.x, backPos.y + m2);
    // The back button starts at its hidden spot and the parents button at its shown one; both use
    // the same top-left corner.
    backButton = addMenuButton("button-back-normal.png", backHiddenPos, [this] {
        playSoundEffect("click", false, 1.0f);
        moveToMainMenu(true);
    });

    const std::string parentsImage = getLocalizedPath("parent-btn.png", "");
    const Size parents = measuredImageSize(parentsImage);
    parentsPos = Vec2(m1 + parents.width / 2, visible.height - m1 - parents.height / 2);
    parentsHiddenPos = Vec2(parentsPos.x, parentsPos.y + m2);
    parentsButton = addMenuButton(parentsImage, parentsPos, [this] { onParentsPressed(); });

    // On a long screen the arrows keep clear of the rounded corners and the notch.
    const float arrowInset = isLongScreen() ? 1.2f : 0.5f;
    const float leftWidth = measuredImageSize("arrow-button-left.png").width;
    leftArrowPos = Vec2(m1 + arrowInset * leftWidth, visible.height / 2);
    // Hidden arrows sit just beyond the side edges, with their centres half a width plus m1
    // outside.
    leftArrowHiddenPos = Vec2(-m1 - leftWidth / 2, leftArrowPos.y);
    leftArrowButton = addMenuButton("arrow-button-left.png", leftArrowHiddenPos, [this] {
        playSoundEffect("click", false, 1.0f);
        // A press while the grid's kMoveActionTag action is running is ignored, so scrolls do not
        // stack.
        if (currentGrid && !currentGrid->getActionByTag(kMoveActionTag)) scrollGalleryToPrevious();
    });

    const float rightWidth = measuredImageSize("arrow-button-right.png").width;
    rightArrowPos = Vec2(visible.width - m1 - arrowInset * rightWidth, visible.height / 2);
    rightArrowHiddenPos = Vec2(visible.width + m1 + rightWidth / 2, rightArrowPos.y);
    rightArrowButton = addMenuButton("arrow-button-right.png", rightArrowHiddenPos, [this] {
        playSoundEffect("click", false, 1.0f);
        if (currentGrid && !currentGrid->getActionByTag(kMoveActionTag)) scrollGalleryToNext();
    });
}

ui::Button* MainMenuScene::addMenuButton(const std::string& image, const Vec2& position,
                                         const std::function<void()>& onPressed)
{
    // One image serves the normal, pressed and disabled looks.
    auto* button = ui::Button::create(image, image, image, ui::Widget::TextureResType::LOCAL);
    if (!button) {
        log("MainMenuScene: cannot make the button %s", image.c_str());
        // A null button is stored as is; setInputEnabled skips null buttons.
        return nullptr;
    }
    button->addTouchEventListener([onPressed](Ref*, ui::Widget::TouchEventType type) {
        // Only the ENDED event runs the callback; began, moved and cancelled touches do not.
        if (type == ui::Widget::TouchEventType::ENDED) onPressed();
    });
    button->setPosition(position);
    addChild(button, kButtonZOrder);
    return button;
}

void MainMenuScene::addTitles()
{
    for (int pack : GameProgress::packOrder) {
        Node* page = getPage(pack);
        Node* container = page ? page->getChildByTag(kTitleTag) : nullptr;
        Node* holder = container ? container->getChildByTag(kTitleTag) : nullptr;
        // Packs whose page, container or holder is missing are skipped here; checkSceneNodes has
        // already logged them.
        if (!holder) continue;
        const std::string image = getLocalizedPath(kTitleImages[pack], "");
        if (Sprite* title = Sprite::create(image)) {
            holder->addChild(title);
        } else {
            log("MainMenuScene: cannot load the title %s", image.c_str());
        }
    }
}

void MainMenuScene::fitBackgroundOnPhone()
{
    if (!bg || !game::isPhoneDevice()) return;
    const float width = bg->getBoundingBox().size.width;
    const float visibleWidth = visibleSize().width;
    // This only grows the background: at scale 1, a 1024-wide background on a 1136-wide screen
    // gets a scale of about 1.11, and a wider one is left alone.
    if (width > 0.0f && visibleWidth > width) bg->setScale(visibleWidth / width);
}

void MainMenuScene::updateTransforms(float)
{
    if (state == kStateCarousel) {
        // Up to five pages around the current one are tracked; all scales are updated before any
        // title rotation.
        Node* const tracked[] = {currentPage, previousPage, nextPage, farPreviousPage, farNextPage};
        for (Node* page : tracked) updatePageScale(page);
        for (Node* page : tracked) updateTitleRotation(page);
    } else if (state == kStateGallery) {
        updateGridScale(currentGrid);
        updateGridScale(neighbourGrid);
        // In the gallery, only the two grids and every pack's decoration group are updated.
        for (int pack = 0; pack < GameProgress::kPackCount; ++pack) updateDecoration(getDecorationGroup(pack));
    }
}

void MainMenuScene::onEnter()
{
    GameLayer::onEnter();
    // This runs on the first entry and on every return from a pushed scene, before any pending
    // request is looked at.
    markLastFinishedPicture();
    // A replayed picture that was not finished again clears the last finished one, yet its
    // record stays: the current picture's previews are read back from the stored progress. A
    // gallery left without playing names only its pack, with no picture to refresh.
    const PictureId current = GameProgress::getCurrentId();
    if (current.pack >= 0 && current.level >= 0) {
        showPicturePreviews(current.pack, current.level,
                            GameProgress::getPictureState(current.pack, current.level) == 2);
    }
    Director::getInstance()->purgeCachedData();

    const PictureId pending = GameProgress::getPendingId();
    if (pending.pack != -1) {
        // Entered through a transition, the push must wait until onEnterTransitionDidFinish; a
        // pending request also skips the state restore, the arrows and the music below.
        openPendingWhenIn = dynamic_cast<TransitionScene*>(Director::getInstance()->getRunningScene()) != nullptr;
        if (!openPendingWhenIn) openPendingPicture(pending);
        return;
    }

    if (state == kStateCarousel) {
        showShelfBadge(true);
        setInputEnabled(true);
    } else if (state == kStateGallery) {
        // Finishing the pack's last picture (index kPicturesPerPack - 1) selects the next pack and
        // calls moveToMainMenu; otherwise the gallery is left through transitionOut.
        if (GameProgress::getLastFinishedLevel() == GameProgress::kPicturesPerPack - 1) {
            GameProgress::setCurrentPack(GameProgress::nextPackIndex(GameProgress::getCurrentPack()));
            moveToMainMenu(false);
        } else {
            transitionOut();
        }
    } else {
        setInputEnabled(true);
    }
    updateArrows();
    playBackgroundMusic("background-menu", true, kMenuMusicVolume);
    RateUsDialogue::showIfNeeded(4, 20);
}

void MainMenuScene::onEnterTransitionDidFinish()
{
    GameLayer::onEnterTransitionDidFinish();
    // Set only by onEnter when it deferred a pending picture.
    if (!openPendingWhenIn) return;
    openPendingWhenIn = false;
    // The Director is still swapping the transition for the menu here; the next frame pushes.
    scheduleOnce(
        [this](float) {
            // Read again at this later frame, since the request may have been consumed in between.
            const PictureId pending = GameProgress::getPendingId();
            if (pending.pack != -1) openPendingPicture(pending);
        },
        0.0f, "openPendingPicture");
}

void MainMenuScene::openPendingPicture(const PictureId& pending)
{
    // The request is consumed here: a picture that cannot be opened must not be asked for again
    // at every return to the menu.
    GameProgress::setPendingId(PictureId());
    resetDecorations();
    GameProgress::setEnteredFromMenu(true);
    GameProgress::setCurrentId(pending);
    pushPlayScene();
}

void MainMenuScene::pushPlayScene()
{
    Scene* play = GameScene::createScene();
    if (!play) {
        // The play scene logged why; the menu comes back as if the child had returned.
        if (state == kStateGallery) {
            transitionOut();
        } else {
            setInputEnabled(true);
        }
        return;
    }
    Director::getInstance()->pushScene(play);
}

void MainMenuScene::setInputEnabled(bool enabled)
{
    GameLayer::setInputEnabled(enabled);
    if (touchListener) {
        // Any earlier listener is removed first, so repeated calls never stack listeners.
        _eventDispatcher->removeEventListener(touchListener);
        touchListener = nullptr;
    }
    if (enabled) {
        // touchStart.x is reset to a point far off the screen before new touches can arrive.
        touchStart.x = -10000.0f;
        auto* listener = EventListenerTouchOneByOne::create();
        if (listener) {
            listener->setSwallowTouches(true);
            // The handlers are chosen from the state at this call; switching them after a state
            // change needs another call.
            if (state == kStateCarousel) {
                listener->onTouchBegan = CC_CALLBACK_2(MainMenuScene::onCarouselTouchBegan, this);
                listener->onTouchMoved = CC_CALLBACK_2(MainMenuScene::onCarouselTouchMoved, this);
                listener->onTouchEnded = CC_CALLBACK_2(MainMenuScene::onCarouselTouchEnded, this);
                listener->onTouchCancelled = CC_CALLBACK_2(MainMenuScene::onCarouselTouchCancelled, this);
            } else {
                listener->onTouchBegan = CC_CALLBACK_2(MainMenuScene::onGalleryTouchBegan, this);
                listener->onTouchMoved = CC_CALLBACK_2(MainMenuScene::onGalleryTouchMoved, this);
                listener->onTouchEnded = CC_CALLBACK_2(MainMenuScene::onGalleryTouchEnded, this);
                listener->onTouchCancelled = CC_CALLBACK_2(MainMenuScene::onGalleryTouchCancelled, this);
            }
            _eventDispatcher->addEventListenerWithSceneGraphPriority(listener, this);
            touchListener = listener;
        }
    }
    // The buttons and the shelf badge follow the same flag, so a disabled menu ignores them too.
    for (ui::Button* button : {parentsButton, backButton, rightArrowButton, leftArrowButton}) {
        if (button) button->setEnabled(enabled);
    }
    enableShelfBadge(enabled);
}

void MainMenuScene::onParentsPressed()
{
    playSoundEffect("click", false, 1.0f);
    // Input goes off before the gate opens, so the menu behind it takes no touches.
    setInputEnabled(false);
    // The gate switches the menu's input back on when it closes, and when it cannot be shown.
    ParentalGate::show(
        this,
        [] {
            // The first callback pushes the parents page if it can be created; no second callback
            // is given.
            if (Scene* parents = ParentsPage::createScene()) Director::getInstance()->pushScene(parents);
        },
        nullptr);
}

void MainMenuScene::showShelfBadge(bool animated)
{
    // The shelf is a shared singleton; the menu only forwards its requests to it.
    Shelf::getInstance()->showAnimated(animated, Shelf::emptyCallback);
}

void MainMenuScene::hideShelfBadge(bool animated) { Shelf::getInstance()->hideAnimated(animated); }

void MainMenuScene::enableShelfBadge(bool enabled) { Shelf::getInstance()->setBadgeEnabled(enabled); }
