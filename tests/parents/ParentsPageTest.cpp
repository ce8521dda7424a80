/*
 * Tests the parents' area page and its containers (About Us, Settings, Help Center, Change Locale)
 * and the side panel, each wired to the fixture's recorder so the events it reports can be
 * compared as pairs of event name and value. SetUp writes a three-language voice-over list into a
 * temporary folder and puts that folder first in the search path, so every test sees en, de and fr
 * in that order. openPage pushes the whole page scene, while lay attaches a single container to
 * the base scene. Taps go to screen points, so reveal scrolls a control's row into view before it
 * is tapped.
 */
#include <gtest/gtest.h>

#include "ParentsFixture.h"
#include "common/Localization.h"
#include "common/PlatformServices.h"
#include "common/SoundHelper.h"
#include "parents/ChangeLocale.h"
#include "parents/ContainerAboutUs.h"
#include "parents/ContainerHelpCenter.h"
#include "parents/ContainerSettings.h"
#include "parents/ExpandableItem.h"
#include "parents/ForParentsPanel.h"
#include "parents/LocaleListItem.h"
#include "parents/ParentsAddresses.h"
#include "parents/ParentsPage.h"
#include "parents/Switcher.h"
#include "parents/ToogleButton.h"
#include "support/TempFolder.h"
#include "ui/UIScrollView.h"

using namespace cocos2d;
using parentstest::Events;

namespace {

class ParentsPageTest : public parentstest::ParentsTest {
protected:
    void SetUp() override
    {
        ParentsTest::SetUp();
        // The list is written before the folder joins the search path. Because the folder comes
        // first, this file is the one found under that name, and later tests rely on its en, de,
        // fr order.
        voices.write("voice-over-locale-list.txt", "en\nde\nfr\n");
        addSearchPathFirst(voices.path());
    }

    // Pushes the page over the base scene and returns it once it runs.
    ParentsPage* openPage()
    {
        Scene* scene = ParentsPage::createScene();
        director()->pushScene(scene);
        // Two frames let the director make the pushed scene current before the page is looked up.
        // The page is the scene's first child, and the cast yields null if that child is not a
        // ParentsPage.
        step(2);
        return dynamic_cast<ParentsPage*>(scene->getChildren().at(0));
    }
    // Returns the first container of the requested dynamic type among the page's containers, or
    // null when there is none.
    template <typename Container>
    Container* container(ParentsPage* page)
    {
        for (BaseContainer* c : page->getContainers()) {
            if (auto* found = dynamic_cast<Container*>(c)) return found;
        }
        return nullptr;
    }
    // A container laid straight onto the base scene, reporting to the recorder.
    template <typename Container>
    Container* lay(Container* c)
    {
        baseScene->addChild(c);
        // One frame lets the freshly added container run before the test looks for or taps its
        // controls.
        step();
        return c;
    }

    // Scrolls the list so that the row holding `control` starts at the top of the view.
    static void reveal(BaseContainer* page, Node* control)
    {
        ui::ScrollView* list = page->getScrollView();
        Node* row = control;
        while (row->getParent() && row->getParent() != list->getInnerContainer()) row = row->getParent();
        const float viewHeight = list->getContentSize().height;
        const float lowest = viewHeight - list->getInnerContainerSize().height;
        // A row's Y is its top edge. With a view 400 high and an inner container 1000 high, a row
        // at 900 gives 400 - 900 = -500, which puts the row's top at the view's top. A row at 300
        // gives 100, which is capped at 0. Every result is clamped to -600, where the inner
        // container's bottom meets the view's bottom.
        list->setInnerContainerPosition(Vec2(0, std::max(lowest, std::min(0.0f, viewHeight - row->getPositionY()))));
    }

