#include "MenuScene.h"

#include "BundleLayout.h"
#include "MenuLayout.h"
#include "PackList.h"
#include "PictureScene.h"

namespace assetgen {
namespace {

using cocosbuilder::CCBNodeDesc;
using cocosbuilder::PositionType;
using cocosbuilder::SizeType;

constexpr int kPageTag = 100, kDecorationTag = 200, kGridTag = 300;
constexpr int kTitleTag = -100;
constexpr int kDecorationItems = 5;

std::string sheetOf(const std::string& base) { return base + ".plist"; }

void setPercent(CCBNodeDesc& node, double x, double y)
{
    node.setPosition(static_cast<float>(x), static_cast<float>(y), PositionType::PERCENT);
}

// Page nodes are given in card pixels; the file wants each in percent of its parent's frame.
void writePageNode(CCBNodeDesc& parent, const PageNode& node, const PageNode* parentSpec, int pack)
{
    CCBNodeDesc& out = parent.addChild(CCBNodeDesc("CCSprite"));
    out.setSpriteFrame(sheetOf(pageSheetBase(pack)), node.frame);
    if (node.anchorX != 0.5 || node.anchorY != 0.5)
        out.setAnchorPoint(static_cast<float>(node.anchorX), static_cast<float>(node.anchorY));
    if (parentSpec) {
        double left = parentSpec->x - parentSpec->anchorX * parentSpec->width;
        double bottom = parentSpec->y - parentSpec->anchorY * parentSpec->height;
        setPercent(out, (node.x - left) * 100.0 / parentSpec->width, (node.y - bottom) * 100.0 / parentSpec->height);
    } else {
        setPercent(out, 50, kCardCentreY * 100);
    }
    if (node.tag != -1) out.setTag(node.tag);
    if (!node.visible) out.setVisible(false);
    if (node.opacity != 255) out.setOpacity(static_cast<uint8_t>(node.opacity));
    for (const PageNode& child : node.children) writePageNode(out, child, &node, pack);
}

void addPage(CCBNodeDesc& root, const PageSpec& page)
{
    CCBNodeDesc& frame = root.addChild(CCBNodeDesc("CCSprite"));
    frame.setSpriteFrame(sheetOf(kMenuSheet), kMenuPageFrame);
    setPercent(frame, 50, 42);
    frame.setTag(kPageTag + page.pack);
    writePageNode(frame, page.card, nullptr, page.pack);
    // The title holder turns about its own point; the menu hangs the title on its inner node.
    CCBNodeDesc& title = frame.addChild(CCBNodeDesc("CCNode"));
    setPercent(title, 50, kTitleCentreY * 100);
    title.setTag(kTitleTag);
    CCBNodeDesc& inner = title.addChild(CCBNodeDesc("CCNode"));
    inner.setTag(kTitleTag);
}

// An anchor frame is kAnchorPixels wide, so percent 50 + d is d hd pixels from its centre.
void placeOnAnchor(CCBNodeDesc& node, const DecorationMarker& marker)
{
    setPercent(node, 50 + marker.dx * 100.0 / kAnchorPixels, 50 + marker.dy * 100.0 / kAnchorPixels);
    if (marker.rotation != 0) node.setRotation(static_cast<float>(marker.rotation));
    if (marker.scale != 1) node.setScale(static_cast<float>(marker.scale), static_cast<float>(marker.scale));
}

void addDecorations(CCBNodeDesc& root, int pack)
{
    CCBNodeDesc& group = root.addChild(CCBNodeDesc("CCNode"));
    setPercent(group, 50, 50);
    group.setTag(kDecorationTag + pack);
    group.setVisible(false);
    for (int item = 0; item < kDecorationItems; ++item) {
        CCBNodeDesc& holder = group.addChild(CCBNodeDesc("CCSprite"));
        holder.setSpriteFrame(sheetOf(kMenuSheet), kMenuAnchorFrame);
        holder.setTag(item);
        std::vector<DecorationMarker> markers = decorationMarkers(item);
        CCBNodeDesc& picture = holder.addChild(CCBNodeDesc("CCSprite"));
        picture.setSpriteFrame(sheetOf(kMenuSheet), menuDecorationFrame(pack, item));
        placeOnAnchor(picture, markers[0]);
        picture.setTag(0);
        for (int m = 0; m < 3; ++m) {
            CCBNodeDesc& marker = holder.addChild(CCBNodeDesc("CCNode"));
            placeOnAnchor(marker, markers[m]);
            marker.setTag(m + 1);
        }
    }
}

void addGrid(CCBNodeDesc& root, int pack)
{
    CCBNodeDesc& grid = root.addChild(CCBNodeDesc("CCSprite"));
    grid.setSpriteFrame("", kEmptyGridFile);
    setPercent(grid, 50, 50);
    grid.setTag(kGridTag + pack);
    grid.setVisible(false);
    for (int slot = 0; slot < kGridColumns * kGridRows; ++slot) {
        int row = slot / kGridColumns, column = slot % kGridColumns;
        double x = column * (kSlotPixels + kSlotGap) + kSlotPixels / 2.0;
        double yFromTop = row * (kSlotPixels + kSlotGap) + kSlotPixels / 2.0;
        CCBNodeDesc& node = grid.addChild(CCBNodeDesc("CCSprite"));
        node.setSpriteFrame(sheetOf(previewSheetBase(pack)), slotFrame(pack));
        setPercent(node, x * 100.0 / kGridWidth, (kGridHeight - yFromTop) * 100.0 / kGridHeight);
        node.setTag(slot);
    }
}

}  // namespace

std::vector<DecorationMarker> decorationMarkers(int item)
{
    // Outward directions of the corners: top-left, top-right, bottom-left, bottom-right, bottom-middle.
    const int sx[] = {-1, 1, -1, 1, 0}, sy[] = {1, 1, -1, -1, -1};
    const double restRotation[] = {-12, 12, 10, -10, 0};
    // Clear of the back button above the top-left item, the arrows and the grid on the narrowest screen.
    DecorationMarker rest{-sx[item] * 150.0, sy[item] > 0 ? -300.0 : 170.0, restRotation[item], 1.0};
    if (item == 4) rest = {0, 80, 0, 0.6};
    // A picture keeps its scale while it slides between markers with its grid, so all three share
    // the resting scale: the decorations look the same however the gallery was reached.
    DecorationMarker hidden{rest.dx + sx[item] * 420.0, rest.dy + sy[item] * 420.0, rest.rotation - 60, rest.scale};
    DecorationMarker right{rest.dx + 600.0, rest.dy, rest.rotation + 60, rest.scale};
    return {hidden, rest, right};
}

std::vector<uint8_t> writeMenuScene(const std::vector<PageSpec>& pages, std::string& error)
{
    cocosbuilder::CCBDocument document;
    CCBNodeDesc& root = document.root;
    root = CCBNodeDesc("MainMenuScene");
    root.setContentSize(100, 100, SizeType::PERCENT);
    CCBNodeDesc& bg = root.addChild(CCBNodeDesc("CCSprite"));
    bg.setSpriteFrame("", "main-menu-bg.png");
    setPercent(bg, 50, 50);
    bg.assignToDocumentRoot("bg");
    for (const PageSpec& page : pages) addPage(root, page);
    for (int p = 0; p < kPackCount; ++p) addDecorations(root, p);
    for (int p = 0; p < kPackCount; ++p) addGrid(root, p);
    return writeSceneDocument(document, error);
}

}  // namespace assetgen
