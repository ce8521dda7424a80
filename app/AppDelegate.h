#pragma once
// The game's application: its search paths, content scale per resolution class and first scene.
// Exactly one exists, made before the process entry runs.

#include <string>

#include "app/KoruZudApplication.h"

class AppDelegate : public KoruZudApplication {
public:
    void startGame() override;
    void setupResolution() override;
    void onEnterForeground() override;

    // The content scale of a resolution class for a visible size.
    static float contentScaleFor(int resolutionClass, const cocos2d::Size& visibleSize);

    // A picture (0-based) to open over the menu at start; -1 for none.
    static void setFirstPicture(int pack, int level);
    // The app shelf's service address and extra certificate authorities, from the command line;
    // stored as settings at start. Empty values keep what is stored.
    static void setShelfService(const std::string& address, const std::string& caFile);

    // Has the shelf and the HTTP client end, and wait for their threads, when the Director is
    // taken down, before it goes. startGame calls it; once for each Director.
    static void endTheNetworkWithTheDirector();

private:
    static std::string shelfService;
    static std::string shelfCertificateAuthority;
    static int firstPack;
    static int firstLevel;
};
