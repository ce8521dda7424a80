// The stages' corner cases on real scene files, trimmed where a case needs fewer nodes.
#include "PlaySceneFixture.h"
#include "common/GameProgress.h"

using namespace cocos2d;
using playtest::kFrame;
using playtest::PlaySceneTest;

namespace {

// Gives the tests helpers that trim a real scene file's nodes before a stage starts.
class StageEdgeCasesTest : public PlaySceneTest {
protected:
    // Leaves the first `keep` children of a layer.
    static void keepChildren(Node* layer, size_t keep)
    {
        while (static_cast<size_t>(layer->getChildrenCount()) > keep) layer->getChildren().back()->removeFromParent();
    }
    // Removes tags upward from firstTag and stops at the first missing tag. With firstTag 1, piece
    // 0 stays.
    static void removePiecesFrom(Node* layer, int firstTag)
    {
        for (int tag = firstTag; layer->getChildByTag(tag); ++tag) layer->removeChildByTag(tag);
    }
    // Opens a picture and plays its dots, with the file's checkpoints cut to `checkpoints`.
    GameScene* openAtColouring(size_t checkpoints)
    {
        // If the scene fails to open, nullptr is returned before anything is trimmed, so the
        // caller's ASSERT catches it.
        GameScene* scene = openPicture(0, 4, false);
        if (!scene) return nullptr;
        // The checkpoints are cut before the dots are played, so the rubbing stage starts with
        // exactly that many. Children are removed from the end of the list.
        keepChildren(scene->getBrushPositionsLayer(), checkpoints);
        playDots(scene);
        waitForRubbing(scene);
        return scene;
    }
    // A point of the drawing layer far from every checkpoint (its corner).
    static Vec2 farCorner(GameScene* scene) { return scene->getDrawingLayer()->convertToWorldSpace(Vec2(1, 1)); }
};

}  // namespace

TEST_F(StageEdgeCasesTest, DotsWithoutMarksGoStraightToColouring)
{
    // Emptying the dash layer leaves the dots stage with no marks to play.
    GameScene* scene = openPicture(1, 0, false);
    ASSERT_NE(scene, nullptr);
    scene->getDashLayer()->removeAllChildren();
    // Three scheduled hand-overs, each starting to count a frame after it is made.
    stepSeconds(1.0f + 1.3f - 3 * kFrame);
    // Three frames before 2.3 s the scene is still in the dots mode; six frames after 2.3 s it has
    // switched to the drawing mode.
    EXPECT_EQ(scene->getGameMode(), GameScene::kModeDots);
    stepSeconds(9 * kFrame);
    EXPECT_EQ(scene->getGameMode(), GameScene::kModeDrawing);
}

TEST_F(StageEdgeCasesTest, OnlyTheFirstTapOnTheDotCounts)
{
    GameScene* scene = openPicture(1, 1, false);
    ASSERT_NE(scene, nullptr);
    // Waits until the dot takes taps and its touch rectangle has grown to full size.
    ASSERT_TRUE(stepUntil([&] { return scene->getIsDotArmed() && scene->getTouchRect()->getScale() >= 0.99f; }));
    clearSounds();
    // A tap far from the dot misses it, so the dot stays armed.
    tap(Vec2(5, 5));
    EXPECT_TRUE(scene->getIsDotArmed());
    // Two taps on the dot: the first disarms it, so the second plays no click.
    tap(worldOf(scene->getTouchRect()));
    tap(worldOf(scene->getTouchRect()));
    EXPECT_EQ(countSound("click.wav"), 1);
    EXPECT_FALSE(scene->getIsDotArmed());
    // The mark grows in and the dot moves on 0.3 s later.
    stepSeconds(0.3f + 2 * kFrame);
    // Once the dot has moved on, the index is 1 and the first dash is shown.
    EXPECT_EQ(scene->getDotIndex(), 1);
    EXPECT_TRUE(scene->getDashes()[0]->isVisible());
}

