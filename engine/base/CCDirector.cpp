#include "base/CCDirector.h"

#include <algorithm>
#include <mutex>

#include "2d/CCActionManager.h"
#include "2d/CCScene.h"
#include "2d/CCSpriteFrameCache.h"
#include "2d/CCTransition.h"
#include "base/CCAutoreleasePool.h"
#include "base/CCEventCustom.h"
#include "base/CCEventDispatcher.h"
#include "base/CCScheduler.h"
#include "base/HeapRelease.h"
#include "base/MainThreadWork.h"
#include "platform/CCFileUtils.h"
#include "platform/CCGLView.h"
#include "renderer/CCRenderer.h"
#include "renderer/CCTextureCache.h"

NS_CC_BEGIN

const char* Director::EVENT_BEFORE_SET_NEXT_SCENE = "director_before_set_next_scene";
const char* Director::EVENT_AFTER_SET_NEXT_SCENE = "director_after_set_next_scene";
const char* Director::EVENT_PROJECTION_CHANGED = "director_projection_changed";
const char* Director::EVENT_BEFORE_UPDATE = "director_before_update";
const char* Director::EVENT_AFTER_UPDATE = "director_after_update";
const char* Director::EVENT_RESET = "director_reset";
const char* Director::EVENT_AFTER_VISIT = "director_after_visit";
const char* Director::EVENT_AFTER_DRAW = "director_after_draw";
const char* Director::EVENT_BEFORE_DRAW = "director_before_draw";

static Director* s_sharedDirector = nullptr;

namespace {
// The living Director's scheduler, for other threads: set once the Director is made, cleared
// before it starts to go. Only ever read or written under the mutex.
std::mutex s_mainThreadMutex;
Scheduler* s_mainThreadScheduler = nullptr;

void acceptWorkFromOtherThreads(Scheduler* scheduler)
{
    std::lock_guard<std::mutex> lock(s_mainThreadMutex);
    s_mainThreadScheduler = scheduler;
}
}  // namespace

Director* Director::getInstance()
{
    if (s_sharedDirector == nullptr) {
        s_sharedDirector = new Director();
        s_sharedDirector->init();
        acceptWorkFromOtherThreads(s_sharedDirector->_scheduler);
    }
    return s_sharedDirector;
}

bool postToMainThread(std::function<void()> work)
{
    std::lock_guard<std::mutex> lock(s_mainThreadMutex);
    if (s_mainThreadScheduler == nullptr) return false;
    s_mainThreadScheduler->performFunctionInCocosThread(std::move(work));
    return true;
}

Director::Director() = default;

bool Director::init()
{
    _scheduler = new Scheduler();
    _actionManager = new ActionManager();
    // Actions step first in every frame, before any other update.
    _scheduler->scheduleUpdate(_actionManager, Scheduler::PRIORITY_SYSTEM, false);
    _eventDispatcher = new EventDispatcher();
    _eventBeforeUpdate = new EventCustom(EVENT_BEFORE_UPDATE);
    _eventAfterUpdate = new EventCustom(EVENT_AFTER_UPDATE);
    _eventAfterVisit = new EventCustom(EVENT_AFTER_VISIT);
    _eventAfterDraw = new EventCustom(EVENT_AFTER_DRAW);
    _eventBeforeDraw = new EventCustom(EVENT_BEFORE_DRAW);
    _eventProjectionChanged = new EventCustom(EVENT_PROJECTION_CHANGED);
    _eventResetDirector = new EventCustom(EVENT_RESET);
    keepLargeBuffersOutOfTheHeap();
    _renderer = new Renderer();
    _textureCache = new TextureCache();
    resetMatrixStack();
    return true;
}

Director::~Director()
{
    if (s_sharedDirector == this) acceptWorkFromOtherThreads(nullptr);
    CC_SAFE_RELEASE(_notificationNode);
    if (_actionManager != nullptr) _scheduler->unscheduleUpdate(_actionManager);
    CC_SAFE_RELEASE(_actionManager);
    CC_SAFE_RELEASE(_scheduler);
    for (EventCustom* event : {_eventBeforeUpdate, _eventAfterUpdate, _eventAfterVisit, _eventAfterDraw,
                               _eventBeforeDraw, _eventProjectionChanged, _eventResetDirector}) {
        delete event;
    }
    CC_SAFE_RELEASE(_textureCache);
    delete _renderer;
    CC_SAFE_RELEASE(_eventDispatcher);
    CC_SAFE_RELEASE(_openGLView);
    if (s_sharedDirector == this) s_sharedDirector = nullptr;
}

