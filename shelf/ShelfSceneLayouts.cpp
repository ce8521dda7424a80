// The four arrangements of the shelf page. They share one sequence of steps; what differs is
// gathered in ShelfLayoutValues, filled by each layout from the visible size.
#include <algorithm>

#include "2d/CCActionEase.h"
#include "2d/CCActionInterval.h"
#include "2d/CCLabel.h"
#include "2d/CCSprite.h"
#include "base/CCDirector.h"
#include "common/ActionHelpers.h"
#include "common/LayoutHelpers.h"
#include "common/Localization.h"
#include "shelf/ShelfData.h"
#include "shelf/ShelfScene.h"
#include "ui/UIButton.h"
#include "ui/UIScrollView.h"

// Holds every number that differs between the four layouts. A layout method fills one of these and
// buildLayout consumes it, and fields a layout leaves unset keep the defaults below.
struct ShelfLayoutValues {
    enum class Kind { SingleColumn, DoubleColumn, BannerTop, BannerLeft };
    Kind kind = Kind::BannerTop;
    // The visible size in pixels. Portrait layouts derive most values from W, and landscape
    // layouts from H.
    float W = 0, H = 0;
    // Selects the longer-screen variants of the close size and several banner-left measures.
    bool isLong = false;

    cocos2d::Size header;          // the header, or the panel of the banner-left layout
    float bannerTargetWidth = 0;   // the banner scales to this width, or else
    float bannerTargetHeight = 0;  // to this height
    // Stripes image and z order inside the header. Single column uses z 2, so the stripes lie over
    // the banner.
    std::string stripesImage;
    int stripesZ = 0;
    float closeHeight = 0;  // 0: image size
    bool closeScaledBeforeSlide = false;
    // Left x of the tag, title, description and featured button.
    float x0 = 0;
    float tagFont = 0, tagHeight = 0;
    float tagY = 0;  // the tag's top (its lower edge in the single-column layout)
    float titleFont = 0, titleGap = 0;
    float buttonY = 0, buttonHeight = 0;
    float descriptionFont = 0, descriptionMaxWidth = 0, descriptionTopGap = 0;
    float descriptionAboveTitleGap = 0, descriptionAboveButtonGap = 0;  // header layouts
    float descriptionBottom = 0;                                        // banner-left layout
    cocos2d::Size scrollSize;
    cocos2d::Vec2 scrollPosition;
    // 1 only in the single-column layout. buildLayout uses it to count rows.
    int columns = 2;
    float sideMargin = 0, columnGap = 0, rowGap = 0, topMargin = 0;
    // c is the width of a cell and cellH its height.
    float c = 0, cellH = 0;
    float shadowThickness = 0;
    std::string measureImage = "shelf/shelf-button-big-normal.png";
    // pad is the cell's inner margin, and the icon is scaled to iconHeight.
    float pad = 0, iconHeight = 0;
    // true: the icon sits in the cell's top-left corner. false: it is centred vertically.
    bool iconAtTop = false;
    // cellTitleTopPads is the title's distance from the cell top in multiples of pad. cellTitleCap
    // is the widest the title may be before it is scaled down.
    float textGap = 0, cellTitleFont = 0, cellTitleTopPads = 0, cellTitleCap = 0;
    // cellButtonPads is the button's distance from the cell bottom in multiples of pad.
    // descriptionRightLimit is the x inside the cell where description text must end.
    float cellButtonPads = 0, cellButtonHeight = 0, cellDescriptionFont = 0, descriptionRightLimit = 0;
    // Added to the description's top, depending on which font createLabel will use.
    float descriptionOffsetFileFont = 0, descriptionOffsetSystemFont = 0;
    // Cells start cellDrop below their places. Each cell starts cellStagger seconds after the
    // previous one and fades in over cellFade seconds.
    float cellDrop = 0, cellStagger = 0.1f, cellFade = 0.25f;

    bool bannerLeft() const { return kind == Kind::BannerLeft; }
    bool singleColumn() const { return kind == Kind::SingleColumn; }
};

