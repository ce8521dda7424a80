/*
 * Runs a scene change as a scene of its own that draws the outgoing and incoming scenes together.
 * initWithDuration retains both scenes, and onEnter turns off event dispatch and starts both
 * scenes' enter and exit callbacks. When the effect ends it calls finish, which resets both
 * scenes' transforms and schedules setNewScene, where the director replaces the running scene with
 * the incoming one. TransitionFade adds a colour layer that fades in, swaps visibility halfway,
 * fades out and then calls finish.
 */
#include "2d/CCTransition.h"

#include "2d/CCLayer.h"
#include "base/AutoreleasedCreate.h"
#include "base/CCDirector.h"
#include "base/CCEventDispatcher.h"

#include "2d/CCActionInstant.h"
#include "2d/CCActionInterval.h"

NS_CC_BEGIN

namespace {
// The fade's colour layer is added under this tag, so onExit can find and remove it.
const int kSceneFade = 0x7ADEFADE;
}

// ---------------------------------------------------------------------------------------------
// TransitionScene

TransitionScene::TransitionScene() = default;

TransitionScene::~TransitionScene()
{
    CC_SAFE_RELEASE(_inScene);
    CC_SAFE_RELEASE(_outScene);
}

TransitionScene* TransitionScene::create(float t, Scene* scene)
{
    return createAutoreleased<TransitionScene>(
        [&](TransitionScene* transition) { return transition->initWithDuration(t, scene); });
}

bool TransitionScene::initWithDuration(float t, Scene* scene)
{
    CCASSERT(scene != nullptr, "TransitionScene: the incoming scene is null");
    // The explicit check makes init fail on a null scene even where the assert does not stop
    // execution.
    if (scene == nullptr || !Scene::init()) return false;
    _duration = t;
    _inScene = scene;
    _inScene->retain();
    _outScene = Director::getInstance()->getRunningScene();
    if (_outScene == nullptr) {
        // Nothing runs yet: an empty scene stands in as the outgoing one.
        _outScene = Scene::create();
        _outScene->onEnter();
    }
    _outScene->retain();
    CCASSERT(_inScene != _outScene, "TransitionScene: the incoming scene is already running");
    // Called at the end of init, so a subclass that overrides sceneOrder decides which scene is
    // drawn on top.
    sceneOrder();
    return true;
}

void TransitionScene::sceneOrder() { _isInSceneOnTop = true; }

void TransitionScene::draw(Renderer* renderer, const Mat4& transform, uint32_t flags)
{
    Scene::draw(renderer, transform, flags);
    // With _isInSceneOnTop true, the outgoing scene is visited first and the incoming scene is
    // drawn over it.
    Scene* below = _isInSceneOnTop ? _outScene : _inScene;
    Scene* above = _isInSceneOnTop ? _inScene : _outScene;
    below->visit(renderer, transform, flags);
    above->visit(renderer, transform, flags);
}

void TransitionScene::finish()
{
    // Position, scale, rotation and extra transform are reset on both scenes, so an effect that
    // moved them leaves no trace after the handover.
    for (Scene* scene : {_inScene, _outScene}) {
        scene->setPosition(0, 0);
        scene->setScale(1.0f);
        scene->setRotation(0.0f);
        scene->setAdditionalTransform(nullptr);
    }
    _inScene->setVisible(true);
    _outScene->setVisible(false);
    // The scene replacement is deferred to the scheduler instead of happening inside the action
    // callback that called finish.
    schedule(CC_SCHEDULE_SELECTOR(TransitionScene::setNewScene), 0.0f);
}

void TransitionScene::setNewScene(float)
{
    // Unscheduling first makes the handover run only once.
    unschedule(CC_SCHEDULE_SELECTOR(TransitionScene::setNewScene));
    Director* director = Director::getInstance();
    // Whether the outgoing scene is cleaned up follows the call that started the transition
    // (replace: yes, push: no).
    _isSendCleanupToScene = director->isSendCleanupToScene();
    director->replaceScene(_inScene);
    // Dispatch is turned back on here because this transition's onEnter turned it off.
    _eventDispatcher->setEnabled(true);
    _outScene->setVisible(true);
}

void TransitionScene::hideOutShowIn()
{
    _inScene->setVisible(true);
    _outScene->setVisible(false);
}

void TransitionScene::onEnter()
{
    Scene::onEnter();
    // Dispatch stays off for the whole transition and is turned back on in setNewScene and in
    // onExit.
    _eventDispatcher->setEnabled(false);
    _outScene->onExitTransitionDidStart();
    _inScene->onEnter();
}

void TransitionScene::onExit()
{
    Scene::onExit();
    _eventDispatcher->setEnabled(true);
    _outScene->onExit();
    _inScene->onEnterTransitionDidFinish();
}

void TransitionScene::cleanup()
{
    Scene::cleanup();
    // The outgoing scene is cleaned up only if setNewScene recorded that the director asked for
    // it.
    if (_isSendCleanupToScene) _outScene->cleanup();
}

// ---------------------------------------------------------------------------------------------
// TransitionFade

TransitionFade::TransitionFade() = default;

TransitionFade::~TransitionFade() = default;

TransitionFade* TransitionFade::create(float duration, Scene* scene, const Color3B& color)
{
    return createAutoreleased<TransitionFade>(
        [&](TransitionFade* transition) { return transition->initWithDuration(duration, scene, color); });
}

TransitionFade* TransitionFade::create(float duration, Scene* scene) { return create(duration, scene, Color3B::BLACK); }

bool TransitionFade::initWithDuration(float t, Scene* scene, const Color3B& color)
{
    if (!TransitionScene::initWithDuration(t, scene)) return false;
    // Alpha starts at 0, so the veil begins transparent and FadeIn brings it to full opacity.
    _color = Color4B(color.r, color.g, color.b, 0);
    return true;
}

bool TransitionFade::initWithDuration(float t, Scene* scene) { return initWithDuration(t, scene, Color3B::BLACK); }

void TransitionFade::onEnter()
{
    TransitionScene::onEnter();
    LayerColor* veil = LayerColor::create(_color);
    // The incoming scene stays hidden until hideOutShowIn runs at the midpoint, when the veil
    // fully covers both scenes.
    _inScene->setVisible(false);
    addChild(veil, 2, kSceneFade);
    // Each half takes half the duration. With a duration of 1, the veil fades in over 0.5, the
    // scenes swap, it fades out over 0.5, and then finish runs.
    auto* fade = Sequence::create(
        FadeIn::create(_duration / 2), CallFunc::create(CC_CALLBACK_0(TransitionScene::hideOutShowIn, this)),
        FadeOut::create(_duration / 2), CallFunc::create(CC_CALLBACK_0(TransitionScene::finish, this)), nullptr);
    veil->runAction(fade);
}

void TransitionFade::onExit()
{
    TransitionScene::onExit();
    // The veil is found by its tag and removed with the second argument false.
    removeChildByTag(kSceneFade, false);
}

NS_CC_END