// ---------------------------------------------------------------------------------------------
// View and sizes

void Director::setOpenGLView(GLView* openGLView)
{
    if (openGLView == _openGLView || openGLView == nullptr) return;
    openGLView->retain();
    CC_SAFE_RELEASE(_openGLView);
    _openGLView = openGLView;
    _winSizeInPoints = _openGLView->getDesignResolutionSize();
    _renderer->initGLView();
    _needsRedraw = true;
    setProjection(_projection);
    _eventDispatcher->setEnabled(true);
}

void Director::updateWinSizeFromView(GLView* view)
{
    if (view != _openGLView) return;
    _winSizeInPoints = view->getDesignResolutionSize();
    setProjection(_projection);
}

Size Director::getWinSizeInPixels() const
{
    return Size(_winSizeInPoints.width * _contentScaleFactor, _winSizeInPoints.height * _contentScaleFactor);
}

Size Director::getVisibleSize() const { return _openGLView ? _openGLView->getVisibleSize() : _winSizeInPoints; }

Vec2 Director::getVisibleOrigin() const { return _openGLView ? _openGLView->getVisibleOrigin() : Vec2::ZERO; }

Rect Director::getSafeAreaRect() const
{
    return _openGLView ? _openGLView->getSafeAreaRect() : Rect(Vec2::ZERO, _winSizeInPoints);
}

Vec2 Director::convertToGL(const Vec2& point) const { return Vec2(point.x, _winSizeInPoints.height - point.y); }

Vec2 Director::convertToUI(const Vec2& point) const { return Vec2(point.x, _winSizeInPoints.height - point.y); }

void Director::setContentScaleFactor(float scaleFactor)
{
    if (scaleFactor <= 0.0f) {
        log("Director: content scale factor %g ignored, it must be positive", scaleFactor);
        return;
    }
    _contentScaleFactor = scaleFactor;
}

void Director::setProjection(Projection projection)
{
    const Size& size = _winSizeInPoints;
    loadIdentityMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION);
    if (size.width > 0 && size.height > 0) {
        multiplyMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION,
                       Mat4::createOrthographicOffCenter(0, size.width, 0, size.height, -1024, 1024));
    }
    loadIdentityMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW);
    _projection = projection;
    // The renderer draws with this projection into the view's viewport.
    _renderer->setProjectionMatrix(getMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION));
    if (_openGLView != nullptr) {
        const Rect& viewport = _openGLView->getViewPortRect();
        _renderer->setViewport(static_cast<int>(viewport.origin.x), static_cast<int>(viewport.origin.y),
                               static_cast<int>(viewport.size.width), static_cast<int>(viewport.size.height));
    }
    _eventDispatcher->dispatchEvent(_eventProjectionChanged);
}

void Director::setClearColor(const Color4F& clearColor) { _renderer->setClearColor(clearColor); }

void Director::setNotificationNode(Node* node)
{
    if (node == _notificationNode) return;
    if (_notificationNode != nullptr) {
        _notificationNode->onExitTransitionDidStart();
        _notificationNode->onExit();
        _notificationNode->cleanup();
    }
    CC_SAFE_RELEASE(_notificationNode);
    _notificationNode = node;
    if (node == nullptr) return;
    node->retain();
    node->onEnter();
    node->onEnterTransitionDidFinish();
}

void Director::setScheduler(Scheduler* scheduler)
{
    if (scheduler == _scheduler || scheduler == nullptr) return;
    scheduler->retain();
    CC_SAFE_RELEASE(_scheduler);
    _scheduler = scheduler;
}

void Director::setActionManager(ActionManager* actionManager)
{
    if (actionManager == _actionManager || actionManager == nullptr) return;
    actionManager->retain();
    CC_SAFE_RELEASE(_actionManager);
    _actionManager = actionManager;
}

void Director::setEventDispatcher(EventDispatcher* dispatcher)
{
    if (dispatcher == _eventDispatcher || dispatcher == nullptr) return;
    dispatcher->retain();
    CC_SAFE_RELEASE(_eventDispatcher);
    _eventDispatcher = dispatcher;
}

