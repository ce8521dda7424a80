// The jigsaw stage: the pieces appear one by one while the picture shakes, fly apart to resting
// places in random order and are dragged home by the child, one finger at a time.
#include <algorithm>
#include <cstdlib>

#include "common/GameProgress.h"
#include "common/RandomSource.h"
#include "common/RateUsDialogue.h"
#include "common/SoundHelper.h"
#include "game/GameScene.h"

using namespace cocos2d;

namespace {

// One shake is two 0.17 s steps, 0.34 s in all; a piece snaps home within 5% of the visible width.
constexpr float kShakeStepDuration = 0.17f;
constexpr float kShakeAngle = 3.0f;
constexpr float kSnapDistanceShare = 0.05f;
constexpr float kFeedingStartDelay = 2.6f;
constexpr int kPlacedPieceZOrder = 1;
// The scatter move of a piece; a pick-up stops it so the piece stays under the finger.
constexpr int kScatterActionTag = 4711;

// 27 raw times; pieces beyond the 27th reuse the last one.
const float kAppearanceTable[] = {0.5f, 1.1f, 1.6f, 2.1f, 2.5f, 2.8f, 2.7f, 3.0f, 3.2f, 3.5f, 3.7f, 4.0f, 4.2f, 4.5f,
                                  4.7f, 5.0f, 5.2f, 5.5f, 5.7f, 6.2f, 6.3f, 6.5f, 6.8f, 7.0f, 7.2f, 7.5f, 7.7f};
constexpr size_t kAppearanceTableSize = sizeof(kAppearanceTable) / sizeof(kAppearanceTable[0]);

// The same random swaps for the delays and the resting places.
template <typename T>
void shuffleBySwaps(std::vector<T>& items)
{
    // Makes count swaps of two indices drawn by randomPick, skipping equal pairs; an empty vector
    // is left as it is.
    const uint32_t count = static_cast<uint32_t>(items.size());
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t a = static_cast<uint32_t>(randomPick(static_cast<int>(count)));
        const uint32_t b = static_cast<uint32_t>(randomPick(static_cast<int>(count)));
        if (a != b) std::swap(items[a], items[b]);
    }
}

template <typename Step>
void forEachPiece(Node* layer, Step step)
{
    // Pieces are the children tagged 0, 1, 2 and on; the walk stops at the first missing tag, so a
    // gap hides every later piece.
    if (!layer) return;
    for (int tag = 0;; ++tag) {
        Node* piece = layer->getChildByTag(tag);
        if (!piece) return;
        step(tag, piece);
    }
}

Node* childOf(Node* layer, int tag) { return layer ? layer->getChildByTag(tag) : nullptr; }

}  // namespace

// Scales each table time by 0.4 and adds 0.8 s: the first piece gets 0.5 × 0.4 + 0.8 = 1.0 s, the
// third 1.44 s.
std::vector<float> GameScene::appearanceDelays(size_t count)
{
    std::vector<float> delays;
    delays.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        const float entry = kAppearanceTable[std::min(i, kAppearanceTableSize - 1)];
        delays.push_back(entry * 0.4f + 0.8f);
    }
    return delays;
}

int GameScene::shakeCount(float lastDelay) { return static_cast<int>(lastDelay / (kShakeStepDuration * 2.0f)) + 1; }

// Crossing the full visible width takes k seconds: at width 1024, 512 units take 0.5 s with k = 1
// and 2 s with k = 4.
float GameScene::moveDuration(const Vec2& a, const Vec2& b, float k) const
{
    return a.distance(b) / (Director::getInstance()->getVisibleSize().width / k);
}

