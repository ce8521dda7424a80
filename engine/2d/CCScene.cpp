/*
 * Makes the root node of a scene, sized to the window by default or to a given size.
 */
#include "2d/CCScene.h"

#include <cstdio>

#include "base/AutoreleasedCreate.h"
#include "base/CCDirector.h"

NS_CC_BEGIN

Scene::Scene()
{
    // With the anchor ignored for position, the position is the bottom-left corner, while the
    // centre anchor still serves rotation and scale.
    _ignoreAnchorPointForPosition = true;
    setAnchorPoint(Vec2(0.5f, 0.5f));
}

Scene::~Scene() = default;

Scene* Scene::create()
{
    return createAutoreleased<Scene>([&](Scene* scene) { return scene->init(); });
}

Scene* Scene::createWithSize(const Size& size)
{
    return createAutoreleased<Scene>([&](Scene* scene) { return scene->initWithSize(size); });
}

// Takes the window size at the time init runs.
bool Scene::init() { return initWithSize(Director::getInstance()->getWinSize()); }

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
