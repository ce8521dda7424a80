// The pack pages' idle animations on the generated menu: every page is stepped for two minutes of
// game time with a seeded random source; every node its table animates must move, and the pages
// must not grow (the space page's dust bursts remove themselves).
#include <map>
#include <set>
#include <string>
#include <vector>

#include "MenuFixture.h"
#include "common/RandomSource.h"
#include "menu/IdleBlocks.h"

using namespace cocos2d;
using namespace menutest;

namespace {

constexpr uint32_t kSeed = 424242;

// How a node looks at one moment: enough to tell that something animated it.
struct Look {
    Vec2 position;
    float rotation = 0.0f;
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    int opacity = 255;
    bool visible = true;
    bool operator!=(const Look& o) const
    {
        return position.distance(o.position) > 0.01f || std::fabs(rotation - o.rotation) > 0.01f ||
               std::fabs(scaleX - o.scaleX) > 0.001f || std::fabs(scaleY - o.scaleY) > 0.001f || opacity != o.opacity ||
               visible != o.visible;
    }
};

Look lookOf(const Node* node)
{
    return {node->getPosition(), node->getRotation(), node->getScaleX(),
            node->getScaleY(),   node->getOpacity(),  node->isVisible()};
}

int countNodes(const Node* node)
{
    int count = 1;
    for (const Node* child : node->getChildren()) count += countNodes(child);
    return count;
}

// The rows of each pack's table, as tag paths below the picture container ("*" = every child).
const std::map<int, std::vector<std::string>> kAnimatedNodes = {
    {0, {"10", "12", "11/0", "11/1", "13/0", "33/0", "33/1", "30/0", "30/5", "22/0", "22/4"}},
    {1,
     {"10/10", "10/10/0", "10/10/1", "12/0", "11/0", "11/1", "89", "38/0", "38/5", "50", "50/*", "51", "51/*", "40/0",
      "40/1", "42/*/0", "30/0", "30/6"}},
    {2, {"10/0", "12/0", "12/1", "11/10", "11/10/10/0", "11/10/10/1", "43/0", "43/4", "55/0", "55/2", "23/0", "23/1"}},
    {3, {"13/0", "14/0", "12/0", "12/1", "10/0", "11/0", "40/0", "40/2", "51/*", "31/*"}},
    {4,
     {"10/10/0", "10/10/1", "10/20", "10/21", "13/0", "13/1", "13/2", "13/10", "12/10", "11/0", "11/1", "35/0", "35/5",
      "95/300", "95/304", "99", "98"}},
    {5, {"10", "11", "13", "12/10/1", "99", "19/*", "22/*", "30", "30/*", "31", "31/*", "32", "32/*"}},
    {6, {"9/*", "8/5", "8/4", "8/3", "8/1", "2", "3", "4", "5", "6/1", "6/4", "6/2", "7/2", "7/3", "7/4", "7/5"}},
    {7, {"1", "2", "3", "4", "5", "6", "7", "8/1", "8/2", "9/1", "10/1", "10/2"}},
    {8, {"3/0", "4/1", "4", "5/0", "5"}},
};

// The nodes a path names; "*" stands for every child.
void collect(Node* from, const std::vector<std::string>& parts, size_t at, std::vector<Node*>& out)
{
    if (!from) return;
    if (at == parts.size()) {
        out.push_back(from);
        return;
    }
    if (parts[at] == "*") {
        for (Node* child : from->getChildren()) collect(child, parts, at + 1, out);
    } else {
        collect(from->getChildByTag(std::stoi(parts[at])), parts, at + 1, out);
    }
}

std::vector<std::string> split(const std::string& path)
{
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t slash = path.find('/'); slash != std::string::npos; slash = path.find('/', start)) {
        parts.push_back(path.substr(start, slash - start));
        start = slash + 1;
    }
    parts.push_back(path.substr(start));
    return parts;
}

class PackAnimationsTest : public MenuTest {
protected:
    void SetUp() override
    {
        MenuTest::SetUp();
        ASSERT_TRUE(useGeneratedMenu());
    }
};

