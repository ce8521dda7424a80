// The pack galleries (state 1): a grid of twelve previews per pack, the neighbouring packs'
// grids sliding in beside it, and the decorations that travel with the grid in the middle.

#include <cmath>

#include "common/SoundHelper.h"
#include "common/StringUtils.h"
#include "menu/MainMenuScene.h"

using namespace cocos2d;

namespace {

// The white preview is drawn above the full one; showPicturePreviews fades one or the other to
// decide which shows.
constexpr int kWhitePreviewZOrder = 100;
constexpr int kFullPreviewZOrder = 0;
// Tags of the markers inside each decoration item; tag 0 is the picture that moves between them.
constexpr int kHiddenMarker = 1;
constexpr int kRestMarker = 2;
constexpr int kRightMarker = 3;
constexpr float kScrollDuration = 0.5f;

Size visibleSize() { return Director::getInstance()->getVisibleSize(); }

Vec2 screenMiddle()
{
    const Size visible = visibleSize();
    return Vec2(visible.width / 2, visible.height / 2);
}

// Tagged so onGalleryTouchBegan can stop a grid mid-slide.
Action* gridMove(float duration, const Vec2& target)
{
    Action* move = EaseSineOut::create(MoveTo::create(duration, target));
    move->setTag(MainMenuScene::kMoveActionTag);
    return move;
}

// Returns null, with a log line, when the sprite frame is not loaded; callers then leave the slot
// without that preview.
Sprite* makePreview(const std::string& frameName)
{
    Sprite* preview = Sprite::createWithSpriteFrameName(frameName);
    if (!preview) log("MainMenuScene: no preview frame %s", frameName.c_str());
    return preview;
}

// Gives the picture the marker's position, rotation and both scales.
void copyMarker(Node* picture, const Node* marker)
{
    picture->setPosition(marker->getPosition());
    picture->setRotation(marker->getRotation());
    picture->setScaleX(marker->getScaleX());
    picture->setScaleY(marker->getScaleY());
}

}  // namespace

float MainMenuScene::gridWidth() const
{
    // Measures a fresh sprite of "empty-grid.png" on each call; when the image is missing the
    // width is 0, and grids park right on the screen edge.
    Sprite* grid = Sprite::create("empty-grid.png");
    return grid ? grid->getBoundingBox().size.width : 0.0f;
}

Node* MainMenuScene::getSlot(int pack, int picture) const
{
    Node* grid = getGrid(pack);
    return grid ? grid->getChildByTag(picture) : nullptr;
}

void MainMenuScene::createGalleryPreviews()
{
    for (int pack = 0; pack < GameProgress::kPackCount; ++pack) {
        for (int picture = 0; picture < GameProgress::kPicturesPerPack; ++picture) {
            Node* slot = getSlot(pack, picture);
            if (!slot) continue;
            const Size box = slot->getBoundingBox().size;
            const Vec2 centre(box.width / 2, box.height / 2);
            // Frame names are 1-based: pack 0, picture 0 uses "g1-l1-preview-white.png". Both
            // previews are centred in the slot.
            if (Sprite* white = makePreview(string_format("g%i-l%i-preview-white.png", pack + 1, picture + 1))) {
                white->setPosition(centre);
                slot->addChild(white, kWhitePreviewZOrder, kWhitePreviewTag);
            }
            if (Sprite* full = makePreview(string_format("g%i-l%i-preview-full.png", pack + 1, picture + 1))) {
                full->setPosition(centre);
                slot->addChild(full, kFullPreviewZOrder, kFullPreviewTag);
            }
        }
    }
}

void MainMenuScene::showPicturePreviews(int pack, int picture, bool finished)
{
    Node* slot = getSlot(pack, picture);
    if (!slot) return;
    if (Node* white = slot->getChildByTag(kWhitePreviewTag)) {
        // Finished: white hidden and transparent, full opaque. Unfinished: white shown, full
        // transparent.
        white->setOpacity(finished ? 0 : 255);
        white->setVisible(!finished);
    }
    if (Node* full = slot->getChildByTag(kFullPreviewTag)) full->setOpacity(finished ? 255 : 0);
}

void MainMenuScene::updateGalleryPreviews()
{
    for (int pack = 0; pack < GameProgress::kPackCount; ++pack) {
        for (int picture = 0; picture < GameProgress::kPicturesPerPack; ++picture) {
            // Picture state 2 is the one shown as finished.
            showPicturePreviews(pack, picture, GameProgress::getPictureState(pack, picture) == 2);
        }
    }
}