    // Owned by the fixture, so the folder added to the search path lasts for the whole test.
    kz_test::TempFolder voices;
};

TEST_F(ParentsPageTest, EachControlReportsItsEventAndValue)
{
    const ParentsAddresses& addresses = getParentsAddresses();
    struct Case {
        std::function<BaseContainer*()> make;
        std::string control;
        std::string event;
        std::string value;
    };
    // Each case builds a fresh container, taps one named control and expects exactly one event.
    // The music switch reports the state it moves to: created on it reports "off", created off it
    // reports "on". "contact us" carries an empty value, and the page composes the mail link
    // later.
    const std::vector<Case> cases = {
        {[this] { return ContainerAboutUs::createWithCallback(recorder()); }, "video", "open-url", addresses.video},
        {[this] { return ContainerAboutUs::createWithCallback(recorder()); }, "web site", "open-url",
         addresses.webSite},
        {[this] { return ContainerSettings::createWithCallback(true, recorder()); }, "music", "switch-background-music",
         "off"},
        {[this] { return ContainerSettings::createWithCallback(false, recorder()); }, "music",
         "switch-background-music", "on"},
        {[this] { return ContainerSettings::createWithCallback(true, recorder()); }, "manage-notification",
         "button-clicked", "manage-notification"},
        {[this] { return ContainerSettings::createWithCallback(true, recorder()); }, "change-locale", "button-clicked",
         "change-locale"},
        {[this] { return ContainerHelpCenter::createWithCallback(recorder()); }, "contact us", "send-email", ""},
        {[this] { return ChangeLocale::createWithCallback(recorder()); }, "Back", "button-clicked",
         "back-to-settins-page"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.control);
        // Cleared per case, so each case is checked on its own events only.
        events.clear();
        BaseContainer* page = lay(c.make());
        Node* control = findByName(page, c.control);
        ASSERT_NE(control, nullptr);
        reveal(page, control);
        tap(centreOf(control));
        EXPECT_EQ(events, (Events{{c.event, c.value}}));
        // Removing the container keeps its controls from lying under the next case's taps.
        page->removeFromParent();
    }

    events.clear();
    auto* panel = ForParentsPanel::createWithCallback(recorder());
    baseScene->addChild(panel);
    step();
    // Back reports a button event, the three middle entries switch pages, and the privacy entry
    // opens its address, in tap order.
    for (const char* name : {"Back", "Settings", "Help center", "About Us", "Privacy policy"}) {
        Node* control = findByName(panel, name);
        ASSERT_NE(control, nullptr) << name;
        tap(centreOf(control));
    }
    EXPECT_EQ(events, (Events{{"button-clicked", "back"},
                              {"change-page", "Settings"},
                              {"change-page", "Help center"},
                              {"change-page", "About Us"},
                              {"open-url", addresses.privacyPage}}));
    // Exactly the last chosen entry is marked.
    for (ToogleButton* entry : panel->getEntries()) EXPECT_EQ(entry->isSelected(), entry->getName() == "About Us");
}

TEST_F(ParentsPageTest, ThePagesHoldTheirRowsTopDown)
{
    auto* about = lay(ContainerAboutUs::createWithCallback(recorder()));
    auto* help = lay(ContainerHelpCenter::createWithCallback(recorder()));
    for (BaseContainer* c : {static_cast<BaseContainer*>(about), static_cast<BaseContainer*>(help)}) {
        SCOPED_TRACE(c->getName());
        ui::ScrollView* list = c->getScrollView();
        // Rows are stacked downward from the inner container's top. Each row starts lower than the
        // one before by that row's scaled height.
        float expectedTop = list->getInnerContainerSize().height;
        for (Node* item : c->getItems()) {
            EXPECT_FLOAT_EQ(item->getPositionY(), expectedTop);
            expectedTop -= item->getContentSize().height * item->getScaleY();
        }
    }
    // Four feature rows and one question per FAQ entry.
    EXPECT_EQ(about->getItems().size(), 21u);
    // With, say, 5 frequent questions, the expected count is 3 + 10 - 1 + 4 = 16 items.
    EXPECT_EQ(help->getItems().size(), 3 + 2 * getFrequentQuestions().size() - 1 + 4);
}

TEST_F(ParentsPageTest, OpeningAnAnswerLengthensTheListByTheAnswer)
{
    auto* help = lay(ContainerHelpCenter::createWithCallback(recorder()));
    ui::ScrollView* list = help->getScrollView();
    Node* question = nullptr;
    // Keeps the last expandable row of the list.
    for (Node* item : help->getItems()) {
        if (dynamic_cast<ExpandableItem*>(item)) question = item;
    }
    ASSERT_NE(question, nullptr);
    float total = 0;
    // Sums the unscaled heights of all rows before the answer opens.
    for (Node* item : help->getItems()) total += item->getContentSize().height;
    const float before = question->getContentSize().height;
    // Calls the release handler directly to open the answer without a touch.
    static_cast<ExpandableItem*>(question)->onReleased();
    const float grown = question->getContentSize().height - before;
    EXPECT_GT(grown, 0);
    float after = 0;
    for (Node* item : help->getItems()) after += item->getContentSize().height;
    EXPECT_FLOAT_EQ(after, total + grown);
    // The inner container takes the rows' total height, but never less than the view's own height.
    EXPECT_FLOAT_EQ(list->getInnerContainerSize().height, std::max(after, list->getContentSize().height));
}

TEST_F(ParentsPageTest, APickedVoiceLanguageIsStoredAndComesFirstNextTime)
{
    // Makes fr the current voice language before the list is built.
    setVoiceOverLocale("fr", true);
    auto* list = lay(ChangeLocale::createWithCallback(recorder()));
    std::vector<std::string> order;
    for (LocaleListItem* row : list->getRows()) order.push_back(row->getLocaleCode());
    // The current language comes first, and the rest keep their order from the file.
    EXPECT_EQ(order, (std::vector<std::string>{"fr", "en", "de"}));
    // After refresh, the current language's row, which is first, is the selected one.
    list->refresh();
    EXPECT_TRUE(list->getRows()[0]->isSelected());

    // The third row is de. Tapping it stores the code under the user-default key, moves the
    // selection to that row and sends no page event.
    tap(centreOf(list->getRows()[2]));
    EXPECT_EQ(UserDefault::getInstance()->getStringForKey("appSpecifiedVoceiOverLocale"), "de");
    for (LocaleListItem* row : list->getRows()) EXPECT_EQ(row->isSelected(), row->getLocaleCode() == "de");
    EXPECT_TRUE(events.empty());

    // If the current code is already first, the order stays the same; an unknown code also leaves
    // the order unchanged.
    EXPECT_EQ(currentLocaleFirst({"en", "de"}, "en"), (std::vector<std::string>{"en", "de"}));
    EXPECT_EQ(currentLocaleFirst({"en", "de"}, "ja"), (std::vector<std::string>{"en", "de"}));
}

TEST_F(ParentsPageTest, WithoutVoiceLanguagesThereIsNoVoiceOverRow)
{
    // The icons without the bundle's root, which holds the shipped list.
    FileUtils::getInstance()->setSearchPaths({std::string(KZ_BUNDLE_DIR) + "/hd/"});
    // Clears the cached locale data so the list is read again under the narrowed search path.
    clearLocalizationCaches();
    ASSERT_TRUE(getVoiceOverLocales().empty());
    auto* settings = lay(ContainerSettings::createWithCallback(true, recorder()));
    EXPECT_EQ(settings->getLanguageLabel(), nullptr);
    EXPECT_EQ(findByName(settings, "change-locale"), nullptr);
    auto* list = lay(ChangeLocale::createWithCallback(recorder()));
    EXPECT_TRUE(list->getRows().empty());
    // The change-locale page has no language rows, and the page's other five items remain.
    EXPECT_EQ(list->getItems().size(), 5u);
}

TEST_F(ParentsPageTest, TheHelpCentreAnswersTellWhatSettingsDo)
{
    // Looks up an answer by its exact question. A missing question records a failure and returns
    // an empty string, so the find checks below still run.
    auto answerTo = [](const std::string& question) {
        for (const auto& entry : getFrequentQuestions()) {
            if (entry.first == question) return entry.second;
        }
        ADD_FAILURE() << "no answer to " << question;
        return std::string();
    };
    // One shipped voice language is enough for the voice-over row; the answer sets no other condition.
    voices.write("voice-over-locale-list.txt", "en\n");
    // Drops cached file lookups so the rewritten list is read rather than the earlier
    // three-language one.
    FileUtils::getInstance()->purgeCachedEntries();
    clearLocalizationCaches();
    ASSERT_EQ(getVoiceOverLocales().size(), 1u);
    auto* settings = lay(ContainerSettings::createWithCallback(true, recorder()));
    EXPECT_NE(settings->getLanguageLabel(), nullptr);
    EXPECT_NE(findByName(settings, "change-locale"), nullptr);
    // A single language already shows the row, so the answer must not ask for more than one.
    EXPECT_EQ(answerTo("Can I change the language of the spoken names?").find("more than one"), std::string::npos);
    // The music switch lives in memory only (see the test below), and the answer says how long.
    EXPECT_NE(answerTo("How do I turn off the music?").find("until the game is closed"), std::string::npos);
}

TEST_F(ParentsPageTest, ThePageRunsAtContentScaleOneAndGivesTheScaleBack)
{
    // Starts from a scale of 0.5, so the test can tell the page's own scale of 1 apart from the
    // scale it must restore when it leaves.
    director()->setContentScaleFactor(0.5f);
    ParentsPage* page = openPage();
    ASSERT_NE(page, nullptr);
    EXPECT_FLOAT_EQ(director()->getContentScaleFactor(), 1.0f);
    // About Us is the only container shown when the page opens.
    for (BaseContainer* c : page->getContainers()) EXPECT_EQ(c->isVisible(), c->getName() == "About Us");

    // A second back in the same moment must not pop the menu too.
    page->onPageEvent("button-clicked", "back");
    // After two backs in one frame, the running scene is the base scene, so only the page was
    // popped.
    page->onPageEvent("button-clicked", "back");
    step(2);
    EXPECT_EQ(director()->getRunningScene(), baseScene);
    EXPECT_FLOAT_EQ(director()->getContentScaleFactor(), 0.5f);
}

TEST_F(ParentsPageTest, PageEventsSwitchPagesAndRefreshTheVoiceLanguage)
{
    ParentsPage* page = openPage();
    // Joins the names of the visible containers. An empty string means none is shown, and two
    // visible pages would appear as one joined name.
    auto visiblePage = [page]() {
        std::string shown;
        for (BaseContainer* c : page->getContainers()) {
            if (c->isVisible()) shown += c->getName();
        }
        return shown;
    };
    // An unknown page name leaves no container shown. The unknown event that follows only shows
    // that it brings no page back.
    const std::vector<std::pair<std::pair<std::string, std::string>, std::string>> steps = {
        {{"change-page", "Settings"}, "Settings"},
        {{"button-clicked", "change-locale"}, "Change locale"},
        {{"button-clicked", "back-to-settins-page"}, "Settings"},
        {{"change-page", "Help center"}, "Help center"},
        {{"change-page", "No such page"}, ""},
        {{"no-such-event", "Settings"}, ""},
    };
    for (const auto& s : steps) {
        page->onPageEvent(s.first.first, s.first.second);
        EXPECT_EQ(visiblePage(), s.second) << s.first.first << " " << s.first.second;
    }

    // Showing Settings again reads the new voice language, and the label shows a leading space
    // before the language's name.
    setVoiceOverLocale("de", true);
    page->showPage("Settings");
    auto* settings = container<ContainerSettings>(page);
    ASSERT_NE(settings->getLanguageLabel(), nullptr);
    EXPECT_EQ(settings->getLanguageLabel()->getString(), " " + getLanguageName("de", true));
}

TEST_F(ParentsPageTest, TheMusicSwitchMutesInMemoryOnly)
{
    ParentsPage* page = openPage();
    page->showPage("Settings");
    Switcher* music = container<ContainerSettings>(page)->getMusicSwitch();
    ASSERT_TRUE(music->isOn());
    // Read with the default "none", so a key that was never written still compares equal at the
    // end.
    const std::string settingsBefore = UserDefault::getInstance()->getStringForKey("appSpecifiedLocale", "none");
    tap(centreOf(music));
    EXPECT_TRUE(isBackgroundMusicMuted());
    page->onPageEvent("button-clicked", "back");
    step(2);

    // The next visit starts from the muted state; nothing was written for it.
    ParentsPage* again = openPage();
    again->showPage("Settings");
    // The reopened page reads the in-memory muted state, so its switch starts off.
    EXPECT_FALSE(container<ContainerSettings>(again)->getMusicSwitch()->isOn());
    tap(centreOf(container<ContainerSettings>(again)->getMusicSwitch()));
    EXPECT_FALSE(isBackgroundMusicMuted());
    // The stored locale setting is unchanged, so toggling music wrote nothing to it.
    EXPECT_EQ(UserDefault::getInstance()->getStringForKey("appSpecifiedLocale", "none"), settingsBefore);
}

TEST_F(ParentsPageTest, LinksAndTheFeedbackMailGoToThePlatformOpenerWhole)
{
    ParentsPage* page = openPage();
    // Of these four events, only the privacy address and the mail link reach the platform opener.
    // The file URL and the script URL are not opened.
    page->onPageEvent("open-url", getParentsAddresses().privacyPage);
    page->onPageEvent("open-url", "file:///etc/passwd");
    page->onPageEvent("open-url", "javascript:alert(1)");
    page->onPageEvent("send-email", "");
    // The subject's spaces are written as %20, the app version follows "v", and the link ends with
    // a semicolon.
    const std::string expectedMail = "mailto:" + getParentsAddresses().feedbackMail +
                                     "?subject=Koru%20Zud%20Tint%20Vale%20v" + getAppVersionString() + "%20Feedback;";
    EXPECT_EQ(application->openedLinks, (std::vector<std::string>{getParentsAddresses().privacyPage, expectedMail}));
    EXPECT_EQ(expectedMail.find(' '), std::string::npos);

    // Spaces in the address are encoded too. An empty version leaves "v" right before
    // "%20Feedback", and dots and parentheses in a version pass through unchanged.
    EXPECT_EQ(composeFeedbackMailLink("a b@example.com", "My Game", ""),
              "mailto:a%20b@example.com?subject=My%20Game%20v%20Feedback;");
    EXPECT_EQ(composeFeedbackMailLink("help@example.com", "Game", "1.4(27)"),
              "mailto:help@example.com?subject=Game%20v1.4(27)%20Feedback;");
}

}  // namespace