namespace {

const cocos2d::Color4B kBackground(230, 243, 245, 255);
const cocos2d::Color4B kWhite(255, 255, 255, 255);
const cocos2d::Color4B kGreyText(79, 79, 79, 255);
const cocos2d::Color4B kCellTitle(0, 93, 194, 255);

ShelfLayoutValues baseValues(ShelfLayoutValues::Kind kind)
{
    ShelfLayoutValues v;
    v.kind = kind;
    const cocos2d::Size visible = cocos2d::Director::getInstance()->getVisibleSize();
    v.W = visible.width;
    v.H = visible.height;
    v.isLong = isLongScreen();
    // By default the scroll view covers the whole screen from (0,0); only the banner-left layout
    // narrows it.
    v.scrollSize = visible;
    return v;
}

// Rows shared by the three layouts whose header scrolls with the list.
void fillHeaderGrid(ShelfLayoutValues& v, float gap, float cellH)
{
    v.sideMargin = v.columnGap = v.rowGap = gap;
    // Two columns with a gap on each side and one between them: W 1000 and gap 20 give c = (1000 -
    // 60) / 2 = 470.
    v.c = (v.W - 3 * gap) / 2;
    v.cellH = cellH;
}

void slideInFromLeft(cocos2d::Node* node, float distance)
{
    // Slides from the node's current position, so the node must be placed before this is called.
    const cocos2d::Vec2 target = node->getPosition();
    node->setPosition(target - cocos2d::Vec2(distance, 0.0f));
    node->runAction(cocos2d::EaseSineOut::create(cocos2d::MoveTo::create(0.4f, target)));
}

}  // namespace

void ShelfScene::setPortraitLayoutSingleColumn()
{
    ShelfLayoutValues v = baseValues(ShelfLayoutValues::Kind::SingleColumn);
    const float W = v.W;
    // Every value is a share of the width. For W 1080 the header is 1080 x 1036.8, the cell width
    // c is 1080 - 155.52 = 924.48 and cellH is 332.8.
    v.header = cocos2d::Size(W, 0.96f * W);
    // The banner is drawn wider than the screen and centred, so it spills over both sides.
    v.bannerTargetWidth = W / 0.94f;
    v.stripesImage = "shelf/Stripes_3.png";
    v.stripesZ = 2;
    v.closeHeight = (v.isLong ? 0.18f : 0.11f) * W;
    v.closeScaledBeforeSlide = true;
    v.x0 = 0.069f * W;
    v.tagFont = 0.024f * W;
    v.tagHeight = 0.033f * W;
    v.tagY = 0.36f * W;
    v.titleFont = 0.044f * W;
    v.titleGap = 0.02f * W;
    v.buttonY = 0.045f * W;
    v.buttonHeight = 0.092f * W;
    v.descriptionFont = 0.027f * W;
    v.descriptionMaxWidth = W - 2 * 0.069f * W;
    v.descriptionTopGap = 0.002f * W;
    v.descriptionAboveTitleGap = 0.003f * W;
    v.descriptionAboveButtonGap = 0.02f * W;
    v.columns = 1;
    v.sideMargin = 0.072f * W;
    v.rowGap = 0.037f * W;
    v.topMargin = 0.037f * W;
    // The single column leaves a 0.072 W margin on each side.
    v.c = W - 2 * 0.072f * W;
    v.cellH = 0.36f * v.c;
    v.shadowThickness = 0.016f * W;
    v.pad = 0.05f * v.c;
    // The icon fills the cell height less a pad above and below.
    v.iconHeight = v.cellH - 2 * v.pad;
    v.textGap = 0.05f * v.c;
    v.cellTitleFont = 0.058f * v.c;
    v.cellTitleTopPads = 0.7f;
    v.cellTitleCap = 0.53f * v.c;
    v.cellButtonPads = 0.9f;
    v.cellButtonHeight = 0.1f * v.c;
    v.cellDescriptionFont = 0.033f * v.c;
    v.descriptionRightLimit = 0.94f * v.c;
    v.descriptionOffsetFileFont = 0.01f * v.c;
    v.cellDrop = 0.6f * v.H;
    buildLayout(v);
}

void ShelfScene::setPortraidLayoutDoubleColumn()
{
    ShelfLayoutValues v = baseValues(ShelfLayoutValues::Kind::DoubleColumn);
    const float W = v.W;
    // The banner is made taller than the header, by 1 / 0.7.
    v.header = cocos2d::Size(W, 0.38f * W);
    v.bannerTargetHeight = 0.38f * W / 0.7f;
    v.stripesImage = "shelf/Stripes_1.png";
    v.x0 = 0.58f * W;
    v.tagFont = 0.016f * W;
    v.tagHeight = 0.03f * W;
    v.tagY = 0.38f * W - 0.048f * W;
    v.titleFont = 0.036f * W;
    v.titleGap = 0.02f * W;
    v.buttonY = 0.048f * W;
    v.buttonHeight = 0.058f * W;
    v.descriptionFont = 0.022f * W;
    v.descriptionMaxWidth = 0.405f * W;
    v.descriptionTopGap = 0.002f * W;
    v.descriptionAboveTitleGap = 0.003f * W;
    v.descriptionAboveButtonGap = 0.02f * W;
    // cellH is passed as 0 and set just after, because it depends on c, which this call computes.
    // For W 768, the gap is 15.36, c = (768 - 46.08) / 2 = 360.96 and cellH ≈ 148.
    fillHeaderGrid(v, 0.02f * W, 0.0f);
    v.cellH = 0.41f * v.c;
    v.topMargin = 0.037f * W;
    v.shadowThickness = 0.016f * W;
    v.pad = 0.024f * W;
    v.iconHeight = v.cellH - 2 * v.pad;
    v.textGap = 0.08f * v.c;
    v.cellTitleFont = 0.061f * v.c;
    v.cellTitleTopPads = 0.7f;
    v.cellTitleCap = 0.53f * v.c;
    v.cellButtonPads = 0.9f;
    v.cellButtonHeight = 0.11f * v.c;
    v.cellDescriptionFont = 0.033f * v.c;
    v.descriptionRightLimit = 0.94f * v.c;
    v.descriptionOffsetFileFont = 0.01f * v.c;
    v.cellDrop = 0.6f * v.H;
    buildLayout(v);
}

