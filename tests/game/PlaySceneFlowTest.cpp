// The frame of the play scene: stage start times, cover, buttons and what leaving records.
#include "PlaySceneFixture.h"
#include "common/GameProgress.h"
#include "game/PictureOption.h"

using namespace cocos2d;
using playtest::kFrame;
using playtest::PlaySceneTest;

namespace {

class PlaySceneFlowTest : public PlaySceneTest {
protected:
    // A button reacts to a touch that ends on it: tap its middle, wherever its anchor is.
    void press(ui::Button* button)
    {
        const Size size = button->getContentSize();
        // The content size is in the button's own space, so converting its middle to world space
        // allows for the anchor and the rotation alike.
        tap(button->convertToWorldSpace(Vec2(size.width / 2, size.height / 2)));
    }
};

}  // namespace

TEST_F(PlaySceneFlowTest, DotsStartOneSecondAfterLoadingWithTheCoverFadingAway)
{
    // Entered from the menu, so the cover is up.
    GameScene* scene = openPicture(0, 0, true);
    ASSERT_NE(scene, nullptr);
    ASSERT_NE(scene->getCover(), nullptr);
    EXPECT_TRUE(scene->getCover()->isVisible());
    EXPECT_EQ(scene->getTouchListener(), nullptr);
    EXPECT_FALSE(scene->getDashLayer()->isVisible());

    // A scheduled call starts counting at the frame after the scene starts running (the engine's
    // timers spend their first tick starting), so it comes up to two frames after its delay.
    stepSeconds(1.0f - 3 * kFrame);
    // 57 frames in, the dots are still hidden, though the cover has already faded out fully.
    EXPECT_FALSE(scene->getDashLayer()->isVisible());
    EXPECT_EQ(scene->getCover()->getOpacity(), 0);
    // 63 frames in, which is the 60-frame delay plus the two frames of slack, plus one.
    stepSeconds(6 * kFrame);
    EXPECT_TRUE(scene->getDashLayer()->isVisible());
    EXPECT_NE(scene->getTouchListener(), nullptr);
    // The dots show, but none is current yet; the first is armed after a further 0.8 s.
    EXPECT_EQ(scene->getDotIndex(), -1);
    stepSeconds(0.8f);
    EXPECT_EQ(scene->getDotIndex(), 0);
    EXPECT_TRUE(scene->getIsDotArmed());
}

TEST_F(PlaySceneFlowTest, ButtonsStandWhereTheyShould)
{
    GameScene* scene = openPicture(0, 1, false);
    ASSERT_NE(scene, nullptr);
    // Not entered from the menu, so no cover.
    EXPECT_FALSE(scene->getCover()->isVisible());
    const Size visible = director()->getVisibleSize();
    EXPECT_EQ(scene->getBackButton()->getPosition(), scene->getBackButtonPosition());
    EXPECT_GT(scene->getBackButtonPosition().x, 0.0f);
    EXPECT_LT(scene->getBackButtonPosition().y, visible.height);
    EXPECT_FLOAT_EQ(scene->getReplayButton()->getRotation(), 90.0f);
    EXPECT_FLOAT_EQ(scene->getNextButton()->getRotation(), -90.0f);
    EXPECT_EQ(scene->getNextButton()->getPosition(), Vec2(visible.width, 0.0f));
    EXPECT_EQ(scene->getReplayButton()->getAnchorPoint(), Vec2(-0.2f, -0.2f));
    EXPECT_EQ(scene->getNextButton()->getAnchorPoint(), Vec2(1.2f, -0.2f));
}