void GameScene::startPuzzlesGame(float)
{
    gameMode = kModePuzzles;
    if (drawingLayer) drawingLayer->setVisible(false);
    // The drawing layer is never shown again in this scene: the colouring's canvas and its
    // texture go now rather than with the scene.
    if (canvas) {
        canvas->removeFromParent();
        canvas = nullptr;
    }
    if (animationLayer) animationLayer->setVisible(false);
    if (!puzzlesLayer) {
        log("GameScene::startPuzzlesGame(): the scene has no puzzles layer");
        stopPuzzlesGame(0.0f);
        return;
    }
    puzzlesLayer->setVisible(true);
    // Tags are visited in order, so pieceTargets[tag] holds each piece's home and pieces starts in
    // tag order; each piece gets its own z-order.
    forEachPiece(puzzlesLayer, [this](int, Node* piece) {
        piece->setVisible(false);
        piece->setLocalZOrder(nextPieceZOrder++);
        pieceTargets.push_back(piece->getPosition());
        pieces.push_back(piece);
    });
    // With no pieces the stage jumps to its end and on to the feeding.
    if (pieces.empty()) {
        log("GameScene::startPuzzlesGame(): the puzzles layer has no pieces");
        stopPuzzlesGame(0.0f);
        return;
    }
    if (Node* board = childOf(puzzlesLayer, kScatteredBoardTag)) board->setVisible(false);

    std::vector<float> delays = appearanceDelays(pieces.size());
    // The shake count comes from the last piece's delay, taken before the delays are shuffled.
    const int shakes = shakeCount(delays.back());
    if (Node* shadow = childOf(puzzlesLayer, kPulsingShadowTag)) shadow->setOpacity(0);

    auto* shake = Sequence::create(CallFunc::create([]() { playSoundEffect("puzzles-shake1", false, 1.0f); }),
                                   RotateTo::create(kShakeStepDuration, kShakeAngle),
                                   CallFunc::create([]() { playSoundEffect("puzzles-shake2", false, 1.0f); }),
                                   RotateTo::create(kShakeStepDuration, -kShakeAngle), nullptr);
    auto* shaking = Sequence::create(Repeat::create(shake, static_cast<unsigned int>(shakes)),
                                     CallFunc::create([]() { playSoundEffect("puzzles-shuffle", false, 1.0f); }),
                                     RotateTo::create(kShakeStepDuration, 0.0f), nullptr);
    // The layer shakes, swells to 1.1, scatters the pieces, settles back and brings in the shadow,
    // and only then takes touches, so nothing is dragged before the scatter.
    puzzlesLayer->runAction(
        Sequence::create(EaseSineIn::create(shaking), EaseSineIn::create(ScaleTo::create(0.2f, 1.1f)),
                         CallFunc::create([this]() { shufflePuzzles(); }),
                         EaseBackOut::create(ScaleTo::create(0.5f, 1.0f)), CallFunc::create([this]() {
                             if (Node* shadow = childOf(puzzlesLayer, kPulsingShadowTag))
                                 shadow->runAction(FadeIn::create(0.3f));
                         }),
                         CallFunc::create([this]() { setInputEnabled(true, true); }), nullptr));

    // Shuffling the delays makes the pieces appear in random order at the table's times.
    shuffleBySwaps(delays);
    for (size_t i = 0; i < pieces.size(); ++i) {
        Node* piece = pieces[i];
        piece->runAction(
            Sequence::create(DelayTime::create(delays[i]), CallFunc::create([piece]() { piece->setVisible(true); }),
                             CallFunc::create([]() { playSoundEffect("brush-correct", false, 1.0f); }), nullptr));
    }
}

void GameScene::shufflePuzzles()
{
    if (!puzzlesLayer) return;
    std::vector<Vec2> restingPlaces;
    if (puzzlesPositionsLayer) {
        puzzlesPositionsLayer->setPosition(puzzlesLayer->getPosition());
        for (Node* place : puzzlesPositionsLayer->getChildren()) restingPlaces.push_back(place->getPosition());
    }
    // The complete picture gives way to the scattered board even when there are no resting places
    // and the pieces stay home.
    if (Node* picture = childOf(puzzlesLayer, kCompletePictureTag)) picture->setVisible(false);
    if (Node* board = childOf(puzzlesLayer, kScatteredBoardTag)) board->setVisible(true);
    if (restingPlaces.empty()) {
        log("GameScene::shufflePuzzles(): the scene has no resting places; the pieces stay at home");
        return;
    }
    if (restingPlaces.size() < pieces.size()) {
        log("GameScene::shufflePuzzles(): %zu resting places for %zu pieces; places are shared", restingPlaces.size(),
            pieces.size());
    }
    shuffleBySwaps(restingPlaces);
    for (size_t i = 0; i < pieces.size(); ++i) {
        Node* piece = pieces[i];
        // With fewer places than pieces the places are reused in turn: with 4 places and 6 pieces,
        // pieces 4 and 5 share shuffled places 0 and 1.
        const Vec2& place = restingPlaces[i % restingPlaces.size()];
        // The scatter takes one second per visible width of travel, ends at pieceRestScale and is
        // tagged so that a grab stops it alone.
        const float duration = moveDuration(piece->getPosition(), place, 1.0f);
        Action* scatter = EaseBackOut::create(
            Spawn::create(ScaleTo::create(duration, pieceRestScale), MoveTo::create(duration, place), nullptr));
        scatter->setTag(kScatterActionTag);
        piece->runAction(scatter);
    }
}

// Among the pieces under the point, picks the one with the highest z-order, the one drawn on top;
// placed pieces have left pieces and cannot be picked.
Node* GameScene::pieceAt(const Vec2& point) const
{
    Node* picked = nullptr;
    for (Node* piece : pieces) {
        if (!piece->getBoundingBox().containsPoint(point)) continue;
        if (!picked || piece->getLocalZOrder() > picked->getLocalZOrder()) picked = piece;
    }
    return picked;
}

