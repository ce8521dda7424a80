/*
 * Tests the intro scene's race between its animation and the resource-unpacking worker on a
 * simulated 1334x750 phone frame. Each test builds a resource bundle in a temporary folder that
 * links to the generated intro files, and starts the intro with NextScene as the scene to follow.
 * It then advances frames and checks when the intro leaves, how many times NextScene is made and
 * which content scale is in force. WorkerGate replaces the worker's thread starter, so a test can
 * hold unpacking back until the animation has ended. TearDown releases the gate before the engine
 * shuts down, so a held thread can finish.
 */
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <thread>

#include <gtest/gtest.h>

#include "ResourceBundleFixture.h"
#include "SimpleAudioEngine.h"
#include "app/IntroScene.h"
#include "cocos2d.h"
#include "common/Localization.h"
#include "common/SoundHelper.h"
#include "spine/spine-cocos2dx.h"
#include "support/AlertAnswering.h"
#include "support/TempFolder.h"
#include "support/TemporaryWritableFolder.h"
#include "support/TestHarness.h"

namespace fs = std::filesystem;
using namespace cocos2d;

namespace {

// The game's scale for this frame and the larger scale in force while the animation plays; the
// tests check which of the two is current at each stage.
const float kGameScale = 640.0f / 750.0f;
const float kIntroScale = 1076.0f / 750.0f;
// The animation's "end" event, then the pause before leaving.
const float kEndSeconds = 5.9f;
// Tests step to just before and just after kEndSeconds + kLeaveDelay (6.5 s) to pin down the
// moment of leaving.
const float kLeaveDelay = 0.6f;

// The scene after the intro: counts how often it is made and the content scale it is made with.
struct NextScene {
    // Records the scale at the moment of creation, because the intro must have restored the game's
    // scale before it builds the scene that follows.
    static Scene* createScene()
    {
        ++made;
        scaleAtCreation = Director::getInstance()->getContentScaleFactor();
        return Scene::create();
    }
    static int made;
    static float scaleAtCreation;
};
// Static counters shared by all tests; SetUp and each loop pass reset them.
int NextScene::made = 0;
float NextScene::scaleAtCreation = 0.0f;

// Holds the unpacker's worker until the test lets it go.
class WorkerGate {
public:
    // Returns a starter whose threads block on the condition variable until release is called,
    // then run the worker's body; the new thread is returned to ResourceManager as a raw pointer.
    ResourceManager::ThreadStarter starter()
    {
        return [this](std::function<void()> run) {
            return new std::thread([this, run] {
                std::unique_lock<std::mutex> lock(mutex);
                // The predicate covers spurious wakeups and also a release that happened before
                // the wait began.
                opened.wait(lock, [this] { return open; });
                // Unlocking before run means the worker does not hold the gate's mutex while it
                // works, so release and other gated threads are not blocked by it.
                lock.unlock();
                run();
            });
        };
    }
    void release()
    {
        std::lock_guard<std::mutex> lock(mutex);
        // Setting open under the lock before notifying means a thread that checks later still sees
        // it; the gate never closes again, so later threads pass straight through.
        open = true;
        opened.notify_all();
    }

private:
    std::mutex mutex;
    std::condition_variable opened;
    bool open = false;
};

class IntroTest : public kz::test::EngineTest {
protected:
    kz::test::Harness::Options options() const override
    {
        // A 1334x750 frame that starts at the game's scale, the same frame and scale the launch
        // table gives for class 3.
        kz::test::Harness::Options phone;
        phone.frameSize = Size(1334.0f, 750.0f);
        phone.contentScaleFactor = kGameScale;
        return phone;
    }

