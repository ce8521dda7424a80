// The final stage: the finished picture jumps, wiggles and speaks, at the start and on every tap
// that comes while it is idle; replay and next swing in and a fanfare sounds.
#include "common/GameProgress.h"
#include "common/SoundHelper.h"
#include "common/StringUtils.h"
#include "game/GameScene.h"
#include "game/GameSceneNodes.h"

using namespace cocos2d;

namespace {

// A reaction lasts 1.5 s: a jump of 5% of the visible height and a wiggle of ±5 degrees in thirds.
constexpr float kReactionDuration = 1.5f;
constexpr float kWiggleAngle = 5.0f;
constexpr float kJumpHeightShare = 0.05f;

struct VoiceGain {
    int pack;
    int picture;
    float gain;
};

// Voices recorded louder than the rest are played softer.
const VoiceGain kVoiceGains[] = {
    {1, 0, 0.8f}, {1, 3, 0.8f}, {1, 4, 0.8f}, {1, 6, 0.9f}, {1, 9, 0.85f}, {1, 11, 0.9f},  {2, 0, 0.9f}, {2, 2, 0.85f},
    {2, 3, 0.9f}, {2, 4, 0.9f}, {2, 6, 0.9f}, {2, 9, 0.9f}, {2, 10, 0.9f}, {2, 11, 0.85f}, {5, 7, 0.9f}, {5, 9, 0.85f},
};

}  // namespace

// Linear search where the first match wins; pairs not listed play at full gain, so (2, 11) gives
// 0.85 and (0, 0) gives 1.0.
float GameScene::voiceGain(int pack, int picture)
{
    for (const VoiceGain& entry : kVoiceGains) {
        if (entry.pack == pack && entry.picture == picture) return entry.gain;
    }
    return 1.0f;
}

// Pack 6 waits 3 s and pack 7 waits 4 s before the fanfare; every other pack waits 2.5 s.
float GameScene::fanfareDelayForPack(int pack)
{
    if (pack == 6) return 3.0f;
    if (pack == 7) return 4.0f;
    return 2.5f;
}

float GameScene::pictureSoundVolume() const
{
    return voiceGain(GameProgress::getCurrentPack(), GameProgress::getCurrentLevel());
}

void GameScene::startFeedingGame(float)
{
    animateCharacter();
    gameMode = kModeFeeding;
    setInputEnabled(true, true);
    // The buttons swing upright from whatever rotation they hold, after 1 s and over 2 s.
    for (ui::Button* button : {replayButton, nextButton}) {
        if (!button) continue;
        button->runAction(
            Sequence::create(DelayTime::create(1.0f), EaseBackOut::create(RotateTo::create(2.0f, 0.0f)), nullptr));
    }
    runAction(Sequence::create(DelayTime::create(fanfareDelayForPack(GameProgress::getCurrentPack())),
                               CallFunc::create([]() { playSoundEffect("ep-fanfars.mp3", false, 1.0f); }), nullptr));
}

void GameScene::animateCharacter()
{
    Node* picture = puzzlesLayer ? puzzlesLayer->getChildByTag(kCompletePictureTag) : nullptr;
    if (!picture) {
        log("GameScene::animateCharacter(): the puzzles layer has no complete picture");
        return;
    }
    // Running actions mean a reaction is still playing, so taps during it are ignored; otherwise
    // the scattered board is hidden and the voice plays at its per-picture gain.
    if (picture->getNumberOfRunningActions() > 0) return;
    if (Node* board = puzzlesLayer->getChildByTag(kScatteredBoardTag)) board->setVisible(false);

    playSoundEffect(game::currentPictureVoice(), false, pictureSoundVolume());

    // A visible height of 768 gives a jump of 38.4 units; the jump ends where it began because its
    // offset is zero.
    const float height = kJumpHeightShare * Director::getInstance()->getVisibleSize().height;
    picture->runAction(EaseBackOut::create(JumpBy::create(kReactionDuration, Vec2::ZERO, height, 1)));
    const float third = kReactionDuration / 3;
    picture->runAction(Sequence::create(RotateTo::create(third, kWiggleAngle), RotateTo::create(third, -kWiggleAngle),
                                        RotateTo::create(third, 0.0f), nullptr));
    // The shadow shrinks to 0.8 and back in two 0.75 s halves.
    if (Node* shadow = puzzlesLayer->getChildByTag(kPulsingShadowTag)) {
        const float half = kReactionDuration / 2;
        shadow->runAction(
            EaseBackOut::create(Sequence::create(ScaleTo::create(half, 0.8f), ScaleTo::create(half, 1.0f), nullptr)));
    }
}

bool GameScene::onTouchBeganFeeding(Touch*, Event*)
{
    // Every tap is claimed and tries a reaction; move, end and cancel do nothing.
    animateCharacter();
    return true;
}

void GameScene::onTouchMovedFeeding(Touch*, Event*) {}

void GameScene::onTouchEndedFeeding(Touch*, Event*) {}

void GameScene::onTouchCancelledFeeding(Touch*, Event*) {}
