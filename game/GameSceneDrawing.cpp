// The colouring stage: the picture lies under a white cover drawn into a render texture, and
// brush stamps rub the cover away. The stage keeps the checkpoints the brush has yet to touch.
#include <cmath>

#include "common/GameProgress.h"
#include "common/SoundHelper.h"
#include "common/StringUtils.h"
#include "game/GameScene.h"
#include "game/GameSceneNodes.h"

using namespace cocos2d;

namespace {

constexpr int kRevealZOrder = 1000;
constexpr int kFullPictureZOrder = 20;
constexpr int kStampsAtTouchDown = 10;
// Touch-up ends the stage once fewer than three checkpoints remain, so up to two may stay
// untouched.
constexpr size_t kCheckpointsLeftToFinish = 3;
constexpr float kPuzzlesStartDelay = 0.8f;
constexpr float kBrushSoundInterval = 0.5f;

// Each stamp multiplies the cover's colour and opacity by one minus the brush's opacity.
const BlendFunc kEraseBlend = {GL_ZERO, GL_ONE_MINUS_SRC_ALPHA};

bool directorIsValid() { return Director::getInstance()->isValid(); }

// Runs the renderer's queued commands now, so the white cover is in the canvas texture before
// play.
void renderNow() { Director::getInstance()->getRenderer()->render(); }

}  // namespace

// Pack 0, level 2 and suffix full.png give g1-l3-full.png.
std::string GameScene::pictureFrameName(const char* suffix) const
{
    return string_format("g%i-l%i-", GameProgress::getCurrentPack() + 1, GameProgress::getCurrentLevel() + 1) + suffix;
}

// Steps distance along from→to on each axis using the absolute step and that axis's sign: from
// (0,0) to (-3,4), length 5, distance 2.5 gives (-1.5, 2). A zero-length segment returns from.
Vec2 GameScene::pointOnSegment(const Vec2& from, const Vec2& to, float distance)
{
    const float length = from.distance(to);
    if (length <= 0.0f) return from;
    const float dx = std::fabs(to.x - from.x) / length * distance;
    const float dy = std::fabs(to.y - from.y) / length * distance;
    return Vec2(from.x + (to.x >= from.x ? dx : -dx), from.y + (to.y >= from.y ? dy : -dy));
}

void GameScene::startDrawingGame(float)
{
    setInputEnabled(true, false);
    gameMode = kModeDrawing;
    for (Sprite* layer : {puzzlesLayer, animationLayer, brushPositionsLayer}) {
        if (layer) layer->setVisible(false);
    }
    if (!drawingLayer) {
        log("GameScene::startDrawingGame(): the scene has no drawing layer");
        stopDrawingGame(0.0f);
        return;
    }
    drawingLayer->setVisible(true);
    const Size size = drawingLayer->getBoundingBox().size;

    // A canvas left from an earlier run is removed before the new one is made at the drawing
    // layer's size and centred in it.
    if (canvas) {
        canvas->removeFromParent();
        canvas = nullptr;
    }
    canvas = RenderTexture::create(static_cast<int>(size.width), static_cast<int>(size.height),
                                   Texture2D::PixelFormat::RGBA8888);
    if (!canvas) {
        log("GameScene::startDrawingGame(): cannot make a %dx%d canvas", static_cast<int>(size.width),
            static_cast<int>(size.height));
        stopDrawingGame(0.0f);
        return;
    }
    canvas->getSprite()->getTexture()->setAntiAliasTexParameters();
    canvas->setPosition(size.width / 2, size.height / 2);
    drawingLayer->addChild(canvas, canvasZOrder);

    Node* picture = drawingLayer->getChildByTag(pictureTag);
    if (!picture) {
        log("GameScene::startDrawingGame(): the drawing layer has no picture");
        stopDrawingGame(0.0f);
        return;
    }
    // Without a brushPositionsLayer the list keeps what it held; if that is empty, the first
    // stroke's end finishes the stage, as 0 is below 3.
    if (brushPositionsLayer) {
        checkpoints.clear();
        for (Node* marker : brushPositionsLayer->getChildren()) checkpoints.push_back(marker->getPosition());
    }
    // The white cover goes into the canvas at the picture's place, which lines up because the
    // canvas spans the layer; without the image nothing is drawn.
    const std::string whiteName = pictureFrameName("full-white.png");
    if (Sprite* white = game::makeSprite(whiteName)) {
        canvas->begin();
        white->setPosition(picture->getPosition());
        white->visit();
        canvas->end();
        renderNow();
    }
    beginReveal(picture);
}

