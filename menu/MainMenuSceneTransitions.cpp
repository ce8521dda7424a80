// The four choreographies between carousel, gallery and play scene. Each sets the busy state and
// switches input off at its start, and ends with a callback on the layer after a fixed delay.

#include <cstdlib>

#include "common/SoundHelper.h"
#include "game/GameScene.h"
#include "menu/MainMenuScene.h"

using namespace cocos2d;

namespace {

// Tags of the marker children inside each decoration item. flyDecorations copies a marker's
// position, rotation and scale onto the item's picture child (tag 0). Marker 1 is the target when
// the gallery is left, marker 2 when it is entered.
constexpr int kHiddenMarker = 1;
constexpr int kRestMarker = 2;
constexpr float kDecorationFlight = 0.5f;
// Seconds each grid slot takes to grow to full size or shrink to nothing in runSlotWave.
constexpr float kSlotScaleDuration = 0.3f;
// Scale the side pages start from when they swing back into the carousel.
constexpr float kPageScaleAtEdge = 0.65f;

// Grid distance between two slots of the 4-wide grid, counted along rows and columns.
int slotDistance(int a, int b) { return std::abs(a / 4 - b / 4) + std::abs(a % 4 - b % 4); }

// How much later (in hundredths of a second) each decoration item moves.
int decorationStagger(int item, bool openingPicture)
{
    // Stagger of each decoration item, looked up by the item's tag. Item 4 moves 0.5 s off the
    // base delay, item 2 not at all. A tag outside the table gets no stagger.
    static const int kStagger[MainMenuScene::kDecorationItemCount] = {30, 20, 0, 10, 50};
    if (item < 0 || item >= MainMenuScene::kDecorationItemCount) return 0;
    // With openingPicture, item 2 is moved 0.3 s off the base delay instead of 0.
    if (openingPicture && item == 2) return 30;
    return kStagger[item];
}

// Entering motions (out == true) use EaseBackOut, which overshoots at the end. Leaving motions use
// EaseBackIn, which pulls back first.
ActionInterval* easeBack(ActionInterval* action, bool out)
{
    // The cast gives both branches of the conditional a common type, since the two ease classes
    // differ.
    return out ? static_cast<ActionInterval*>(EaseBackOut::create(action)) : EaseBackIn::create(action);
}

Size visibleSize() { return Director::getInstance()->getVisibleSize(); }

// Buttons come in late, after the gallery has popped up, and leave at once.
FiniteTimeAction* slideIn(const Vec2& to)
{
    // Waits 2 s, then moves for 0.8 s, so a button settles at 2.8 s.
    return Sequence::create(DelayTime::create(2.0f), EaseBackOut::create(MoveTo::create(0.8f, to)), nullptr);
}

FiniteTimeAction* slideOut(const Vec2& to) { return EaseBackIn::create(MoveTo::create(0.3f, to)); }

}  // namespace

// The shared tag lets a new move replace one still running. Leaving the gallery within slideIn's 2
// s wait stops the pending slide-in before the slide-out starts.
void MainMenuScene::moveButton(ui::Button* button, FiniteTimeAction* action)
{
    if (!button) return;
    button->stopActionByTag(kButtonActionTag);
    action->setTag(kButtonActionTag);
    button->runAction(action);
}

void MainMenuScene::moveNavigationButtons(bool comingIn)
{
    // Coming in targets the shown positions; going out targets the hidden ones.
    moveButton(backButton, comingIn ? slideIn(backPos) : slideOut(backHiddenPos));
    moveButton(leftArrowButton, comingIn ? slideIn(leftArrowPos) : slideOut(leftArrowHiddenPos));
    moveButton(rightArrowButton, comingIn ? slideIn(rightArrowPos) : slideOut(rightArrowHiddenPos));
}

