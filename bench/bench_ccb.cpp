// Reading a scene file of 500 nodes: the time per file and per node, for parsing the bytes
// alone and for building the whole node tree (loaders, properties, member variables,
// onNodeLoaded, timelines). Also prints the file size.

#include <benchmark/benchmark.h>

#include <cstring>

#include "cocos2d.h"
#include "cocosbuilder/CocosBuilder.h"
#include "support/TestHarness.h"

using namespace cocos2d;
using namespace cocosbuilder;

namespace {

constexpr int kNodes = 500;

// Class of the file's root node. It counts member bindings so the benchmark can report them, and
// returning true tells the reader that each binding was handled.
class BenchLayer : public Layer, public CCBMemberVariableAssigner, public NodeLoaderListener {
public:
    CREATE_FUNC(BenchLayer);
    int assigned = 0;
    bool onAssignCCBMemberVariable(Ref*, const char*, Node*) override
    {
        ++assigned;
        return true;
    }
    void onNodeLoaded(Node*, NodeLoader*) override {}
};

// Registered under "BenchLayer" so that the root's class name builds this layer instead of a plain
// Layer.
class BenchLayerLoader : public LayerLoader {
public:
    CCB_STATIC_NEW_AUTORELEASE_OBJECT_METHOD(BenchLayerLoader, loader)

protected:
    CCB_VIRTUAL_NEW_AUTORELEASE_CREATECCNODE_METHOD(BenchLayer)
};

// A picture-like scene: a root with 24 groups of about 20 nodes each, every node placed,
// tagged and scaled, some rotated, hidden or bound to members, a few keyed on a timeline.
std::vector<uint8_t> sceneOf500Nodes()
{
    CCBDocument document;
    CCBSequenceDesc timeline;
    timeline.name = "Default Timeline";
    timeline.duration = 2.0f;
    document.sequences.push_back(timeline);
    document.root = CCBNodeDesc("BenchLayer");
    document.root.setContentSize(100, 100, SizeType::PERCENT);
    // The root counts as the first node, and both loops stop at kNodes. Each group adds 21 nodes,
    // so 23 groups reach 1 + 483 = 484. The 24th group then adds its group node and 15 children,
    // ending at exactly 500.
    int made = 1;
    for (int group = 0; made < kNodes; ++group) {
        CCBNodeDesc& groupNode = document.root.addChild(CCBNodeDesc("CCNode"));
        groupNode.setPosition(50, 50, PositionType::PERCENT);
        groupNode.setTag(group);
        groupNode.assignToDocumentRoot("group" + std::to_string(group));
        ++made;
        for (int i = 0; i < 20 && made < kNodes; ++i, ++made) {
            // Every third child (i = 0, 3, …, 18) is a colour layer, and the rest are plain nodes.
            CCBNodeDesc& item = groupNode.addChild(CCBNodeDesc(i % 3 == 0 ? "CCLayerColor" : "CCNode"));
            item.setPosition(10.5f * i, 7.25f * group, PositionType::RELATIVE_BOTTOM_LEFT);
            item.setContentSize(64, 48);
            item.setAnchorPoint(0.5f, 0.5f);
            item.setScale(0.8f, 0.8f);
            item.setTag(i);
            // Children 0, 4, 8, 12 and 16 are rotated, and children 0, 7 and 14 are hidden below.
            if (i % 4 == 0) {
                item.setRotation(15.0f * i);
            }
            if (i % 7 == 0) {
                item.setVisible(false);
            }
            // The sixth child of each group gets two rotation keyframes, 0 to 360 degrees across
            // the 2 s timeline. Even the short last group has one, so 24 nodes are animated.
            if (i == 5) {
                item.addKeyframe(0, "rotation", PropertyType::DEGREES, 0.0f, CCBValue{{0.0f}, {}, {}});
                item.addKeyframe(0, "rotation", PropertyType::DEGREES, 2.0f, CCBValue{{360.0f}, {}, {}});
            }
        }
    }
    return CCBWriter::write(document);
}

void setPerNodeCounters(benchmark::State& state, size_t fileSize)
{
    // kIsIterationInvariantRate multiplies 500 by the iteration count and divides by the elapsed
    // time, and kInvert turns nodes per second into time per node.
    state.counters["per_node"] =
        benchmark::Counter(kNodes, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["nodes"] = kNodes;
    state.counters["file_bytes"] = static_cast<double>(fileSize);
}

void BM_ParseSceneFile(benchmark::State& state)
{
    std::vector<uint8_t> bytes = sceneOf500Nodes();
    for (auto _ : state) {
        // A new document and error string are made for every iteration, so each parse starts
        // empty.
        CCBDocument document;
        std::string error;
        bool parsed = CCBFileParser::parse(bytes.data(), bytes.size(), document, error);
        // Keeps the parse result in use so the call cannot be optimised away.
        benchmark::DoNotOptimize(parsed);
    }
    setPerNodeCounters(state, bytes.size());
}
BENCHMARK(BM_ParseSceneFile)->Unit(benchmark::kMicrosecond);

void BM_ReadNodeGraph(benchmark::State& state)
{
    kz::test::Harness::start();
    std::vector<uint8_t> bytes = sceneOf500Nodes();
    // Retained so that the library outlives the autorelease pool clears inside the loop, and
    // released after it.
    NodeLoaderLibrary* library = NodeLoaderLibrary::newDefaultNodeLoaderLibrary();
    library->retain();
    library->registerNodeLoader("BenchLayer", BenchLayerLoader::loader());
    int assigned = 0;
    for (auto _ : state) {
        // A new reader is made per iteration and released right after reading, so reader setup is
        // part of the measured time.
        auto* reader = new CCBReader(library);
        Node* root = reader->readNodeGraphFromBytes(bytes.data(), bytes.size(), nullptr, Size(1334, 750));
        reader->release();
        // Keeps the count from the last tree read, which is reported as the members counter.
        assigned = static_cast<BenchLayer*>(root)->assigned;
        state.PauseTiming();
        // Clearing the current autorelease pool outside the timed part releases what the read left
        // there. Memory then does not build up across iterations, and freeing the tree is not
        // measured.
        PoolManager::getInstance()->getCurrentPool()->clear();
        state.ResumeTiming();
    }
    library->release();
    setPerNodeCounters(state, bytes.size());
    state.counters["members"] = assigned;
    kz::test::Harness::stop();
}
BENCHMARK(BM_ReadNodeGraph)->Unit(benchmark::kMicrosecond);

void BM_WriteSceneFile(benchmark::State& state)
{
    size_t size = 0;
    for (auto _ : state) {
        // Times building the description and writing it, and the last size feeds file_bytes.
        size = sceneOf500Nodes().size();
        benchmark::DoNotOptimize(size);
    }
    setPerNodeCounters(state, size);
}
BENCHMARK(BM_WriteSceneFile)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