void ShelfScene::setLandscapeBannerTopLayout()
{
    ShelfLayoutValues v = baseValues(ShelfLayoutValues::Kind::BannerTop);
    const float W = v.W;
    const float H = v.H;
    // Landscape values are shares of the height H, apart from those that must follow the width.
    v.header = cocos2d::Size(W, 0.5f * H);
    v.bannerTargetHeight = 0.5f * H / 0.7f;
    v.stripesImage = "shelf/Stripes_1.png";
    v.x0 = 0.77f * H;
    v.tagFont = 0.018f * H;
    v.tagHeight = 0.035f * H;
    v.tagY = 0.5f * H - 0.065f * H;
    v.titleFont = 0.038f * H;
    v.titleGap = 0.03f * H;
    v.buttonY = 0.065f * H;
    v.buttonHeight = 0.08f * H;
    v.descriptionFont = 0.025f * H;
    // The description runs from x0 to 0.07 H short of the right edge.
    v.descriptionMaxWidth = W - 0.07f * H - 0.77f * H;
    v.descriptionTopGap = 0.007f * H;
    v.descriptionAboveTitleGap = 0.007f * H;
    v.descriptionAboveButtonGap = 0.008f * H;
    // Must come before descriptionRightLimit, which reads the c computed here.
    fillHeaderGrid(v, 0.035f * H, 0.25f * H);
    v.topMargin = 0.05f * H;
    v.shadowThickness = 0.016f * H;
    v.pad = 0.034f * H;
    v.iconHeight = 0.182f * H;
    v.iconAtTop = true;
    v.textGap = 0.048f * H;
    v.cellTitleFont = 0.035f * H;
    v.cellTitleTopPads = 0.8f;
    v.cellTitleCap = 0.33f * H;
    v.cellButtonPads = 1.0f;
    v.cellButtonHeight = 0.054f * H;
    v.cellDescriptionFont = 0.021f * H;
    v.descriptionRightLimit = v.c - 0.048f * H;
    v.descriptionOffsetFileFont = 0.002f * H;
    v.descriptionOffsetSystemFont = -0.002f * H;
    v.cellDrop = 0.6f * H;
    buildLayout(v);
}