void MainMenuScene::markLastFinishedPicture()
{
    const PictureId last = GameProgress::getLastFinishedId();
    // A pack of -1 means no picture is marked as last finished; openPicture stores it this way.
    if (last.pack == -1) return;
    showPicturePreviews(last.pack, last.level, true);
}

void MainMenuScene::updateArrows()
{
    // Both arrows are shown whenever their buttons exist; neither depends on the pack in view.
    if (leftArrowButton) leftArrowButton->setVisible(true);
    if (rightArrowButton) rightArrowButton->setVisible(true);
}

void MainMenuScene::updateGridScale(Node* grid)
{
    if (!grid) return;
    const float half = visibleSize().width / 2;
    const float x = grid->getPositionX();
    // Scale 1 in the middle, 0.7 at either edge, unclamped beyond: x = w/4 gives 0.85, and a grid
    // at x = -w gives 0.1.
    grid->setScale(x < half ? 0.7f + 0.3f * x / half : 1.0f - 0.3f * (x - half) / half);
}

void MainMenuScene::placeDecorations()
{
    const Size visible = visibleSize();
    // Screen points for items 0 to 4: top-left, top-right, bottom-left, bottom-right and bottom
    // middle, converted into each group's own space after the group is centred.
    const Vec2 corners[kDecorationItemCount] = {Vec2(0.0f, visible.height), Vec2(visible.width, visible.height),
                                                Vec2::ZERO, Vec2(visible.width, 0.0f), Vec2(visible.width / 2, 0.0f)};
    for (int pack : GameProgress::packOrder) {
        Node* group = getDecorationGroup(pack);
        if (!group) continue;
        group->setVisible(false);
        group->setPosition(screenMiddle());
        for (int item = 0; item < kDecorationItemCount; ++item) {
            if (Node* node = group->getChildByTag(item)) node->setPosition(group->convertToNodeSpace(corners[item]));
        }
    }
}

// Hides the hidden and rest markers of every item and puts each picture on its hidden marker's
// pose.
void MainMenuScene::resetDecorations()
{
    for (int pack = 0; pack < GameProgress::kPackCount; ++pack) {
        Node* group = getDecorationGroup(pack);
        if (!group) continue;
        for (Node* item : group->getChildren()) {
            Node* picture = item->getChildByTag(0);
            Node* hidden = item->getChildByTag(kHiddenMarker);
            Node* rest = item->getChildByTag(kRestMarker);
            if (hidden) hidden->setVisible(false);
            if (rest) rest->setVisible(false);
            if (picture && hidden) copyMarker(picture, hidden);
        }
    }
}

void MainMenuScene::updateDecoration(Node* group)
{
    if (!group) return;
    Node* grid = getGrid(packOf(group));
    if (!grid) return;
    const float w = visibleSize().width;
    const float x = grid->getPositionX();
    // A group shows only while its grid's centre lies between 10% and 90% of the width. Outside
    // that range, side 0 selects the right marker as start and t = 0, so the pictures sit on the
    // right marker's pose.
    if (x < 0.1f * w || x > 0.9f * w) {
        placeDecorationItems(group, 0.0f, 0);
        group->setVisible(false);
        return;
    }
    group->setVisible(true);
    if (x < w / 2) {
        // t rises from 0 at 0.1w to 1 at the middle, then falls back to 0 at 0.9w: a grid at 0.3w
        // gives t = 0.5 from the hidden marker, and one at 0.7w gives t = 0.5 from the right
        // marker.
        placeDecorationItems(group, (x - 0.1f * w) / (0.4f * w), -1);
    } else {
        placeDecorationItems(group, 1.0f - (x - 0.5f * w) / (0.4f * w), 1);
    }
}

void MainMenuScene::placeDecorationItems(Node* group, float t, int side)
{
    for (Node* item : group->getChildren()) {
        Node* picture = item->getChildByTag(0);
        Node* from = item->getChildByTag(side < 0 ? kHiddenMarker : kRightMarker);
        Node* to = item->getChildByTag(kRestMarker);
        if (!picture || !from || !to) continue;
        // An item whose start and rest markers share a position keeps its own position and only
        // turns.
        if (from->getPosition() != to->getPosition()) {
            picture->setPosition(from->getPosition() + (to->getPosition() - from->getPosition()) * t);
        }
        picture->setRotation(from->getRotation() + (to->getRotation() - from->getRotation()) * t);
    }
}

