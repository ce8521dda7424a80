/*
 * Drives the game's application through launches on simulated frames using the test harness, and
 * checks what a launch sets up: resolution class, content scale, visible size, frame interval and
 * the ordered resource search paths. Later tests cover the background and foreground hooks for
 * reminders, the shelf's installed-app check and saving settings, and then the whole start from
 * intro to menu. Each launch starts the harness, empties the search paths and calls
 * applicationDidFinishLaunching, so a test must stop the harness before it launches again.
 * TearDown stops any harness still running and restores the search paths saved when the fixture
 * was built.
 */
#include <sys/stat.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "2d/CCTransition.h"
#include "app/AppDelegate.h"
#include "app/IntroScene.h"
#include "base/CCUserDefault.h"
#include "common/GameProgress.h"
#include "common/Localization.h"
#include "common/PlatformServices.h"
#include "game/GameScene.h"
#include "menu/MainMenuScene.h"
#include "platform/CCFileUtils.h"
#include "platform/desktop/LocalNotifications.h"
#include "shelf/Shelf.h"
#include "shelf/ShelfData.h"
#include "support/FailingDisk.h"
#include "support/ScopedEnvironment.h"
#include "support/TempFolder.h"
#include "support/TemporaryWritableFolder.h"
#include "support/TestHarness.h"

namespace {

// The game's application with its launch-time class visible.
class LaunchedGame : public AppDelegate {
public:
    // Exposes the inherited resolutionClass value that launching fills in, so tests can compare it
    // with the table below.
    int launchedResolutionClass() const { return resolutionClass; }
};

// One frame size together with everything a launch is expected to derive from it: the class, the
// content scale, and the two class-dependent folders that appear in the search paths.
struct FrameCase {
    float width, height;
    int resolutionClass;
    float contentScale;
    const char* bundleFolder;
    const char* folder;
};

// The 1900x1000 and 1901x1000 rows sit on either side of the width at which, for the same height,
// the class changes from 3 to 2 and the folders from sd to hd. The portrait rows 750x1334 and
// 1536x2048 give the same class and scale as their landscape twins. Example: 1334x750 is class 3
// with scale 640/750, about 0.853.
const std::vector<FrameCase> kFrames = {
    {2048, 1536, 0, 1.0f, "utils.bundle/hd", "hd"},
    {1024, 768, 1, 1.0f, "utils.bundle/sd", "sd"},
    {2732, 2048, 0, 2048.0f / 2732.0f, "utils.bundle/hd", "hd"},
    {1334, 750, 3, 640.0f / 750.0f, "utils.bundle/sd", "sd"},
    {2436, 1125, 2, 1280.0f / 1125.0f, "utils.bundle/hd", "hd"},
    {1550, 1000, 1, 1024.0f / 1550.0f, "utils.bundle/sd", "sd"},
    {1900, 1000, 3, 640.0f / 1000.0f, "utils.bundle/sd", "sd"},
    {1901, 1000, 2, 1280.0f / 1000.0f, "utils.bundle/hd", "hd"},
    {750, 1334, 3, 640.0f / 750.0f, "utils.bundle/sd", "sd"},
    {1536, 2048, 0, 1.0f, "utils.bundle/hd", "hd"},
};

// Checks only the static classification, with no harness running; the streamed size names the row
// that failed.
TEST(ResolutionClass, FollowsTheProportionsAndSizeOfTheFrame)
{
    for (const FrameCase& frame : kFrames) {
        EXPECT_EQ(KoruZudApplication::resolutionClassOfFrame(cocos2d::Size(frame.width, frame.height)),
                  frame.resolutionClass)
            << frame.width << "x" << frame.height;
    }
}

// The generated bundle as the resource root for one test.
struct BundleRoot {
    // Member initializers run before the constructor body, so this captures the root that was in
    // force, and the destructor can put it back.
    std::string saved = cocos2d::FileUtils::getInstance()->getDefaultResourceRootPath();
    BundleRoot() { cocos2d::FileUtils::getInstance()->setDefaultResourceRootPath(std::string(KZ_BUNDLE_DIR) + "/"); }
    ~BundleRoot() { cocos2d::FileUtils::getInstance()->setDefaultResourceRootPath(saved); }
};

// The layer of a kind among a scene's children, or null.
template <typename Layer>
Layer* layerOf(cocos2d::Scene* scene)
{
    // A null scene, for example when nothing runs yet, gives null instead of being dereferenced.
    if (!scene) return nullptr;
    for (cocos2d::Node* child : scene->getChildren()) {
        // The first child of the requested dynamic type is returned; any later matches are
        // ignored.
        if (auto* layer = dynamic_cast<Layer*>(child)) return layer;
    }
    return nullptr;
}

class ApplicationStart : public ::testing::Test {
protected:
    void TearDown() override
    {
        // Several tests stop the harness themselves partway through, so it is stopped here only if
        // it is still running.
        if (kz::test::Harness::isStarted()) {
            kz::test::Harness::stop();
        }
        // Launch rewrites the global search paths, so the list captured at fixture construction is
        // put back for the next test.
        cocos2d::FileUtils::getInstance()->setSearchPaths(savedSearchPaths_);
    }