TEST_F(PackAnimationsTest, EveryAnimatedNodeMovesAndPagesStayBounded)
{
    ScopedSeededRandom random(kSeed);
    MainMenuScene* menu = openMenu();
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(menu->isComplete());

    std::map<Node*, Look> first;
    std::set<Node*> changed;
    std::map<int, int> startCount, largestCount;
    auto visit = [&](Node* node, auto&& self) -> void {
        auto seen = first.find(node);
        if (seen == first.end()) {
            first[node] = lookOf(node);
        } else if (seen->second != lookOf(node)) {
            changed.insert(node);
        }
        for (Node* child : node->getChildren()) self(child, self);
    };
    for (int pack = 0; pack < 9; ++pack) startCount[pack] = countNodes(menu->getPage(pack));
    for (int sample = 0; sample < 120 * 6; ++sample) {
        for (int pack = 0; pack < 9; ++pack) {
            Node* page = menu->getPage(pack);
            visit(page->getChildByTag(MainMenuScene::kPictureAreaTag), visit);
            largestCount[pack] = std::max(largestCount[pack], countNodes(page));
        }
        step(10);
    }

    for (const auto& [pack, paths] : kAnimatedNodes) {
        Node* container = menu->getPage(pack)->getChildByTag(MainMenuScene::kPictureAreaTag);
        for (const std::string& path : paths) {
            std::vector<Node*> nodes;
            collect(container, split(path), 0, nodes);
            EXPECT_FALSE(nodes.empty()) << "pack " << pack << " has no node " << path;
            for (Node* node : nodes)
                EXPECT_TRUE(changed.count(node)) << "pack " << pack << " node " << path << " never moved";
        }
        // Dust bursts come and go: a few at most at any time.
        EXPECT_LE(largestCount[pack], startCount[pack] + 4) << "pack " << pack;
    }
    // The dinosaurs: every swinging (tag 2) and floating (tag 1) child of the picture moves.
    Node* dinosaurs = menu->getPage(8)->getChildByTag(MainMenuScene::kPictureAreaTag);
    int swingingOrFloating = 0;
    for (Node* child : dinosaurs->getChildren()) {
        if (child->getTag() != 1 && child->getTag() != 2) continue;
        ++swingingOrFloating;
        EXPECT_TRUE(changed.count(child)) << "dinosaur child tagged " << child->getTag();
    }
    EXPECT_GE(swingingOrFloating, 2);
}

TEST_F(PackAnimationsTest, TheSpaceRocketRaisesDustAtEveryLiftOffAndLanding)
{
    ScopedSeededRandom random(kSeed);
    MainMenuScene* menu = openMenu();
    ASSERT_NE(menu, nullptr);
    Node* launchPad = menu->getPage(4)->getChildByTag(MainMenuScene::kPictureAreaTag)->getChildByTag(11);
    ASSERT_NE(launchPad, nullptr);
    // A burst is born when a particle system appears that the last frame did not have (a freed
    // burst's address may be reused by a later one).
    std::set<Node*> last;
    int births = 0;
    for (int frame = 0; frame < 60 * 13; ++frame) {
        std::set<Node*> now;
        for (Node* child : launchPad->getChildren()) {
            if (dynamic_cast<ParticleSystem*>(child)) {
                EXPECT_EQ(child->getLocalZOrder(), 5);
                now.insert(child);
                births += last.count(child) ? 0 : 1;
            }
        }
        last = now;
        step(1);
    }
    // Two cycles of 6.5 s (the menu was built 1 s before): four bursts, and they are gone again.
    EXPECT_EQ(births, 4);
    EXPECT_TRUE(last.empty() || last.size() == 1u);
}

TEST_F(PackAnimationsTest, RotateToTakesTheShortArcOnTheDinosaurSwing)
{
    ScopedSeededRandom random(kSeed);
    MainMenuScene* menu = openMenu();
    ASSERT_NE(menu, nullptr);
    Node* dinosaurs = menu->getPage(8)->getChildByTag(MainMenuScene::kPictureAreaTag);
    Node* egg = nullptr;
    for (Node* child : dinosaurs->getChildren())
        if (child->getTag() == 2) egg = child;
    ASSERT_NE(egg, nullptr);
    // From 100 to -100 the short way passes 180 (the egg turns over) rather than 0.
    bool passedUpsideDown = false, passedUpright = false;
    bool reached100 = false;
    for (int frame = 0; frame < 60 * 12; ++frame) {
        step(1);
        float angle = std::fmod(egg->getRotation() + 360.0f, 360.0f);
        if (!reached100) {
            reached100 = std::fabs(angle - 100.0f) < 1.0f;
            continue;
        }
        if (std::fabs(angle - 180.0f) < 3.0f) passedUpsideDown = true;
        if (angle < 3.0f || angle > 357.0f) passedUpright = true;
    }
    EXPECT_TRUE(reached100);
    EXPECT_TRUE(passedUpsideDown);
    EXPECT_FALSE(passedUpright);
}