    void SetUp() override
    {
        // Created before the engine is set up and reset last in TearDown, so the writable folder
        // brackets the engine's lifetime.
        writable = std::make_unique<kz_test::TemporaryWritableFolder>();
        EngineTest::SetUp();
        savedSearchPaths = FileUtils::getInstance()->getSearchPaths();
        const std::string generated = KZ_BUNDLE_DIR;
        // Links the generated intro folder into the temporary bundle, so tests can later replace
        // the link without touching the generated files.
        fs::create_directory_symlink(generated + "/intro", bundle.path() + "intro");
        // Search order: the temporary bundle first, then the generated sd folder, then the source
        // resources that hold the localized strings.
        FileUtils::getInstance()->setSearchPaths(
            {bundle.path(), generated + "/sd/", std::string(KZ_SOURCE_DIR) + "/resources/"});
        clearLocalizationCaches();
        kz::test::dismissAllAlerts();
        CocosDenshion::SimpleAudioEngine::clearPlaybackLog();
        NextScene::made = 0;
        NextScene::scaleAtCreation = 0.0f;
        // Every test starts with a version "7" archive holding readme.txt with the text hello;
        // tests that need other contents write the archive again.
        kz_test::writeResourceBundle(bundle.path(), "7", {"readme.txt"}, {{"readme.txt", "hello"}});
    }

    void TearDown() override
    {
        // Released first so that a thread still held at the gate can run before the engine is torn
        // down.
        gate.release();
        EngineTest::TearDown();
        // Puts back the default thread starter so later tests unpack on ordinary threads.
        ResourceManager::setThreadStarterForTesting(nullptr);
        kz::test::dismissAllAlerts();
        FileUtils::getInstance()->setSearchPaths(savedSearchPaths);
        writable.reset();
    }

    IntroScene* startIntro()
    {
        // If a scene is already running, replaceScene plus one step makes the intro current;
        // otherwise the intro is run directly.
        introScene = IntroScene::createScene<NextScene>();
        if (director()->getRunningScene()) {
            director()->replaceScene(introScene);
            step(1);
        } else {
            runScene(introScene);
        }
        for (Node* child : introScene->getChildren()) {
            if (auto* intro = dynamic_cast<IntroScene*>(child)) return intro;
        }
        return nullptr;
    }

    // The worker's whole run, its hand-offs delivered in the next frame.
    static void finishUnpacking(IntroScene* intro)
    {
        // Blocks until the worker thread is done; one frame then delivers what the worker handed
        // back to the main thread.
        intro->getResourceManager()->waitForWorker();
        step(1);
    }

    // Rounds seconds to whole 60 Hz frames: 0.35 s gives 21 frames and 5.9 s gives 354.
    void stepSeconds(float seconds) { step(static_cast<int>(seconds * 60.0f + 0.5f)); }

    bool hasLeft() const { return director()->getRunningScene() != introScene; }

    template <typename NodeType>
    static int countChildren(Node* parent)
    {
        int count = 0;
        // Each child of the requested type adds 1, because the bool converts to int.
        for (Node* child : parent->getChildren()) count += dynamic_cast<NodeType*>(child) != nullptr;
        return count;
    }

    // Whether a sound whose name starts so has been played.
    static bool played(const std::string& name)
    {
        for (const auto& record : CocosDenshion::SimpleAudioEngine::getPlaybackLog()) {
            // rfind at position 0 is a prefix test, so a name given without an extension matches
            // the logged file.
            if (record.file.rfind(name, 0) == 0) return true;
        }
        return false;
    }

