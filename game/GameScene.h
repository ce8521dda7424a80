#pragma once
// The play scene: one picture, played through its dots, colouring, jigsaw and final stages.
//
// The scene is read from the picture's scene file; the file's root is this layer. Each stage
// swaps the scene's one touch listener for its own handlers (setInputEnabled and gameMode) and
// hands over to the next stage through a scheduled member call or a direct call:
//
//   startDotsGame -> showNextDot ... -> stopDotsGame -> startDrawingGame -> stopDrawingGame
//   -> startPuzzlesGame -> shufflePuzzles -> stopPuzzlesGame (records the picture)
//   -> startFeedingGame -> animateCharacter on every tap
//
// The stage code lives in one file per stage (GameSceneDots.cpp, GameSceneDrawing.cpp,
// GameScenePuzzles.cpp, GameSceneFeeding.cpp); this header and GameScene.cpp hold the frame.

#include <cstdint>
#include <string>
#include <vector>

#include "cocos2d.h"
#include "cocosbuilder/CocosBuilder.h"
#include "ui/CocosGUI.h"

class GameScene : public cocos2d::Layer,
                  public cocosbuilder::CCBSelectorResolver,
                  public cocosbuilder::NodeLoaderListener,
                  public cocosbuilder::CCBMemberVariableAssigner {
public:
    // gameMode values: which stage owns the touches.
    static constexpr int32_t kModeDrawing = 0;
    static constexpr int32_t kModePuzzles = 1;
    static constexpr int32_t kModeFeeding = 2;
    static constexpr int32_t kModeDots = 3;

    // Tags inside puzzlesLayer besides the pieces (0, 1, 2, ...).
    static constexpr int kScatteredBoardTag = 1000;
    static constexpr int kCompletePictureTag = 1001;
    static constexpr int kPulsingShadowTag = 1002;

    // An action of this tag on the scene throttles the brush sound.
    static constexpr int kBrushSoundThrottleTag = 987;

    static GameScene* create();
    // The play scene of GameProgress's current picture, or null (logged) when its scene file is
    // missing, broken or has another root. Callers must not show a null scene.
    static cocos2d::Scene* createScene();

    ~GameScene() override;
    void onEnter() override;
    bool init() override;

    cocos2d::SEL_MenuHandler onResolveCCBCCMenuItemSelector(cocos2d::Ref* target, const char* selectorName) override;
    cocos2d::extension::Control::Handler onResolveCCBCCControlSelector(cocos2d::Ref* target,
                                                                       const char* selectorName) override;
    bool onAssignCCBMemberVariable(cocos2d::Ref* target, const char* memberName, cocos2d::Node* node) override;
    bool onAssignCCBCustomProperty(cocos2d::Ref* target, const char* memberName, const cocos2d::Value& value) override;
    void onNodeLoaded(cocos2d::Node* node, cocosbuilder::NodeLoader* nodeLoader) override;

    void setInputEnabled(bool buttonsEnabled, bool touchesEnabled);

    // Dots stage.
    void startDotsGame(float);
    void showNextDot(float);
    void moveDotTo(const cocos2d::Vec2& position);
    void onDotReached(int index);
    void stopDotsGame(float);
    bool onTouchBeganDots(cocos2d::Touch* touch, cocos2d::Event* event);

    // Colouring stage.
    void startDrawingGame(float);
    void stopDrawingGame(float);
    void playBrushSound();
    static cocos2d::Vec2 pointOnSegment(const cocos2d::Vec2& from, const cocos2d::Vec2& to, float distance);
    bool onTouchBeganDrawing(cocos2d::Touch* touch, cocos2d::Event* event);
    void onTouchMovedDrawing(cocos2d::Touch* touch, cocos2d::Event* event);
    void onTouchEndedDrawing(cocos2d::Touch* touch, cocos2d::Event* event);
    void onTouchCancelledDrawing(cocos2d::Touch* touch, cocos2d::Event* event);

    // Jigsaw stage.
    void startPuzzlesGame(float);
    void shufflePuzzles();
    void stopPuzzlesGame(float);
    float moveDuration(const cocos2d::Vec2& a, const cocos2d::Vec2& b, float k) const;
    bool onTouchBeganPuzzles(cocos2d::Touch* touch, cocos2d::Event* event);
    void onTouchMovedPuzzles(cocos2d::Touch* touch, cocos2d::Event* event);
    void onTouchEndedPuzzles(cocos2d::Touch* touch, cocos2d::Event* event);
    void onTouchCancelledPuzzles(cocos2d::Touch* touch, cocos2d::Event* event);

    // Final stage.
    void startFeedingGame(float);
    void animateCharacter();
    float pictureSoundVolume() const;
    bool onTouchBeganFeeding(cocos2d::Touch* touch, cocos2d::Event* event);
    void onTouchMovedFeeding(cocos2d::Touch* touch, cocos2d::Event* event);
    void onTouchEndedFeeding(cocos2d::Touch* touch, cocos2d::Event* event);
    void onTouchCancelledFeeding(cocos2d::Touch* touch, cocos2d::Event* event);

    // Tables of the stages, by pack and picture (0-based).
    static cocos2d::Color3B particleColorForPack(int pack);
    static float voiceGain(int pack, int picture);
    static float fanfareDelayForPack(int pack);
    // The first `count` appearance delays of the pieces, in seconds; beyond the table's 27
    // entries the last one is repeated.
    static std::vector<float> appearanceDelays(size_t count);
    // How often the jigsaw shakes before it scatters, for the given last appearance delay.
    static int shakeCount(float lastDelay);

    // Read access for tests and benchmarks.
    int32_t getGameMode() const { return gameMode; }
    bool isLeaving() const { return leaving; }
    cocos2d::ui::Button* getBackButton() const { return backButton; }
    cocos2d::ui::Button* getReplayButton() const { return replayButton; }
    cocos2d::ui::Button* getNextButton() const { return nextButton; }
    cocos2d::EventListenerTouchOneByOne* getTouchListener() const { return touchListener; }
    cocos2d::Sprite* getBackground() const { return bg; }
    cocos2d::Sprite* getDrawingLayer() const { return drawingLayer; }
    cocos2d::Sprite* getPuzzlesLayer() const { return puzzlesLayer; }
    cocos2d::Sprite* getAnimationLayer() const { return animationLayer; }
    cocos2d::Sprite* getBrushPositionsLayer() const { return brushPositionsLayer; }
    cocos2d::Sprite* getPuzzlesPositionsLayer() const { return puzzlesPositionsLayer; }
    cocos2d::Sprite* getDashLayer() const { return dashLayer; }
    cocos2d::Sprite* getCover() const { return cover; }
    cocos2d::RenderTexture* getCanvas() const { return canvas; }
    cocos2d::Sprite* getTouchRect() const { return touchRect; }
    const std::vector<cocos2d::Node*>& getDashes() const { return dashes; }
    int32_t getDotIndex() const { return dotIndex; }
    bool getIsDotArmed() const { return isDotArmed; }
    const std::vector<cocos2d::Vec2>& getCheckpoints() const { return checkpoints; }
    float getBrushSize() const { return brushSize; }
    const std::vector<cocos2d::Node*>& getPieces() const { return pieces; }
    const std::vector<cocos2d::Vec2>& getPieceTargets() const { return pieceTargets; }
    cocos2d::Node* getHeldPiece() const { return heldPiece; }
    int32_t getNextPieceZOrder() const { return nextPieceZOrder; }
    const cocos2d::Vec2& getBackButtonPosition() const { return backButtonPosition; }

protected:
    GameScene() = default;

private:
    void onBackPressed(cocos2d::Ref* sender, cocos2d::ui::Widget::TouchEventType type);
    void onReplayPressed(cocos2d::Ref* sender, cocos2d::ui::Widget::TouchEventType type);
    void onNextPressed(cocos2d::Ref* sender, cocos2d::ui::Widget::TouchEventType type);

    void setUpCover();
    void setUpButtons();
    cocos2d::ui::Button* addButton(const std::string& normalImage, const cocos2d::Vec2& position, float rotation,
                                   const cocos2d::Vec2& anchor,
                                   void (GameScene::*handler)(cocos2d::Ref*, cocos2d::ui::Widget::TouchEventType));
    void installTouchHandlers();

    // Colouring helpers.
    void beginReveal(cocos2d::Node* picture);
    void endReveal(cocos2d::Node* revealCopy);
    void stampBrush(const cocos2d::Vec2& position);
    void removeCheckpointsNear(const cocos2d::Vec2& point);
    std::string pictureFrameName(const char* suffix) const;

    // Jigsaw helpers.
    void placeHeldPiece();
    void dropHeldPiece();
    cocos2d::Node* pieceAt(const cocos2d::Vec2& pointInLayer) const;
    bool isNearHome(cocos2d::Node* piece, const cocos2d::Vec2& pointInLayer) const;

    int32_t gameMode = kModeDots;
    cocos2d::ui::Button* backButton = nullptr;
    cocos2d::ui::Button* replayButton = nullptr;
    cocos2d::ui::Button* nextButton = nullptr;
    std::vector<cocos2d::ui::Button*> buttons;
    cocos2d::EventListenerTouchOneByOne* touchListener = nullptr;
    cocos2d::Sprite* bg = nullptr;
    cocos2d::Sprite* drawingLayer = nullptr;
    cocos2d::Sprite* puzzlesLayer = nullptr;
    cocos2d::Sprite* animationLayer = nullptr;
    cocos2d::Sprite* brushPositionsLayer = nullptr;
    cocos2d::Sprite* puzzlesPositionsLayer = nullptr;
    cocos2d::Sprite* dashLayer = nullptr;
    int32_t canvasZOrder = 10;
    int32_t pictureTag = 10;
    int32_t lineArtTag = 7;
    cocos2d::Sprite* cover = nullptr;
    cocos2d::Vec2 backButtonPosition;
    bool canStartStroke = true;
    bool isStroking = false;
    cocos2d::Node* heldPiece = nullptr;
    cocos2d::Vec2 grabOffset;
    std::vector<cocos2d::Node*> pieces;
    std::vector<cocos2d::Vec2> pieceTargets;
    int32_t nextPieceZOrder = 20;
    float pieceRestScale = 0.8f;
    cocos2d::RenderTexture* canvas = nullptr;
    std::vector<cocos2d::Vec2> checkpoints;
    float brushSize = 0.0f;
    // The one brush every stamp is drawn with (retained; made on the first stamp).
    cocos2d::Sprite* brush = nullptr;
    cocos2d::Sprite* touchRect = nullptr;
    std::vector<cocos2d::Node*> dashes;
    int32_t dotIndex = 0;
    bool isDotArmed = false;
    std::string clickSound = "click";
    // Set once back, next or replay has been pressed: from then on no stage step may switch
    // input on again, so a second exit or replay cannot start.
    bool leaving = false;
};
