// Which of the menu's page sheets and preview sheets hold their pixels. In the carousel only the
// five tracked pages can come into view before the carousel re-anchors on another page: three are
// shown, the two far pages wait just outside the screen. In a gallery the current grid (and the
// one sliding beside it) are shown, and the grids of the packs on either side are what a swipe or
// an arrow brings in next. What waits outside is read a file per frame. Everything else gives
// its pixels back, and while another scene covers the menu nothing of its pages and galleries is
// kept.

#include "menu/MainMenuScene.h"

using namespace cocos2d;

namespace {

// Group numbers: page p is group p, grid p is group kGridGroupBase + p.
constexpr int kGridGroupBase = GameProgress::kPackCount;

MenuTextureResidency::GroupMask bit(int group) { return MenuTextureResidency::GroupMask{1} << group; }

}  // namespace

void MainMenuScene::groupTextures()
{
    for (int pack = 0; pack < GameProgress::kPackCount; ++pack) {
        textureResidency.addGroup(pack, getPage(pack));
        textureResidency.addGroup(kGridGroupBase + pack, getGrid(pack));
    }
    textureResidency.pinTexturesOutsideGroups(this);
}

MenuTextureResidency::GroupMask MainMenuScene::pageGroup(int pack) { return bit(pack); }

MenuTextureResidency::GroupMask MainMenuScene::gridGroup(int pack) { return bit(kGridGroupBase + pack); }

MenuTextureResidency::GroupMask MainMenuScene::shownTextureGroups() const
{
    MenuTextureResidency::GroupMask shown = 0;
    for (const Node* page : {currentPage, previousPage, nextPage}) {
        if (page && page->isVisible()) shown |= pageGroup(packOf(page));
    }
    if (currentGrid && currentGrid->isVisible()) {
        shown |= gridGroup(packOf(currentGrid));
        if (neighbourGrid) shown |= gridGroup(packOf(neighbourGrid));
    }
    return shown;
}

MenuTextureResidency::GroupMask MainMenuScene::soonTextureGroups() const
{
    MenuTextureResidency::GroupMask soon = 0;
    for (const Node* page : {farPreviousPage, farNextPage}) {
        if (page && page->isVisible()) soon |= pageGroup(packOf(page));
    }
    if (currentGrid && currentGrid->isVisible()) {
        const int pack = packOf(currentGrid);
        soon |= gridGroup(GameProgress::previousPack(pack)) | gridGroup(GameProgress::nextPack(pack));
    }
    return soon;
}

void MainMenuScene::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags)
{
    // Right before drawing: whatever this frame's touches and actions moved into reach is read
    // in before it is drawn.
    textureResidency.apply(shownTextureGroups(), soonTextureGroups());
    GameLayer::visit(renderer, parentTransform, parentFlags);
}

void MainMenuScene::releaseHiddenTextures() { textureResidency.apply(0, 0); }
