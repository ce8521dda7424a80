#pragma once
// The grown-up area on the real engine, headless, with the generated bundle's fonts and icons,
// a fresh settings store, and a stand-in platform link opener that records what it is given.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "cocos2d.h"
#include "support/TemporaryWritableFolder.h"
#include "support/TestHarness.h"

namespace parentstest {

// An application object whose link opener only records the links.
class RecordingApplication : public cocos2d::Application {
public:
    RecordingApplication();
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
    std::vector<std::string> openedLinks;
};

using Events = std::vector<std::pair<std::string, std::string>>;

class ParentsTest : public kz::test::EngineTest {
protected:
    explicit ParentsTest(const cocos2d::Size& frame = cocos2d::Size(2048, 1536), bool gl = false) : frame(frame), gl(gl)
    {}
    kz::test::Harness::Options options() const override;
    void SetUp() override;
    void TearDown() override;

    // Starts the engine again on another frame (the fixture's folders and settings stay).
    void restartOn(const cocos2d::Size& newFrame, bool drawing = false);
    // Adds a search path in front of the bundle (for a voice-over list of the test's own).
    void addSearchPathFirst(const std::string& path);

    // A running base scene to lay a container or the page over.
    cocos2d::Scene* baseScene = nullptr;
    Events events;
    // Records every (event, value) the widgets report.
    std::function<void(const std::string&, const std::string&)> recorder();

    static cocos2d::Vec2 centreOf(cocos2d::Node* node);
    // The first node of that name below `root`, depth first.
    static cocos2d::Node* findByName(cocos2d::Node* root, const std::string& name);
    static void stepSeconds(float seconds) { step(static_cast<int>(seconds * 60.0f + 0.5f)); }

    std::unique_ptr<RecordingApplication> application;

private:
    cocos2d::Size frame;
    bool gl;
    std::unique_ptr<kz_test::TemporaryWritableFolder> writable;
    std::vector<std::string> savedSearchPaths;
};

}  // namespace parentstest
