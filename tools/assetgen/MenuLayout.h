#pragma once
// Sizes and names of the main menu's resources, in hd pixels like the rest
// of the bundle (the sd set is half). The menu's scene file positions
// everything in percent of a parent whose size comes from an image, so the
// same file lays itself out on every screen the content scale serves.
#include <string>

namespace assetgen {

// A pack page: the card (the picture container, also the tap area) with the
// title above it, on a transparent page frame.
constexpr int kPageWidth = 1040, kPageHeight = 1000;
constexpr int kCardWidth = 1000, kCardHeight = 720;
constexpr double kCardCentreY = 0.40;  // share of the page's height
constexpr double kTitleCentreY = 0.89;
constexpr int kTitleWidth = 760, kTitleHeight = 150;

// A gallery: 3 rows of 4 slots; a slot is a card a little larger than a preview.
constexpr int kSlotPixels = 288;
constexpr int kSlotGap = 36;
constexpr int kGridColumns = 4, kGridRows = 3;
constexpr int kGridWidth = kGridColumns * kSlotPixels + (kGridColumns - 1) * kSlotGap;
constexpr int kGridHeight = kGridRows * kSlotPixels + (kGridRows - 1) * kSlotGap;

// Decorations framing a gallery; an item's markers are placed in a
// transparent anchor frame, so one percent is one hd pixel from its corner.
constexpr int kDecorationMenuPixels = 180;
constexpr int kAnchorPixels = 100;

constexpr int kArrowPixels = 170;
constexpr int kParentButtonWidth = 300, kParentButtonHeight = 130;

const char* const kMenuSceneFile = "Main-Menu.ccbi";
const char* const kMenuSheet = "menu/common";  // decorations and the transparent frames
const char* const kMenuAnchorFrame = "menu-anchor.png";
const char* const kMenuPageFrame = "menu-page.png";
const char* const kEmptyGridFile = "empty-grid.png";

inline std::string pageSheetBase(int pack) { return "menu/page" + std::to_string(pack + 1); }
inline std::string menuDecorationFrame(int pack, int index)
{
    return "menu-decor-p" + std::to_string(pack + 1) + "-" + std::to_string(index + 1) + ".png";
}
// The slot card lives in the pack's preview sheet, so loading the menu brings the previews in.
inline std::string slotFrame(int pack) { return "g" + std::to_string(pack + 1) + "-slot.png"; }

// Title images by pack number, as the menu loads them.
const char* const kTitleFiles[] = {"title-animals.png", "title-halloween.png",   "title-fairy.png",
                                   "title-sweets.png",  "title-space.png",       "title-christmas.png",
                                   "title-sea.png",     "title-professions.png", "title-dinosaurs.png"};

}  // namespace assetgen
