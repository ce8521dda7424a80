// Which of the menu's page sheets and preview sheets hold their pixels. In the carousel only the
// five tracked pages can come into view before the carousel re-anchors on another page, and a tap
// on the page in the middle opens its gallery; in a gallery the current grid (and the one sliding
// beside it) and the grids of the packs on either side are what a swipe or an arrow brings in.
// Those are kept, or decoded off the main thread while they wait outside the screen; whatever of
// them reaches the screen is read at once if its pixels have not arrived yet, so nothing is ever
// drawn empty. Everything else gives its pixels back, and while another scene covers the menu
// nothing of its pages and galleries is kept.

#include "menu/MainMenuScene.h"
#include "renderer/WindowReach.h"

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

namespace {

// Whether any part of the node or its visible descendants can cover a pixel of the window: their
// boxes in world points against the window's pixel centres, the rule sprites are culled by (so a
// grid parked against the edge does not count).
bool reachesScreen(const Node* node, const Rect& pixelCentres)
{
    if (!node->isVisible()) return false;
    const Size& size = node->getContentSize();
    if (size.width > 0 && size.height > 0) {
        const Vec3 corners[4] = {Vec3(0, 0, 0), Vec3(size.width, 0, 0), Vec3(0, size.height, 0),
                                 Vec3(size.width, size.height, 0)};
        if (cornersReach(node->getNodeToWorldTransform(), corners, pixelCentres)) return true;
    }
    for (const Node* child : node->getChildren()) {
        if (reachesScreen(child, pixelCentres)) return true;
    }
    return false;
}

}  // namespace

std::vector<Node*> MainMenuScene::trackedPages() const
{
    std::vector<Node*> pages;
    for (Node* page : {currentPage, previousPage, nextPage, farPreviousPage, farNextPage}) {
        if (page && page->isVisible()) pages.push_back(page);
    }
    return pages;
}

std::vector<Node*> MainMenuScene::trackedGrids() const
{
    std::vector<Node*> grids;
    if (!currentGrid || !currentGrid->isVisible()) return grids;
    const int pack = packOf(currentGrid);
    for (int neighbour : {GameProgress::previousPack(pack), GameProgress::nextPack(pack)}) {
        if (Node* grid = getGrid(neighbour)) grids.push_back(grid);
    }
    grids.push_back(currentGrid);
    if (neighbourGrid) grids.push_back(neighbourGrid);
    return grids;
}

MenuTextureResidency::GroupMask MainMenuScene::shownTextureGroups() const
{
    const Rect screen = windowPixelCentres();
    MenuTextureResidency::GroupMask shown = 0;
    for (const Node* page : trackedPages()) {
        if (reachesScreen(page, screen)) shown |= pageGroup(packOf(page));
    }
    for (const Node* grid : trackedGrids()) {
        if (reachesScreen(grid, screen)) shown |= gridGroup(packOf(grid));
    }
    return shown;
}

MenuTextureResidency::GroupMask MainMenuScene::soonTextureGroups() const
{
    MenuTextureResidency::GroupMask soon = 0;
    for (const Node* page : trackedPages()) soon |= pageGroup(packOf(page));
    const std::vector<Node*> grids = trackedGrids();
    for (const Node* grid : grids) soon |= gridGroup(packOf(grid));
    // In the carousel a tap opens the gallery of the page in the middle: its grid shows in that
    // very frame, so it waits ready.
    if (grids.empty() && currentPage && currentPage->isVisible()) soon |= gridGroup(packOf(currentPage));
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
