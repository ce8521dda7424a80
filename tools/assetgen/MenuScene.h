#pragma once
// "Main-Menu.ccbi": the menu's node graph. The root (class "MainMenuScene")
// fills the screen and holds the background (member "bg"), a page per pack
// (tag 100 + pack: card -10, title holder -100 / -100), a decoration group per
// pack (200 + pack: items 0..4, each a picture 0 and markers 1, 2, 3) and a
// gallery grid per pack (300 + pack: slots 0..11, 3 rows of 4, slot 0 top left).
#include <cstdint>
#include <string>
#include <vector>

#include "MenuPages.h"

namespace assetgen {

struct DecorationMarker {
    double dx = 0, dy = 0;  // hd pixels from the item's screen corner
    double rotation = 0, scale = 1;
};
// Markers 1 (hidden), 2 (rest) and 3 (right-hand) of decoration item 0..4.
std::vector<DecorationMarker> decorationMarkers(int item);

// The bytes of the scene file; empty with `error` set when the writer fails.
std::vector<uint8_t> writeMenuScene(const std::vector<PageSpec>& pages, std::string& error);

}  // namespace assetgen
