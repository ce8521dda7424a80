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

    // A picture (0-based) to open over the menu at start; -1 for none.
    static void setFirstPicture(int pack, int level);

private:
    static int firstPack;
    static int firstLevel;
};