void ShelfScene::setLandscapeBannerLeftLayout()
{
    ShelfLayoutValues v = baseValues(ShelfLayoutValues::Kind::BannerLeft);
    const float W = v.W;
    const float H = v.H;
    const bool isLong = v.isLong;
    // The panel keeps 32% of the width (34% on long screens), and the scroll view gets the rest.
    const float panelW = (isLong ? 0.34f : 0.32f) * W;
    v.header = cocos2d::Size(panelW, H);
    v.bannerTargetWidth = panelW / 0.96f;
    v.stripesImage = "shelf/Stripes_3.png";
    v.closeHeight = (isLong ? 0.18f : 0.11f) * H;
    v.x0 = (isLong ? 0.1f : 0.04f) * H;
    v.tagFont = 0.025f * H;
    v.tagHeight = 0.042f * H;
    v.titleFont = (isLong ? 0.043f : 0.04f) * H;
    v.titleGap = 0.02f * H;
    v.buttonHeight = 0.08f * H;
    v.descriptionFont = (isLong ? 0.034f : 0.028f) * H;
    v.descriptionMaxWidth = panelW - v.x0 - (isLong ? 0.06f : 0.04f) * H;
    v.descriptionTopGap = 0.005f * H;
    v.descriptionBottom = (isLong ? 0.12f : 0.17f) * H;
    v.scrollSize = cocos2d::Size(W - panelW, H);
    v.scrollPosition = cocos2d::Vec2(panelW, 0.0f);
    v.sideMargin = (isLong ? 0.05f : 0.04f) * H;
    v.columnGap = 0.04f * H;
    v.rowGap = (isLong ? 0.04f : 0.024f) * H;
    v.topMargin = (isLong ? 0.05f : 0.04f) * H;
    // For 1920 x 1080 on a screen that is not long: panelW 614.4, sideMargin 43.2 and c = (1920 -
    // 614.4 - 129.6) / 2 = 588, so cellH ≈ 299.9.
    v.c = (W - panelW - 3 * v.sideMargin) / 2;
    v.cellH = 0.51f * v.c;
    v.shadowThickness = 0.016f * H;
    // The caption scale is measured on the small button, the one the cells use.
    v.measureImage = "shelf/shelf-button-small-normal.png";
    v.pad = 0.05f * v.c;
    v.iconHeight = 0.29f * v.c;
    v.iconAtTop = true;
    v.textGap = 0.068f * v.c;
    v.cellTitleFont = 0.068f * v.c;
    v.cellTitleTopPads = 0.8f;
    v.cellTitleCap = 0.52f * v.c;
    v.cellButtonPads = 1.0f;
    v.cellButtonHeight = 0.054f * H;
    v.cellDescriptionFont = 0.05f * v.c;
    v.descriptionRightLimit = v.c - 0.048f * H;
    v.descriptionOffsetFileFont = 0.002f * H;
    v.descriptionOffsetSystemFont = -0.01f * H;
    // Cells rise a full screen height, and start and fade faster than in the other layouts.
    v.cellDrop = H;
    v.cellStagger = 0.06f;
    v.cellFade = 0.2f;
    buildLayout(v);
}