// For each item of the pack's decoration group, moves, turns and scales its picture child to the
// marker child's transform, all at once.
void MainMenuScene::flyDecorations(int pack, int marker, bool comingIn, float baseDelay, bool openingPicture)
{
    Node* group = getDecorationGroup(pack);
    if (!group) return;
    for (Node* item : group->getChildren()) {
        Node* picture = item->getChildByTag(0);
        Node* target = item->getChildByTag(marker);
        if (!picture || !target) continue;
        // Turns hundredths of a second into seconds.
        const float stagger = 0.01f * static_cast<float>(decorationStagger(item->getTag(), openingPicture));
        // Entering adds the stagger and leaving subtracts it, so the order reverses. With base 1.0
        // leaving, item 4 starts at 0.5 s and item 2 at 1.0 s; with openingPicture, item 2 starts
        // at 0.7 s.
        const float delay = comingIn ? baseDelay + stagger : baseDelay - stagger;
        auto* flight = Spawn::create(
            easeBack(MoveTo::create(kDecorationFlight, target->getPosition()), comingIn),
            easeBack(RotateTo::create(kDecorationFlight, target->getRotation()), comingIn),
            easeBack(ScaleTo::create(kDecorationFlight, target->getScaleX(), target->getScaleY()), comingIn), nullptr);
        picture->runAction(Sequence::create(DelayTime::create(delay), flight, nullptr));
    }
}

// Slots are the grid's children tagged 0 up to kPicturesPerPack - 1. Each one scales to 1 (ease
// out) or 0 (ease in) after the delay the caller derives from its index. A delay built from
// slotDistance makes a wave spreading from one slot.
void MainMenuScene::runSlotWave(Node* grid, bool grow, const std::function<float(int)>& delayOfSlot)
{
    if (!grid) return;
    for (int slot = 0; slot < GameProgress::kPicturesPerPack; ++slot) {
        Node* node = grid->getChildByTag(slot);
        if (!node) continue;
        node->runAction(Sequence::create(DelayTime::create(delayOfSlot(slot)),
                                         easeBack(ScaleTo::create(kSlotScaleDuration, grow ? 1.0f : 0.0f), grow),
                                         nullptr));
    }
}

// If the pack has no grid, the previous currentGrid stays current. The order and layout are
// updated before the scales are reset.
void MainMenuScene::prepareGalleryEntry(int pack)
{
    resetDecorations();
    if (Node* grid = getGrid(pack)) currentGrid = grid;
    updateGridOrder();
    layoutGrids();
    for (int p = 0; p < GameProgress::kPackCount; ++p) {
        Node* grid = getGrid(p);
        if (!grid) continue;
        grid->setScale(1.0f);
        // Slots of the entered grid start at scale 0 so runSlotWave can grow them. The
        // neighbouring grids, which a swipe can bring in, stay at full size.
        for (Node* slot : grid->getChildren()) slot->setScale(grid == currentGrid ? 0.0f : 1.0f);
    }
}

// The state changes only inside the callback, so it stays kStateBusy for the whole delay. andThen
// runs after the new state is set.
void MainMenuScene::finishTransition(float delay, int finalState, const std::function<void()>& andThen)
{
    runAction(Sequence::create(DelayTime::create(delay), CallFunc::create([this, finalState, andThen] {
                                   state = finalState;
                                   andThen();
                               }),
                               nullptr));
}