void MainMenuScene::updateGridOrder()
{
    if (!currentGrid) return;
    for (int pack = 0; pack < GameProgress::kPackCount; ++pack) {
        // The middle grid draws over all others.
        if (Node* grid = getGrid(pack)) grid->setLocalZOrder(grid == currentGrid ? 3 : 2);
    }
    // Picks the previous grid when the middle grid sits left of the middle, else the next one.
    neighbourGrid = currentGrid->getPositionX() < visibleSize().width / 2 ? getPreviousGrid() : getNextGrid();
}

void MainMenuScene::layoutGrids()
{
    const Size visible = visibleSize();
    for (int pack = 0; pack < GameProgress::kPackCount; ++pack) {
        if (Node* grid = getGrid(pack)) grid->setPosition(-visible.width, visible.height / 2);
    }
    for (int pack = 0; pack < GameProgress::kPackCount; ++pack) {
        // Every grid but the middle one ends up parked just past the right edge.
        if (Node* grid = getGrid(pack); grid && grid != currentGrid) parkGrid(grid);
    }
    if (currentGrid) currentGrid->setPosition(screenMiddle());
}

void MainMenuScene::parkGrid(Node* grid)
{
    const Size visible = visibleSize();
    grid->setPosition(visible.width + gridWidth() / 2, visible.height / 2);
}

Node* MainMenuScene::getPreviousGrid()
{
    const int pack = packOf(currentGrid);
    // A negative pack, as for a null middle grid, yields no neighbour.
    return pack < 0 ? nullptr : getGrid(GameProgress::previousPack(pack));
}

Node* MainMenuScene::getNextGrid()
{
    const int pack = packOf(currentGrid);
    return pack < 0 ? nullptr : getGrid(GameProgress::nextPack(pack));
}

bool MainMenuScene::onGalleryTouchBegan(Touch* touch, Event*)
{
    // Same one-finger guard as the carousel. Unlike the carousel, it has no check of the busy
    // state.
    if (touchStart.x >= 0.0f || !currentGrid) return false;
    for (int pack = 0; pack < GameProgress::kPackCount; ++pack) {
        // Stops every grid's slide, not only the two in view, so no grid keeps moving under a new
        // drag.
        if (Node* grid = getGrid(pack)) grid->stopActionByTag(kMoveActionTag);
    }
    touchStart = touch->getLocation();
    dragOffset = visibleSize().width / 2 - currentGrid->getPositionX();
    // A grid caught while it still slides counts as dragged from the start: lifting the finger
    // must not open the picture under it.
    dragging = std::fabs(dragOffset) > dragThreshold;
    return true;
}

void MainMenuScene::onGalleryTouchMoved(Touch* touch, Event*)
{
    const float dx = touch->getLocation().x - touchStart.x;
    // Once set, dragging stays true until the next touch begins.
    if (!dragging && std::fabs(dx) > dragThreshold) dragging = true;
    if (dragging) dragGrids(dx - dragOffset);
}

void MainMenuScene::dragGrids(float offset)
{
    if (!currentGrid) return;
    const Size visible = visibleSize();
    const float gw = gridWidth();
    currentGrid->setPosition(visible.width / 2 + offset, visible.height / 2);
    Node* former = neighbourGrid;
    // A finger moving right (positive offset) brings the previous grid in from the left; a finger
    // moving left brings the next one in from the right.
    neighbourGrid = offset > 0.0f ? getPreviousGrid() : getNextGrid();
    // When the drag turns round, the grid that was coming in from the other side goes back out.
    if (former && former != neighbourGrid && former != currentGrid) parkGrid(former);
    if (!neighbourGrid) return;
    if (offset > 0.0f) {
        // The incoming grid starts fully outside the edge and follows the finger: with a grid 600
        // wide and an offset of 200, its centre sits at x = -100.
        neighbourGrid->setPosition(-gw / 2 + offset, visible.height / 2);
    } else {
        neighbourGrid->setPosition(visible.width + gw / 2 + offset, visible.height / 2);
    }
}

void MainMenuScene::onGalleryTouchEnded(Touch* touch, Event*) { finishGalleryTouch(touch, true); }

void MainMenuScene::onGalleryTouchCancelled(Touch* touch, Event*)
{
    // A touch the system took away was never a tap.
    finishGalleryTouch(touch, false);
}

