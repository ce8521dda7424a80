#pragma once
// The game's application: its search paths, content scale per resolution class and first scene.
// Exactly one exists, made before the process entry runs.

#include "app/KoruZudApplication.h"

class AppDelegate : public KoruZudApplication {
public:
    void startGame() override;
    void setupResolution() override;

    // The content scale of a resolution class for a visible size.
    static float contentScaleFor(int resolutionClass, const cocos2d::Size& visibleSize);

    // The picture the game opens first (0-based), until the menu exists.
    static void setFirstPicture(int pack, int level);
    static int getFirstPack() { return firstPack; }
    static int getFirstLevel() { return firstLevel; }

private:
    static int firstPack;
    static int firstLevel;
};