    // The harness must be started with the frame before the application launches. The search paths
    // are emptied first so that the expected list holds only what the launch adds. The final step
    // runs one frame after the launch.
    void launch(const cocos2d::Size& frame)
    {
        kz::test::Harness::Options options;
        options.frameSize = frame;
        kz::test::Harness::start(options);
        cocos2d::FileUtils::getInstance()->setSearchPaths({});
        ASSERT_TRUE(game_.applicationDidFinishLaunching());
        kz::test::Harness::step();
    }

    // Joins the current default resource root, a relative folder and a trailing slash, which is
    // the form the launch's search paths take; for example, root "/r/" and "sounds" give
    // "/r/sounds/".
    static std::string bundle(const std::string& relative)
    {
        return cocos2d::FileUtils::getInstance()->getDefaultResourceRootPath() + relative + "/";
    }

    // Gives the game a temporary writable folder; its compressable/sounds path is expected second
    // in the search order, ahead of every bundle folder.
    kz_test::TemporaryWritableFolder folder_;
    // Captured when the fixture is built, before the test changes any paths.
    std::vector<std::string> savedSearchPaths_ = cocos2d::FileUtils::getInstance()->getSearchPaths();
    LaunchedGame game_;
};

TEST_F(ApplicationStart, SetsViewClassScaleAndSearchPathsForEachFrame)
{
    // Launches once per row with the same fixture object, stopping the harness at the end of each
    // pass so the next launch starts fresh.
    for (const FrameCase& frame : kFrames) {
        SCOPED_TRACE(std::to_string(static_cast<int>(frame.width)) + "x" +
                     std::to_string(static_cast<int>(frame.height)));
        launch(cocos2d::Size(frame.width, frame.height));
        cocos2d::Director* director = cocos2d::Director::getInstance();
        EXPECT_EQ(game_.launchedResolutionClass(), frame.resolutionClass);
        EXPECT_FLOAT_EQ(director->getContentScaleFactor(), frame.contentScale);
        EXPECT_EQ(director->getVisibleSize().width, frame.width);
        EXPECT_EQ(director->getVisibleSize().height, frame.height);
        EXPECT_FLOAT_EQ(director->getAnimationInterval(), 1.0f / 60.0f);
        EXPECT_FALSE(director->isDisplayStats());
        EXPECT_NE(director->getRunningScene(), nullptr);

        // The order is what is checked: the default root first, then the unpacked sounds in the
        // writable folder, then the bundle folders with the class-specific pair in the middle.
        // Compressable and compressable/sounds appear both early and again at the end.
        const std::vector<std::string> expected = {
            cocos2d::FileUtils::getInstance()->getDefaultResourceRootPath(),
            folder_.path() + "compressable/sounds/",
            bundle("utils.bundle/sounds"),
            bundle("utils.bundle"),
            bundle("compressable"),
            bundle("compressable/sounds"),
            bundle(frame.bundleFolder),
            bundle(frame.folder),
            bundle("sounds"),
            bundle("sounds/pack1"),
            bundle("sounds/pack2"),
            bundle("sounds/pack3"),
            bundle("sounds/pack4"),
            bundle("sounds/pack5"),
            bundle("sounds/pack6"),
            bundle("sounds/pack7"),
            bundle("sounds/pack8"),
            bundle("sounds/pack9"),
            bundle("generic"),
            bundle("compressable/sounds"),
            bundle("compressable"),
        };
        EXPECT_EQ(cocos2d::FileUtils::getInstance()->getSearchPaths(), expected);
        kz::test::Harness::stop();
    }
}

// By the table, 1334x750 is class 3 and 2436x1125 is class 2; the UI scale and the shelf's badge
// scale move together, 0.5 for the first frame and 1.0 for the second.
TEST_F(ApplicationStart, UIScaleIsHalfOnTheSmallerClasses)
{
    launch(cocos2d::Size(1334, 750));
    EXPECT_FLOAT_EQ(game_.getUIScale(), 0.5f);
    EXPECT_FLOAT_EQ(Shelf::getInstance()->getBadgeScale(), 0.5f);
    // The harness is stopped before relaunching so the second launch derives the scales again.
    kz::test::Harness::stop();
    launch(cocos2d::Size(2436, 1125));
    EXPECT_FLOAT_EQ(game_.getUIScale(), 1.0f);
    EXPECT_FLOAT_EQ(Shelf::getInstance()->getBadgeScale(), 1.0f);
    // After the launch, both instance accessors return the fixture's object.
    EXPECT_EQ(KoruZudApplication::getInstance(), &game_);
    EXPECT_EQ(cocos2d::Application::getInstance(), &game_);
}

TEST_F(ApplicationStart, LaunchCancelsALeftoverReminderAndRecordsTheVersion)
{
    // Two pending reminders with identifiers 1 and 2; the launch must cancel only identifier 1 and
    // leave 2 in place.
    scheduleLocalNotification("left from the last run", 100, 1, "");
    scheduleLocalNotification("someone else's", 100, 2, "");
    launch(cocos2d::Size(1024, 768));
    const std::vector<LocalNotification> pending = LocalNotifications::scheduled();
    ASSERT_EQ(pending.size(), 1u);
    EXPECT_EQ(pending[0].identifier, 2);
    // Launch also stores the build version under the rate-us key.
    EXPECT_EQ(cocos2d::UserDefault::getInstance()->getStringForKey("RateUsDialogue_AppVersion"), KZ_VERSION);
}

TEST_F(ApplicationStart, TheBackgroundHoldsExactlyOneReminderAndTheForegroundNone)
{
    launch(cocos2d::Size(1024, 768));
    // Adds the source resources so localize can find the real notification strings; the caches are
    // cleared so lookups do not reuse earlier results.
    cocos2d::FileUtils::getInstance()->addSearchPath(std::string(KZ_SOURCE_DIR) + "/resources", true);
    clearLocalizationCaches();
    game_.applicationDidEnterBackground();
    // Going to the background invalidates the director.
    EXPECT_FALSE(cocos2d::Director::getInstance()->isValid());
    // A second background call still leaves a single reminder, so each call must replace the
    // reminder rather than add another one.
    game_.applicationDidEnterBackground();
    const std::vector<LocalNotification> pending = LocalNotifications::scheduled();
    ASSERT_EQ(pending.size(), 1u);
    EXPECT_EQ(pending[0].identifier, 1);
    EXPECT_TRUE(pending[0].body == localize("notificationText1", "") ||
                pending[0].body == localize("notificationText2", ""))
        << pending[0].body;
    // A real text, not the bare key.
    EXPECT_NE(pending[0].body.rfind("notificationText", 0), 0u) << pending[0].body;

    // Coming back to the foreground makes the director valid again and cancels the reminder.
    game_.applicationWillEnterForeground();
    EXPECT_TRUE(cocos2d::Director::getInstance()->isValid());
    EXPECT_TRUE(LocalNotifications::scheduled().empty());
}

// Apps may have been installed while the game was away: coming back asks the desktop again about
// the shelf's apps.
TEST_F(ApplicationStart, ComingBackAsksTheDesktopAgainWhichShelfAppsAreInstalled)
{
    // A fake desktop: a script named xdg-mime, placed first on PATH, appends its third argument to
    // a questions file, so each query is recorded.
    const kz_test::TempFolder desktop;
    kz_test::ScopedEnvironment environment;
    std::filesystem::create_directories(desktop / "bin");
    kz_test::writeFile(desktop / "bin" / "xdg-mime",
                       "#!/bin/sh\necho \"$3\" >> \"" + (desktop / "questions").string() + "\"\n");
    // Marked executable so the shell can run it through PATH.
    chmod((desktop / "bin" / "xdg-mime").c_str(), 0755);
    // ScopedEnvironment restores PATH afterwards; the fallback value covers a PATH that is unset.
    environment.set("PATH", (desktop / "bin").string() + ":" + kz_test::environmentOr("PATH", "/usr/bin:/bin"));
    // Destroys the shelf so that this launch creates it, instead of reusing one left over from an
    // earlier test.
    Shelf::destroyInstance();
    launch(cocos2d::Size(1024, 768));
    ShelfData* data = Shelf::getInstance()->getShelfData();
    ShelfApp paint;
    paint.bundleId = "com.maker.paint";
    // One app with a known bundle id, so the only expected query is x-scheme-handler/ followed by
    // that id.
    data->apps = {paint};

    game_.applicationDidEnterBackground();
    game_.applicationWillEnterForeground();
    // Steps up to 600 frames with short sleeps, giving the asynchronous check time to finish while
    // frames deliver its result; the cap stops a check that never ends from hanging the test.
    for (int frame = 0; frame < 600 && data->isCheckingInstalledApps(); ++frame) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        kz::test::Harness::step();
    }
    EXPECT_FALSE(data->isCheckingInstalledApps());
    // Exactly one query line shows that coming back triggered the check once, for the single app.
    EXPECT_EQ(kz_test::readFile(desktop / "questions"), "x-scheme-handler/com.maker.paint\n");
    Shelf::destroyInstance();
}

