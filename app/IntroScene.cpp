#include "app/IntroScene.h"

#include <vector>

#include "2d/CCActionInterval.h"
#include "2d/CCProgressTimer.h"
#include "2d/CCSprite.h"
#include "2d/CCTransition.h"
#include "base/CCConsole.h"
#include "base/CCDirector.h"
#include "common/LayoutHelpers.h"
#include "common/SoundHelper.h"
#include "spine/SpineException.h"
#include "spine/spine-cocos2dx.h"

using namespace cocos2d;

namespace {

const char* const kSkeletonFile = "intro/intro.json";
const char* const kAtlasFile = "intro/intro.atlas";
const char* const kAnimationName = "intro";
const char* const kMusic = "intro/bg";
const float kArtworkShorterSide = 1076.0f;
const float kStartDelay = 0.4f;
const float kFinishDelay = 0.6f;
const float kBarFadeIn = 0.3f;
const float kTransitionSeconds = 1.0f;

// The unpacker lives as long as the process: a run may still be handing over its end when the
// intro is gone, and a new intro of the same run must not unpack twice.
std::vector<ResourceManager*>& keptManagers()
{
    static auto* managers = new std::vector<ResourceManager*>();
    return *managers;
}

}  // namespace

const char* const IntroScene::kSounds[39] = {
    "appear.mp3",     "koru_logo.mp3",   "koruzud.mp3",     "end.mp3",      "swoosh.mp3",    "confetti.mp3",
    "phone_left.mp3", "phone_right.mp3", "item_swoosh.mp3", "cast.mp3",     "hat.mp3",       "cube1.mp3",
    "cube2.mp3",      "jump1.mp3",       "jump2.mp3",       "airplane.mp3", "car.mp3",       "ending.mp3",
    "hole.mp3",       "insert.mp3",      "parachute.mp3",   "card_end.mp3", "card_flip.mp3", "tap.mp3",
    "push.mp3",       "colors.mp3",      "put.mp3",         "get.mp3",      "speakers.mp3",  "wrong.mp3",
    "appear",         "koru_logo",       "koruzud",         "end",          "swoosh",        "hat",
    "hat_pop",        "hat_swoosh",      "staffs"};

IntroScene* IntroScene::create()
{
    return createAutoreleased<IntroScene>([](IntroScene* intro) { return intro->init(); });
}

IntroScene::~IntroScene()
{
    // The manager stays alive but must not call back into an intro that is gone. A run still under
    // way (the game is quitting) stops at its next buffer rather than holding the exit until the
    // whole archive is out; it leaves no version behind, so the next start unpacks everything.
    if (resourceManager) {
        resourceManager->stop();
        resourceManager->setDelegate(nullptr);
    }
    resourceManager = nullptr;
}

bool IntroScene::init() { return Layer::init(); }

void IntroScene::onEnter()
{
    Layer::onEnter();
    for (const char* name : kSounds) {
        preloadSoundEffect(std::string("intro/") + name);
    }
    start();
}

void IntroScene::start()
{
    setupScene();
    if (!resourceManager) {
        resourceManager = new ResourceManager(this);
        keptManagers().push_back(resourceManager);
    }
    resourceManager->uncompress();
    scheduleOnce(CC_SCHEDULE_SELECTOR(IntroScene::onStartDelay), kStartDelay);
}

void IntroScene::setupScene()
{
    _removePreviousSetup();
    Director* director = Director::getInstance();
    const Size visible = director->getVisibleSize();
    whiteLayer = LayerColor::create(Color4B::WHITE, visible.width, visible.height);
    addChild(whiteLayer);

    if (gameContentScale <= 0.0f) gameContentScale = director->getContentScaleFactor();
    const float shorterSide = visible.width > visible.height ? visible.height : visible.width;
    director->setContentScaleFactor(kArtworkShorterSide / shorterSide);

    try {
        skeleton =
            spine::SkeletonAnimation::createWithJsonFile(kSkeletonFile, kAtlasFile, getInverseContentScaleFactor());
    } catch (const spine::SpineException& error) {
        log("IntroScene::setupScene: no intro animation (%s)", error.what());
        skeleton = nullptr;
        _goOnWithoutAnimation();
        return;
    }
    addChild(skeleton);
    skeleton->setPosition(getScreenMiddlePosition());
    skeleton->setVisible(false);
    skeleton->setEventListener([this](spine::TrackEntry*, spine::Event* event) {
        _onSkeletonEvent(event->getData().getName(), event->getStringValue());
    });
    if (!skeleton->setAnimation(1, kAnimationName, false)) {
        // A skeleton without its animation would stand still for good and never send its "end".
        log("IntroScene::setupScene: %s has no \"%s\" animation", kSkeletonFile, kAnimationName);
        skeleton->removeFromParent();
        skeleton = nullptr;
        _goOnWithoutAnimation();
    }
}

