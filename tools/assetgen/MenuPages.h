#pragma once
// The pack pages of the main menu as data: for each pack, the tree of nodes
// inside its card (tags, places, pivots, first visibility) and the artwork of
// every frame they show. The same description feeds the page sheets (what to
// draw) and the scene file (where it goes), so the two always agree.
#include <string>
#include <vector>

#include "PackList.h"

namespace assetgen {

// How one frame of a page sheet is drawn.
struct PageArt {
    std::string code;           // OpenMoji artwork; empty for a drawn shape
    std::string shape;          // "card", "box", "lid", "eye", "water", "sand" (drawn when `code` is empty)
    int width = 0, height = 0;  // hd pixels, even
    bool mirror = false;
    double rotate = 0;  // degrees, clockwise on screen
    Rgb tint;
    double tintAmount = 0;          // 0 keeps the artwork's colours
    double cutFrom = 0, cutTo = 1;  // horizontal slice of the square artwork
    double squash = 1;              // height factor
    std::string overlay;            // a smaller artwork in the top-right corner
    std::string thread;             // "top": a thread from the top edge down to the artwork
    Rgb colour;                     // of a drawn shape
};

struct PageNode {
    int tag = -1;               // -1: untagged
    std::string frame;          // sprite frame in the pack's page sheet
    int width = 0, height = 0;  // the frame's size
    double x = 0, y = 0;        // anchor point in card pixels, origin bottom-left
    double anchorX = 0.5, anchorY = 0.5;
    bool visible = true;
    int opacity = 255;
    std::vector<PageNode> children;  // in drawing order: a child always draws over its parent
};

struct PageSpec {
    int pack = 0;
    PageNode card;                                        // the picture container
    std::vector<std::pair<std::string, PageArt>> frames;  // name and drawing of every frame the tree uses
};

PageSpec buildPageSpec(int pack);

// The five decorations framing a pack's gallery (artwork codes).
const std::vector<std::string>& menuDecorationCodes(int pack);

}  // namespace assetgen