TEST_F(ApplicationStart, GoingToTheBackgroundWritesProgressAFailedSaveKept)
{
    launch(cocos2d::Size(1024, 768));
    {
        // While the failing disk is in scope the setting is made but its save fails, so the file
        // must not contain the key afterwards.
        kz_test::FailingDisk full;
        cocos2d::UserDefault::getInstance()->setIntegerForKey("pack2level5", 1);
    }
    const std::string settingsFile = cocos2d::UserDefault::getXMLFilePath();
    EXPECT_EQ(kz_test::readFile(settingsFile).find("pack2level5"), std::string::npos);
    // Going to the background saves again, now with a working disk, so the key appears.
    game_.applicationDidEnterBackground();
    EXPECT_NE(kz_test::readFile(settingsFile).find("pack2level5"), std::string::npos);
}

TEST_F(ApplicationStart, OptionalAccessorsHaveTheirDefaults)
{
    // Checked without any launch: the defaults are "en" and music on, and the setters change them.
    EXPECT_EQ(game_.getApplicationLocale(), "en");
    EXPECT_TRUE(game_.isBackgroundMusicEnabled());
    game_.setApplicationLocale("de");
    game_.setBackgroundMusicEnabled(false);
    EXPECT_EQ(game_.getApplicationLocale(), "de");
    EXPECT_FALSE(game_.isBackgroundMusicEnabled());
}

