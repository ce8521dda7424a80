/*
 * Runs a picture without the menu. createPictureLauncherScene stores the requested picture as
 * current and returns a scene holding one launcher layer. Each time that layer is entered, it
 * pushes the play scene on the next frame. Its first entry opens the stored picture; later
 * entries, after the play scene pops back, open the pending picture or end the program.
 */
#include "game/PictureLauncher.h"

#include <cstdio>

#include "common/GameProgress.h"
#include "game/GameScene.h"

using namespace cocos2d;

namespace game {

namespace {

// Stands where the menu would be: every time it is entered it opens the current picture, or
// ends the program when there is nothing left to open.
class PictureLauncherLayer : public Layer {
public:
    CREATE_FUNC(PictureLauncherLayer);

    void onEnter() override
    {
        Layer::onEnter();
        // Deferred to the next scheduler tick, so the push does not happen inside onEnter itself.
        scheduleOnce([this](float) { openNextPicture(); }, 0.0f, "open-picture");
    }

private:
    void openNextPicture()
    {
        // The first entry keeps the picture set by createPictureLauncherScene; only later entries
        // read the pending one.
        if (opened) {
            const PictureId pending = GameProgress::getPendingId();
            if (pending.pack < 0) {
                Director::getInstance()->end();
                return;
            }
            GameProgress::setCurrentId(pending);
        }
        opened = true;
        GameProgress::setEnteredFromMenu(true);
        Scene* play = GameScene::createScene();
        if (!play) {
            log("PictureLauncher: picture %i of pack %i cannot be opened", GameProgress::getCurrentLevel() + 1,
                GameProgress::getCurrentPack() + 1);
            Director::getInstance()->end();
            return;
        }
        Director::getInstance()->pushScene(play);
    }

    bool opened = false;
};

}  // namespace

bool parsePictureOption(const std::string& text, int& pack, int& level)
{
    int p = 0, l = 0;
    char end = 0;
    // A trailing character makes sscanf return 3, so "3,5" passes while "3,5x" fails; "3,5" gives
    // pack 2, level 4.
    if (std::sscanf(text.c_str(), "%d,%d%c", &p, &l, &end) != 2) return false;
    if (p < 1 || p > GameProgress::kPackCount || l < 1 || l > GameProgress::kPicturesPerPack) return false;
    pack = p - 1;
    level = l - 1;
    return true;
}

Scene* createPictureLauncherScene(int pack, int level)
{
    GameProgress::setCurrent(pack, level);
    auto* scene = Scene::create();
    auto* layer = PictureLauncherLayer::create();
    if (!scene || !layer) return nullptr;
    scene->addChild(layer);
    return scene;
}

}  // namespace game