// The white copy fades in over the picture, then the real canvas takes its place.
void GameScene::beginReveal(Node* picture)
{
    // Canvas and picture stay hidden and the line art transparent until endReveal, so only the
    // fading copy shows.
    Sprite* revealCopy = game::makeSprite(pictureFrameName("full-white.png"));
    if (!revealCopy) {
        stopDrawingGame(0.0f);
        return;
    }
    canvas->setVisible(false);
    picture->setVisible(false);
    if (Node* lineArt = drawingLayer->getChildByTag(lineArtTag)) lineArt->setOpacity(0);

    drawingLayer->addChild(revealCopy, kRevealZOrder);
    revealCopy->setPosition(picture->getPosition());
    revealCopy->setOpacity(0);
    revealCopy->runAction(Sequence::create(
        DelayTime::create(1.0f), CallFunc::create([]() { playSoundEffect("show-char", false, 1.0f); }),
        FadeIn::create(1.5f), CallFunc::create([this, revealCopy]() { endReveal(revealCopy); }), nullptr));
}

// Swaps the finished copy for the picture and the white canvas, which holds the same image at the
// same place, and fades the line art in over 0.2 s.
void GameScene::endReveal(Node* revealCopy)
{
    revealCopy->stopAllActions();
    revealCopy->removeFromParent();
    if (Node* picture = drawingLayer->getChildByTag(pictureTag)) picture->setVisible(true);
    if (Node* lineArt = drawingLayer->getChildByTag(lineArtTag)) lineArt->runAction(FadeIn::create(0.2f));
    if (canvas) canvas->setVisible(true);
    setInputEnabled(true, true);
}

// Draws one brush stamp into whichever canvas has begun; the brush sprite is made once, retained
// past autorelease and blended to erase.
void GameScene::stampBrush(const Vec2& position)
{
    // brushSize stays 0 when the brush image is missing: then there is nothing to stamp with.
    if (brushSize <= 0.0f) return;
    if (!brush) {
        brush = Sprite::create("brush.png");
        if (!brush) return;
        brush->retain();
        brush->setBlendFunc(kEraseBlend);
    }
    // Textures start smooth; only one made sharp elsewhere needs the (driver-side) change.
    Texture2D* texture = brush->getTexture();
    if (!texture->isAntiAlias()) texture->setAntiAliasTexParameters();
    // The renderer copies the quad when it is queued, so one sprite serves every stamp.
    brush->setPosition(position);
    brush->visit();
}

void GameScene::removeCheckpointsNear(const Vec2& point)
{
    // i advances only when nothing is erased, because erase moves the next checkpoint into slot i;
    // each erased checkpoint asks for the throttled brush sound.
    size_t i = 0;
    while (i < checkpoints.size()) {
        if (checkpoints[i].distance(point) < brushSize) {
            checkpoints.erase(checkpoints.begin() + static_cast<std::ptrdiff_t>(i));
            playBrushSound();
        } else {
            ++i;
        }
    }
}

void GameScene::playBrushSound()
{
    // A tagged 0.5 s DelayTime on the scene serves as a timer: while it runs, further requests
    // stay silent.
    if (getActionByTag(kBrushSoundThrottleTag)) return;
    playSoundEffect("brush", false, 1.0f);
    Action* throttle = DelayTime::create(kBrushSoundInterval);
    throttle->setTag(kBrushSoundThrottleTag);
    runAction(throttle);
}