// The whole start: the intro plays while the resource archive is unpacked into the writable
// folder, then fades into the first scene; the unpacked sounds are found first.
TEST_F(ApplicationStart, TheIntroUnpacksTheResourcesAndFadesIntoTheNextScene)
{
    // Points the resource root at the generated bundle for this test only.
    const BundleRoot root;
    launch(cocos2d::Size(1334, 750));
    cocos2d::Director* director = cocos2d::Director::getInstance();
    cocos2d::Scene* intro = director->getRunningScene();
    ASSERT_NE(intro, nullptr);
    ASSERT_FALSE(intro->getChildren().empty());
    IntroScene* introLayer = dynamic_cast<IntroScene*>(intro->getChildren().at(0));
    ASSERT_NE(introLayer, nullptr);
    EXPECT_NE(introLayer->getSkeleton(), nullptr);
    // Waiting for the unpacking worker first makes the frame count below depend only on the intro.
    introLayer->getResourceManager()->waitForWorker();

    int frames = 0;
    // Counts 60 Hz frames until the running scene changes, capped at ten seconds.
    while (director->getRunningScene() == intro && frames < 60 * 10) {
        kz::test::Harness::step();
        ++frames;
    }
    // About 390 frames, 6.5 s within 0.1 s, pass before a fade begins.
    EXPECT_NEAR(frames / 60.0f, 6.5f, 0.1f);
    EXPECT_NE(dynamic_cast<cocos2d::TransitionFade*>(director->getRunningScene()), nullptr);
    // Seventy more frames finish the fade, so no transition scene remains.
    kz::test::Harness::step(70);
    EXPECT_EQ(dynamic_cast<cocos2d::TransitionScene*>(director->getRunningScene()), nullptr);
    // After the intro, the content scale is back at the class 3 value of 640/750.
    EXPECT_FLOAT_EQ(director->getContentScaleFactor(), 640.0f / 750.0f);
    EXPECT_FALSE(cocos2d::UserDefault::getInstance()->getStringForKey("compressed_data_version").empty());
    // The unpacked copy in the writable folder is found because its path comes before every bundle
    // folder in the search order.
    EXPECT_EQ(cocos2d::FileUtils::getInstance()->fullPathForFilename("click.wav"),
              folder_.path() + "compressable/sounds/click.wav");
}

