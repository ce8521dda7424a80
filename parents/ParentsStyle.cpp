/*
 * Builds the grown-up area's visual pieces from shared rules. A table maps each icon kind to an
 * image, a tint and a size factor, and createIcon scales that image against the small font size.
 * Both label builders end in finishLabel, which handles wrapping and colour, and the Inter label
 * falls back to the system font when it cannot be made. Area backgrounds are a plain rectangle or
 * a rounded one, chosen by layout class.
 */
#include "parents/ParentsStyle.h"

#include <map>

#include "2d/CCLabel.h"
#include "2d/CCLayer.h"
#include "2d/CCSprite.h"
#include "base/CCConsole.h"
#include "common/LayoutHelpers.h"
#include "parents/LocalLabel.h"
#include "parents/ParentsMetrics.h"

const char* const kRegularFontFile = "fonts/Inter-Regular.ttf";
const char* const kBoldFontFile = "fonts/Inter-Bold.ttf";
const char* const kSystemFont = "Helvetica";
const char* const kSystemBoldFont = "Helvetica-Bold";

namespace {

// One row of the icon table: the image path, the colour it is tinted with, and a multiplier on the
// base icon width.
struct IconKind {
    const char* image;
    cocos2d::Color3B tint;
    float sizeFactor;
};

// Built once on first use. Two kinds can share an image and differ only in tint or size factor.
const std::map<int, IconKind>& iconKinds()
{
    using namespace parents_colours;
    static const std::map<int, IconKind> kinds = {
        {kIconBackWhite, {"parents-page/arrow-back.png", cocos2d::Color3B::WHITE, 1.0f}},
        {kIconArrowDown, {"parents-page/arrow-down.png", kAccent, 1.0f}},
        {kIconArrowUp, {"parents-page/arrow-up.png", kAccent, 1.0f}},
        {kIconArrowRight, {"parents-page/arrow-right.png", kAccent, 1.0f}},
        {kIconFeatureCheck, {"parents-page/check.png", kFeatureCheck, 1.0f}},
        {kIconBack, {"parents-page/arrow-back.png", kAccent, 1.0f}},
        {kIconLargeCheck, {"parents-page/check.png", kAccent, 1.5f}},
    };
    return kinds;
}

// Text is drawn white and coloured through the node colour, so fades and tints act on it.
template <typename LabelType>
LabelType* finishLabel(LabelType* label, const cocos2d::Color3B& colour, float width)
{
    // A zero width leaves the label unwrapped on a single line; any other width fixes the wrap
    // width and lets the height grow with the text.
    if (width != 0.0f) {
        label->setDimensions(width, 0.0f);
        label->setLineHeight(label->getLineHeight() * 1.2f);
    }
    label->setTextColor(cocos2d::Color4B::WHITE);
    label->setColor(colour);
    return label;
}

}  // namespace

cocos2d::Sprite* createIcon(int kind)
{
    const auto found = iconKinds().find(kind);
    if (found == iconKinds().end()) {
        cocos2d::log("createIcon(): no icon of kind %d", kind);
        return nullptr;
    }
    cocos2d::Sprite* icon = createSprite(found->second.image);
    // A zero width would make the scale below divide by zero, so an empty image is refused just
    // like a missing one.
    if (!icon || icon->getContentSize().width <= 0.0f) {
        cocos2d::log("createIcon(): missing image %s", found->second.image);
        return nullptr;
    }
    // Scales the image to a target width rather than a fixed factor. With a small font size of 20
    // and a 32-wide image, 20 * 0.8 * 1.0 / 32 = 0.5, so the icon is drawn 16 wide; the large
    // check comes out 24 wide.
    icon->setScale(getFontSize(kSmallFontSize) * 0.8f * found->second.sizeFactor / icon->getContentSize().width);
    icon->setColor(found->second.tint);
    return icon;
}

LocalLabel* createTextLabel(const std::string& text, int type, const cocos2d::Color3B& colour, bool bold, float width)
{
    const float size = getFontSize(type);
    LocalLabel* label =
        LocalLabel::createWithTTF(text, bold ? kBoldFontFile : kRegularFontFile, size, cocos2d::Size::ZERO,
                                  cocos2d::TextHAlignment::LEFT, cocos2d::TextVAlignment::TOP);
    if (!label) {
        // Without the font file the page still reads, in the system font.
        label = LocalLabel::createWithSystemFont(text, bold ? kSystemBoldFont : kSystemFont, size);
    }
    return finishLabel(label, colour, width);
}

cocos2d::Label* createSystemFontLabel(const std::string& text, int type, const cocos2d::Color3B& colour, bool bold,
                                      float width)
{
    cocos2d::Label* label = cocos2d::Label::createWithSystemFont(
        text, bold ? kSystemBoldFont : kSystemFont, getFontSize(type), cocos2d::Size::ZERO,
        cocos2d::TextHAlignment::LEFT, cocos2d::TextVAlignment::TOP);
    return finishLabel(label, colour, width);
}

void addAreaBackground(cocos2d::Node* parent, const cocos2d::Color3B& colour, const cocos2d::Size& size)
{
    // Only the phone-portrait layout gets the square colour layer; a failed rounded rect adds
    // nothing at all.
    if (getLayoutClass() == kPhonePortraitLayout) {
        createColorLayer(cocos2d::Color4B(colour), parent, 0, cocos2d::Vec2::ZERO, cocos2d::Vec2::ZERO, -1, "",
                         size.width, size.height);
    } else if (cocos2d::Sprite* background = createRoundedRect(colour, size.width, size.height, getCornerRadius())) {
        background->setAnchorPoint(cocos2d::Vec2::ZERO);
        parent->addChild(background);
    }
}
