/*
 * Builds the static About Us page from top to bottom by calling addItem with indents between
 * items: a heading, the mission paragraph wrapped to the container width, a video preview button,
 * a checked feature list, a separator and a website sentence. The video and the website link are
 * ButtonWithImage nodes that send an "open-url" event, with an address from getParentsAddresses,
 * to the container's callback. The private helpers each append one piece and depend only on
 * getWidth and the font sizes, so the order of calls in initContainer is the order on screen.
 */
#include "parents/ContainerAboutUs.h"

#include "2d/CCSprite.h"
#include "base/CCConsole.h"
#include "common/LayoutHelpers.h"
#include "parents/ButtonWithImage.h"
#include "parents/HorisontalStackView.h"
#include "parents/LocalLabel.h"
#include "parents/ParentsAddresses.h"
#include "parents/ParentsMetrics.h"
#include "parents/ParentsStyle.h"
#include "ui/UILayout.h"

using parents_colours::kText;

namespace {
const char* const kMission =
    "We are a team of professionals who love to create the best solutions for the mental development of children. "
    "We bring all our knowledge, experience and emotional attitude into our work in order to delight the childrens "
    "around the world every day and become integral parts of their childhood.";
// The number of feature rows is taken from this array's size at build time, so adding an entry
// here adds a row.
const char* const kFeatures[] = {
    ("All that your child needs for developing cognitive and creative skills, as well as more complex thinking "
     "needed for school."),
    "Created by leading experts on education.",
    "No ads and no external links.",
    "Perfect for both boys and girls ages 2 to 6.",
};
const char* const kVideoPreview = "parents-page/video-preview-1.png";
}  // namespace

ContainerAboutUs* ContainerAboutUs::createWithCallback(const PageEventCallback& callback)
{
    ContainerAboutUs* container = ContainerAboutUs::create();
    if (!container) return nullptr;
    container->setCallback(callback);
    container->initContainer();
    return container;
}

void ContainerAboutUs::initContainer()
{
    setName("About Us");
    initBase();
    addTopIndent();
    addItem(createTextLabel("About Us", kLargeFontSize, kText, true));
    addIndent();
    addItem(createTextLabel(kMission, kSmallFontSize, kText, false, getWidth()));
    addIndent();
    addVideoPreview();
    addIndent();
    addItem(createTextLabel("Features of our apps", kMediumFontSize, kText, true));
    addIndent();
    for (size_t i = 0; i < sizeof(kFeatures) / sizeof(kFeatures[0]); ++i) {
        // Small indents go only between rows, never before the first one, because the heading is
        // already followed by a full indent.
        if (i > 0) addSmallIndent();
        addItem(createFeatureRow(kFeatures[i]));
    }
    addIndent();
    addSeparator();
    addIndent();
    addWebSiteRow();
    addBottomIndent();
}

void ContainerAboutUs::addVideoPreview()
{
    cocos2d::Sprite* preview = createSprite(kVideoPreview);
    // A missing image, or one with zero height, would make the scale below divide by zero. The
    // whole video button is skipped with a log, and the rest of the page still builds.
    if (!preview || preview->getContentSize().height <= 0.0f) {
        cocos2d::log("ContainerAboutUs::initContainer(): missing image %s", kVideoPreview);
        return;
    }
    // Scales the preview so it is six large-font heights tall. For example, a large font of 40 and
    // an image height of 480 give a scale of 0.5, so the preview is drawn 240 tall.
    preview->setScale(getFontSize(kLargeFontSize) * 6.0f / preview->getContentSize().height);
    ButtonWithImage* video = ButtonWithImage::createWithNodes(cocos2d::Size::ZERO, preview, nullptr, callback);
    video->setEvent("open-url", getParentsAddresses().video);
    video->setName("video");
    addItem(video);
}

void ContainerAboutUs::addWebSiteRow()
{
    LocalLabel* siteName = createTextLabel(getParentsAddresses().webSiteName, kSmallFontSize, parents_colours::kAccent);
    siteName->enableUnderline();
    ButtonWithImage* link = ButtonWithImage::createWithNodes(cocos2d::Size::ZERO, siteName, nullptr, callback);
    link->setEvent("open-url", getParentsAddresses().webSite);
    link->setName("web site");
    // An invisible letter keeps a narrow gap before the link.
    LocalLabel* gap = createTextLabel("i", kSmallFontSize, kText);
    gap->setVisible(false);
    // The minimum width is zero, so the stack adds no gap and the nodes sit edge to edge. Only the
    // hidden letter and the trailing space in the last text set the spacing.
    addItem(HorisontalStackView::createWithNodes(
        cocos2d::Size::ZERO, {createTextLabel("Visit our website", kSmallFontSize, kText), gap, link,
                              createTextLabel(" for more information.", kSmallFontSize, kText)}));
}

cocos2d::Node* ContainerAboutUs::createFeatureRow(const std::string& text)
{
    auto* row = cocos2d::ui::Layout::create();
    cocos2d::Sprite* icon = createIcon(kIconFeatureCheck);
    // Without an icon the width counts as 0, and the label gets the full width minus half a small
    // font.
    const float iconWidth = icon ? icon->getBoundingBox().size.width : 0.0f;
    const float small = getFontSize(kSmallFontSize);
    // The label wraps so that the label, the icon and a half-font gap fill the row. For example, a
    // width of 600, an icon of 30 and a small font of 20 give a label 560 wide, anchored at the
    // right edge from x 40, so 10 is left between the icon and the text.
    LocalLabel* label = createTextLabel(text, kSmallFontSize, kText, false, getWidth() - iconWidth - small * 0.5f);
    // The row's height follows only the wrapped label; a taller icon would not enlarge the row.
    const float rowHeight = label->getContentSize().height;
    row->setContentSize(cocos2d::Size(getWidth(), rowHeight));
    label->setAnchorPoint(cocos2d::Vec2(1.0f, 0.0f));
    label->setPosition(cocos2d::Vec2(getWidth(), 0.0f));
    row->addChild(label);
    if (icon) {
        icon->setAnchorPoint(cocos2d::Vec2(0.0f, 0.5f));
        // Centres the icon 0.6 small fonts below the row's top so it lines up with the first text
        // line. For example, a row height of 60 and a small font of 20 put the icon at y 48.
        icon->setPosition(cocos2d::Vec2(0.0f, rowHeight - small * 0.6f));
        row->addChild(icon);
    }
    return row;
}