// A picture named at launch opens over the menu once the intro has faded into it, plays, and
// back lands on the menu.
TEST_F(ApplicationStart, APictureNamedAtLaunchOpensOnceTheIntroHasFadedIntoTheMenu)
{
    const BundleRoot root;
    // Pack 1, level 2 is named before the launch; after the intro the game scene should open with
    // that id current and no pending id, which is shown as pack -1.
    game_.setFirstPicture(1, 2);
    launch(cocos2d::Size(1334, 750));
    cocos2d::Director* director = cocos2d::Director::getInstance();
    cocos2d::Scene* intro = director->getRunningScene();
    ASSERT_NE(layerOf<IntroScene>(intro), nullptr);
    layerOf<IntroScene>(intro)->getResourceManager()->waitForWorker();
    // Steps until the intro is no longer running, capped at ten seconds, then lets the fade
    // finish.
    for (int frame = 0; frame < 60 * 10 && director->getRunningScene() == intro; ++frame) kz::test::Harness::step();
    kz::test::Harness::step(70);

    GameScene* play = layerOf<GameScene>(director->getRunningScene());
    ASSERT_NE(play, nullptr);
    EXPECT_TRUE(play->isRunning());
    EXPECT_EQ(GameProgress::getCurrentId().pack, 1);
    EXPECT_EQ(GameProgress::getCurrentId().level, 2);
    EXPECT_EQ(GameProgress::getPendingId().pack, -1);
    // The dots stage starts a second after the scene opens, the cover fading away meanwhile.
    kz::test::Harness::step(70);
    EXPECT_EQ(play->getCover()->getOpacity(), 0);
    EXPECT_TRUE(play->getDashLayer()->isVisible());

    cocos2d::Node* back = play->getBackButton();
    ASSERT_NE(back, nullptr);
    // Taps at the back button's world position, converted through its parent because node
    // positions are relative to the parent.
    kz::test::Harness::tap(back->getParent()->convertToWorldSpace(back->getPosition()));
    // One second later the menu scene is running.
    kz::test::Harness::step(60);
    EXPECT_NE(layerOf<MainMenuScene>(director->getRunningScene()), nullptr);
    EXPECT_TRUE(director->getRunningScene()->isRunning());
}

}  // namespace
