#include "2d/CCScene.h"

#include <cstdio>
#include <new>

#include "base/CCDirector.h"

NS_CC_BEGIN

Scene::Scene()
{
    _ignoreAnchorPointForPosition = true;
    setAnchorPoint(Vec2(0.5f, 0.5f));
}

Scene::~Scene() = default;

Scene* Scene::create()
{
    Scene* scene = new (std::nothrow) Scene();
    if (scene && scene->init()) {
        scene->autorelease();
        return scene;
    }
    delete scene;
    return nullptr;
}

Scene* Scene::createWithSize(const Size& size)
{
    Scene* scene = new (std::nothrow) Scene();
    if (scene && scene->initWithSize(size)) {
        scene->autorelease();
        return scene;
    }
    delete scene;
    return nullptr;
}

bool Scene::init()
{
    return initWithSize(Director::getInstance()->getWinSize());
}

bool Scene::initWithSize(const Size& size)
{
    setContentSize(size);
    return true;
}

std::string Scene::getDescription() const
{
    char text[32];
    std::snprintf(text, sizeof(text), "<Scene | tag = %d>", _tag);
    return text;
}

NS_CC_END