// Runs the steps in order, and each reads positions set by earlier ones: banner, then stripes,
// then white area; tag, then title, then description and button. The banner-left panel is added to
// the scene at once. Other headers wait for step 12, where the scroll view's inner height is
// known.
void ShelfScene::buildLayout(const ShelfLayoutValues& v)
{
    const float W = v.W;
    const float H = v.H;
    // The featured app is the front of the list. Step 13 skips it by comparison.
    const ShelfApp featured = getFeaturedApp();
    const float panelW = v.header.width;
    const float headerH = v.header.height;

    // 1. Header or panel.
    cocos2d::Layer* header = cocos2d::Layer::create();
    header->setContentSize(v.header);
    if (v.bannerLeft()) {
        // With anchoring honoured at (0,0), the panel's bottom-left corner sits at the scene's
        // origin.
        header->setIgnoreAnchorPointForPosition(false);
        header->setAnchorPoint(cocos2d::Vec2(0.0f, 0.0f));
        addChild(header);
        header->setPosition(cocos2d::Vec2(0.0f, 0.0f));
    }

    // 2. Banner.
    cocos2d::Sprite* banner = cocos2d::Sprite::create(shelfData->getFilePath(featured.banner));
    // A missing banner file gives an empty sprite of size 0, which is left unscaled.
    if (banner == nullptr) banner = cocos2d::Sprite::create();
    const cocos2d::Size bannerImage = banner->getContentSize();
    // If both targets were set, the height would win. Each shown layout sets only one.
    if (v.bannerTargetWidth > 0 && bannerImage.width > 0) banner->setScale(v.bannerTargetWidth / bannerImage.width);
    if (v.bannerTargetHeight > 0 && bannerImage.height > 0) banner->setScale(v.bannerTargetHeight / bannerImage.height);
    header->addChild(banner);
    const float bw = getNodeBBWidth(banner, 1.0f);
    const float bh = getNodeBBHeight(banner, 1.0f);
    switch (v.kind) {
    case ShelfLayoutValues::Kind::SingleColumn:
        // The banner is centred across the screen, with its centre 0.325 of its height below the
        // header top at 0.96 W.
        banner->setPosition(cocos2d::Vec2(0.5f * W, 0.96f * W - 0.325f * bh));
        break;
    // 0.48 of its width from the left edge leaves 2% of the banner past the left edge.
    case ShelfLayoutValues::Kind::DoubleColumn: banner->setPosition(cocos2d::Vec2(0.48f * bw, 0.19f * W)); break;
    case ShelfLayoutValues::Kind::BannerTop: banner->setPosition(cocos2d::Vec2(0.48f * bw, 0.25f * H)); break;
    case ShelfLayoutValues::Kind::BannerLeft: banner->setPosition(cocos2d::Vec2(0.48f * bw, H - 0.35f * bh)); break;
    }
    // The header layouts hang the stripes from this right edge.
    const float bannerRight = banner->getPositionX() + bw / 2;

    // 3. Stripes.
    cocos2d::Sprite* stripes = cocos2d::Sprite::create(v.stripesImage);
    if (stripes == nullptr) stripes = cocos2d::Sprite::create();
    const cocos2d::Size stripesImage = stripes->getContentSize();
    header->addChild(stripes, v.stripesZ);
    // Single column and banner-left scale the stripes to the panel width and anchor them at the
    // right. The other two scale them to the header height and hang them from the banner's right
    // edge.
    const bool stripesByWidth = v.kind == ShelfLayoutValues::Kind::SingleColumn || v.bannerLeft();
    if (stripesByWidth && stripesImage.width > 0) stripes->setScale(panelW / stripesImage.width);
    if (!stripesByWidth && stripesImage.height > 0) stripes->setScale(headerH / stripesImage.height);
    if (stripesByWidth) {
        stripes->setAnchorPoint(cocos2d::Vec2(1.0f, 0.15f));
        // Banner-left uses the banner's centre y less half the banner width, but never below
        // mid-screen. Single column fixes the anchor at 0.34 W.
        stripes->setPosition(v.bannerLeft() ? cocos2d::Vec2(panelW, std::max(banner->getPositionY() - bw / 2, H / 2))
                                            : cocos2d::Vec2(W, 0.34f * W));
    } else {
        stripes->setAnchorPoint(cocos2d::Vec2(0.77f, 1.0f));
        stripes->setPosition(cocos2d::Vec2(bannerRight, headerH));
    }

    // 4. White area below the stripes.
    float whiteTop = 0;
    if (v.singleColumn()) {
        // A white band fills the bottom 0.34 W of the header, up to where the stripes are
        // anchored.
        createColorLayer(kWhite, header, 0, cocos2d::Vec2(0, 0), cocos2d::Vec2(0, 0), -1, "", W, 0.34f * W)
            ->setName("white rect");
    } else if (v.bannerLeft()) {
        // With the anchor at 0.15 of the height, subtracting 0.15 of the scaled height gives the
        // stripes' lower edge. The white area fills the panel up to it.
        whiteTop = stripes->getPositionY() - 0.15f * getNodeBBHeight(stripes, 1.0f);
        auto* white = cocos2d::LayerColor::create(kWhite, panelW, whiteTop);
        white->setIgnoreAnchorPointForPosition(false);
        white->setAnchorPoint(cocos2d::Vec2(0, 0));
        white->setPosition(cocos2d::Vec2(0, 0));
        header->addChild(white);
    } else {
        // The anchor is at 0.77 of the width, so adding 0.23 of the scaled width gives the
        // stripes' right edge. White covers the header from there to the screen edge.
        const float sr = stripes->getPositionX() + 0.23f * getNodeBBWidth(stripes, 1.0f);
        auto* white = cocos2d::LayerColor::create(kWhite, W - sr, headerH);
        white->setIgnoreAnchorPointForPosition(false);
        white->setAnchorPoint(cocos2d::Vec2(0, 1));
        white->setPosition(cocos2d::Vec2(sr, headerH));
        header->addChild(white);
    }

    // 5. Close button.
    createCloseButton(v.closeHeight, v.closeScaledBeforeSlide);

    // 6. "Featured" tag.
    cocos2d::Layer* tag = createTitleLabel(localize("Featured", ""), v.tagFont, v.tagHeight);
    if (v.singleColumn()) {
        // The tag keeps the layer default of ignoring its anchor, so tagY is its lower edge here.
        // z 3 keeps it over the stripes.
        header->addChild(tag, 3);
        tag->setPosition(cocos2d::Vec2(v.x0, v.tagY));
    } else {
        header->addChild(tag);
        tag->setIgnoreAnchorPointForPosition(false);
        tag->setAnchorPoint(cocos2d::Vec2(0, 1));
        // In banner-left the tag's top meets the white area's top, 0.03 H higher on long screens.
        const float tagY = v.bannerLeft() ? whiteTop + (v.isLong ? 0.03f * H : 0.0f) : v.tagY;
        tag->setPosition(cocos2d::Vec2(v.x0, tagY));
    }

    // 7. Featured title.
    cocos2d::Label* title = createLabel(featured.featured_title, kGreyText, 2, true, 0, v.titleFont);
    title->setAnchorPoint(cocos2d::Vec2(0, 1));
    // Both branches put the title's top titleGap below the tag's lower edge. Single column has
    // that edge as its position; the others subtract the tag height from its top.
    const float titleTop = v.singleColumn() ? tag->getPositionY() - v.titleGap
                                            : tag->getPositionY() - tag->getContentSize().height - v.titleGap;
    title->setPosition(cocos2d::Vec2(v.x0, titleTop));
    // z 5 keeps the single-column title above the stripes and the tag.
    header->addChild(title, v.singleColumn() ? 5 : 0);
    // ftb is the title's lower edge, the reference for the description.
    const float ftb = title->getPositionY() - getNodeBBHeight(title, 1.0f);

    // 8. Featured action button and description.
    cocos2d::ui::Button* button = createFeaturedButton();
    const float buttonImageHeight = button->getContentSize().height;
    // The button is scaled to buttonHeight, or left at 1 if its image has no height.
    const float buttonScale = buttonImageHeight > 0 ? v.buttonHeight / buttonImageHeight : 1.0f;
    const float descriptionTop = ftb - v.descriptionTopGap;
    if (v.bannerLeft()) {
        // Banner-left: the description hangs under the title and may reach down to
        // descriptionBottom. The button then follows 0.02 H below the description's unscaled
        // height.
        cocos2d::Label* description =
            createLabel(featured.featured_description, kGreyText, 0, false, 0, v.descriptionFont, v.descriptionMaxWidth,
                        descriptionTop - v.descriptionBottom);
        description->setAnchorPoint(cocos2d::Vec2(0, 1));
        description->setPosition(cocos2d::Vec2(v.x0, descriptionTop));
        header->addChild(description);
        button->setAnchorPoint(cocos2d::Vec2(0, 1));
        button->setPosition(
            cocos2d::Vec2(v.x0, description->getPositionY() - description->getContentSize().height - 0.02f * H));
        button->setScale(buttonScale);
        header->addChild(button);
    } else {
        // Header layouts pin the button at buttonY above the header bottom. The description gets
        // the space between title and button.
        button->setAnchorPoint(cocos2d::Vec2(0, 0));
        button->setPosition(cocos2d::Vec2(v.x0, v.buttonY));
        button->setScale(buttonScale);
        header->addChild(button);
        const float buttonTop = button->getPositionY() + getNodeBBHeight(button, 1.0f);
        cocos2d::Label* description =
            createLabel(featured.featured_description, kGreyText, 0, false, 0, v.descriptionFont, v.descriptionMaxWidth,
                        (ftb - v.descriptionAboveTitleGap) - (buttonTop + v.descriptionAboveButtonGap));
        description->setAnchorPoint(cocos2d::Vec2(0, 1));
        description->setPosition(cocos2d::Vec2(v.x0, descriptionTop));
        header->addChild(description);
    }

    // 9. Banner-left: the strip beyond the panel, and the panel's slide-in.
    if (v.bannerLeft()) {
        // A background-coloured strip an H / 3 wide, joined to the panel's right side, which
        // slides in with it.
        auto* strip = cocos2d::LayerColor::create(kBackground, H / 3, H);
        strip->setPosition(cocos2d::Vec2(panelW, 0));
        header->addChild(strip);
        // The panel starts one panel width to the left, fully off screen.
        slideInFromLeft(header, panelW);
    }

    // 10. Scroll view.
    scrollView = cocos2d::ui::ScrollView::create();
    scrollView->setBackGroundColorType(cocos2d::ui::Layout::BackGroundColorType::SOLID);
    scrollView->setBackGroundColor(cocos2d::Color3B(230, 243, 245));
    scrollView->setContentSize(v.scrollSize);
    scrollView->setPosition(v.scrollPosition);
    scrollView->setBounceEnabled(false);
    scrollView->setDirection(cocos2d::ui::ScrollView::Direction::VERTICAL);
    scrollView->setSwallowTouches(false);
    scrollView->setScrollBarEnabled(false);

    // 11. Grid.
    const int n = static_cast<int>(apps.size()) - 1;
    const int rows = v.columns == 1 ? n : n / 2 + n % 2;
    float innerHeight = 0;
    float firstCellY = 0;
    if (v.bannerLeft()) {
        // Rows, the gaps between them and a margin at top and bottom. For 3 rows of 300 with
        // rowGap 26 and topMargin 43: 900 + 52 + 86 = 1038.
        innerHeight = rows * v.cellH + std::max(rows - 1, 0) * v.rowGap + 2 * v.topMargin;
        firstCellY = innerHeight - v.cellH / 2 - v.topMargin;
    } else {
        // Header layouts keep the header at the top of the scrolled content, and each row brings
        // its own gap.
        innerHeight = rows * (v.cellH + v.rowGap) + v.topMargin + headerH;
        // firstCellY is the centre of the first row, half a cell below the margin, and below the
        // header where there is one.
        firstCellY = innerHeight - v.cellH / 2 - v.topMargin - headerH;
    }
    scrollView->setInnerContainerSize(cocos2d::Size(W, innerHeight));

    // 12. Header placement, its strip and shadow; or the panel's vertical shadow.
    cocos2d::Sprite* shadow = cocos2d::Sprite::create("shelf/Shadow.png");
    if (shadow == nullptr) shadow = cocos2d::Sprite::create();
    const cocos2d::Size shadowImage = shadow->getContentSize();
    if (v.bannerLeft()) {
        if (shadowImage.height > 0) shadow->setScaleY(v.shadowThickness / shadowImage.height);
        if (shadowImage.width > 0) shadow->setScaleX(H / shadowImage.width);
        shadow->setAnchorPoint(cocos2d::Vec2(0, 1));
        shadow->setPosition(cocos2d::Vec2(panelW, 0));
        shadow->setRotation(-90.0f);
        // z 10 puts the vertical shadow above the scroll view, which is added at the default z.
        addChild(shadow, 10);
        slideInFromLeft(shadow, panelW);
    } else {
        header->setIgnoreAnchorPointForPosition(false);
        header->setAnchorPoint(cocos2d::Vec2(0, 1));
        scrollView->addChild(header);
        // The header's top-left corner sits at the top of the inner container, so it scrolls away
        // with the list.
        header->setPosition(cocos2d::Vec2(0, innerHeight));
        auto* strip = cocos2d::LayerColor::create(kBackground, W, 0.3f * H);
        header->addChild(strip);
        strip->setIgnoreAnchorPointForPosition(false);
        strip->setAnchorPoint(cocos2d::Vec2(0, 1));
        // A background-coloured strip 0.3 H tall hangs below the header's lower edge, and the
        // shadow is laid over its top.
        strip->setPosition(cocos2d::Vec2(0, 0));
        if (shadowImage.height > 0) shadow->setScaleY(v.shadowThickness / shadowImage.height);
        if (shadowImage.width > 0) shadow->setScaleX(W / shadowImage.width);
        shadow->setAnchorPoint(cocos2d::Vec2(0, 1));
        shadow->setPosition(cocos2d::Vec2(0, 0));
        header->addChild(shadow, 10);
        const cocos2d::Vec2 target = header->getPosition();
        // The header starts one header height higher and slides down into place.
        header->setPosition(target + cocos2d::Vec2(0, headerH));
        header->runAction(cocos2d::EaseSineOut::create(cocos2d::MoveTo::create(0.4f, target)));
    }

    // 13-14. Cells.
    const float labelScale = measureCellLabelScale(v.measureImage);
    int index = 0;
    for (const ShelfApp& app : apps) {
        // Skips by comparing with the featured app. index counts only the cells that are placed.
        if (app == featured) continue;
        // In two columns, index % 2 picks the column. With sideMargin 20, c 470 and columnGap 20,
        // the centres are at 255 and 745.
        const float x = v.singleColumn() ? 0.5f * W : v.sideMargin + v.c / 2 + (index % 2) * (v.c + v.columnGap);
        const float y = v.singleColumn() ? firstCellY - index * (v.cellH + v.rowGap)
                                         : firstCellY - (index / 2) * (v.cellH + v.rowGap);
        cocos2d::Node* cell = addCell(app, v, labelScale);
        cell->setPosition(cocos2d::Vec2(x, y));
        const cocos2d::Vec2 target = cell->getPosition();
        // Cells start cellDrop lower and fully transparent. Cascading opacity makes their children
        // fade with them.
        cell->setPosition(target - cocos2d::Vec2(0, v.cellDrop));
        cell->setCascadeOpacityEnabled(true);
        cell->setOpacity(0);
        // Cell i waits 0.4 s plus i times the stagger, then rises for 0.3 s while fading in.
        cell->runAction(cocos2d::Sequence::create(
            createDelayAction(-1, 0.4f + index * v.cellStagger),
            cocos2d::Spawn::create(cocos2d::EaseSineOut::create(cocos2d::MoveTo::create(0.3f, target)),
                                   cocos2d::FadeIn::create(v.cellFade), nullptr),
            nullptr));
        ++index;
    }

    // 15. The list goes on top.
    addChild(scrollView);
}

