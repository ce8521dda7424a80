/*
 * A CocosBuilder layer loader whose node factory makes a MainMenuScene instead of a plain layer;
 * instances come from loader().
 */
#pragma once
// Builds the MainMenuScene root of "Main-Menu.ccbi".

#include "cocosbuilder/CocosBuilder.h"
#include "menu/MainMenuScene.h"

class MainMenuSceneLoader : public cocosbuilder::LayerLoader {
public:
    CCB_STATIC_NEW_AUTORELEASE_OBJECT_METHOD(MainMenuSceneLoader, loader)

protected:
    CCB_VIRTUAL_NEW_AUTORELEASE_CREATECCNODE_METHOD(MainMenuScene)
};