// A dust file without an end would pile up bursts for ever: each one is stopped after a moment.
TEST_F(PackAnimationsTest, EndlessDustBurstsAreStoppedAndRemoved)
{
    FileUtils* files = FileUtils::getInstance();
    std::string dust = files->getStringFromFile("dust.plist");
    const size_t key = dust.find("<key>duration</key>");
    ASSERT_NE(key, std::string::npos);
    const size_t value = dust.find("<real>", key) + 6;
    dust.replace(value, dust.find('<', value) - value, "-1");
    kz_test::TempFolder dustFolder;
    ASSERT_TRUE(files->writeStringToFile(dust, dustFolder.path() + "dust.plist"));
    std::vector<std::string> paths = files->getSearchPaths();
    paths.insert(paths.begin(), dustFolder.path());
    files->setSearchPaths(paths);

    ScopedSeededRandom random(kSeed);
    MainMenuScene* menu = openMenu();
    ASSERT_NE(menu, nullptr);
    Node* launchPad = menu->getPage(4)->getChildByTag(MainMenuScene::kPictureAreaTag)->getChildByTag(11);
    ASSERT_NE(launchPad, nullptr);
    const ssize_t startChildren = launchPad->getChildrenCount();
    ssize_t most = startChildren;
    for (int frame = 0; frame < 60 * 20; ++frame) {
        step(1);
        most = std::max(most, launchPad->getChildrenCount());
    }
    EXPECT_GT(most, startChildren);
    EXPECT_LE(most, startChildren + 2);
    EXPECT_LE(launchPad->getChildrenCount(), startChildren + 1);
}

// A page without the nodes its table names (a damaged scene file) logs and animates what is there.
TEST_F(PackAnimationsTest, PagesWithoutTheirNodesAreSkippedSafely)
{
    MainMenuScene* menu = openMenu();
    ASSERT_NE(menu, nullptr);
    for (int pack = 0; pack < 9; ++pack) {
        Node* page = Node::create();
        page->setTag(MainMenuScene::kPageTagBase + pack);
        Node* container = Node::create();
        container->setContentSize(Size(100.0f, 100.0f));
        page->addChild(container, 0, MainMenuScene::kPictureAreaTag);
        // Only a few loose children: one emerging group without members, a riser-less column.
        Node* column = Node::create();
        Node* columns = Node::create();
        columns->addChild(column);
        container->addChild(columns, 0, 9);
        menu->addChild(page);
        menu->startPackAnimation(page);
        Node* empty = Node::create();
        empty->setTag(MainMenuScene::kPageTagBase + pack);
        menu->addChild(empty);
        menu->startPackAnimation(empty);
    }
    menu->startPackAnimation(nullptr);
    step(60 * 10);
}

// The dinosaur page's offsets run out after seven children of a kind: more children wrap around.
TEST_F(PackAnimationsTest, MoreDinosaurChildrenThanOffsetsWrapAround)
{
    ScopedSeededRandom random(kSeed);
    MainMenuScene* menu = openMenu();
    ASSERT_NE(menu, nullptr);
    Node* page = Node::create();
    page->setTag(MainMenuScene::kPageTagBase + 8);
    Node* container = Node::create();
    page->addChild(container, 0, MainMenuScene::kPictureAreaTag);
    for (int i = 0; i < 10; ++i) {
        container->addChild(Node::create(), 0, 2);
        container->addChild(Node::create(), 0, 1);
    }
    menu->addChild(page);
    menu->startPack9Animation(page);
    for (Node* child : container->getChildren()) EXPECT_EQ(child->getNumberOfRunningActions(), 1) << child->getTag();
    step(60 * 3);
    for (Node* child : container->getChildren()) {
        if (child->getTag() == 2) {
            EXPECT_NE(child->getRotation(), 0.0f);
        } else {
            EXPECT_NE(child->getPositionY(), 0.0f);
        }
    }
}

}  // namespace