void MainMenuScene::moveToGallery()
{
    const int pack = packOf(currentPage);
    // A current page that maps to no pack (negative) leaves everything untouched.
    if (pack < 0) return;
    GameProgress::setCurrentPack(pack);
    hideShelfBadge(true);
    // Busy state and disabled input come before any animation, so no tap can start a second
    // transition mid-way.
    state = kStateBusy;
    setInputEnabled(false);
    playSoundEffect("menu-to-gallery", false, 1.0f);

    // The arrows and back button arrive at 2.8 s. The parents button leaves within 0.3 s.
    moveNavigationButtons(true);
    moveButton(parentsButton, EaseBackIn::create(MoveTo::create(0.3f, parentsHiddenPos)));

    const Size visible = visibleSize();
    // The title turns upside down while the page rises 1.5 screen heights, clear of the top edge.
    if (Node* title = currentPage->getChildByTag(kTitleTag)) {
        title->runAction(EaseBackInOut::create(RotateTo::create(1.0f, 180.0f)));
    }
    currentPage->runAction(
        EaseBackIn::create(MoveTo::create(1.0f, currentPage->getPosition() + Vec2(0.0f, 1.5f * visible.height))));
    // visible is captured by reference, which is sound because the lambda is only called within
    // this method.
    auto swingAway = [&visible](Node* page, float angle, float direction) {
        if (!page) return;
        page->runAction(EaseBackIn::create(RotateTo::create(0.7f, angle)));
        page->runAction(
            EaseBackIn::create(MoveTo::create(0.7f, page->getPosition() + Vec2(direction * visible.width / 2, 0.0f))));
    };
    // The previous page tilts to -90 and moves half a screen left; the next page mirrors it to the
    // right.
    swingAway(previousPage, -90.0f, -1.0f);
    swingAway(nextPage, 90.0f, 1.0f);

    // Every grid is made visible, but only the chosen pack's decoration group is.
    for (int p = 0; p < GameProgress::kPackCount; ++p) {
        if (Node* grid = getGrid(p)) grid->setVisible(true);
        if (Node* group = getDecorationGroup(p)) group->setVisible(p == pack);
    }
    prepareGalleryEntry(pack);
    // Decorations start flying in at 1.4 s, after the pages have left.
    flyDecorations(pack, kRestMarker, true, 1.4f, false);
    // The wave starts from the last slot: it grows at 0.7 s, and a slot three rows up and three
    // columns left grows at 0.7 + 0.1 × 6 = 1.3 s.
    runSlotWave(currentGrid, true, [](int slot) {
        return 0.7f + 0.1f * static_cast<float>(slotDistance(slot, GameProgress::kPicturesPerPack - 1));
    });

    // After 2.4 s the pages are hidden, so trackedPages skips them and their textures can be given
    // back.
    finishTransition(2.4f, kStateGallery, [this] {
        setInputEnabled(true);
        for (int p = 0; p < GameProgress::kPackCount; ++p) {
            if (Node* page = getPage(p)) page->setVisible(false);
        }
    });
}

