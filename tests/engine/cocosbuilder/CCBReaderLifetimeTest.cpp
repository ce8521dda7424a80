// A tree read from a scene file and dropped without ever being shown must be freed, even when
// its autoplay timeline has already queued (paused) actions on its nodes.
#include <gtest/gtest.h>

#include "CCBDescriptions.h"
#include "cocos2d.h"
#include "cocosbuilder/CocosBuilder.h"
#include "support/TestHarness.h"

using namespace cocos2d;
using namespace cocosbuilder;
using ccbtest::value;

namespace {

// A plain node that counts how many of its kind are alive.
class CountedNode : public Node {
public:
    CREATE_FUNC(CountedNode);
    CountedNode() { ++alive; }
    ~CountedNode() override { --alive; }
    static int alive;
};
int CountedNode::alive = 0;

class CountedNodeLoader : public NodeLoader {
public:
    CCB_STATIC_NEW_AUTORELEASE_OBJECT_METHOD(CountedNodeLoader, loader)
protected:
    CCB_VIRTUAL_NEW_AUTORELEASE_CREATECCNODE_METHOD(CountedNode)
};

// A root with two children, one of them moving on a two-second autoplay timeline; the root
// itself turns on the same timeline.
std::vector<uint8_t> sceneWithAutoplayTimeline()
{
    CCBDocument document;
    CCBSequenceDesc intro;
    intro.name = "Intro";
    intro.duration = 2.0f;
    document.sequences = {intro};
    document.autoPlaySequenceId = 0;
    document.root = CCBNodeDesc("CCNode");
    document.root.setContentSize(200, 100);
    document.root.setRotation(0);
    document.root.addKeyframe(0, "rotation", PropertyType::DEGREES, 0.0f, value({0}));
    document.root.addKeyframe(0, "rotation", PropertyType::DEGREES, 2.0f, value({90}));
    CCBNodeDesc& mover = document.root.addChild(CCBNodeDesc("CCNode"));
    mover.setPosition(0, 0);
    mover.addKeyframe(0, "position", PropertyType::POSITION, 0.0f, value({0, 0}));
    mover.addKeyframe(0, "position", PropertyType::POSITION, 2.0f, value({100, 0}));
    document.root.addChild(CCBNodeDesc("CCNode"));
    return CCBWriter::write(document);
}

class CCBReaderLifetimeTest : public kz::test::EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        CountedNode::alive = 0;
    }

    // Reads the scene and lets go of the reader; the tree is only held by the autorelease pool.
    void readAndDrop()
    {
        NodeLoaderLibrary* library = NodeLoaderLibrary::newDefaultNodeLoaderLibrary();
        library->registerNodeLoader("CCNode", CountedNodeLoader::loader());
        auto* reader = new CCBReader(library);
        const std::vector<uint8_t> bytes = sceneWithAutoplayTimeline();
        Node* root = reader->readNodeGraphFromBytes(bytes.data(), bytes.size(), nullptr, Size(480, 320));
        reader->release();
        ASSERT_NE(root, nullptr);
        ASSERT_NE(root->getUserObject(), nullptr);
        ASSERT_GT(root->getChildren().at(0)->getNumberOfRunningActions(), 0);
        ASSERT_EQ(CountedNode::alive, 3);
    }
};

// The action manager lets go of nodes only it still holds as it steps.
TEST_F(CCBReaderLifetimeTest, DroppedTreeGoesWithinAFewFrames)
{
    readAndDrop();
    step(3);
    EXPECT_EQ(CountedNode::alive, 0);
}

// No frame steps the action manager again once the Director ends; its paused actions must
// not keep the nodes (and through them the manager) alive.
TEST_F(CCBReaderLifetimeTest, DroppedTreeGoesWhenTheDirectorEndsBeforeAnyFrame)
{
    readAndDrop();
    kz::test::Harness::stop();
    EXPECT_EQ(CountedNode::alive, 0);
    kz::test::Harness::start();
}

}  // namespace