bool GameScene::isNearHome(Node* piece, const Vec2& point) const
{
    const size_t tag = static_cast<size_t>(piece->getTag());
    // A tag with no stored home never snaps.
    if (tag >= pieceTargets.size()) return false;
    const float snap = kSnapDistanceShare * Director::getInstance()->getVisibleSize().width;
    return pieceTargets[tag].distance(point) < snap;
}

bool GameScene::onTouchBeganPuzzles(Touch* touch, Event*)
{
    // While a piece is held, other fingers are refused; returning false means that touch gets no
    // further events.
    if (heldPiece || !puzzlesLayer) return false;
    const Vec2 point = puzzlesLayer->convertToNodeSpace(touch->getLocation());
    Node* piece = pieceAt(point);
    if (!piece) return false;
    playSoundEffect("puzzles-get", false, 0.8f);
    heldPiece = piece;
    // The grabbed piece rises above all others, drops its scatter move and grows back to full
    // size.
    heldPiece->setLocalZOrder(++nextPieceZOrder);
    heldPiece->stopActionByTag(kScatterActionTag);
    heldPiece->runAction(EaseSineIn::create(ScaleTo::create(0.1f, 1.0f)));
    // The world-space gap between piece and finger, added back on each move, keeps the piece from
    // jumping under the finger.
    grabOffset = heldPiece->getParent()->convertToWorldSpace(heldPiece->getPosition()) - touch->getLocation();
    // A piece picked up near home is placed at once.
    if (isNearHome(heldPiece, point)) placeHeldPiece();
    return true;
}

void GameScene::onTouchMovedPuzzles(Touch* touch, Event*)
{
    if (!heldPiece || !puzzlesLayer) return;
    const Vec2 point = puzzlesLayer->convertToNodeSpace(touch->getLocation() + grabOffset);
    heldPiece->setPosition(point);
    if (isNearHome(heldPiece, point)) placeHeldPiece();
}

void GameScene::placeHeldPiece()
{
    Node* piece = heldPiece;
    // Leaving pieces makes the piece unpickable and counts it as done; its z-order drops to 1 once
    // it is home.
    pieces.erase(std::remove(pieces.begin(), pieces.end(), piece), pieces.end());
    const Vec2 home = pieceTargets[static_cast<size_t>(piece->getTag())];
    // k = 4 makes this flight four times slower per unit than the scatter.
    const float duration = moveDuration(home, piece->getPosition(), 4.0f);
    playSoundEffect("puzzles-correct", false, 1.0f);
    piece->stopAllActions();
    piece->runAction(Sequence::create(
        EaseBackOut::create(Spawn::create(MoveTo::create(duration, home), ScaleTo::create(duration, 1.0f), nullptr)),
        CallFunc::create([piece]() { piece->setLocalZOrder(kPlacedPieceZOrder); }), nullptr));
    heldPiece = nullptr;
    // Placing the last piece ends the stage.
    if (pieces.empty()) stopPuzzlesGame(0.0f);
}

void GameScene::dropHeldPiece()
{
    if (!heldPiece) return;
    // A dropped piece stays where it is and shrinks back to pieceRestScale.
    heldPiece->runAction(EaseBackOut::create(ScaleTo::create(0.1f, pieceRestScale)));
    playSoundEffect("puzzles-put", false, 1.0f);
    heldPiece = nullptr;
}

void GameScene::onTouchEndedPuzzles(Touch*, Event*) { dropHeldPiece(); }

void GameScene::onTouchCancelledPuzzles(Touch*, Event*) { dropHeldPiece(); }

void GameScene::stopPuzzlesGame(float)
{
    setInputEnabled(true, false);
    if (puzzlesLayer) {
        if (Node* picture = childOf(puzzlesLayer, kCompletePictureTag)) picture->setVisible(true);
        if (Node* board = childOf(puzzlesLayer, kScatteredBoardTag)) board->setVisible(false);
        forEachPiece(puzzlesLayer, [](int tag, Node* piece) {
            piece->runAction(Sequence::create(
                DelayTime::create(0.4f + 0.2f * static_cast<float>(tag)),
                CallFunc::create([]() { playSoundEffect("puzzles-end", false, 1.0f); }), ScaleTo::create(0.2f, 1.1f),
                Spawn::create(ScaleTo::create(0.2f, 0.8f), FadeOut::create(0.2f), nullptr),
                CallFunc::create([piece]() { piece->setVisible(false); }), nullptr));
        });
    }
    scheduleOnce(CC_SCHEDULE_SELECTOR(GameScene::startFeedingGame), kFeedingStartDelay);
    GameProgress::setCurrentProgress(1);
    RateUsDialogue::addScore(1);
    GameProgress::rememberLastFinished();
}