TextureCache* Director::getTextureCache() const
{
    if (_textureCache == nullptr) _textureCache = new TextureCache();
    return _textureCache;
}

void Director::purgeCachedData()
{
    // Sprite frames first: they hold the textures the cache would otherwise keep.
    SpriteFrameCache::getInstance()->removeUnusedSpriteFrames();
    if (_textureCache != nullptr) _textureCache->removeUnusedTextures();
    FileUtils::getInstance()->purgeCachedEntries();
    // What was dropped goes back to the system when the frame ends, once however often the
    // frame purged.
    _releaseHeapAfterFrame = true;
}

// ---------------------------------------------------------------------------------------------
// Animation and the frame

void Director::setAnimationInterval(float interval)
{
    _animationInterval = interval;
    if (!_invalid) {
        stopAnimation();
        startAnimation();
    }
}

void Director::startAnimation()
{
    _invalid = false;
    _needsRedraw = true;
    _haveLastUpdate = false;
    _nextDeltaTimeZero = true;
}

void Director::stopAnimation() { _invalid = true; }

void Director::pause()
{
    if (_paused) return;
    _oldAnimationInterval = _animationInterval;
    setAnimationInterval(1.0f / 4.0f);  // keep drawing, slowly
    _paused = true;
}

void Director::resume()
{
    if (!_paused) return;
    setAnimationInterval(_oldAnimationInterval);
    _paused = false;
    _deltaTime = 0.0f;
    _nextDeltaTimeZero = true;
}

float Director::calculateDeltaTime()
{
    auto now = std::chrono::steady_clock::now();
    float dt = 0.0f;
    if (_haveLastUpdate) {
        auto micros = std::chrono::duration_cast<std::chrono::microseconds>(now - _lastUpdate).count();
        dt = std::max(0.0f, static_cast<float>(micros) / 1000000.0f);
    }
    _lastUpdate = now;
    _haveLastUpdate = true;
    return dt;
}

void Director::mainLoop() { frame(calculateDeltaTime()); }

void Director::mainLoop(float dt) { frame(dt); }

void Director::frame(float dt)
{
    if (_purgeDirectorInNextLoop) {
        _purgeDirectorInNextLoop = false;
        purgeDirector();  // deletes this Director
        return;
    }
    if (_invalid) return;

    if (_nextDeltaTimeZero) {
        _deltaTime = 0.0f;
        _nextDeltaTimeZero = false;
    } else {
        _deltaTime = std::max(0.0f, dt);
        if (_deltaTime > MAX_FRAME_DELTA) _deltaTime = _animationInterval;
    }
    drawScene();
    PoolManager::getInstance()->getCurrentPool()->clear();
    if (_purgeCachesAfterFrame) {
        // The scene that left is gone now (its last references were autoreleased): the images
        // and sprite frames only it used go with it. A sheet dropped here is read again when a
        // scene adds it again.
        _purgeCachesAfterFrame = false;
        purgeCachedData();
    }
    if (_releaseHeapAfterFrame) {
        // A scene came in, or cached data was dropped: the buffers a scene's files and images
        // were decoded into, and what the caches held, are free now.
        _releaseHeapAfterFrame = false;
        releaseFreeHeapMemory();
    }
}

