#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>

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

const float kGameScale = 640.0f / 750.0f;
const float kIntroScale = 1076.0f / 750.0f;
// The animation's "end" event, then the pause before leaving.
const float kEndSeconds = 5.9f;
const float kLeaveDelay = 0.6f;

// The scene after the intro: counts how often it is made and the content scale it is made with.
struct NextScene {
    static Scene* createScene()
    {
        ++made;
        scaleAtCreation = Director::getInstance()->getContentScaleFactor();
        return Scene::create();
    }
    static int made;
    static float scaleAtCreation;
};
int NextScene::made = 0;
float NextScene::scaleAtCreation = 0.0f;

// Holds the unpacker's worker until the test lets it go.
class WorkerGate {
public:
    ResourceManager::ThreadStarter starter()
    {
        return [this](std::function<void()> run) {
            return new std::thread([this, run] {
                std::unique_lock<std::mutex> lock(mutex);
                opened.wait(lock, [this] { return open; });
                lock.unlock();
                run();
            });
        };
    }
    void release()
    {
        std::lock_guard<std::mutex> lock(mutex);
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
        kz::test::Harness::Options phone;
        phone.frameSize = Size(1334.0f, 750.0f);
        phone.contentScaleFactor = kGameScale;
        return phone;
    }

    void SetUp() override
    {
        writable = std::make_unique<kz_test::TemporaryWritableFolder>();
        EngineTest::SetUp();
        savedSearchPaths = FileUtils::getInstance()->getSearchPaths();
        const std::string generated = KZ_BUNDLE_DIR;
        fs::create_directory_symlink(generated + "/intro", bundle.path() + "intro");
        FileUtils::getInstance()->setSearchPaths(
            {bundle.path(), generated + "/sd/", std::string(KZ_SOURCE_DIR) + "/resources/"});
        clearLocalizationCaches();
        kz::test::dismissAllAlerts();
        CocosDenshion::SimpleAudioEngine::clearPlaybackLog();
        NextScene::made = 0;
        NextScene::scaleAtCreation = 0.0f;
        kz_test::writeResourceBundle(bundle.path(), "7", {"readme.txt"}, {{"readme.txt", "hello"}});
    }

    void TearDown() override
    {
        gate.release();
        EngineTest::TearDown();
        ResourceManager::setThreadStarterForTesting(nullptr);
        kz::test::dismissAllAlerts();
        FileUtils::getInstance()->setSearchPaths(savedSearchPaths);
        writable.reset();
    }

    IntroScene* startIntro()
    {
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
        intro->getResourceManager()->waitForWorker();
        step(1);
    }

    void stepSeconds(float seconds) { step(static_cast<int>(seconds * 60.0f + 0.5f)); }

    bool hasLeft() const { return director()->getRunningScene() != introScene; }

    template <typename NodeType>
    static int countChildren(Node* parent)
    {
        int count = 0;
        for (Node* child : parent->getChildren()) count += dynamic_cast<NodeType*>(child) != nullptr;
        return count;
    }

