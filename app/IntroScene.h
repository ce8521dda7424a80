#pragma once
// The first scene of every run: the maker's animated logo on white, with its music and sounds,
// while the resource archive is unpacked. A loading bar shows when the unpacking outlasts the
// animation; when both are done the scene fades through white into the scene that follows.

#include <functional>

#include "2d/CCLayer.h"
#include "2d/CCScene.h"
#include "app/ResourceManager.h"
#include "app/ResourceManagerDelegate.h"
#include "base/AutoreleasedCreate.h"
#include "shelf/Shelf.h"

namespace cocos2d {
class ProgressTimer;
}
namespace spine {
class SkeletonAnimation;
}

class IntroScene : public cocos2d::Layer, public ResourceManagerDelegate {
public:
    // The intro in a scene of its own, followed by NextScene::createScene(), which the app shelf
    // gets to carry its badge.
    template <typename NextScene>
    static cocos2d::Scene* createScene()
    {
        IntroScene* intro = IntroScene::create();
        if (!intro) return nullptr;
        intro->nextScene = [] {
            cocos2d::Scene* next = NextScene::createScene();
            Shelf::getInstance()->attachToScene(next);
            return next;
        };
        cocos2d::Scene* scene = cocos2d::Scene::create();
        scene->addChild(intro);
        return scene;
    }

    static IntroScene* create();

    bool init() override;
    void onEnter() override;

    void onResourcesProgress(float rate) override;
    void onResourcesReady() override;
    void onResourcesFailed() override;

    void start();
    void setupScene();
    void onStartDelay(float elapsed);
    void tryFinish(float elapsed);

    // The unpacker; it outlives the intro.
    ResourceManager* getResourceManager() const { return resourceManager; }
    spine::SkeletonAnimation* getSkeleton() const { return skeleton; }
    cocos2d::ProgressTimer* getProgressBar() const { return progressBar; }
    bool isAnimationDone() const { return animationDone; }
    bool areResourcesReady() const { return resourcesReady; }

    // The 39 intro sounds, preloaded on entering.
    static const char* const kSounds[39];

protected:
    template <class T, class Init>
    friend T* cocos2d::createAutoreleased(Init&& init);
    IntroScene() = default;
    ~IntroScene() override;

private:
    void _removePreviousSetup();
    void _goOnWithoutAnimation();
    void _onSkeletonEvent(const std::string& name, const std::string& value);
    void _buildLoadingBar(float rate);

    std::function<cocos2d::Scene*()> nextScene;
    spine::SkeletonAnimation* skeleton = nullptr;
    ResourceManager* resourceManager = nullptr;
    float barStart = 0.0f;
    cocos2d::ProgressTimer* progressBar = nullptr;
    bool animationDone = false;
    bool resourcesReady = false;

    cocos2d::Node* whiteLayer = nullptr;
    cocos2d::Node* loadingBar = nullptr;
    // The game's content scale, saved at the first set-up: the next scene always gets it back.
    float gameContentScale = 0.0f;
};