    kz_test::TempFolder bundle;
    std::unique_ptr<kz_test::TemporaryWritableFolder> writable;
    std::vector<std::string> savedSearchPaths;
    Scene* introScene = nullptr;
    WorkerGate gate;
};

TEST_F(IntroTest, ResourcesReadyFirst_LeavesAfterTheAnimationWithoutABar)
{
    IntroScene* intro = startIntro();
    ASSERT_NE(intro, nullptr);
    ASSERT_NE(intro->getSkeleton(), nullptr);
    // While the animation is shown, the intro's own scale is in force and the skeleton stays
    // hidden for its first frames.
    EXPECT_FLOAT_EQ(director()->getContentScaleFactor(), kIntroScale);
    EXPECT_FALSE(intro->getSkeleton()->isVisible());
    finishUnpacking(intro);
    EXPECT_TRUE(intro->areResourcesReady());
    EXPECT_EQ(kz_test::readFile(writable->path() + "compressable/readme.txt"), "hello");

    // After 0.4 s the skeleton shows and the background music has started.
    stepSeconds(0.4f);
    EXPECT_TRUE(intro->getSkeleton()->isVisible());
    EXPECT_TRUE(played("intro/bg"));

    // Together with the 0.4 s already stepped this reaches 5.8 s, still short of the end event;
    // the next 0.2 s reach 6.0 s, past it.
    stepSeconds(kEndSeconds - 0.5f);
    EXPECT_FALSE(intro->isAnimationDone());
    stepSeconds(0.2f);
    EXPECT_TRUE(intro->isAnimationDone());
    EXPECT_FLOAT_EQ(director()->getContentScaleFactor(), kGameScale);
    EXPECT_TRUE(played("intro/appear"));
    EXPECT_TRUE(played("intro/koruzud"));
    EXPECT_FALSE(hasLeft());
    // No bar appears, because the resources were ready before the animation ended.
    EXPECT_EQ(intro->getProgressBar(), nullptr);

    // After the leave delay, 6.6 s in all, the fade to NextScene has begun, and NextScene was made
    // once with the game's scale.
    stepSeconds(kLeaveDelay);
    EXPECT_TRUE(hasLeft());
    EXPECT_EQ(NextScene::made, 1);
    EXPECT_FLOAT_EQ(NextScene::scaleAtCreation, kGameScale);
    EXPECT_NE(dynamic_cast<TransitionFade*>(director()->getRunningScene()), nullptr);
    // The fade finishes without a second NextScene being made.
    stepSeconds(1.1f);
    EXPECT_EQ(NextScene::made, 1);
    EXPECT_EQ(dynamic_cast<TransitionFade*>(director()->getRunningScene()), nullptr);
}

TEST_F(IntroTest, AnimationEndsFirst_ShowsAGrowingBarUntilTheResourcesAreReady)
{
    // The gate holds the worker, so the animation is sure to end before the resources are ready.
    ResourceManager::setThreadStarterForTesting(gate.starter());
    IntroScene* intro = startIntro();
    ASSERT_NE(intro, nullptr);
    // Progress reported while the animation plays shows no bar.
    intro->onResourcesProgress(0.1f);
    EXPECT_EQ(intro->getProgressBar(), nullptr) << "no bar while the animation plays";

    // Past the end and the leave delay, with the worker still held, the intro has to wait.
    stepSeconds(kEndSeconds + kLeaveDelay + 0.5f);
    EXPECT_TRUE(intro->isAnimationDone());
    EXPECT_FALSE(hasLeft());

    // The first progress after the end creates the bar at 0 % under a fully transparent parent,
    // which fades in within 0.35 s.
    intro->onResourcesProgress(0.2f);
    ProgressTimer* bar = intro->getProgressBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_FLOAT_EQ(bar->getPercentage(), 0.0f);
    EXPECT_EQ(bar->getParent()->getOpacity(), 0);
    EXPECT_EQ(bar->getType(), ProgressTimer::Type::BAR);
    EXPECT_EQ(bar->getMidpoint(), Vec2(0, 0));
    EXPECT_EQ(bar->getBarChangeRate(), Vec2(1, 0));
    // The bar's parent is centred horizontally on the 1334-wide frame.
    EXPECT_FLOAT_EQ(bar->getParent()->getPositionX(), 1334.0f / 2.0f);
    stepSeconds(0.35f);
    EXPECT_EQ(bar->getParent()->getOpacity(), 255);
    intro->onResourcesProgress(0.6f);
    // The bar counts from the progress at which it appeared: 0.2 shows 0 % and 0.6 shows 50 %.
    EXPECT_FLOAT_EQ(bar->getPercentage(), 50.0f);

    // Once the worker finishes, the intro leaves at once, because the animation is already done.
    gate.release();
    finishUnpacking(intro);
    EXPECT_TRUE(hasLeft());
    EXPECT_EQ(NextScene::made, 1);
}

TEST_F(IntroTest, NothingToUnpack_LastsAsLongAsTheAnimation)
{
    // Removing the archive leaves nothing to unpack, so only the animation sets the length: the
    // intro leaves between 6.4 s and 6.6 s.
    fs::remove_all(bundle.path() + "compressable");
    IntroScene* intro = startIntro();
    ASSERT_NE(intro, nullptr);
    finishUnpacking(intro);
    EXPECT_TRUE(intro->areResourcesReady());
    stepSeconds(kEndSeconds + kLeaveDelay - 0.1f);
    EXPECT_FALSE(hasLeft());
    stepSeconds(0.2f);
    EXPECT_TRUE(hasLeft());
}

// Intro files that cannot be read, or a skeleton without its "intro" animation (which would stand
// still for good and never send "end"): no animation shows, the music still starts, and the intro
// leaves as soon as the resources are ready.
TEST_F(IntroTest, NoPlayableIntro_LeavesAsSoonAsTheResourcesAreReady)
{
    struct Case {
        const char* what;
        std::function<void(const std::string& introFolder)> prepare;
    };
    const std::string generated = std::string(KZ_BUNDLE_DIR) + "/intro/";
    const std::vector<Case> cases = {
        {"skeleton and atlas missing", [](const std::string&) {}},
        {"no \"intro\" animation",
         [&generated](const std::string& folder) {
             // Renames the animation by replacing the first quoted "intro", seven characters
             // including its quotes, while the atlas and image stay linked, so only the animation
             // name changes.
             std::string skeleton = kz_test::readFile(generated + "intro.json");
             const size_t at = skeleton.find("\"intro\"");
             ASSERT_NE(at, std::string::npos);
             skeleton.replace(at, 7, "\"outro\"");
             kz_test::writeFile(folder + "intro.json", skeleton);
             for (const char* file : {"intro.atlas", "intro.png"}) {
                 fs::create_symlink(generated + file, folder + file);
             }
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The fixture's "intro" links to the generated bundle's folder, which must stay whole: the
        // link goes, never what it points to.
        const fs::path introPath = bundle.path() + "intro";
        if (fs::is_symlink(introPath)) {
            fs::remove(introPath);
        } else {
            fs::remove_all(introPath);
        }
        fs::create_directory(introPath);
        const std::string folder = introPath.string() + "/";
        // Both cases provide the music, so bg still plays.
        fs::create_symlink(generated + "bg.mp3", folder + "bg.mp3");
        c.prepare(folder);
        CocosDenshion::SimpleAudioEngine::clearPlaybackLog();
        NextScene::made = 0;
        // A fresh gate for each pass holds the worker, so the test can see the intro waiting
        // before it is released.
        WorkerGate held;
        ResourceManager::setThreadStarterForTesting(held.starter());
        IntroScene* intro = startIntro();
        ASSERT_NE(intro, nullptr);
        EXPECT_EQ(intro->getSkeleton(), nullptr);
        EXPECT_EQ(countChildren<spine::SkeletonAnimation>(intro), 0);
        // With no skeleton, the intro counts its animation as done and restores the game's scale
        // straight away.
        EXPECT_TRUE(intro->isAnimationDone());
        EXPECT_FLOAT_EQ(director()->getContentScaleFactor(), kGameScale);
        stepSeconds(0.5f);
        EXPECT_TRUE(played("intro/bg"));
        EXPECT_FALSE(hasLeft());
        held.release();
        finishUnpacking(intro);
        EXPECT_TRUE(hasLeft());
        EXPECT_EQ(NextScene::made, 1);
        EXPECT_FLOAT_EQ(NextScene::scaleAtCreation, kGameScale);
        // Lets the fade finish before the next pass replaces the scene.
        stepSeconds(1.1f);
    }
}

TEST_F(IntroTest, ReadyAndTheScheduledFinishInOneFrameLeaveOnce)
{
    ResourceManager::setThreadStarterForTesting(gate.starter());
    IntroScene* intro = startIntro();
    ASSERT_NE(intro, nullptr);
    stepSeconds(kEndSeconds + 0.1f);
    ASSERT_TRUE(intro->isAnimationDone());
    // Reporting ready and calling tryFinish directly in the same frame as the scheduled finish
    // must still make NextScene only once; stepping through the leave delay afterwards shows there
    // is no second leave.
    intro->onResourcesReady();
    intro->tryFinish(0.0f);
    step(1);
    EXPECT_EQ(NextScene::made, 1);
    stepSeconds(kLeaveDelay);
    EXPECT_EQ(NextScene::made, 1);
}

// A failed unpacking shows its alert; its button starts the intro again on a clean screen, and
// the scene that follows gets the game's content scale whatever moment the retry came at.
TEST_F(IntroTest, RetryAfterAFailureReplacesTheAnimationAndKeepsTheGamesScale)
{
    for (bool failAfterTheEnd : {false, true}) {
        SCOPED_TRACE(failAfterTheEnd ? "failure after the animation" : "failure during the animation");
        // Lists absent.wav with no content; the test expects this archive to fail with the
        // RES_IOERR alert.
        kz_test::writeResourceBundle(bundle.path(), "7", {"readme.txt", "absent.wav"}, {{"readme.txt", "hello"}});
        WorkerGate held;
        ResourceManager::setThreadStarterForTesting(held.starter());
        NextScene::made = 0;
        IntroScene* intro = startIntro();
        ASSERT_NE(intro, nullptr);
        if (failAfterTheEnd) stepSeconds(kEndSeconds + 0.1f);
        held.release();
        finishUnpacking(intro);
        ASSERT_EQ(kz::test::pendingAlerts(), 1u);
        EXPECT_EQ(kz::test::alertMessage(), localize("RES_IOERR"));

        // The archive is made whole and the default starter restored before answering, so the
        // retry's worker runs freely and succeeds.
        kz_test::writeResourceBundle(bundle.path(), "7", {"readme.txt"}, {{"readme.txt", "hello"}});
        ResourceManager::setThreadStarterForTesting(nullptr);
        ASSERT_TRUE(kz::test::answerAlert(localize("Ok")));
        // One skeleton and one color layer after the retry show that the old ones were replaced
        // rather than added to, and the intro's scale is in force again.
        EXPECT_EQ(countChildren<spine::SkeletonAnimation>(intro), 1);
        EXPECT_EQ(countChildren<LayerColor>(intro), 1);
        EXPECT_FLOAT_EQ(director()->getContentScaleFactor(), kIntroScale);
        finishUnpacking(intro);
        // When the failure came after the animation ended, 0.1 s is enough to leave; otherwise the
        // test waits for the full animation plus the leave delay.
        stepSeconds(failAfterTheEnd ? 0.1f : kEndSeconds + kLeaveDelay + 0.1f);
        EXPECT_TRUE(hasLeft());
        EXPECT_EQ(NextScene::made, 1);
        EXPECT_FLOAT_EQ(NextScene::scaleAtCreation, kGameScale);
        EXPECT_FLOAT_EQ(director()->getContentScaleFactor(), kGameScale);
        stepSeconds(1.1f);
    }
}

// After a failure the retry's animation has the intro's own scale in force; a loading bar shown
// meanwhile still has the size it had the first time.
TEST_F(IntroTest, ABarShownAfterARetryKeepsItsSize)
{
    kz_test::writeResourceBundle(bundle.path(), "7", {"readme.txt", "absent.wav"}, {{"readme.txt", "hello"}});
    ResourceManager::setThreadStarterForTesting(gate.starter());
    IntroScene* intro = startIntro();
    ASSERT_NE(intro, nullptr);
    stepSeconds(kEndSeconds + 0.1f);
    // Progress after the end makes the bar appear while the game's scale is in force; its size and
    // height are recorded for comparison.
    intro->onResourcesProgress(0.0f);
    ASSERT_NE(intro->getProgressBar(), nullptr);
    const Size firstSize = intro->getProgressBar()->getContentSize();
    const float firstHeight = intro->getProgressBar()->getParent()->getPositionY();

    gate.release();
    finishUnpacking(intro);
    ASSERT_TRUE(kz::test::answerAlert(localize("Ok")));
    // The retry brings back the intro's scale, yet the new bar must match the first bar's size and
    // position.
    ASSERT_FLOAT_EQ(director()->getContentScaleFactor(), kIntroScale);
    intro->onResourcesProgress(0.0f);
    ASSERT_NE(intro->getProgressBar(), nullptr);
    EXPECT_EQ(intro->getProgressBar()->getContentSize(), firstSize);
    EXPECT_FLOAT_EQ(intro->getProgressBar()->getParent()->getPositionY(), firstHeight);
    EXPECT_FLOAT_EQ(director()->getContentScaleFactor(), kIntroScale);
    // Waits for the retry's worker so it does not outlive the test.
    intro->getResourceManager()->waitForWorker();
}

// The game quits while a large archive unpacks: the intro goes without waiting for the rest of
// the archive, the worker leaves no half-written file and no version, and the next start unpacks
// everything.
TEST_F(IntroTest, LeavingWhileUnpackingStopsTheWorkerAtOnce)
{
    std::vector<kz_test::ArchiveEntry> entries;
    std::vector<std::string> names;
    // Four 32 MiB entries, each filled with its own index byte, make the unpacking slow enough to
    // catch partway through.
    for (int i = 0; i < 4; ++i) {
        names.push_back("sounds/big" + std::to_string(i) + ".bin");
        entries.push_back({names.back(), std::string(32 * 1024 * 1024, static_cast<char>(i))});
    }
    kz_test::writeResourceBundle(bundle.path(), "7", names, entries);
    const std::string target = writable->path() + "compressable/";
    // Splits the files below the target into staged ones, whose name contains .unpacking, and
    // finished ones.
    auto filesOfSuffix = [&target](bool staged) {
        std::vector<std::string> found;
        for (const std::string& file : kz_test::filesBelow(target)) {
            if ((file.find(".unpacking") != std::string::npos) == staged) found.push_back(file);
        }
        return found;
    };

    ASSERT_NE(startIntro(), nullptr);
    // Polls for up to 60 s for the first staged file, which shows the worker has started writing.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (filesOfSuffix(true).empty() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    ASSERT_FALSE(filesOfSuffix(true).empty()) << "the unpacking never started";
    // Replacing the scene makes the intro leave; two frames let it exit.
    director()->replaceScene(Scene::create());
    step(2);
    ASSERT_TRUE(hasLeft());

    // No staged file remains, fewer files are finished than the archive holds, no version is
    // recorded and no alert is pending.
    EXPECT_TRUE(filesOfSuffix(true).empty());
    EXPECT_LT(filesOfSuffix(false).size(), names.size()) << "the whole archive was unpacked first";
    EXPECT_EQ(UserDefault::getInstance()->getStringForKey(ResourceManager::kVersionKey, ""), "");
    EXPECT_EQ(kz::test::pendingAlerts(), 0u);

    // A new intro unpacks all four entries to full size and records version "7".
    IntroScene* next = startIntro();
    ASSERT_NE(next, nullptr);
    finishUnpacking(next);
    EXPECT_TRUE(next->areResourcesReady());
    for (size_t i = 0; i < names.size(); ++i) {
        EXPECT_EQ(fs::file_size(target + names[i]), entries[i].bytes.size()) << names[i];
    }
    EXPECT_EQ(UserDefault::getInstance()->getStringForKey(ResourceManager::kVersionKey, ""), "7");
}

}  // namespace

// What only the intro used goes with it once the menu has faded in: its skeleton's image and its
// sounds. Both come back as they were when something asks for them again.
TEST_F(IntroTest, LeavingDropsTheIntrosImageAndSoundsWhichLoadAgainWhenNeeded)
{
    IntroScene* intro = startIntro();
    ASSERT_NE(intro, nullptr);
    TextureCache* textures = director()->getTextureCache();
    // The skeleton's image is in the texture cache while the intro runs.
    ASSERT_NE(textures->getTextureForKey("intro/intro.png"), nullptr);
    finishUnpacking(intro);
    // Steps through the end, the leave delay and 1.2 s of fade, so no transition scene remains.
    stepSeconds(kEndSeconds + kLeaveDelay + 1.2f);
    ASSERT_TRUE(hasLeft());
    ASSERT_EQ(dynamic_cast<TransitionScene*>(director()->getRunningScene()), nullptr);
    EXPECT_EQ(textures->getTextureForKey("intro/intro.png"), nullptr);

    // Loading the same key again gives the full-size image, 1024 by 2012 pixels.
    Texture2D* again = textures->addImage("intro/intro.png");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->getPixelsWide(), 1024);
    EXPECT_EQ(again->getPixelsHigh(), 2012);
    CocosDenshion::SimpleAudioEngine::clearPlaybackLog();
    // Playing the intro's sound after the intro has left still gets it logged.
    playSoundEffect("intro/appear", false, 1.0f);
    EXPECT_TRUE(played("intro/appear"));
}