void Director::drawScene()
{
    if (_openGLView != nullptr) _openGLView->pollEvents();
    // Input handlers may have ended the run, and the window going to the background stops the
    // animation: either way nothing more happens in this frame.
    if (_purgeDirectorInNextLoop || _invalid) return;

    if (!_paused) {
        _eventDispatcher->dispatchEvent(_eventBeforeUpdate);
        _scheduler->update(_deltaTime);
        _eventDispatcher->dispatchEvent(_eventAfterUpdate);
    }

    // Pixels decoded on the texture cache's worker go up now, before anything is drawn. The heap
    // is not trimmed for each: whoever asked for them gives back what is free once all arrived.
    if (_textureCache != nullptr) _textureCache->uploadDecodedImages();

    if (_nextScene != nullptr) {
        // Passes queued into render textures (strokes from this frame's input) are drawn now,
        // while the scene that owns them still exists: leaving may destroy it.
        _renderer->render();
        setNextScene();
    }
    _renderer->clear();

    pushMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW);
    _eventDispatcher->dispatchEvent(_eventBeforeDraw);
    if (_runningScene != nullptr) {
        _runningScene->visit(_renderer, Mat4::IDENTITY, 0);
        _eventDispatcher->dispatchEvent(_eventAfterVisit);
    }
    if (_notificationNode != nullptr) _notificationNode->visit(_renderer, Mat4::IDENTITY, 0);
    // Nothing moved, faded, appeared or was drawn into since the last frame shown: the window
    // keeps that frame, and neither the driver nor the swap costs anything. The scheduler
    // above has run as always, so game time goes on exactly the same.
    const bool draw = _needsRedraw || _renderer->frameDiffersFromLastDrawn();
    if (draw) {
        // Only what changed is redrawn when the back buffer still holds a recent frame; a
        // window that may have lost its pixels is redrawn whole.
        const bool keptPixels = !_needsRedraw && _openGLView != nullptr;
        _renderer->setBackBufferAge(keptPixels ? _openGLView->getBackBufferAge() : 0);
        _renderer->render();
    } else {
        _renderer->skipFrame();
    }
    _eventDispatcher->dispatchEvent(_eventAfterDraw);
    popMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW);

    ++_totalFrames;
    if (draw) {
        _needsRedraw = false;
        ++_drawnFrames;
        if (_openGLView != nullptr && _renderer->isRedrawnInPart()) {
            _openGLView->presentFrame(_renderer->getRedrawnRects());
        } else if (_openGLView != nullptr) {
            _openGLView->swapBuffers();
        }
    }
    _secondsPerFrame = _deltaTime;
}

// ---------------------------------------------------------------------------------------------
// Scene stack

void Director::runWithScene(Scene* scene)
{
    CCASSERT(scene != nullptr, "Director::runWithScene: null scene");
    CCASSERT(_runningScene == nullptr, "Director::runWithScene: a scene is already running; use replaceScene");
    if (scene == nullptr || _runningScene != nullptr) return;
    pushScene(scene);
    startAnimation();
}

void Director::pushScene(Scene* scene)
{
    CCASSERT(scene != nullptr, "Director::pushScene: null scene");
    if (scene == nullptr) return;
    _sendCleanupToScene = false;
    _scenesStack.pushBack(scene);
    _nextScene = scene;
}

void Director::replaceScene(Scene* scene)
{
    CCASSERT(scene != nullptr, "Director::replaceScene: null scene");
    if (scene == nullptr) return;
    if (_runningScene == nullptr) {
        runWithScene(scene);
        return;
    }
    if (scene == _nextScene) return;
    if (_nextScene != nullptr) {
        // A scene that was about to come in never will.
        if (_nextScene->isRunning()) _nextScene->onExit();
        _nextScene->cleanup();
        _nextScene = nullptr;
    }
    _sendCleanupToScene = true;
    _scenesStack.replace(_scenesStack.size() - 1, scene);
    _nextScene = scene;
}

void Director::popScene()
{
    CCASSERT(_runningScene != nullptr, "Director::popScene: no running scene");
    if (_scenesStack.empty()) return;
    _scenesStack.popBack();
    if (_scenesStack.empty()) {
        end();
    } else {
        _sendCleanupToScene = true;
        _nextScene = _scenesStack.back();
    }
}

void Director::popToRootScene() { popToSceneStackLevel(1); }

void Director::popToSceneStackLevel(int level)
{
    CCASSERT(_runningScene != nullptr, "Director::popToSceneStackLevel: no running scene");
    ssize_t count = _scenesStack.size();
    if (level == 0) {
        end();
        return;
    }
    if (level >= count) return;

    // The running scene leaves at the switch, like a pop; the ones between leave now.
    if (_scenesStack.back() == _runningScene) {
        _scenesStack.popBack();
        --count;
    }
    while (count > level) {
        Scene* current = _scenesStack.back();
        if (current->isRunning()) current->onExit();
        current->cleanup();
        _scenesStack.popBack();
        --count;
    }
    _nextScene = _scenesStack.back();
    _sendCleanupToScene = true;
}