    // Whether a sound whose name starts so has been played.
    static bool played(const std::string& name)
    {
        for (const auto& record : CocosDenshion::SimpleAudioEngine::getPlaybackLog()) {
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
    EXPECT_FLOAT_EQ(director()->getContentScaleFactor(), kIntroScale);
    EXPECT_FALSE(intro->getSkeleton()->isVisible());
    finishUnpacking(intro);
    EXPECT_TRUE(intro->areResourcesReady());
    EXPECT_EQ(kz_test::readFile(writable->path() + "compressable/readme.txt"), "hello");

    stepSeconds(0.4f);
    EXPECT_TRUE(intro->getSkeleton()->isVisible());
    EXPECT_TRUE(played("intro/bg"));

    stepSeconds(kEndSeconds - 0.5f);
    EXPECT_FALSE(intro->isAnimationDone());
    stepSeconds(0.2f);
    EXPECT_TRUE(intro->isAnimationDone());
    EXPECT_FLOAT_EQ(director()->getContentScaleFactor(), kGameScale);
    EXPECT_TRUE(played("intro/appear"));
    EXPECT_TRUE(played("intro/koruzud"));
    EXPECT_FALSE(hasLeft());
    EXPECT_EQ(intro->getProgressBar(), nullptr);

    stepSeconds(kLeaveDelay);
    EXPECT_TRUE(hasLeft());
    EXPECT_EQ(NextScene::made, 1);
    EXPECT_FLOAT_EQ(NextScene::scaleAtCreation, kGameScale);
    EXPECT_NE(dynamic_cast<TransitionFade*>(director()->getRunningScene()), nullptr);
    stepSeconds(1.1f);
    EXPECT_EQ(NextScene::made, 1);
    EXPECT_EQ(dynamic_cast<TransitionFade*>(director()->getRunningScene()), nullptr);
}

TEST_F(IntroTest, AnimationEndsFirst_ShowsAGrowingBarUntilTheResourcesAreReady)
{
    ResourceManager::setThreadStarterForTesting(gate.starter());
    IntroScene* intro = startIntro();
    ASSERT_NE(intro, nullptr);
    intro->onResourcesProgress(0.1f);
    EXPECT_EQ(intro->getProgressBar(), nullptr) << "no bar while the animation plays";

    stepSeconds(kEndSeconds + kLeaveDelay + 0.5f);
    EXPECT_TRUE(intro->isAnimationDone());
    EXPECT_FALSE(hasLeft());

    intro->onResourcesProgress(0.2f);
    ProgressTimer* bar = intro->getProgressBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_FLOAT_EQ(bar->getPercentage(), 0.0f);
    EXPECT_EQ(bar->getParent()->getOpacity(), 0);
    EXPECT_EQ(bar->getType(), ProgressTimer::Type::BAR);
    EXPECT_EQ(bar->getMidpoint(), Vec2(0, 0));
    EXPECT_EQ(bar->getBarChangeRate(), Vec2(1, 0));
    EXPECT_FLOAT_EQ(bar->getParent()->getPositionX(), 1334.0f / 2.0f);
    stepSeconds(0.35f);
    EXPECT_EQ(bar->getParent()->getOpacity(), 255);
    intro->onResourcesProgress(0.6f);
    EXPECT_FLOAT_EQ(bar->getPercentage(), 50.0f);

    gate.release();
    finishUnpacking(intro);
    EXPECT_TRUE(hasLeft());
    EXPECT_EQ(NextScene::made, 1);
}

TEST_F(IntroTest, NothingToUnpack_LastsAsLongAsTheAnimation)
{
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

TEST_F(IntroTest, MissingIntroFiles_LeaveAsSoonAsTheResourcesAreReady)
{
    // The skeleton and its atlas are gone; the music is still there.
    fs::remove(bundle.path() + "intro");
    fs::create_directory(bundle.path() + "intro");
    fs::create_symlink(std::string(KZ_BUNDLE_DIR) + "/intro/bg.mp3", bundle.path() + "intro/bg.mp3");
    ResourceManager::setThreadStarterForTesting(gate.starter());
    IntroScene* intro = startIntro();
    ASSERT_NE(intro, nullptr);
    EXPECT_EQ(intro->getSkeleton(), nullptr);
    EXPECT_TRUE(intro->isAnimationDone());
    EXPECT_FLOAT_EQ(director()->getContentScaleFactor(), kGameScale);
    stepSeconds(0.5f);
    EXPECT_TRUE(played("intro/bg"));
    EXPECT_FALSE(hasLeft());
    gate.release();
    finishUnpacking(intro);
    EXPECT_TRUE(hasLeft());
    EXPECT_FLOAT_EQ(NextScene::scaleAtCreation, kGameScale);
}

TEST_F(IntroTest, ReadyAndTheScheduledFinishInOneFrameLeaveOnce)
{
    ResourceManager::setThreadStarterForTesting(gate.starter());
    IntroScene* intro = startIntro();
    ASSERT_NE(intro, nullptr);
    stepSeconds(kEndSeconds + 0.1f);
    ASSERT_TRUE(intro->isAnimationDone());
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

        kz_test::writeResourceBundle(bundle.path(), "7", {"readme.txt"}, {{"readme.txt", "hello"}});
        ResourceManager::setThreadStarterForTesting(nullptr);
        ASSERT_TRUE(kz::test::answerAlert(localize("Ok")));
        EXPECT_EQ(countChildren<spine::SkeletonAnimation>(intro), 1);
        EXPECT_EQ(countChildren<LayerColor>(intro), 1);
        EXPECT_FLOAT_EQ(director()->getContentScaleFactor(), kIntroScale);
        finishUnpacking(intro);
        stepSeconds(failAfterTheEnd ? 0.1f : kEndSeconds + kLeaveDelay + 0.1f);
        EXPECT_TRUE(hasLeft());
        EXPECT_EQ(NextScene::made, 1);
        EXPECT_FLOAT_EQ(NextScene::scaleAtCreation, kGameScale);
        EXPECT_FLOAT_EQ(director()->getContentScaleFactor(), kGameScale);
        stepSeconds(1.1f);
    }
}

}  // namespace

// What only the intro used goes with it once the menu has faded in: its skeleton's image and its
// sounds. Both come back as they were when something asks for them again.
TEST_F(IntroTest, LeavingDropsTheIntrosImageAndSoundsWhichLoadAgainWhenNeeded)
{
    IntroScene* intro = startIntro();
    ASSERT_NE(intro, nullptr);
    TextureCache* textures = director()->getTextureCache();
    ASSERT_NE(textures->getTextureForKey("intro/intro.png"), nullptr);
    finishUnpacking(intro);
    stepSeconds(kEndSeconds + kLeaveDelay + 1.2f);
    ASSERT_TRUE(hasLeft());
    ASSERT_EQ(dynamic_cast<TransitionScene*>(director()->getRunningScene()), nullptr);
    EXPECT_EQ(textures->getTextureForKey("intro/intro.png"), nullptr);

    Texture2D* again = textures->addImage("intro/intro.png");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->getPixelsWide(), 1024);
    EXPECT_EQ(again->getPixelsHigh(), 2012);
    CocosDenshion::SimpleAudioEngine::clearPlaybackLog();
    playSoundEffect("intro/appear", false, 1.0f);
    EXPECT_TRUE(played("intro/appear"));
}