TEST_F(PlaySceneFlowTest, BackPopsAfterSevenTenthsAndLeavesNothingRecorded)
{
    // The progress is set to 0 first, so the check at the end shows that leaving recorded nothing.
    GameProgress::setProgress(0, 2, 0);
    GameScene* scene = openPicture(0, 2, false);
    ASSERT_NE(scene, nullptr);
    Scene* playScene = director()->getRunningScene();
    stepSeconds(1.5f);
    // Drops the opening's sounds so only the press's click is counted.
    clearSounds();
    press(scene->getBackButton());
    EXPECT_EQ(countSound("click.wav"), 1);
    EXPECT_TRUE(scene->isLeaving());
    EXPECT_EQ(scene->getTouchListener(), nullptr);
    EXPECT_TRUE(scene->getCover()->isVisible());

    // A second press, and any stage step that would switch input on, change nothing.
    press(scene->getBackButton());
    EXPECT_EQ(countSound("click.wav"), 1);
    // Makes the call a stage would make to switch input on; while leaving, input stays off.
    scene->setInputEnabled(true, true);
    EXPECT_EQ(scene->getTouchListener(), nullptr);
    EXPECT_FALSE(scene->getReplayButton()->isEnabled());

    // 40 frames in, the play scene still runs; 43 frames in, the base scene runs again.
    stepSeconds(0.7f - 2 * kFrame);
    EXPECT_EQ(director()->getRunningScene(), playScene);
    stepSeconds(3 * kFrame);
    EXPECT_EQ(director()->getRunningScene(), baseScene);
    EXPECT_EQ(GameProgress::getProgress(0, 2), 0);
}

TEST_F(PlaySceneFlowTest, NextRequestsTheFollowingPictureAndPopsAfterOneSecond)
{
    GameScene* scene = openPicture(3, 4, false);
    ASSERT_NE(scene, nullptr);
    Scene* playScene = director()->getRunningScene();
    stepSeconds(0.5f);
    // The next button sits swung out of view until the final stage; its handler is what counts.
    scene->getNextButton()->setRotation(0.0f);
    press(scene->getNextButton());
    // The following picture is the next level in the same pack: 3,4 gives 3,5.
    EXPECT_EQ(GameProgress::getPendingId().pack, 3);
    EXPECT_EQ(GameProgress::getPendingId().level, 5);
    // 58 frames in, the play scene still runs; 61 frames in, the base scene runs.
    stepSeconds(1.0f - 2 * kFrame);
    EXPECT_EQ(director()->getRunningScene(), playScene);
    stepSeconds(3 * kFrame);
    EXPECT_EQ(director()->getRunningScene(), baseScene);
}

TEST_F(PlaySceneFlowTest, ReplayStartsTheSamePictureAfreshWithoutCover)
{
    GameScene* scene = openPicture(2, 7, true);
    ASSERT_NE(scene, nullptr);
    stepSeconds(0.5f);
    scene->getReplayButton()->setRotation(0.0f);
    press(scene->getReplayButton());
    // Replay marks the picture as not entered from the menu, which is why the fresh scene shows no
    // cover.
    EXPECT_FALSE(GameProgress::isEnteredFromMenu());
    // A second replay cannot start while the first is under way.
    scene->setInputEnabled(true, true);
    EXPECT_FALSE(scene->getReplayButton()->isEnabled());
    step(2, kFrame);
    GameScene* fresh = runningGameScene();
    ASSERT_NE(fresh, nullptr);
    // The old scene is leaving; a fresh one is not.
    EXPECT_FALSE(fresh->isLeaving()) << "still the old scene";
    EXPECT_FALSE(fresh->getCover()->isVisible());
    EXPECT_EQ(fresh->getGameMode(), GameScene::kModeDots);
    // Sound files count from 1, as with pack 0 picture 0 and pack1/sound1.mp3 below, so pack 2
    // picture 7 loads pack3/sound8.mp3.
    EXPECT_TRUE(CocosDenshion::SimpleAudioEngine::getInstance()->isEffectLoaded("pack3/sound8.mp3"));
}