void Director::setNextScene()
{
    _eventDispatcher->dispatchCustomEvent(EVENT_BEFORE_SET_NEXT_SCENE);
    const bool runningIsTransition = dynamic_cast<TransitionScene*>(_runningScene) != nullptr;
    const bool newIsTransition = dynamic_cast<TransitionScene*>(_nextScene) != nullptr;

    // A transition takes the outgoing scene over; it tells it what happens, not the Director.
    if (!newIsTransition && _runningScene != nullptr) {
        _runningScene->onExitTransitionDidStart();
        _runningScene->onExit();
        if (_sendCleanupToScene) _runningScene->cleanup();
    }
    // A scene left for good (popped or replaced, not pushed over) frees what only it used.
    if (_sendCleanupToScene && _runningScene != nullptr) _purgeCachesAfterFrame = true;
    _releaseHeapAfterFrame = true;
    if (_runningScene != nullptr) _runningScene->release();
    _runningScene = _nextScene;
    _nextScene->retain();
    _nextScene = nullptr;

    // The scene a transition brings in has entered already.
    if (!runningIsTransition && _runningScene != nullptr) {
        _runningScene->onEnter();
        _runningScene->onEnterTransitionDidFinish();
    }
    _eventDispatcher->setDirtyForNode(_runningScene);
    _needsRedraw = true;
    _eventDispatcher->dispatchCustomEvent(EVENT_AFTER_SET_NEXT_SCENE);
}

// ---------------------------------------------------------------------------------------------
// Ending

void Director::end() { _purgeDirectorInNextLoop = true; }

void Director::reset()
{
    if (_runningScene != nullptr) {
        _runningScene->onExit();
        _runningScene->cleanup();
        _runningScene->release();
    }
    _runningScene = nullptr;
    _nextScene = nullptr;
    _eventDispatcher->dispatchEvent(_eventResetDirector);
    _scenesStack.clear();
    stopAnimation();
    setNotificationNode(nullptr);
    _scheduler->unscheduleAll();
    // Nodes that got actions but never ran (a tree read and dropped, a scene never shown) are
    // kept alive by the action manager, and keep it alive in turn: nothing steps it any more,
    // so let them go now.
    _actionManager->removeAllActions();
    _eventDispatcher->removeAllEventListeners();
    purgeCachedData();
}

void Director::purgeDirector()
{
    // What other threads deliver from now on would find no scene and no one to run it.
    if (s_sharedDirector == this) acceptWorkFromOtherThreads(nullptr);
    reset();
    // Textures go while the view (and its GL context) still exists.
    CC_SAFE_RELEASE_NULL(_textureCache);
    if (_openGLView != nullptr) {
        _openGLView->end();
        _openGLView->release();
        _openGLView = nullptr;
    }
    // Objects autoreleased by the scenes go now, while the Director they talk to still exists.
    PoolManager::getInstance()->getCurrentPool()->clear();
    release();
}

// ---------------------------------------------------------------------------------------------
// Matrix stacks

void Director::resetMatrixStack()
{
    _modelViewMatrixStack.assign(1, Mat4::IDENTITY);
    _projectionMatrixStack.assign(1, Mat4::IDENTITY);
    _textureMatrixStack.assign(1, Mat4::IDENTITY);
}

std::vector<Mat4>& Director::stack(MATRIX_STACK_TYPE type)
{
    switch (type) {
    case MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION: return _projectionMatrixStack;
    case MATRIX_STACK_TYPE::MATRIX_STACK_TEXTURE: return _textureMatrixStack;
    default: return _modelViewMatrixStack;
    }
}

const std::vector<Mat4>& Director::stack(MATRIX_STACK_TYPE type) const
{
    return const_cast<Director*>(this)->stack(type);
}

void Director::pushMatrix(MATRIX_STACK_TYPE type)
{
    auto& matrices = stack(type);
    matrices.push_back(matrices.back());
}

void Director::popMatrix(MATRIX_STACK_TYPE type)
{
    auto& matrices = stack(type);
    if (matrices.size() > 1) {
        matrices.pop_back();
    } else {
        log("Director::popMatrix: the matrix stack is already at its bottom");
    }
}

void Director::loadIdentityMatrix(MATRIX_STACK_TYPE type) { stack(type).back() = Mat4::IDENTITY; }

void Director::loadMatrix(MATRIX_STACK_TYPE type, const Mat4& mat) { stack(type).back() = mat; }

void Director::multiplyMatrix(MATRIX_STACK_TYPE type, const Mat4& mat) { stack(type).back() *= mat; }

const Mat4& Director::getMatrix(MATRIX_STACK_TYPE type) const { return stack(type).back(); }

NS_CC_END