bool GameScene::onTouchBeganDrawing(Touch* touch, Event*)
{
    // One stroke at a time: canStartStroke is cleared here and set again on end or cancel.
    // Returning true even without layer or canvas keeps the end call coming, so the flag returns.
    if (!directorIsValid()) return false;
    if (!canStartStroke) return false;
    canStartStroke = false;
    if (!drawingLayer) return true;
    const Vec2 point = drawingLayer->convertToNodeSpace(touch->getLocation());
    if (!canvas) return true;
    isStroking = true;
    // The stamps are drawn with the frame, in one pass with every other stamp of that frame,
    // before the canvas is shown.
    canvas->begin();
    // Each stamp keeps 1 - a of the cover, where a is the brush's alpha, so ten stamps keep (1 -
    // a)^10: at a = 0.2 that is about 0.11.
    for (int i = 0; i < kStampsAtTouchDown; ++i) stampBrush(point);
    canvas->end();
    removeCheckpointsNear(point);
    return true;
}

void GameScene::onTouchMovedDrawing(Touch* touch, Event*)
{
    if (!drawingLayer || !canvas || !isStroking) return;
    const Vec2 from = drawingLayer->convertToNodeSpace(touch->getPreviousLocation());
    const Vec2 to = drawingLayer->convertToNodeSpace(touch->getLocation());
    const float distance = from.distance(to);
    canvas->begin();
    // One stamp per unit along the move, ends included: a 10.5-unit move stamps at t = 0..10, and
    // a still touch stamps once at from.
    for (float t = 0.0f; t <= distance; t += 1.0f) stampBrush(pointOnSegment(from, to, t));
    canvas->end();
    // Checkpoints are tested only at the move's end point, not along the segment.
    removeCheckpointsNear(to);
}

void GameScene::onTouchEndedDrawing(Touch*, Event*)
{
    canStartStroke = true;
    isStroking = false;
    // Only an ended touch can finish the stage; a cancelled one just resets the flags.
    if (directorIsValid() && checkpoints.size() < kCheckpointsLeftToFinish) stopDrawingGame(0.0f);
}

void GameScene::onTouchCancelledDrawing(Touch*, Event*)
{
    canStartStroke = true;
    isStroking = false;
}

// Overlays the full-colour picture, which fades in after 0.3 s over 0.5 s as the line art fades
// out, pulses the layer to 1.1 and back over 0.8 s, and starts the puzzles 0.8 s later.
void GameScene::stopDrawingGame(float)
{
    setInputEnabled(true, false);
    Node* picture = drawingLayer ? drawingLayer->getChildByTag(pictureTag) : nullptr;
    if (drawingLayer) {
        Sprite* full = game::makeSprite(pictureFrameName("full.png"));
        if (full) {
            if (picture) full->setPosition(picture->getPosition());
            drawingLayer->addChild(full, kFullPictureZOrder);
            full->setOpacity(0);
        }
        playSoundEffect("game-right", false, 1.0f);
        if (Node* lineArt = drawingLayer->getChildByTag(lineArtTag)) lineArt->runAction(FadeOut::create(0.3f));
        if (full) full->runAction(Sequence::create(DelayTime::create(0.3f), FadeIn::create(0.5f), nullptr));
        drawingLayer->runAction(Sequence::create(EaseSineIn::create(ScaleTo::create(0.3f, 1.1f)),
                                                 EaseSineOut::create(ScaleTo::create(0.5f, 1.0f)), nullptr));
    } else {
        playSoundEffect("game-right", false, 1.0f);
    }
    scheduleOnce(CC_SCHEDULE_SELECTOR(GameScene::startPuzzlesGame), kPuzzlesStartDelay);
}