TEST_F(StageEdgeCasesTest, AStrokeEndCompletesTheColouringOnlyBelowThreeCheckpoints)
{
    struct Case {
        size_t checkpoints;
        bool completes;
    };
    // With 0, 1 or 2 checkpoints, ending a stroke anywhere completes the colouring and removes the
    // touch listener; with 3, it does not.
    for (const Case& c : {Case{0, true}, Case{1, true}, Case{2, true}, Case{3, false}}) {
        SCOPED_TRACE(c.checkpoints);
        GameScene* scene = openAtColouring(c.checkpoints);
        ASSERT_NE(scene, nullptr);
        ASSERT_EQ(scene->getCheckpoints().size(), c.checkpoints);
        tap(farCorner(scene));
        EXPECT_EQ(scene->getTouchListener() == nullptr, c.completes);
        // Each case pops its scene and waits two frames, so the next case opens on a fresh scene.
        director()->popScene();
        step(2, kFrame);
    }
}

TEST_F(StageEdgeCasesTest, ACancelledStrokeNeverCompletes)
{
    GameScene* scene = openAtColouring(0);
    ASSERT_NE(scene, nullptr);
    // A cancelled touch keeps the listener. The tap that follows is a normal stroke end and, with
    // no checkpoints, completes the colouring.
    touchBegan(farCorner(scene));
    touchCancelled(farCorner(scene));
    EXPECT_NE(scene->getTouchListener(), nullptr);
    tap(farCorner(scene));
    EXPECT_EQ(scene->getTouchListener(), nullptr);
}

TEST_F(StageEdgeCasesTest, OneTouchDownRubsEveryCheckpointInReachWithOneSound)
{
    GameScene* scene = openPicture(0, 5, false);
    ASSERT_NE(scene, nullptr);
    Node* markers = scene->getBrushPositionsLayer();
    // Four markers are kept. Markers 1 and 2 sit 2 and 4 points from marker 0, well within a reach
    // of over 10 points; marker 3 sits three reaches away.
    keepChildren(markers, 4);
    const Vec2 centre = markers->getChildren().at(0)->getPosition();
    const float reach = scene->getBrushSize();
    ASSERT_GT(reach, 10.0f);
    for (int i = 1; i < 3; ++i) markers->getChildren().at(i)->setPosition(centre + Vec2(2.0f * i, 0));
    markers->getChildren().at(3)->setPosition(centre + Vec2(0, 3 * reach));
    playDots(scene);
    waitForRubbing(scene);
    clearSounds();
    touchBegan(scene->getDrawingLayer()->convertToWorldSpace(centre));
    // Touching down at the centre rubs the three close checkpoints, leaves the far one and plays a
    // single brush sound.
    EXPECT_EQ(scene->getCheckpoints().size(), 1u);
    EXPECT_EQ(countSound("brush.wav"), 1);

    // A second finger is refused while the stroke is under way: it rubs nothing.
    touchBegan(scene->getDrawingLayer()->convertToWorldSpace(scene->getCheckpoints().front()), 1);
    // The second finger, with id 1, leaves the one checkpoint left.
    EXPECT_EQ(scene->getCheckpoints().size(), 1u);
    touchEnded(scene->getDrawingLayer()->convertToWorldSpace(centre));
    // Lifting the first finger completes the colouring, because one checkpoint is below the limit
    // of three.
    EXPECT_EQ(scene->getTouchListener(), nullptr);
}

TEST_F(StageEdgeCasesTest, PointOnSegmentWalksTowardsTheEnd)
{
    struct Case {
        Vec2 from, to;
        float distance;
        Vec2 expected;
    };
    // From (10, 10) to (4, 2) the segment is 10 long, so 5 along lands on its midpoint (7, 6). A
    // zero-length segment returns its start, and a distance equal to the length returns the end.
    const Case cases[] = {
        {{0, 0}, {10, 0}, 3, {3, 0}},
        {{10, 10}, {4, 2}, 5, {7, 6}},
        {{5, 5}, {5, 5}, 2, {5, 5}},
        {{0, 0}, {0, -8}, 8, {0, -8}},
    };
    for (const Case& c : cases) {
        const Vec2 p = GameScene::pointOnSegment(c.from, c.to, c.distance);
        EXPECT_NEAR(p.x, c.expected.x, 1e-4f);
        EXPECT_NEAR(p.y, c.expected.y, 1e-4f);
    }
}