void MainMenuScene::finishGalleryTouch(Touch* touch, bool mayTap)
{
    const Vec2 location = touch->getLocation();
    if (!dragging && mayTap) onClickGallery(location);
    // Judged by the finger's total travel, not the grid's position. A short swipe, or no
    // neighbour, snaps back; otherwise the neighbour becomes the middle grid.
    if (std::fabs(location.x - touchStart.x) < snapDistance || !neighbourGrid) {
        snapGrids();
    } else {
        std::swap(currentGrid, neighbourGrid);
        Node* former = neighbourGrid;
        // updateGridOrder restacks the z-orders but replaces neighbourGrid, so the former middle
        // grid is put back as neighbour for snapGrids to send out.
        updateGridOrder();
        neighbourGrid = former;
        snapGrids();
        playSoundEffect("gallery-scroll", false, 1.0f);
    }
    touchStart = Vec2(-1000.0f, -1000.0f);
}

void MainMenuScene::snapGrids()
{
    if (!currentGrid) return;
    const Size visible = visibleSize();
    const float gw = gridWidth();
    // One second per visible width of distance: a middle grid a quarter width off takes 0.25 s,
    // and the neighbour slides out in the same time toward whichever side it is on.
    const float duration = currentGrid->getPosition().distance(screenMiddle()) / visible.width;
    currentGrid->runAction(gridMove(duration, screenMiddle()));
    if (neighbourGrid) {
        const float parkedX = neighbourGrid->getPositionX() > visible.width / 2 ? visible.width + gw / 2 : -gw / 2;
        neighbourGrid->runAction(gridMove(duration, Vec2(parkedX, visible.height / 2)));
    }
}

void MainMenuScene::scrollGalleryToPrevious() { scrollGallery(-1); }

void MainMenuScene::scrollGalleryToNext() { scrollGallery(1); }

// Step -1 brings the previous pack's grid in from the left while the current one leaves to the
// right; step 1 does the opposite, both in kScrollDuration.
void MainMenuScene::scrollGallery(int step)
{
    if (!currentGrid) return;
    Node* incoming = getGrid(step < 0 ? GameProgress::previousPack(packOf(currentGrid))
                                      : GameProgress::nextPack(packOf(currentGrid)));
    if (!incoming) return;
    const Size visible = visibleSize();
    const float gw = gridWidth();
    const Vec2 leftOutside(-gw / 2, visible.height / 2);
    const Vec2 rightOutside(visible.width + gw / 2, visible.height / 2);
    neighbourGrid = currentGrid;
    currentGrid = incoming;
    currentGrid->setPosition(step < 0 ? leftOutside : rightOutside);
    currentGrid->runAction(gridMove(kScrollDuration, screenMiddle()));
    neighbourGrid->runAction(gridMove(kScrollDuration, step < 0 ? rightOutside : leftOutside));
    playSoundEffect("gallery-scroll", false, 1.0f);
}

bool MainMenuScene::gridsAreMoving() const
{
    // Any running action on either grid in view counts as movement.
    if (currentGrid && currentGrid->getNumberOfRunningActions() > 0) return true;
    return neighbourGrid && neighbourGrid->getNumberOfRunningActions() > 0;
}

void MainMenuScene::onClickGallery(const Vec2& location)
{
    // Taps are ignored while a grid in view still moves.
    if (!currentGrid || gridsAreMoving()) return;
    const Vec2 point = currentGrid->convertToNodeSpace(location);
    for (int picture = 0; picture < GameProgress::kPicturesPerPack; ++picture) {
        Node* slot = currentGrid->getChildByTag(picture);
        if (!slot || !slot->getBoundingBox().containsPoint(point)) continue;
        playSoundEffect("click", false, 1.0f);
        setInputEnabled(false);
        const int pack = packOf(currentGrid);
        // The picture opens from an action on the slot, so it runs during the action update rather
        // than inside the touch callback.
        slot->runAction(
            Sequence::create(CallFunc::create([this, pack, picture] { openPicture(pack, picture); }), nullptr));
        // One tap opens one picture, even where slots overlap.
        return;
    }
}

void MainMenuScene::openPicture(int pack, int picture)
{
    GameProgress::setCurrent(pack, picture);
    // Clearing the last finished picture to (-1, -1) makes markLastFinishedPicture skip its mark.
    GameProgress::setLastFinished(-1, -1);
    transitionIn();
}