// Without an animation the intro counts as played: the game's scale comes back and the next
// scene follows as soon as the resources are ready.
void IntroScene::_goOnWithoutAnimation()
{
    Director::getInstance()->setContentScaleFactor(gameContentScale);
    animationDone = true;
    tryFinish(0.0f);
}

// A retry starts over on a clean screen: one animation, one white layer, no old bar.
void IntroScene::_removePreviousSetup()
{
    for (Node* node : {static_cast<Node*>(skeleton), whiteLayer, loadingBar}) {
        if (node) node->removeFromParent();
    }
    skeleton = nullptr;
    whiteLayer = nullptr;
    loadingBar = nullptr;
    progressBar = nullptr;
    barStart = 0.0f;
}

void IntroScene::_onSkeletonEvent(const std::string& name, const std::string& value)
{
    if (name == "sound") {
        playSoundEffect("intro/" + value, false, 1.0f);
    } else if (name == "end") {
        Director::getInstance()->setContentScaleFactor(gameContentScale);
        animationDone = true;
        scheduleOnce(CC_SCHEDULE_SELECTOR(IntroScene::tryFinish), kFinishDelay);
    }
}

void IntroScene::onStartDelay(float)
{
    if (skeleton) skeleton->setVisible(true);
    playBackgroundMusic(kMusic, false, 1.0f);
}

void IntroScene::onResourcesProgress(float rate)
{
    if (!animationDone) return;
    if (!progressBar) _buildLoadingBar(rate);
    progressBar->setPercentage(100.0f * (rate - barStart) / (1.0f - barStart));
}

void IntroScene::_buildLoadingBar(float rate)
{
    // The bar is the game's, not part of the intro's artwork: after a retry the second animation
    // may still have the intro's scale in force, and the bar must not shrink with it.
    Director* director = Director::getInstance();
    const float scaleInForce = director->getContentScaleFactor();
    director->setContentScaleFactor(gameContentScale);
    loadingBar = Node::create();
    Sprite* track = Sprite::create("universal/loading.png");
    Sprite* wrapper = Sprite::create("universal/loading-wrapper.png");
    progressBar = ProgressTimer::create(Sprite::create("universal/loading-fill.png"));
    progressBar->setType(ProgressTimer::Type::BAR);
    progressBar->setMidpoint(Vec2(0.0f, 0.0f));
    progressBar->setBarChangeRate(Vec2(1.0f, 0.0f));
    for (Node* part : {static_cast<Node*>(track), static_cast<Node*>(progressBar), static_cast<Node*>(wrapper)}) {
        if (part) loadingBar->addChild(part);
    }
    loadingBar->setPosition(getScreenWidth(0.5f), wrapper ? getNodeBBHeight(wrapper, 1.0f) : 0.0f);
    director->setContentScaleFactor(scaleInForce);
    loadingBar->setCascadeOpacityEnabled(true);
    loadingBar->setOpacity(0);
    addChild(loadingBar);
    loadingBar->runAction(FadeIn::create(kBarFadeIn));
    barStart = rate;
}

void IntroScene::onResourcesReady()
{
    resourcesReady = true;
    tryFinish(0.0f);
}

void IntroScene::onResourcesFailed()
{
    resourcesReady = false;
    start();
}

void IntroScene::tryFinish(float)
{
    if (!animationDone || !resourcesReady || !nextScene) return;
    resetAudioEngine();
    // Whatever set-up ran last, the next scene gets the game's own content scale.
    Director::getInstance()->setContentScaleFactor(gameContentScale);
    Scene* next = nextScene();
    nextScene = nullptr;
    if (!next) {
        log("IntroScene::tryFinish: the next scene could not be made");
        return;
    }
    Director::getInstance()->replaceScene(TransitionFade::create(kTransitionSeconds, next, Color3B::WHITE));
}