void MainMenuScene::moveToMainMenu(bool animated)
{
    // Only an animated return with a current grid makes that grid's pack the current pack;
    // otherwise the stored pack is kept.
    if (animated && currentGrid) GameProgress::setCurrentPack(packOf(currentGrid));
    showShelfBadge(animated);
    state = kStateBusy;
    setInputEnabled(false);

    moveNavigationButtons(false);
    // The parents button moves from 1.7 s to 2.5 s, so it lands just after input returns at 2.3 s.
    moveButton(parentsButton, Sequence::create(DelayTime::create(1.7f),
                                               EaseBackOut::create(MoveTo::create(0.8f, parentsPos)), nullptr));

    // The page and its neighbours are placed before all pages are shown, so the pages are set up
    // before the carousel positions below are applied.
    if (Node* page = getPage(GameProgress::getCurrentPack())) currentPage = page;
    updateNeighbourPages();
    layoutPages();
    for (int p = 0; p < GameProgress::kPackCount; ++p) {
        if (Node* page = getPage(p)) page->setVisible(true);
    }

    const Size visible = visibleSize();
    const float restY = pageHeightFactor * visible.height;
    if (currentPage) {
        if (Node* title = currentPage->getChildByTag(kTitleTag)) {
            // The title starts upside down and turns upright between 0.5 s and 2.3 s.
            title->setRotation(180.0f);
            title->runAction(
                Sequence::create(DelayTime::create(0.5f), EaseBackOut::create(RotateTo::create(1.8f, 0.0f)), nullptr));
        }
        // The page starts 1.2 screen heights above its rest height at the largest scale. It falls
        // into place from 0.5 s, with the sound played as the fall begins.
        currentPage->setPosition(visible.width / 2, restY + 1.2f * visible.height);
        currentPage->setScale(largestPageScale());
        currentPage->runAction(Sequence::create(
            DelayTime::create(0.5f), CallFunc::create([] { playSoundEffect("menu-to-menu", false, 1.0f); }),
            EaseBackOut::create(MoveTo::create(1.8f, Vec2(visible.width / 2, restY))), nullptr));
    }
    // Each side page and its title start tilted, half a screen outside their final x, at
    // kPageScaleAtEdge. Rotation and position are eased back between 0.9 s and 2.3 s.
    auto swingBack = [restY](Node* page, float angle, float startX, float endX) {
        if (!page) return;
        if (Node* title = page->getChildByTag(kTitleTag)) title->setRotation(angle);
        page->setRotation(angle);
        page->setPosition(startX, restY);
        page->setScale(kPageScaleAtEdge);
        page->runAction(
            Sequence::create(DelayTime::create(0.9f), EaseBackOut::create(RotateTo::create(1.4f, 0.0f)), nullptr));
        page->runAction(Sequence::create(DelayTime::create(0.9f),
                                         EaseBackOut::create(MoveTo::create(1.4f, Vec2(endX, restY))), nullptr));
    };
    // The previous page goes from -w/2 to 0; the next page from 1.5w to w.
    swingBack(previousPage, -90.0f, -visible.width / 2, 0.0f);
    swingBack(nextPage, 90.0f, 1.5f * visible.width, visible.width);

    // Slot 0 shrinks first; each further step of grid distance shrinks 0.1 s later.
    runSlotWave(currentGrid, false, [](int slot) { return 0.1f * static_cast<float>(slotDistance(slot, 0)); });
    // Without animation, the decorations are reset at once instead of flown out.
    if (animated) {
        flyDecorations(packOf(currentGrid), kHiddenMarker, false, 1.0f, false);
    } else {
        resetDecorations();
    }

    // At 2.3 s the carousel state is set and the grids and decoration groups are hidden.
    finishTransition(2.3f, kStateCarousel, [this] {
        setInputEnabled(true);
        for (int p = 0; p < GameProgress::kPackCount; ++p) {
            if (Node* grid = getGrid(p)) grid->setVisible(false);
            if (Node* group = getDecorationGroup(p)) group->setVisible(false);
        }
    });
}

void MainMenuScene::transitionIn()
{
    state = kStateBusy;
    setInputEnabled(false);
    moveNavigationButtons(false);

    const int chosen = GameProgress::getCurrentLevel();
    // Slots shrink outward from the chosen level's slot, the one at distance 0 going first.
    runSlotWave(currentGrid, false,
                [chosen](int slot) { return 0.1f * static_cast<float>(slotDistance(slot, chosen)); });
    flyDecorations(packOf(currentGrid), kHiddenMarker, false, 1.0f, true);

    // The state becomes kStateGallery and the entered-from-menu flag is set before pushPlayScene
    // runs.
    finishTransition(1.5f, kStateGallery, [this] {
        GameProgress::setEnteredFromMenu(true);
        pushPlayScene();
    });
}

void MainMenuScene::transitionOut()
{
    state = kStateBusy;
    setInputEnabled(false);
    moveNavigationButtons(true);

    // Unlike moveToGallery, every decoration group is made visible here, not only the current
    // pack's.
    for (int p = 0; p < GameProgress::kPackCount; ++p) {
        if (Node* grid = getGrid(p)) grid->setVisible(true);
        if (Node* group = getDecorationGroup(p)) group->setVisible(true);
    }
    const PictureId current = GameProgress::getCurrentId();
    prepareGalleryEntry(current.pack);
    flyDecorations(current.pack, kRestMarker, true, 0.7f, false);
    // Slots grow outward from the current picture's slot, and decorations start at 0.7 s.
    runSlotWave(currentGrid, true,
                [current](int slot) { return 0.1f * static_cast<float>(slotDistance(slot, current.level)); });

    finishTransition(2.4f, kStateGallery, [this] { setInputEnabled(true); });
}