TEST_F(StageEdgeCasesTest, ASinglePieceShakesThreeTimesAndCompletesWhenDraggedHome)
{
    GameScene* scene = openPicture(4, 2, false);
    ASSERT_NE(scene, nullptr);
    // Only piece 0 is left.
    removePiecesFrom(scene->getPuzzlesLayer(), 1);
    playDots(scene);
    rubCheckpoints(scene);
    clearSounds();
    // Start 0.8 s after the colouring; 3 shakes of 0.34 s, then 0.17 s and 0.2 s, then the shuffle.
    ASSERT_TRUE(stepUntil([&] { return scene->getGameMode() == GameScene::kModePuzzles; }, 1.0f));
    stepSeconds(1.0f + kFrame);
    EXPECT_TRUE(scene->getPuzzlesLayer()->getChildByTag(0)->isVisible());
    ASSERT_TRUE(stepUntil([&] { return countSound("puzzles-shuffle.wav") > 0; }, 2.0f));
    // The single piece's stage plays the first shake sound three times before the shuffle.
    EXPECT_EQ(countSound("puzzles-shake1.wav"), 3);
    dragPiecesHome(scene);
    EXPECT_EQ(GameProgress::getProgress(4, 2), 1);
}

TEST_F(StageEdgeCasesTest, PiecesArePickedByZOrderOneFingerAtATime)
{
    GameScene* scene = openPicture(5, 0, false);
    ASSERT_NE(scene, nullptr);
    playDots(scene);
    rubCheckpoints(scene);
    waitForDragging(scene);
    ASSERT_GE(scene->getPieces().size(), 3u);
    Node* lower = scene->getPieces()[0];
    Node* upper = scene->getPieces()[1];
    // Both far from every home, on top of each other.
    const Vec2 spot = scene->getPuzzlesLayer()->convertToNodeSpace(Vec2(60, 300));
    // Both pieces share one spot, so a single touch lands on both.
    lower->setPosition(spot);
    upper->setPosition(spot);
    const Vec2 finger = worldOf(upper);

    touchBegan(finger);
    EXPECT_EQ(scene->getHeldPiece(), upper) << "the higher tag wins before any pick-up";
    touchBegan(worldOf(scene->getPieces()[2]), 1);
    EXPECT_EQ(scene->getHeldPiece(), upper) << "a second finger is refused";
    touchEnded(finger);
    EXPECT_EQ(scene->getHeldPiece(), nullptr);
    stepSeconds(0.2f);
    // Within 0.2 s of being dropped, the piece shrinks back to 0.8.
    EXPECT_NEAR(upper->getScale(), 0.8f, 1e-3f);
    EXPECT_EQ(upper->getPosition(), spot) << "a dropped piece stays where it fell";

    // Raising the lower piece above the next z order makes it win the pick, which shows that z
    // order counts before tag.
    lower->setLocalZOrder(scene->getNextPieceZOrder() + 1);
    touchBegan(finger);
    EXPECT_EQ(scene->getHeldPiece(), lower) << "the one picked up more recently is on top";
    touchEnded(finger);
}

TEST_F(StageEdgeCasesTest, ATouchDownNearAPieceHomePlacesItAtOnce)
{
    GameScene* scene = openPicture(6, 1, false);
    ASSERT_NE(scene, nullptr);
    playDots(scene);
    rubCheckpoints(scene);
    waitForDragging(scene);
    Node* piece = scene->getPieces().front();
    // Each piece's home is looked up by its tag.
    const Vec2 home = scene->getPieceTargets()[piece->getTag()];
    // Put the piece under its own home so the touch there finds it.
    piece->setPosition(home + Vec2(3, 0));
    const size_t before = scene->getPieces().size();
    // Touching down on the home, 3 points from the piece, places the piece at once: nothing is
    // held and the piece leaves the list.
    touchBegan(scene->getPuzzlesLayer()->convertToWorldSpace(home));
    EXPECT_EQ(scene->getHeldPiece(), nullptr);
    EXPECT_EQ(scene->getPieces().size(), before - 1);
    touchEnded(scene->getPuzzlesLayer()->convertToWorldSpace(home));
    stepSeconds(0.5f);
    EXPECT_LT(piece->getPosition().distance(home), 0.01f);
    // A placed piece ends on its home at z order 1.
    EXPECT_EQ(piece->getLocalZOrder(), 1);
}

