/*
 * Builds the help centre page: an FAQ heading, one ExpandableItem for each question-and-answer
 * pair with separators between them, then a contact sentence whose link sends a "send-email" event
 * to the page callback. Each item calls back into updateLayout when it opens or closes, so the
 * container lays its items out again at their new heights. getFrequentQuestions holds the texts in
 * a function-local static that is built once on first use, and its order is the display order.
 */
#include "parents/ContainerHelpCenter.h"

#include "parents/ButtonWithImage.h"
#include "parents/ExpandableItem.h"
#include "parents/HorisontalStackView.h"
#include "parents/LocalLabel.h"
#include "parents/ParentsMetrics.h"
#include "parents/ParentsStyle.h"

using parents_colours::kText;

const std::vector<std::pair<std::string, std::string>>& getFrequentQuestions()
{
    // Built on the first call and returned by reference afterwards, so callers share one vector
    // and don't copy it.
    static const std::vector<std::pair<std::string, std::string>> questions = {
        {"How does my child play a picture?",
         "Each picture is played in four short stages. First the child taps the pulsing dot as it travels along the "
         "outline, and the picture appears piece by piece. Then the child rubs the white cover off with a finger to "
         "colour it. Next the picture breaks into jigsaw pieces that are dragged back into place. At the end the "
         "finished picture comes alive and says its name."},
        {"How does my child get back to the menu?",
         "The back button on a picture's screen returns to the pack's gallery. Finished pictures show "
         "there in full colour, so your child can see what has been done."},
        {"Is progress saved?",
         "Yes. Every finished picture is remembered on this device, also when the game is closed or the device "
         "restarts. A picture can be played again at any time."},
        {"How do I turn off the music?",
         "Open Settings on this page and switch off Background music. The music stays off until the game is closed "
         "and plays again at the next start. The sound effects and the spoken names of the pictures stay on."},
        {"Can I change the language of the spoken names?",
         "Settings shows the language of the spoken names in its Voice over row. Tap Change to see every language "
         "the game speaks and pick one; the choice is kept at once."},
        {"Why is there a question about my year of birth?",
         "The grown-up area and the links to other apps sit behind a short question that young children cannot "
         "answer. It keeps them from changing settings or leaving the game by accident."},
        {"Does the game show ads or collect data?",
         "No. There are no ads, no purchases inside the game and no tracking. The only connection the game makes is "
         "to fetch the list of our other apps."},
    };
    return questions;
}

ContainerHelpCenter* ContainerHelpCenter::createWithCallback(const PageEventCallback& callback)
{
    ContainerHelpCenter* container = ContainerHelpCenter::create();
    if (!container) return nullptr;
    container->setCallback(callback);
    container->initContainer();
    return container;
}

void ContainerHelpCenter::initContainer()
{
    setName("Help center");
    initBase();
    addTopIndent();
    addItem(createTextLabel("FAQ", kLargeFontSize, kText, true));
    addIndent();
    // The first flag puts separators only between entries. Together with the separator added after
    // the loop, this gives one line under every entry and none above the first.
    bool first = true;
    for (const auto& entry : getFrequentQuestions()) {
        if (!first) addSeparator();
        first = false;
        addItem(ExpandableItem::createWithTexts(
            entry.first, entry.second, [this]() { updateLayout(); }, getWidth()));
    }
    addSeparator();
    addSmallIndent();
    addContactRow();
    addBottomIndent();
}

void ContainerHelpCenter::addContactRow()
{
    LocalLabel* contact = createTextLabel("contact us", kSmallFontSize, parents_colours::kAccent);
    contact->enableUnderline();
    ButtonWithImage* link = ButtonWithImage::createWithNodes(cocos2d::Size::ZERO, contact, nullptr, callback);
    // The event carries an empty value; only the event name marks it as a mail request.
    link->setEvent("send-email", "");
    link->setName("contact us");
    // An invisible letter keeps a narrow gap before the link.
    LocalLabel* gap = createTextLabel("a", kSmallFontSize, kText);
    gap->setVisible(false);
    // With a zero minimum width the stack adds no gap, so the text's trailing space and the hidden
    // letter give the only spacing before the link.
    addItem(HorisontalStackView::createWithNodes(
        cocos2d::Size::ZERO,
        {createTextLabel("If you have any questions, please ", kSmallFontSize, kText), gap, link}));
}