// Builds one cell centred on its anchor and adds it to the scroll view, and the caller sets its
// position. Icon, title, button and description are placed from the cell's own size and the layout
// values.
cocos2d::Node* ShelfScene::addCell(const ShelfApp& app, const ShelfLayoutValues& v, float labelScale)
{
    const float c = v.c;
    const float cellH = v.cellH;
    const float p = v.pad;
    cocos2d::Layer* cell = cocos2d::Layer::create();
    cell->setContentSize(cocos2d::Size(c, cellH));
    cell->setIgnoreAnchorPointForPosition(false);
    cell->setAnchorPoint(cocos2d::Vec2(0.5f, 0.5f));
    scrollView->addChild(cell);

    // The background is optional and stretched to the cell size.
    if (cocos2d::Sprite* background = cocos2d::Sprite::create("shelf/item_rect.png")) {
        const cocos2d::Size image = background->getContentSize();
        if (image.width > 0 && image.height > 0) {
            background->setScaleY(cellH / image.height);
            background->setScaleX(c / image.width);
        }
        background->setPosition(cocos2d::Vec2(c / 2, cellH / 2));
        cell->addChild(background);
    }

    cocos2d::Sprite* icon = cocos2d::Sprite::create(shelfData->getFilePath(app.icon));
    if (icon == nullptr) icon = cocos2d::Sprite::create();
    // The icon is scaled by its height. A missing icon becomes an empty sprite of width 0.
    if (icon->getContentSize().height > 0) icon->setScale(v.iconHeight / icon->getContentSize().height);
    cell->addChild(icon);
    const float iconW = getNodeBBWidth(icon, 1.0f);
    // With iconAtTop, the icon's centre is half its width below the top pad, which puts a square
    // icon's top edge one pad below the cell top.
    icon->setPosition(v.iconAtTop ? cocos2d::Vec2(p + iconW / 2, cellH - iconW / 2 - p)
                                  : cocos2d::Vec2(p + iconW / 2, cellH / 2));
    // Title, button and description all start at this x, textGap right of the icon.
    const float textX = icon->getPositionX() + iconW / 2 + v.textGap;

    cocos2d::Label* title = createLabel(app.title, kCellTitle, 2, true, 0, v.cellTitleFont);
    title->setAnchorPoint(cocos2d::Vec2(0, 1));
    title->setPosition(cocos2d::Vec2(textX, cellH - v.cellTitleTopPads * p));
    cell->addChild(title);
    const float titleWidth = getNodeBBWidth(title, 1.0f);
    // A title wider than its cap is scaled down on both axes to fit.
    if (titleWidth > v.cellTitleCap) {
        title->setScale(v.cellTitleCap / titleWidth);
    }

    auto* button =
        cocos2d::ui::Button::create("shelf/shelf-button-small-normal.png", "shelf/shelf-button-small-pressed.png",
                                    "shelf/shelf-button-small-normal.png");
    cell->addChild(button);
    const cocos2d::Size image = button->getContentSize();
    // The caption font matches the size measureCellLabelScale used, so the shared labelScale fits
    // it.
    cocos2d::Label* label = createLabel(localize(app.isInstalled() ? "BTN_OPEN" : "BTN_GET_NOW", ""), kWhite, 2, true,
                                        0, 0.46f * image.height);
    label->setScale(labelScale);
    label->setAnchorPoint(cocos2d::Vec2(0.5f, 0.5f));
    label->setPosition(cocos2d::Vec2(image.width / 2, image.height / 2));
    button->addChild(label);
    button->setAnchorPoint(cocos2d::Vec2(0.0f, 0.003f));
    // The button's bottom sits cellButtonPads pads above the cell bottom, and the button is scaled
    // to cellButtonHeight.
    button->setPosition(cocos2d::Vec2(textX, v.cellButtonPads * p));
    if (image.height > 0) button->setScale(v.cellButtonHeight / image.height);
    // The lambda keeps its own copies of the id and url.
    const std::string bundleId = app.bundleId;
    const std::string url = app.url;
    button->addTouchEventListener([this, bundleId, url](cocos2d::Ref*, cocos2d::ui::Widget::TouchEventType type) {
        onAppTouched(type, bundleId, url);
    });

    // The font-dependent offset moves the description's top up or down slightly.
    const float offset = usesSystemFont() ? v.descriptionOffsetSystemFont : v.descriptionOffsetFileFont;
    const float top = title->getPositionY() - getNodeBBHeight(title, 1.0f) + offset;
    const float bottom = button->getPositionY() + getNodeBBHeight(button, 1.0f);
    // The description is bounded by the title's lower edge above, the button's top below and
    // descriptionRightLimit on the right. createLabel shrinks it until it fits.
    cocos2d::Label* description = createLabel(app.description, kGreyText, 0, false, 0, v.cellDescriptionFont,
                                              v.descriptionRightLimit - textX, top - bottom);
    description->setAnchorPoint(cocos2d::Vec2(0, 1));
    description->setPosition(cocos2d::Vec2(textX, top));
    cell->addChild(description);
    return cell;
}