TEST_F(StageEdgeCasesTest, APiecePickedUpDuringItsScatterStaysUnderTheFinger)
{
    GameScene* scene = openPicture(7, 3, false);
    ASSERT_NE(scene, nullptr);
    playDots(scene);
    rubCheckpoints(scene);
    waitForDragging(scene);
    // Scatter again and pick a piece up mid-flight.
    scene->shufflePuzzles();
    step(6, kFrame);
    Node* moving = nullptr;
    for (Node* piece : scene->getPieces()) {
        const float trip = piece->getPosition().distance(scene->getPieceTargets()[piece->getTag()]);
        // A piece counts as still scattering if it runs an action and is more than a tenth of the
        // screen width from home.
        if (piece->getNumberOfRunningActions() > 0 && trip > 0.1f * director()->getVisibleSize().width) moving = piece;
    }
    ASSERT_NE(moving, nullptr);
    const Vec2 finger = worldOf(moving);
    touchBegan(finger);
    Node* held = scene->getHeldPiece();
    ASSERT_NE(held, nullptr);
    const Vec2 grabbed = held->getPosition();
    stepSeconds(1.0f);
    // Picking up the piece stops its scatter, so it stays where it was grabbed for the next
    // second.
    EXPECT_EQ(held->getPosition(), grabbed);
    touchEnded(finger);
}

TEST_F(StageEdgeCasesTest, TapsDuringAReactionAreIgnored)
{
    GameScene* scene = openPicture(1, 9, false);
    ASSERT_NE(scene, nullptr);
    playDots(scene);
    rubCheckpoints(scene);
    dragPiecesHome(scene);
    ASSERT_TRUE(stepUntil([&] { return scene->getGameMode() == GameScene::kModeFeeding; }, 3.0f));
    const std::string voice = "pack2/sound10.mp3";
    EXPECT_EQ(countSound(voice), 1);
    // This picture's voice is played at the gain voiceGain gives for pack 1, picture 9.
    EXPECT_FLOAT_EQ(scene->pictureSoundVolume(), 0.85f);
    const Vec2 middle(director()->getVisibleSize().width / 2, director()->getVisibleSize().height / 2);
    stepSeconds(1.0f);
    // One second into the reaction, a tap is ignored; 0.6 s later, a tap plays the voice again.
    tap(middle);
    EXPECT_EQ(countSound(voice), 1);
    stepSeconds(0.6f);
    tap(middle);
    EXPECT_EQ(countSound(voice), 2);
}

TEST_F(StageEdgeCasesTest, PiecesShareTooFewRestingPlaces)
{
    GameProgress::setProgress(8, 8, 0);
    GameScene* scene = openPicture(8, 8, false);
    ASSERT_NE(scene, nullptr);
    // Only one resting place is kept, so every piece is scattered to the same spot.
    keepChildren(scene->getPuzzlesPositionsLayer(), 1);
    const Vec2 onlyPlace = scene->getPuzzlesPositionsLayer()->getChildren().at(0)->getPosition();
    playDots(scene);
    rubCheckpoints(scene);
    waitForDragging(scene);
    ASSERT_GE(scene->getPieces().size(), 2u);
    for (Node* piece : scene->getPieces()) EXPECT_LT(piece->getPosition().distance(onlyPlace), 0.01f);
    dragPiecesHome(scene);
    // The puzzle still completes when all pieces start on the same spot.
    EXPECT_EQ(GameProgress::getProgress(8, 8), 1);
}
