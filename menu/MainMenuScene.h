#pragma once
// The main menu: the scene at the bottom of the scene stack for the whole run.
//
// It is read from "Main-Menu.ccbi", whose root is this layer. The layer lives in one of three
// states:
//
//   0 carousel  the nine pack pages follow the finger (MainMenuSceneCarousel.cpp)
//   1 gallery   one pack's grid of twelve pictures (MainMenuSceneGallery.cpp)
//   2 busy      a choreographed transition owns every moving node (MainMenuSceneTransitions.cpp)
//
// Input is one touch listener, rebuilt by setInputEnabled for the state of the moment; every
// transition switches input off at its start. The scene file's nodes are found by tag:
//
//   100 + p  pack page of pack p   (child -10: picture area, child -100: title container)
//   200 + p  decoration group      (items 0..4, each: 0 picture, 1 hidden, 2 rest, 3 right marker)
//   300 + p  gallery grid          (slots 0..11, slot = 4 * row + column)

#include <cstdint>
#include <vector>

#include "cocos2d.h"
#include "cocosbuilder/CocosBuilder.h"
#include "common/GameLayer.h"
#include "common/GameProgress.h"
#include "menu/MenuTextureResidency.h"
#include "ui/CocosGUI.h"

class MainMenuScene : public GameLayer,
                      public cocosbuilder::CCBSelectorResolver,
                      public cocosbuilder::NodeLoaderListener,
                      public cocosbuilder::CCBMemberVariableAssigner {
public:
    static constexpr int32_t kStateCarousel = 0;
    static constexpr int32_t kStateGallery = 1;
    static constexpr int32_t kStateBusy = 2;

    static constexpr int kPageTagBase = 100;
    static constexpr int kDecorationTagBase = 200;
    static constexpr int kGridTagBase = 300;
    static constexpr int kPictureAreaTag = -10;
    static constexpr int kTitleTag = -100;
    static constexpr int kWhitePreviewTag = 0;
    static constexpr int kFullPreviewTag = 1;
    static constexpr int kDecorationItemCount = 5;
    // Tags of the actions that move pages and grids, and of those that move the buttons.
    static constexpr int kMoveActionTag = 999;
    static constexpr int kButtonActionTag = 33;

    static MainMenuScene* create();
    // The menu read from "Main-Menu.ccbi" in a new scene. When the file is missing, broken or has
    // another root, a plain scene (logged) so the program keeps running.
    static cocos2d::Scene* createScene();

    ~MainMenuScene() override;
    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;
    bool init() override;
    void onKeyReleased(cocos2d::EventKeyboard::KeyCode keyCode, cocos2d::Event* event) override;
    void setInputEnabled(bool enabled) override;
    void visit(cocos2d::Renderer* renderer, const cocos2d::Mat4& parentTransform, uint32_t parentFlags) override;

    cocos2d::SEL_MenuHandler onResolveCCBCCMenuItemSelector(cocos2d::Ref* target, const char* selectorName) override;
    cocos2d::extension::Control::Handler onResolveCCBCCControlSelector(cocos2d::Ref* target,
                                                                       const char* selectorName) override;
    bool onAssignCCBMemberVariable(cocos2d::Ref* target, const char* memberName, cocos2d::Node* node) override;
    bool onAssignCCBCustomProperty(cocos2d::Ref* target, const char* memberName, const cocos2d::Value& value) override;
    void onNodeLoaded(cocos2d::Node* node, cocosbuilder::NodeLoader* nodeLoader) override;

    void updateTransforms(float);

    // Carousel.
    void updateNeighbourPages();
    void layoutPages();
    void updatePageScale(cocos2d::Node* page);
    void updateTitleRotation(cocos2d::Node* page);
    void snapPages();
    void dragPages(float offset);
    bool onCarouselTouchBegan(cocos2d::Touch* touch, cocos2d::Event* event);
    void onCarouselTouchMoved(cocos2d::Touch* touch, cocos2d::Event* event);
    void onCarouselTouchEnded(cocos2d::Touch* touch, cocos2d::Event* event);
    void onCarouselTouchCancelled(cocos2d::Touch* touch, cocos2d::Event* event);
    void onPageTapped(const cocos2d::Vec2& location);
    void startPackAnimation(cocos2d::Node* page);

    // Idle animations of the pack pages (MainMenuScenePackAnimations.cpp): each starts every
    // chain of one page, by the page's pack: 1 animals ... 9 dinosaurs.
    void startPack1Animation(cocos2d::Node* page);
    void startPack2Animation(cocos2d::Node* page);
    void startPack3Animation(cocos2d::Node* page);
    void startPack4Animation(cocos2d::Node* page);
    void startPack5Animation(cocos2d::Node* page);
    void startPack6Animation(cocos2d::Node* page);
    void startPack7Animation(cocos2d::Node* page);
    void startPack8Animation(cocos2d::Node* page);
    void startPack9Animation(cocos2d::Node* page);
    // Shows the child of `parent` tagged `tag` and hides all its other children.
    void showChildWithTag(cocos2d::Node* parent, int tag);
    // The largest page scale: smaller on the narrow phones whose pages would otherwise touch.
    static float largestPageScale();

    // Galleries.
    void createGalleryPreviews();
    void updateGalleryPreviews();
    void markLastFinishedPicture();
    void placeDecorations();
    void resetDecorations();
    void updateGridScale(cocos2d::Node* grid);
    void updateDecoration(cocos2d::Node* group);
    void placeDecorationItems(cocos2d::Node* group, float t, int side);
    void updateGridOrder();
    void layoutGrids();
    cocos2d::Node* getPreviousGrid();
    cocos2d::Node* getNextGrid();
    void updateArrows();
    bool onGalleryTouchBegan(cocos2d::Touch* touch, cocos2d::Event* event);
    void onGalleryTouchMoved(cocos2d::Touch* touch, cocos2d::Event* event);
    void onGalleryTouchEnded(cocos2d::Touch* touch, cocos2d::Event* event);
    void onGalleryTouchCancelled(cocos2d::Touch* touch, cocos2d::Event* event);
    void dragGrids(float offset);
    void snapGrids();
    void scrollGalleryToPrevious();
    void scrollGalleryToNext();
    void onClickGallery(const cocos2d::Vec2& location);
    void openPicture(int pack, int picture);

    // Transitions.
    void moveToGallery();
    void moveToMainMenu(bool animated);
    void transitionIn();
    void transitionOut();

    // Textures (MainMenuSceneTextures.cpp): the page and preview sheets shown now and those that
    // can come into view next, as groups of the menu's texture residency; the others hold no pixels.
    MenuTextureResidency::GroupMask shownTextureGroups() const;
    MenuTextureResidency::GroupMask soonTextureGroups() const;
    // The pages of the carousel and the grids of the gallery whose pixels are kept.
    std::vector<cocos2d::Node*> trackedPages() const;
    std::vector<cocos2d::Node*> trackedGrids() const;
    static MenuTextureResidency::GroupMask pageGroup(int pack);
    static MenuTextureResidency::GroupMask gridGroup(int pack);
    const MenuTextureResidency& getTextureResidency() const { return textureResidency; }

    // Nodes of the scene file by pack (0-8); null when the file lacks them.
    cocos2d::Node* getPage(int pack) const;
    cocos2d::Node* getGrid(int pack) const;
    cocos2d::Node* getDecorationGroup(int pack) const;
    // The pack a page, grid or decoration group belongs to.
    static int packOf(const cocos2d::Node* node);

    // Read access for tests and benchmarks.
    int32_t getState() const { return state; }
    bool isDragging() const { return dragging; }
    float getDragOffset() const { return dragOffset; }
    const cocos2d::Vec2& getTouchStart() const { return touchStart; }
    cocos2d::EventListenerTouchOneByOne* getTouchListener() const { return touchListener; }
    cocos2d::Sprite* getBackground() const { return bg; }
    cocos2d::Node* getCurrentPage() const { return currentPage; }
    cocos2d::Node* getPreviousPage() const { return previousPage; }
    cocos2d::Node* getNextPage() const { return nextPage; }
    cocos2d::Node* getFarPreviousPage() const { return farPreviousPage; }
    cocos2d::Node* getFarNextPage() const { return farNextPage; }
    cocos2d::Node* getCurrentGrid() const { return currentGrid; }
    cocos2d::Node* getNeighbourGrid() const { return neighbourGrid; }
    cocos2d::ui::Button* getParentsButton() const { return parentsButton; }
    cocos2d::ui::Button* getBackButton() const { return backButton; }
    cocos2d::ui::Button* getLeftArrowButton() const { return leftArrowButton; }
    cocos2d::ui::Button* getRightArrowButton() const { return rightArrowButton; }
    const cocos2d::Vec2& getBackPosition() const { return backPos; }
    const cocos2d::Vec2& getParentsPosition() const { return parentsPos; }
    const cocos2d::Vec2& getLeftArrowPosition() const { return leftArrowPos; }
    const cocos2d::Vec2& getRightArrowPosition() const { return rightArrowPos; }
    const cocos2d::Vec2& getBackHiddenPosition() const { return backHiddenPos; }
    const cocos2d::Vec2& getParentsHiddenPosition() const { return parentsHiddenPos; }
    const cocos2d::Vec2& getLeftArrowHiddenPosition() const { return leftArrowHiddenPos; }
    const cocos2d::Vec2& getRightArrowHiddenPosition() const { return rightArrowHiddenPos; }
    // True when the scene file held every node the menu looks up.
    bool isComplete() const { return complete; }

protected:
    MainMenuScene() = default;

private:
    // Frame.
    bool checkSceneNodes();
    void setUpButtons();
    cocos2d::ui::Button* addMenuButton(const std::string& image, const cocos2d::Vec2& position,
                                       const std::function<void()>& onPressed);
    void addTitles();
    void fitBackgroundOnPhone();
    void onParentsPressed();
    void openPendingPicture(const PictureId& pending);
    // A picture asked for while the menu comes in through a transition (the intro's fade, with a
    // picture named at launch) is opened once the menu is in: a scene pushed during the fade
    // would sit over the transition and never be entered.
    bool openPendingWhenIn = false;
    void groupTextures();
    // While another scene covers the menu: every page and preview sheet gives its pixels back.
    void releaseHiddenTextures();
    void pushPlayScene();

    // The app shelf's badge, one place per call.
    void showShelfBadge(bool animated);
    void hideShelfBadge(bool animated);
    void enableShelfBadge(bool enabled);

    // Carousel helpers.
    void turnCarouselTo(cocos2d::Node* page);
    void reanchorTo(cocos2d::Node* page, cocos2d::Touch* touch);
    void finishCarouselTouch(cocos2d::Touch* touch, bool mayTap);
    void stopPageMoves();

    // Gallery helpers.
    void finishGalleryTouch(cocos2d::Touch* touch, bool mayTap);
    void scrollGallery(int step);
    void parkGrid(cocos2d::Node* grid);
    bool gridsAreMoving() const;
    void showPicturePreviews(int pack, int picture, bool finished);
    cocos2d::Node* getSlot(int pack, int picture) const;
    float gridWidth() const;

    // Transition helpers.
    void moveButton(cocos2d::ui::Button* button, cocos2d::FiniteTimeAction* action);
    // The back button and the arrows: in after the gallery has popped up, or out at once.
    void moveNavigationButtons(bool comingIn);
    void flyDecorations(int pack, int marker, bool comingIn, float baseDelay, bool openingPicture);
    void runSlotWave(cocos2d::Node* grid, bool grow, const std::function<float(int)>& delayOfSlot);
    void prepareGalleryEntry(int pack);
    void finishTransition(float delay, int finalState, const std::function<void()>& andThen);

    cocos2d::Vec2 backPos;
    cocos2d::Vec2 parentsPos;
    cocos2d::Vec2 leftArrowPos;
    cocos2d::Vec2 rightArrowPos;
    cocos2d::Vec2 backHiddenPos;
    cocos2d::Vec2 parentsHiddenPos;
    cocos2d::Vec2 leftArrowHiddenPos;
    cocos2d::Vec2 rightArrowHiddenPos;
    cocos2d::ui::Button* parentsButton = nullptr;
    cocos2d::ui::Button* backButton = nullptr;
    cocos2d::ui::Button* rightArrowButton = nullptr;
    cocos2d::ui::Button* leftArrowButton = nullptr;
    cocos2d::Vec2 touchStart{-100.0f, -100.0f};
    bool dragging = false;
    float dragThreshold = 0.0f;
    float snapDistance = 0.0f;
    float reanchorDistance = 0.0f;
    int32_t state = kStateCarousel;
    cocos2d::EventListenerTouchOneByOne* touchListener = nullptr;
    cocos2d::Sprite* bg = nullptr;
    cocos2d::Node* currentPage = nullptr;
    cocos2d::Node* previousPage = nullptr;
    cocos2d::Node* nextPage = nullptr;
    cocos2d::Node* farPreviousPage = nullptr;
    cocos2d::Node* farNextPage = nullptr;
    cocos2d::Node* currentGrid = nullptr;
    cocos2d::Node* neighbourGrid = nullptr;
    float pageHeightFactor = 0.42f;
    float dragOffset = 0.0f;
    bool complete = false;
    MenuTextureResidency textureResidency;
};
