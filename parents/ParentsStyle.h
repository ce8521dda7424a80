#pragma once
// The grown-up area's look: its palette, its fonts, its tinted icons and its text labels.

#include <string>

#include "base/ccTypes.h"

#include "math/CCGeometry.h"

namespace cocos2d {
class Node;
class Sprite;
class Label;
}  // namespace cocos2d
class LocalLabel;

namespace parents_colours {
const cocos2d::Color3B kAccent(124, 115, 163);
const cocos2d::Color3B kText(60, 56, 81);
const cocos2d::Color3B kSecondary(146, 142, 164);
const cocos2d::Color3B kPageBackground(236, 234, 243);
const cocos2d::Color3B kPanelBackground(59, 55, 80);
const cocos2d::Color3B kContentBackground(255, 255, 255);
const cocos2d::Color3B kSwitchTrackOff(210, 210, 210);
const cocos2d::Color3B kSelectedRow(241, 241, 245);
const cocos2d::Color3B kFeatureCheck(135, 235, 215);
const cocos2d::Color4B kDimOverlay(0, 0, 0, 100);
// Separators are drawn in the secondary colour at this opacity.
const uint8_t kSeparatorOpacity = 100;
}  // namespace parents_colours

extern const char* const kRegularFontFile;
extern const char* const kBoldFontFile;
extern const char* const kSystemFont;
extern const char* const kSystemBoldFont;

// The kinds of createIcon.
enum ParentsIcon {
    kIconBackWhite = 0,
    kIconArrowDown = 1,
    kIconArrowUp = 2,
    kIconArrowRight = 3,
    kIconFeatureCheck = 4,
    kIconBack = 6,
    kIconLargeCheck = 7,
};

// A tinted icon as wide as 0.8 of the small font size (1.5 times that for the large check);
// null, with a log line, when the kind is unknown or its image is missing.
cocos2d::Sprite* createIcon(int kind);

// A label in Inter (bold or regular) of font size `type`, left and top aligned, drawn in
// `colour`; with a width it wraps at that width with 1.2 times the line height.
LocalLabel* createTextLabel(const std::string& text, int type, const cocos2d::Color3B& colour, bool bold = false,
                            float width = 0.0f);
// The same in the system font (used for language names, whose scripts Inter lacks).
cocos2d::Label* createSystemFontLabel(const std::string& text, int type, const cocos2d::Color3B& colour,
                                      bool bold = false, float width = 0.0f);

// The background of the panel or the content area, filling `size` from the parent's origin:
// rounded corners, but square on a phone held upright, where the areas meet the screen's edges.
void addAreaBackground(cocos2d::Node* parent, const cocos2d::Color3B& colour, const cocos2d::Size& size);
