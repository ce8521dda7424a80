// The carousel of pack pages (state 0): a ring in the packs' display order, five pages tracked
// around the one in the middle, everything following the finger.

#include <cmath>

#include "common/SoundHelper.h"
#include "game/GameSceneNodes.h"
#include "menu/MainMenuScene.h"

using namespace cocos2d;

namespace {

// Scale of a page whose centre sits on either screen edge (x = 0 or x = visible width);
// updatePageScale runs linearly between this and largestPageScale at the middle.
constexpr float kEdgePageScale = 0.65f;
// A single touch move longer than this share of the visible width turns the carousel at once,
// without dragging: on a 1024-wide screen, more than 20.48 points between two move events.
constexpr float kQuickSwipeFraction = 0.02f;
// Snap time per visible width of distance between the middle page and the screen's middle: a page
// 0.2 widths off springs back in 0.5 s, and one already centred in 0 s.
constexpr float kSnapSecondsPerWidth = 2.5f;

float visibleWidth() { return Director::getInstance()->getVisibleSize().width; }

float visibleHeight() { return Director::getInstance()->getVisibleSize().height; }

// Position of `pack` in GameProgress::packOrder; a pack not found counts as the first in display
// order.
int displayIndexOf(int pack)
{
    for (int i = 0; i < GameProgress::kPackCount; ++i) {
        if (GameProgress::packOrder[i] == pack) return i;
    }
    return 0;
}

void setZOrder(Node* node, int z)
{
    if (node) node->setLocalZOrder(z);
}

void placeAt(Node* node, const Vec2& position)
{
    if (node) node->setPosition(position);
}

}  // namespace

float MainMenuScene::largestPageScale()
{
    const float width = visibleWidth();
    // The widths are compared exactly, so every other phone width, and every non-phone device,
    // gets 1.
    return game::isPhoneDevice() && (width == 1136.0f || width == 960.0f) ? 0.87f : 1.0f;
}

// Gives the middle page z-order 13, its two neighbours 12 and the two far pages 11, so nearer
// pages draw over farther ones. Every page's rotation is also cleared.
void MainMenuScene::updateNeighbourPages()
{
    if (!currentPage) return;
    currentPage->setLocalZOrder(13);
    const int index = displayIndexOf(packOf(currentPage));
    const int count = GameProgress::kPackCount;
    // Wraps display indices around the ring: with nine packs, index -1 becomes (-1 % 9 + 9) % 9 =
    // 8 and index 10 becomes 1. getPage may still return null when the scene file lacks that page.
    auto pageAt = [this](int i) { return getPage(GameProgress::packOrder[(i % count + count) % count]); };
    nextPage = pageAt(index + 1);
    farNextPage = pageAt(index + 2);
    previousPage = pageAt(index - 1);
    farPreviousPage = pageAt(index - 2);
    setZOrder(nextPage, 12);
    setZOrder(previousPage, 12);
    setZOrder(farNextPage, 11);
    setZOrder(farPreviousPage, 11);
    for (int pack = 0; pack < GameProgress::kPackCount; ++pack) {
        if (Node* page = getPage(pack)) page->setRotation(0.0f);
    }
}

void MainMenuScene::layoutPages()
{
    const float w = visibleWidth();
    const float y = pageHeightFactor * visibleHeight();
    // Every page first goes 2.5 widths to the right, out of view, so untracked pages never linger
    // on screen; the five tracked ones then sit half a width apart around the middle.
    for (int pack = 0; pack < GameProgress::kPackCount; ++pack) placeAt(getPage(pack), Vec2(2.5f * w, y));
    placeAt(currentPage, Vec2(w / 2, y));
    placeAt(nextPage, Vec2(w, y));
    placeAt(previousPage, Vec2(0.0f, y));
    placeAt(farNextPage, Vec2(1.5f * w, y));
    placeAt(farPreviousPage, Vec2(-0.5f * w, y));
}

void MainMenuScene::updatePageScale(Node* page)
{
    if (!page) return;
    const float half = visibleWidth() / 2;
    const float m = largestPageScale();
    const float x = page->getPositionX();
    // Piecewise linear: largest scale m at the middle, kEdgePageScale at either edge, still
    // falling beyond them. With m = 1, x = w/4 gives 0.825 and x = 1.5w gives 0.3. The clamp keeps
    // the result between 0 and m.
    float s =
        x < half ? kEdgePageScale + (m - kEdgePageScale) * x / half : m + (kEdgePageScale - m) * (x - half) / half;
    s = std::max(0.0f, std::min(s, m));
    page->setScale(s);
}

void MainMenuScene::updateTitleRotation(Node* page)
{
    Node* title = page ? page->getChildByTag(kTitleTag) : nullptr;
    // -90 degrees on the left edge, 0 in the middle, +90 on the right edge.
    if (title) title->setRotation(-90.0f + 180.0f * page->getPositionX() / visibleWidth());
}

// Only the middle page and its two neighbours spring back. The far pages jump, since they sit out
// of view. The move tag lets stopPageMoves cancel the springs when a new touch lands.
void MainMenuScene::snapPages()
{
    if (!currentPage) return;
    const float w = visibleWidth();
    const float y = pageHeightFactor * visibleHeight();
    const float duration = kSnapSecondsPerWidth * currentPage->getPosition().distance(Vec2(w / 2, y)) / w;
    auto spring = [duration](Node* page, const Vec2& target) {
        if (!page) return;
        Action* move = EaseBackOut::create(MoveTo::create(duration, target));
        move->setTag(kMoveActionTag);
        page->runAction(move);
    };
    spring(currentPage, Vec2(w / 2, y));
    spring(nextPage, Vec2(w, y));
    spring(previousPage, Vec2(0.0f, y));
    placeAt(farPreviousPage, Vec2(-0.5f * w, y));
    placeAt(farNextPage, Vec2(1.5f * w, y));
}

