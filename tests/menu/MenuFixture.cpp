/*
 * Sets up the menu tests' environment on the real engine and drives the menu as a finger would.
 * SetUp creates a writable folder before the engine starts, puts the test's scene folder ahead of
 * the bundle and the unpacked sounds on the search path, writes the scene file there and resets
 * the progress singleton. TearDown undoes this in reverse order: it stops the engine, restores the
 * saved search paths and drops the folder. The touch helpers send began, moved and ended events in
 * world points and step frames between moves, and the sound helpers read the audio engine's
 * playback log.
 */
#include "MenuFixture.h"

#include <cmath>

#include "common/GameProgress.h"
#include "support/MenuSceneFile.h"
#include "support/UnpackedResources.h"

using namespace cocos2d;

namespace menutest {

kz::test::Harness::Options MenuTest::options() const
{
    kz::test::Harness::Options phone;
    // A 1334 x 750 frame, the size that every layout check in the tests assumes.
    phone.frameSize = Size(kW, kH);
    return phone;
}

void MenuTest::SetUp()
{
    writable = std::make_unique<kz_test::TemporaryWritableFolder>();
    EngineTest::SetUp();
    FileUtils* files = FileUtils::getInstance();
    savedSearchPaths = files->getSearchPaths();
    const std::string bundle = KZ_BUNDLE_DIR;
    // The scene folder comes first, so files written there shadow any bundle file of the same
    // name.
    files->setSearchPaths(
        {sceneFolder.path(), bundle + "/", bundle + "/sd/", kz_test::unpackedResourceFolder() + "sounds/"});
    ASSERT_TRUE(kz_test::MenuSceneFile::write(sceneFolder.path()));
    kz_test::MenuSceneFile::addMissingSounds(sceneFolder.path());
    kz_test::MenuSceneFile::addPreviewFrames();
    clearSounds();
    // The progress singleton outlives a test: start every test from a fresh launch.
    GameProgress::setCurrent(-1, -1);
    GameProgress::setLastFinished(-1, -1);
    GameProgress::setPending(-1, -1);
    GameProgress::setEnteredFromMenu(true);
}

void MenuTest::TearDown()
{
    EngineTest::TearDown();
    FileUtils::getInstance()->setSearchPaths(savedSearchPaths);
    writable.reset();
}

void MenuTest::rewriteSceneFile(const std::vector<int>& missing, bool withoutLastSlots)
{
    kz_test::MenuSceneFile::Options file;
    file.missingTags.insert(missing.begin(), missing.end());
    file.withoutLastSlots = withoutLastSlots;
    ASSERT_TRUE(kz_test::MenuSceneFile::write(sceneFolder.path(), file));
    // Drops the cached file lookups, so the rewritten file is read rather than a remembered one.
    FileUtils::getInstance()->purgeCachedEntries();
}

bool MenuTest::useGeneratedMenu()
{
    const std::string bundle = KZ_BUNDLE_DIR;
    FileUtils* files = FileUtils::getInstance();
    // Leaves the scene folder out, so the bundle's own Main-Menu.ccbi is found; TearDown restores
    // the saved paths.
    files->setSearchPaths({bundle + "/", bundle + "/sd/", kz_test::unpackedResourceFolder() + "sounds/"});
    files->purgeCachedEntries();
    SpriteFrameCache::getInstance()->removeSpriteFrames();
    return files->isFileExist("Main-Menu.ccbi");
}

MainMenuScene* MenuTest::openMenu()
{
    Scene* scene = MainMenuScene::createScene();
    if (!scene) return nullptr;
    runScene(scene);
    MainMenuScene* menu = runningMenu();
    if (menu) stepSeconds(1.0f);
    return menu;
}

MainMenuScene* MenuTest::runningMenu() const
{
    Scene* running = Director::getInstance()->getRunningScene();
    if (!running) return nullptr;
    // Returns the first child that is a MainMenuScene, or null while another scene, such as a
    // picture's, is running.
    for (Node* child : running->getChildren()) {
        if (auto* menu = dynamic_cast<MainMenuScene*>(child)) return menu;
    }
    return nullptr;
}

void MenuTest::step(int frames)
{
    for (int i = 0; i < frames; ++i) {
        // Tests run far faster than sound plays; effects left playing would fill every channel.
        CocosDenshion::SimpleAudioEngine::getInstance()->stopAllEffects();
        kz::test::Harness::step(1, kFrame);
    }
}

// Rounded to whole frames at 60 per second, so 1.5 s is 90 frames.
void MenuTest::stepSeconds(float seconds) { step(static_cast<int>(std::lround(seconds * 60.0f))); }

// A position is in the parent's space, so the parent converts it; the node must have a parent.
Vec2 MenuTest::worldOf(Node* node) { return node->getParent()->convertToWorldSpace(node->getPosition()); }

Vec2 MenuTest::pictureAreaCentre(MainMenuScene* menu)
{
    return worldOf(menu->getCurrentPage()->getChildByTag(MainMenuScene::kPictureAreaTag));
}

Vec2 MenuTest::slotCentre(MainMenuScene* menu, int slot)
{
    return worldOf(menu->getCurrentGrid()->getChildByTag(slot));
}

void MenuTest::slowDrag(float fromX, float toX, float y, bool end)
{
    touchBegan(Vec2(fromX, y));
    slowMove(fromX, toX, y);
    if (end) touchEnded(Vec2(toX, y));
}

void MenuTest::slowMove(float fromX, float toX, float y)
{
    // One move per 1% of the width, and at least one: 1% is 13.34 points, so 200 points take
    // ceil(14.99) = 15 moves, each followed by a frame.
    const int moves = std::max(1, static_cast<int>(std::ceil(std::fabs(toX - fromX) / (0.01f * kW))));
    for (int i = 1; i <= moves; ++i) {
        touchMoved(Vec2(fromX + (toX - fromX) * static_cast<float>(i) / static_cast<float>(moves), y));
        step(1);
    }
}

void MenuTest::press(ui::Button* button)
{
    const Size size = button->getContentSize();
    tap(button->convertToWorldSpace(Vec2(size.width / 2, size.height / 2)));
}

void MenuTest::enterGallery(MainMenuScene* menu)
{
    tap(pictureAreaCentre(menu));
    // The ASSERT returns only from this helper, so callers go on after a failure.
    ASSERT_TRUE(stepUntil([menu] { return menu->getState() == MainMenuScene::kStateGallery; }, 3.0f));
}

std::vector<std::string> MenuTest::soundsPlayed()
{
    std::vector<std::string> names;
    for (const auto& record : CocosDenshion::SimpleAudioEngine::getPlaybackLog()) {
        // Keeps the name up to its last dot, so an extension is dropped and a name without one is
        // kept whole.
        const size_t dot = record.file.rfind('.');
        names.push_back(dot == std::string::npos ? record.file : record.file.substr(0, dot));
    }
    return names;
}

int MenuTest::countSound(const std::string& name)
{
    int count = 0;
    for (const std::string& played : soundsPlayed()) count += played == name ? 1 : 0;
    return count;
}

}  // namespace menutest
