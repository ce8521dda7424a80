/*
 * Implements the parents fixture. Each test gets a temporary writable folder made before the
 * engine starts and dropped after it stops, and an application whose link opener records each link
 * and reports success. It also gets search paths on the bundle and its hd and sounds folders,
 * cleared localization caches and a running base scene. TearDown undoes these steps in reverse
 * order.
 */
#include "ParentsFixture.h"

#include "2d/CCProtectedNode.h"
#include "common/Localization.h"
#include "common/SoundHelper.h"

using namespace cocos2d;

namespace parentstest {

RecordingApplication::RecordingApplication()
{
    setURLOpener([this](const std::string& link) {
        openedLinks.push_back(link);
        return true;
    });
}

kz::test::Harness::Options ParentsTest::options() const
{
    kz::test::Harness::Options o;
    o.frameSize = frame;
    o.gl = gl;
    return o;
}

void ParentsTest::SetUp()
{
    writable = std::make_unique<kz_test::TemporaryWritableFolder>();
    EngineTest::SetUp();
    application = std::make_unique<RecordingApplication>();
    FileUtils* files = FileUtils::getInstance();
    savedSearchPaths = files->getSearchPaths();
    const std::string bundle = KZ_BUNDLE_DIR;
    files->setSearchPaths({bundle + "/", bundle + "/hd/", bundle + "/sounds/"});
    clearLocalizationCaches();
    unmuteBackgroundMusic();
    baseScene = Scene::create();
    runScene(baseScene);
}

void ParentsTest::TearDown()
{
    EngineTest::TearDown();
    unmuteBackgroundMusic();
    application.reset();
    FileUtils::getInstance()->setSearchPaths(savedSearchPaths);
    clearLocalizationCaches();
    writable.reset();
}

// Stops and restarts the harness with the new frame and drawing flag, then runs a fresh base scene
// on the new engine.
void ParentsTest::restartOn(const Size& newFrame, bool drawing)
{
    kz::test::Harness::stop();
    kz::test::Harness::Options o;
    o.frameSize = newFrame;
    o.gl = drawing;
    kz::test::Harness::start(o);
    baseScene = Scene::create();
    runScene(baseScene);
}

// The caches are cleared so localized lookups see the new first path.
void ParentsTest::addSearchPathFirst(const std::string& path)
{
    std::vector<std::string> paths = FileUtils::getInstance()->getSearchPaths();
    paths.insert(paths.begin(), path);
    FileUtils::getInstance()->setSearchPaths(paths);
    clearLocalizationCaches();
}

std::function<void(const std::string&, const std::string&)> ParentsTest::recorder()
{
    // The lambda captures the fixture, so it must not be called once the test has ended.
    return [this](const std::string& event, const std::string& value) { events.emplace_back(event, value); };
}

Vec2 ParentsTest::centreOf(Node* node)
{
    return node->convertToWorldSpace(Vec2(node->getContentSize().width / 2, node->getContentSize().height / 2));
}

// Searches the plain children, each with its whole subtree, before any protected children. A null
// root gives null.
Node* ParentsTest::findByName(Node* root, const std::string& name)
{
    if (!root) return nullptr;
    for (Node* child : root->getChildren()) {
        if (child->getName() == name) return child;
        if (Node* found = findByName(child, name)) return found;
    }
    // Widgets keep some of their children apart from the plain child list.
    if (auto* protectedNode = dynamic_cast<ProtectedNode*>(root)) {
        for (Node* child : protectedNode->getProtectedChildren()) {
            if (Node* found = findByName(child, name)) return found;
        }
    }
    return nullptr;
}

}  // namespace parentstest