void MainMenuScene::dragPages(float offset)
{
    const float w = visibleWidth();
    const float y = pageHeightFactor * visibleHeight();
    placeAt(currentPage, Vec2(w / 2 + offset, y));
    placeAt(nextPage, Vec2(w + offset, y));
    placeAt(previousPage, Vec2(offset, y));
    placeAt(farPreviousPage, Vec2(-w / 2 + offset, y));
    placeAt(farNextPage, Vec2(1.5f * w + offset, y));
}

void MainMenuScene::stopPageMoves()
{
    for (Node* page : {currentPage, previousPage, nextPage, farPreviousPage, farNextPage}) {
        if (page) page->stopActionByTag(kMoveActionTag);
    }
}

bool MainMenuScene::onCarouselTouchBegan(Touch* touch, Event*)
{
    // touchStart.x is negative only while no touch is being followed (it starts at -100 and is
    // reset to -1000 when a touch ends), so a second finger is refused.
    if (state == kStateBusy || touchStart.x >= 0.0f || !currentPage) return false;
    stopPageMoves();
    touchStart = touch->getLocation();
    // How far the middle page still is from the middle, for example mid-spring; dragPages
    // subtracts it, so the caught page does not jump under the finger.
    dragOffset = visibleWidth() / 2 - currentPage->getPositionX();
    dragging = false;
    return true;
}

void MainMenuScene::turnCarouselTo(Node* page)
{
    if (!page) return;
    currentPage = page;
    updateNeighbourPages();
    snapPages();
    playSoundEffect("gallery-scroll-short", false, 1.0f);
}

void MainMenuScene::reanchorTo(Node* page, Touch* touch)
{
    // Shifting touchStart by the page's distance from the middle makes the next dragPages call
    // continue from where the page now is: the new middle page lands at its old x plus the
    // finger's further travel.
    const float shift = visibleWidth() / 2 - page->getPositionX();
    currentPage = page;
    updateNeighbourPages();
    touchStart = touch->getLocation() + Vec2(shift, 0.0f);
    // The page caught under the finger stays where it is: the offset it was caught with belonged
    // to the page that was in the middle before.
    dragOffset = 0.0f;
}

void MainMenuScene::onCarouselTouchMoved(Touch* touch, Event*)
{
    // Moves are ignored while the middle page runs any action, such as a snap or a turn started by
    // a quick swipe.
    if (!currentPage || currentPage->getNumberOfRunningActions() > 0) return;
    const float w = visibleWidth();
    const Vec2 location = touch->getLocation();
    const float dx = location.x - touchStart.x;
    if (!dragging && std::fabs(dx) > dragThreshold) dragging = true;

    const float previousX = touch->getPreviousLocation().x;
    if (std::fabs(previousX - location.x) > kQuickSwipeFraction * w) {
        // A finger moving left (previous x greater than current x) brings the next page in.
        turnCarouselTo(previousX > location.x ? nextPage : previousPage);
        return;
    }
    if (!dragging) return;
    dragPages(dx - dragOffset);
    // Once a neighbour comes within reanchorDistance of the middle, it becomes the middle page and
    // the ring's tracked pages shift along, so a long drag can pass several pages.
    if (previousPage && std::fabs(previousPage->getPositionX() - w / 2) < reanchorDistance) {
        reanchorTo(previousPage, touch);
    }
    if (nextPage && std::fabs(nextPage->getPositionX() - w / 2) < reanchorDistance) {
        reanchorTo(nextPage, touch);
    }
}

void MainMenuScene::onCarouselTouchEnded(Touch* touch, Event*) { finishCarouselTouch(touch, true); }

void MainMenuScene::onCarouselTouchCancelled(Touch* touch, Event*)
{
    // A touch the system took away was never a tap.
    finishCarouselTouch(touch, false);
}

void MainMenuScene::finishCarouselTouch(Touch* touch, bool mayTap)
{
    // Only a touch that never passed the drag threshold counts as a tap.
    if (!dragging && mayTap) onPageTapped(touch->getLocation());
    if (currentPage && currentPage->getNumberOfRunningActions() == 0) {
        const float w = visibleWidth();
        const float x = currentPage->getPositionX();
        // Near the middle the pages spring back; otherwise the carousel turns toward the side the
        // page was pulled to, and a page left of the middle brings the next one.
        if (std::fabs(x - w / 2) < snapDistance) {
            snapPages();
        } else {
            turnCarouselTo(x < w / 2 ? nextPage : previousPage);
        }
    }
    touchStart = Vec2(-1000.0f, -1000.0f);
}

void MainMenuScene::onPageTapped(const Vec2& location)
{
    Node* area = currentPage ? currentPage->getChildByTag(kPictureAreaTag) : nullptr;
    // The touch is converted into the page's space because the picture area's bounding box is
    // expressed in its parent page's coordinates.
    if (!area || !area->getBoundingBox().containsPoint(currentPage->convertToNodeSpace(location))) return;
    playSoundEffect("click", false, 1.0f);
    // Input goes off before moveToGallery, so no touch reaches the carousel during the transition.
    setInputEnabled(false);
    moveToGallery();
}