// A picture left takes its images (the sheet and its frames, the background) and its spoken
// name with it; opened again it loads them afresh and plays as before.
TEST_F(PlaySceneFlowTest, ImagesAndVoiceGoWithThePictureLeftAndComeBackWhenItOpensAgain)
{
    auto* audio = CocosDenshion::SimpleAudioEngine::getInstance();
    GameScene* scene = openPicture(0, 0, false);
    ASSERT_NE(scene, nullptr);
    // Read now, while the scene and its textures still exist.
    const std::string sheet = scene->getDrawingLayer()->getTexture()->getPath();
    const std::string background = scene->getBackground()->getTexture()->getPath();
    const int sheetWidth = scene->getDrawingLayer()->getTexture()->getPixelsWide();
    SpriteFrameCache* frames = SpriteFrameCache::getInstance();
    TextureCache* textures = director()->getTextureCache();
    ASSERT_NE(frames->getSpriteFrameByName("g1-l1-full.png"), nullptr);
    EXPECT_TRUE(audio->isEffectLoaded("pack1/sound1.mp3"));

    stepSeconds(0.5f);
    press(scene->getBackButton());
    // One second covers the 0.7 s delay before the pop.
    stepSeconds(1.0f);
    ASSERT_EQ(director()->getRunningScene(), baseScene);
    EXPECT_EQ(textures->getTextureForKey(sheet), nullptr);
    EXPECT_EQ(textures->getTextureForKey(background), nullptr);
    EXPECT_EQ(frames->getSpriteFrameByName("g1-l1-full.png"), nullptr);
    EXPECT_FALSE(audio->isEffectLoaded("pack1/sound1.mp3"));

    scene = openPicture(0, 0, false);
    // The voice is loaded again by the time openPicture returns.
    EXPECT_TRUE(audio->isEffectLoaded("pack1/sound1.mp3"));
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->getDrawingLayer()->getTexture(), textures->getTextureForKey(sheet));
    // An equal width shows the sheet was loaded again at the same resolution.
    EXPECT_EQ(scene->getDrawingLayer()->getTexture()->getPixelsWide(), sheetWidth);
    EXPECT_NE(frames->getSpriteFrameByName("g1-l1-full.png"), nullptr);
    // Playing the dots shows the picture opened again still plays.
    playDots(scene);
    waitForRubbing(scene);
}

TEST_F(PlaySceneFlowTest, TheColouringCanvasGoesWhenTheJigsawStarts)
{
    GameScene* scene = openReadyToRub(0, 2, false);
    ASSERT_NE(scene, nullptr);
    RenderTexture* canvas = scene->getCanvas();
    ASSERT_NE(canvas, nullptr);
    // Retained so the canvas can be checked after the scene lets go; a count of 1 then means this
    // retain is the only one left, and the release below frees it.
    canvas->retain();
    rubCheckpoints(scene);
    waitForDragging(scene);
    EXPECT_EQ(scene->getCanvas(), nullptr);
    EXPECT_EQ(canvas->getParent(), nullptr);
    EXPECT_EQ(canvas->getReferenceCount(), 1u);
    canvas->release();
    dragPiecesHome(scene);
}

TEST_F(PlaySceneFlowTest, DisabledButtonsKeepTheirLookAndIgnoreTaps)
{
    GameScene* scene = openPicture(0, 3, false);
    ASSERT_NE(scene, nullptr);
    Scene* playScene = director()->getRunningScene();
    // Switches off both kinds of input that the flow tests switch on with true, true.
    scene->setInputEnabled(false, false);
    // A disabled button keeps its bright look.
    EXPECT_TRUE(scene->getBackButton()->isBright());
    press(scene->getBackButton());
    // A second, longer than the 0.7 s back delay, yet the play scene still runs.
    stepSeconds(1.0f);
    EXPECT_EQ(director()->getRunningScene(), playScene);
}

TEST(PictureOption, AcceptsOnlyAPictureThatExists)
{
    struct Case {
        const char* text;
        bool valid;
        int pack, level;
    };
    // The text is "pack,level" counted from 1 and comes back counted from 0: "3,5" gives 2,4; the
    // cases accept 9 packs and 12 pictures at most.
    const Case cases[] = {
        {"3,5", true, 2, 4},   {"1,1", true, 0, 0},   {"9,12", true, 8, 11}, {"0,1", false, 0, 0},
        {"10,1", false, 0, 0}, {"1,13", false, 0, 0}, {"1,0", false, 0, 0},  {"a,b", false, 0, 0},
        {"1,2x", false, 0, 0}, {"1", false, 0, 0},    {"", false, 0, 0},     {"-1,2", false, 0, 0},
    };
    for (const Case& c : cases) {
        // -7 marks untouched outputs: a rejected text must leave both as they were.
        int pack = -7, level = -7;
        EXPECT_EQ(game::parsePictureOption(c.text, pack, level), c.valid) << c.text;
        EXPECT_EQ(pack, c.valid ? c.pack : -7) << c.text;
        EXPECT_EQ(level, c.valid ? c.level : -7) << c.text;
    }
}
