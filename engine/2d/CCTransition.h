#pragma once
#include "2d/CCScene.h"

NS_CC_BEGIN

// A scene that takes over from the running scene and hands over to the incoming one once its
// effect ends. While it runs no events are dispatched; both scenes keep running their actions.
class TransitionScene : public Scene {
public:
    static TransitionScene* create(float t, Scene* scene);

    // Ends the effect: both scenes get their normal look back and the incoming scene takes over
    // in the next scheduler pass.
    void finish();
    // Shows the incoming scene and hides the outgoing one.
    void hideOutShowIn();

    Scene* getInScene() const { return _inScene; }
    float getDuration() const { return _duration; }

    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;
    void onEnter() override;
    void onExit() override;
    void cleanup() override;

    TransitionScene();
    ~TransitionScene() override;
    bool initWithDuration(float t, Scene* scene);

protected:
    // Which scene is drawn on top.
    virtual void sceneOrder();
    void setNewScene(float dt);

    Scene* _inScene = nullptr;
    Scene* _outScene = nullptr;
    float _duration = 0.0f;
    bool _isInSceneOnTop = true;
    bool _isSendCleanupToScene = false;
};

// Fades the outgoing scene to a colour over the first half, then the incoming scene from it.
class TransitionFade : public TransitionScene {
public:
    static TransitionFade* create(float duration, Scene* scene, const Color3B& color);
    static TransitionFade* create(float duration, Scene* scene);

    void onEnter() override;
    void onExit() override;

    TransitionFade();
    ~TransitionFade() override;
    bool initWithDuration(float t, Scene* scene, const Color3B& color);
    bool initWithDuration(float t, Scene* scene);

protected:
    Color4B _color;
};

NS_CC_END
