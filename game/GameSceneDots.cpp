// The dots stage: a pulsing dot walks along the picture's dash marks; each tap on it reveals
// the mark under it with a burst of particles in the pack's colour.
#include "common/GameProgress.h"
#include "common/SoundHelper.h"
#include "common/StringUtils.h"
#include "game/GameScene.h"
#include "game/GameSceneNodes.h"

using namespace cocos2d;

namespace {

// Within dashLayer a burst (999) draws over the rectangle (100), and both draw over children of
// lower order.
constexpr int kTouchRectZOrder = 100;
constexpr int kParticleZOrder = 999;
// The first dot waits 0.8 s, which falls inside the layer's 0.5 s wait and 1 s fade-in; later dots
// come 0.3 s after a tap.
constexpr float kFirstDotDelay = 0.8f;
constexpr float kNextDotDelay = 0.3f;
constexpr float kStopDelay = 0.5f;

}  // namespace

// Any pack outside the nine entries, such as -1 or 9, falls back to the first colour; pack 3 gives
// (0, 210, 202).
Color3B GameScene::particleColorForPack(int pack)
{
    static const Color3B colors[] = {
        {254, 70, 119}, {154, 154, 174}, {255, 113, 193}, {0, 210, 202},   {255, 233, 70},
        {127, 227, 0},  {57, 239, 250},  {254, 70, 119},  {136, 231, 255},
    };
    if (pack < 0 || pack >= static_cast<int>(sizeof(colors) / sizeof(colors[0]))) return colors[0];
    return colors[pack];
}

void GameScene::startDotsGame(float)
{
    if (!dashLayer) {
        log("GameScene::startDotsGame(): the scene has no dash layer");
        stopDotsGame(0.0f);
        return;
    }
    // Dashes stay hidden until tapped; with cascading on, a dash passes the opacity it shows on to
    // its parts.
    for (Node* dash : dashLayer->getChildren()) {
        dashes.push_back(dash);
        dash->setVisible(false);
        dash->setCascadeOpacityEnabled(true);
    }
    dashLayer->setVisible(true);

    touchRect = game::makeSprite("touch-rect.png");
    if (!touchRect) {
        // Without the tappable rectangle nothing could ever be tapped: go straight on.
        dashes.clear();
        stopDotsGame(0.0f);
        return;
    }
    dashLayer->addChild(touchRect, kTouchRectZOrder);

    // Pack 0 uses dot/1.png; without the dot the bare rectangle can still be tapped.
    Sprite* dot = game::makeSprite(string_format("dot/%i.png", GameProgress::getCurrentPack() + 1));
    if (dot) {
        touchRect->addChild(dot);
        const Size box = touchRect->getBoundingBox().size;
        dot->setPosition(box.width / 2, box.height / 2);
        dot->runAction(
            RepeatForever::create(Sequence::create(EaseSineIn::create(ScaleTo::create(0.8f, 1.05f)),
                                                   EaseSineOut::create(ScaleTo::create(0.8f, 0.95f)), nullptr)));
    }
    // Scale 0 hides the rectangle until moveDotTo grows it; -1 makes the first increment in
    // showNextDot land on dash 0.
    touchRect->setScale(0.0f);
    dotIndex = -1;

    dashLayer->setOpacity(0);
    dashLayer->runAction(Sequence::create(DelayTime::create(0.5f), FadeIn::create(1.0f), nullptr));
    scheduleOnce(CC_SCHEDULE_SELECTOR(GameScene::showNextDot), kFirstDotDelay);
    setInputEnabled(true, true);
}

void GameScene::showNextDot(float)
{
    ++dotIndex;
    // With three dashes the fourth call reaches index 3 and schedules the hand-over 0.5 s later;
    // with no dashes the first call does.
    if (dotIndex >= static_cast<int32_t>(dashes.size())) {
        scheduleOnce(CC_SCHEDULE_SELECTOR(GameScene::stopDotsGame), kStopDelay);
        return;
    }
    // Arming lets one tap count per dot; the tap disarms it.
    isDotArmed = true;
    moveDotTo(dashes[static_cast<size_t>(dotIndex)]->getPosition());
}

void GameScene::moveDotTo(const Vec2& position)
{
    if (!touchRect) return;
    touchRect->setVisible(true);
    touchRect->stopAllActions();
    touchRect->setPosition(position);
    touchRect->setScale(0.0f);
    touchRect->runAction(EaseBackOut::create(ScaleTo::create(0.5f, 1.0f)));
}

bool GameScene::onTouchBeganDots(Touch* touch, Event*)
{
    // Returning false never claims the touch, so no move or end follows for it; the hit box scales
    // with the rectangle, so it is empty at scale 0.
    if (isDotArmed && touchRect && touchRect->getParent()) {
        const Vec2 point = touchRect->getParent()->convertToNodeSpace(touch->getLocation());
        if (touchRect->getBoundingBox().containsPoint(point)) {
            onDotReached(dotIndex);
            isDotArmed = false;
        }
    }
    return false;
}

// Out-of-range indices are ignored. The dash pops up after 0.2 s and its parts fade in from 0.6 s,
// while the next dot is scheduled 0.3 s on.
void GameScene::onDotReached(int index)
{
    if (index < 0 || index >= static_cast<int>(dashes.size())) return;
    playSoundEffect(clickSound, false, 1.0f);
    if (touchRect) {
        touchRect->stopAllActions();
        touchRect->runAction(EaseBackIn::create(ScaleTo::create(0.2f, 0.0f)));
    }
    Node* dash = dashes[static_cast<size_t>(index)];
    for (Node* part : dash->getChildren()) {
        part->setOpacity(0);
        part->runAction(Sequence::create(DelayTime::create(0.6f), FadeIn::create(0.5f), nullptr));
    }
    dash->setVisible(true);
    dash->setScale(0.0f);
    dash->runAction(
        Sequence::create(DelayTime::create(0.2f), EaseBackOut::create(ScaleTo::create(0.4f, 1.0f)), nullptr));
    scheduleOnce(CC_SCHEDULE_SELECTOR(GameScene::showNextDot), kNextDotDelay);

    auto* burst = ParticleSystemQuad::create("dot-effect.plist");
    if (!burst) {
        log("GameScene::onDotReached(): cannot make the particles of dot-effect.plist");
        return;
    }
    const Color3B color = particleColorForPack(GameProgress::getCurrentPack());
    // Pack 3 gives a start of (0, 0.82, 0.79, 1) and an end with the same colour at alpha 0, so
    // each particle fades out.
    const Color4F start(color.r / 255.0f, color.g / 255.0f, color.b / 255.0f, 1.0f);
    burst->setStartColor(start);
    burst->setEndColor(Color4F(start.r, start.g, start.b, 0.0f));
    dashLayer->addChild(burst, kParticleZOrder);
    burst->setPosition(dash->getPosition());
}

// Hands over to colouring at once, then fades the dash layer out over 1 s after a 1 s wait;
// cascading lets the fade reach the dashes before the layer is hidden.
void GameScene::stopDotsGame(float)
{
    startDrawingGame(0.0f);
    if (!dashLayer) return;
    dashLayer->setCascadeOpacityEnabled(true);
    Sprite* layer = dashLayer;
    dashLayer->runAction(Sequence::create(DelayTime::create(1.0f), FadeOut::create(1.0f),
                                          CallFunc::create([layer]() { layer->setVisible(false); }), nullptr));
}
