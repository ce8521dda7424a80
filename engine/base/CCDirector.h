#pragma once
#include <chrono>
#include <vector>

#include "base/CCRef.h"
#include "base/CCVector.h"
#include "base/ccTypes.h"
#include "math/CCMath.h"

NS_CC_BEGIN

class ActionManager;
class EventCustom;
class EventDispatcher;
class GLView;
class Node;
class Renderer;
class Scene;
class Scheduler;
class TextureCache;

enum class MATRIX_STACK_TYPE {
    MATRIX_STACK_MODELVIEW,
    MATRIX_STACK_PROJECTION,
    MATRIX_STACK_TEXTURE,
};

// Runs the game: owns the scheduler, action manager, event dispatcher and renderer, keeps the
// stack of scenes and draws one frame per mainLoop() call.
//
// A frame: dt; the view's input events; (unless paused) director_before_update,
// Scheduler::update(dt), director_after_update; a pending scene change; visit and render of the
// running scene; director_after_visit / director_after_draw; swap; autorelease pool drained.
class Director : public Ref {
public:
    static const char* EVENT_BEFORE_SET_NEXT_SCENE;
    static const char* EVENT_AFTER_SET_NEXT_SCENE;
    static const char* EVENT_PROJECTION_CHANGED;
    static const char* EVENT_BEFORE_UPDATE;
    static const char* EVENT_AFTER_UPDATE;
    static const char* EVENT_RESET;
    static const char* EVENT_AFTER_VISIT;
    static const char* EVENT_AFTER_DRAW;
    static const char* EVENT_BEFORE_DRAW;

    enum class Projection { _2D, _3D, CUSTOM, DEFAULT = _2D };

    // The one Director, created on first use (and again after end() has taken it down).
    static Director* getInstance();

    Director();
    ~Director() override;
    bool init();

    Scene* getRunningScene() { return _runningScene; }
    bool isValid() const { return !_invalid; }

    // Seconds per frame the run loop aims for (1/60 by default).
    float getAnimationInterval() const { return _animationInterval; }
    virtual void setAnimationInterval(float interval);
    bool isDisplayStats() const { return _displayStats; }
    void setDisplayStats(bool displayStats) { _displayStats = displayStats; }
    float getSecondsPerFrame() const { return _secondsPerFrame; }

    GLView* getOpenGLView() { return _openGLView; }
    void setOpenGLView(GLView* openGLView);

    bool isPaused() const { return _paused; }
    unsigned int getTotalFrames() const { return _totalFrames; }
    // The next frame's dt is 0 (after the animation starts or the Director resumes).
    bool isNextDeltaTimeZero() const { return _nextDeltaTimeZero; }
    void setNextDeltaTimeZero(bool nextDeltaTimeZero) { _nextDeltaTimeZero = nextDeltaTimeZero; }
    bool isSendCleanupToScene() const { return _sendCleanupToScene; }

    // Drawn after the running scene, above it, in every scene.
    Node* getNotificationNode() const { return _notificationNode; }
    void setNotificationNode(Node* node);

    Projection getProjection() const { return _projection; }
    void setProjection(Projection projection);
    void setViewport();

    // Sizes in points. The win size is the design resolution; the visible part of it depends on
    // the resolution policy (with NO_BORDER some of it may be outside the frame).
    const Size& getWinSize() const { return _winSizeInPoints; }
    Size getWinSizeInPixels() const;
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;
    Rect getSafeAreaRect() const;

    // View points (y down) to world points (y up) and back.
    Vec2 convertToGL(const Vec2& point) const;
    Vec2 convertToUI(const Vec2& point) const;

    // Scene stack. Every change takes effect at the next scene-change step of a frame.
    void runWithScene(Scene* scene);
    void pushScene(Scene* scene);
    void popScene();
    void popToRootScene();
    void popToSceneStackLevel(int level);
    void replaceScene(Scene* scene);

    // Takes the Director down at the start of the next frame: the running scene exits and is
    // cleaned up, caches are dropped, the view is closed.
    void end();
    // Stops timers, actions and updates (input still arrives; frames are drawn at 4 per second).
    void pause();
    void resume();
    void stopAnimation();
    void startAnimation();
    bool isAnimating() const { return !_invalid && _animating; }
    void drawScene();
    // The next frame is drawn and shown even if it looks the same as the last one (the window
    // was exposed or resized, say). Changes to nodes, textures and render textures are found
    // without this.
    void setNeedsRedraw() { _needsRedraw = true; }
    // Frames actually drawn and shown; getTotalFrames() counts every frame, drawn or not.
    unsigned int getDrawnFrames() const { return _drawnFrames; }
    // Drops cached textures and sprite frames nobody uses.
    void purgeCachedData();

    void setClearColor(const Color4F& clearColor);

    float getContentScaleFactor() const { return _contentScaleFactor; }
    void setContentScaleFactor(float scaleFactor);

    Scheduler* getScheduler() const { return _scheduler; }
    void setScheduler(Scheduler* scheduler);
    ActionManager* getActionManager() const { return _actionManager; }
    void setActionManager(ActionManager* actionManager);
    EventDispatcher* getEventDispatcher() const { return _eventDispatcher; }
    void setEventDispatcher(EventDispatcher* dispatcher);
    Renderer* getRenderer() const { return _renderer; }
    // Textures by file, shared by every sprite; made on first use.
    TextureCache* getTextureCache() const;

    // The dt of the current frame, in seconds, before the scheduler's time scale.
    float getDeltaTime() const { return _deltaTime; }

    // One frame, timed by the steady clock.
    void mainLoop();
    // One frame that lasted dt seconds (tests step the game with a fixed dt).
    void mainLoop(float dt);

    void pushMatrix(MATRIX_STACK_TYPE type);
    void popMatrix(MATRIX_STACK_TYPE type);
    void loadIdentityMatrix(MATRIX_STACK_TYPE type);
    void loadMatrix(MATRIX_STACK_TYPE type, const Mat4& mat);
    void multiplyMatrix(MATRIX_STACK_TYPE type, const Mat4& mat);
    const Mat4& getMatrix(MATRIX_STACK_TYPE type) const;
    void resetMatrixStack();

    // Frames longer than this are taken as one frame of the animation interval: after the
    // machine slept or the process stalled, timers and actions resume rather than jump ahead.
    static constexpr float MAX_FRAME_DELTA = 0.2f;

    // The view tells the Director when its design resolution changed.
    void updateWinSizeFromView(GLView* view);

protected:
    void frame(float dt);
    void setNextScene();
    void purgeDirector();
    void reset();
    float calculateDeltaTime();
    std::vector<Mat4>& stack(MATRIX_STACK_TYPE type);
    const std::vector<Mat4>& stack(MATRIX_STACK_TYPE type) const;

    Scheduler* _scheduler = nullptr;
    ActionManager* _actionManager = nullptr;
    EventDispatcher* _eventDispatcher = nullptr;
    Renderer* _renderer = nullptr;
    mutable TextureCache* _textureCache = nullptr;
    EventCustom* _eventBeforeUpdate = nullptr;
    EventCustom* _eventAfterUpdate = nullptr;
    EventCustom* _eventAfterVisit = nullptr;
    EventCustom* _eventAfterDraw = nullptr;
    EventCustom* _eventBeforeDraw = nullptr;
    EventCustom* _eventProjectionChanged = nullptr;
    EventCustom* _eventResetDirector = nullptr;

    float _deltaTime = 0.0f;
    bool _nextDeltaTimeZero = false;
    std::chrono::steady_clock::time_point _lastUpdate;
    bool _haveLastUpdate = false;

    GLView* _openGLView = nullptr;
    float _animationInterval = 1.0f / 60.0f;
    float _oldAnimationInterval = 1.0f / 60.0f;
    bool _displayStats = false;
    float _secondsPerFrame = 1.0f / 60.0f;
    unsigned int _totalFrames = 0;
    unsigned int _drawnFrames = 0;
    bool _needsRedraw = true;
    bool _purgeCachesAfterFrame = false;
    bool _releaseHeapAfterFrame = false;
    bool _paused = false;
    bool _animating = false;
    bool _invalid = false;
    bool _purgeDirectorInNextLoop = false;

    Scene* _runningScene = nullptr;  // retained
    Scene* _nextScene = nullptr;     // held by the stack
    bool _sendCleanupToScene = false;
    Vector<Scene*> _scenesStack;

    Projection _projection = Projection::_2D;
    Size _winSizeInPoints;
    float _contentScaleFactor = 1.0f;
    Node* _notificationNode = nullptr;

    std::vector<Mat4> _modelViewMatrixStack;
    std::vector<Mat4> _projectionMatrixStack;
    std::vector<Mat4> _textureMatrixStack;
};

NS_CC_END
