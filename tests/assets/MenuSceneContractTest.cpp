// "Main-Menu.ccbi" read by the engine's scene reader on a phone and a tablet,
// checked against every node the menu and the pack pages' animations look up.
#include <gtest/gtest.h>

#include <filesystem>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "BundleLayout.h"
#include "BundleReader.h"
#include "DeviceFixture.h"
#include "MenuLayout.h"
#include "cocos2d.h"
#include "cocosbuilder/CocosBuilder.h"
#include "support/TestHarness.h"
#include "support/UnpackedResources.h"

using namespace cocos2d;

namespace {

// Root layer the reader builds for the "MainMenuScene" class. It serves as its own member assigner
// and load listener, recording the "bg" member and whether loading finished, so the tests can
// check how the root is wired.
class MenuRootProbe : public Layer,
                      public cocosbuilder::CCBMemberVariableAssigner,
                      public cocosbuilder::NodeLoaderListener {
public:
    CREATE_FUNC(MenuRootProbe);
    // Only an assignment of "bg" aimed at this node is taken; returning false leaves any other
    // name to the reader's other handlers. A node that is not a Sprite still returns true but
    // leaves bg null, which the first test then reports.
    bool onAssignCCBMemberVariable(Ref* target, const char* name, Node* node) override
    {
        if (target != this || std::string(name) != "bg") return false;
        bg = dynamic_cast<Sprite*>(node);
        return true;
    }
    // The reader calls this once the root's graph is read; the first test expects it to have
    // happened.
    void onNodeLoaded(Node*, cocosbuilder::NodeLoader*) override { loaded = true; }
    Sprite* bg = nullptr;  // a child of this node
    bool loaded = false;
};

// Makes the reader create a MenuRootProbe wherever the file names the class this loader is
// registered under in SetUp.
class MenuRootProbeLoader : public cocosbuilder::LayerLoader {
public:
    CCB_STATIC_NEW_AUTORELEASE_OBJECT_METHOD(MenuRootProbeLoader, loader);

protected:
    CCB_VIRTUAL_NEW_AUTORELEASE_CREATECCNODE_METHOD(MenuRootProbe);
};

using bundletest::Device;

// Follows a path of tags ("11/10/10/0") from `node`; null when a step is missing.
Node* nodeAt(Node* node, const std::string& path)
{
    // Each step is parsed with std::stoi, so negative tags work: "106/-10/9" takes child 106, then
    // its child -10, then that node's child 9. The loop stops as soon as a step finds nothing, and
    // the null is returned.
    std::istringstream steps(path);
    for (std::string step; node && std::getline(steps, step, '/');) node = node->getChildByTag(std::stoi(step));
    return node;
}

// Inclusive on both ends: expand("42/", 0, 4, "/0") gives "42/0/0" through "42/4/0", five paths.
// It returns an empty list when from is greater than to.
std::vector<std::string> expand(const std::string& prefix, int from, int to, const std::string& suffix = "")
{
    std::vector<std::string> paths;
    for (int i = from; i <= to; ++i) paths.push_back(prefix + std::to_string(i) + suffix);
    return paths;
}

// Every node below a pack's picture container that the pack's idle animation looks up by tag.
std::vector<std::string> animatedNodes(int pack)
{
    // Paths are relative to the pack's card (tag -10 under page 100 + pack). They are grouped here
    // and flattened below, so order and duplicates carry through unchanged.
    std::vector<std::vector<std::string>> parts;
    switch (pack) {
    case 0:
        parts = {{"10/0", "10/1", "12/0", "12/1", "11/0", "11/1", "13/0"},
                 expand("33/", 0, 1),
                 expand("30/", 0, 5),
                 expand("22/", 0, 4)};
        break;
    case 1:
        parts = {{"10/10/0", "10/10/1", "12/0", "11/0", "11/1", "89", "40/0", "40/1"},
                 expand("38/", 0, 5),
                 expand("42/", 0, 4, "/0"),
                 expand("42/", 0, 4, "/1"),
                 expand("50/", 0, 2),
                 expand("51/", 0, 2),
                 expand("30/", 0, 6)};
        break;
    case 2:
        parts = {{"10/0", "12/0", "12/1", "11/10/10/0", "11/10/10/1"},
                 expand("43/", 0, 4),
                 expand("55/", 0, 2),
                 expand("23/", 0, 1)};
        break;
    case 3:
        parts = {{"13/0", "14/0", "12/0", "12/1", "10/0", "11/0"},
                 expand("40/", 0, 2),
                 expand("51/", 0, 4),
                 expand("31/", 0, 2)};
        break;
    case 4:
        parts = {{"10/10/0", "10/10/1", "10/20", "10/21", "13/0", "13/1", "13/2", "13/10", "12/10", "11/0", "11/1",
                  "99", "98"},
                 expand("35/", 0, 5),
                 expand("95/", 100, 104),
                 expand("95/", 200, 204),
                 expand("95/", 300, 304)};
        break;
    case 5:
        parts = {{"10", "11", "13", "12/10/1", "99"},
                 expand("19/", 0, 2),
                 expand("22/", 0, 1),
                 expand("30/", 0, 1),
                 expand("31/", 0, 1),
                 expand("32/", 0, 1)};
        break;
    case 6:
        parts = {{"-10", "8/1", "8/3", "8/4", "8/5", "0", "1", "2", "3", "4", "5", "6/1", "6/2", "6/4"},
                 expand("9/", 0, 2, "/0"),
                 expand("7/", 2, 5)};
        break;
    // expand("", 1, 7) yields the bare tags "1" to "7", which are direct children of the card.
    case 7: parts = {expand("", 1, 7), expand("8/", 1, 2), expand("9/", 1, 2), expand("10/", 1, 2)}; break;
    // Reached by pack 8 in the tests, which loop over packs 0 to 8.
    default: parts = {{"3/0", "4/1", "5/0"}}; break;
    }
    std::vector<std::string> all;
    // Appends each group in the order listed, so the result is the groups laid end to end.
    for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

// Parameterised over the devices listed at the end of the file. Each test reads the scene afresh
// in SetUp and gets its own root, so positions a test changes never leak into the next one.
class MenuSceneReading : public bundletest::DeviceTest {
protected:
    void SetUp() override
    {
        bundletest::DeviceTest::SetUp();
        useDeviceArt();
        // The root class in the file must have a loader under this name, or the reader cannot make
        // the probe.
        auto* library = cocosbuilder::NodeLoaderLibrary::newDefaultNodeLoaderLibrary();
        library->registerNodeLoader("MainMenuScene", MenuRootProbeLoader::loader());
        auto* reader = new cocosbuilder::CCBReader(library);
        // dynamic_cast gives null unless the probe loader built the root. The ASSERT then ends
        // SetUp before retain, and TearDown's null check covers that case.
        root = dynamic_cast<MenuRootProbe*>(reader->readNodeGraphFromFile(assetgen::kMenuSceneFile));
        // The reader is released at once. The root is autoreleased, so it is retained below to
        // outlive the pool, and TearDown balances that.
        reader->release();
        ASSERT_NE(root, nullptr);
        root->retain();
        // Every test measures against this size as the screen.
        visible = Director::getInstance()->getVisibleSize();
    }
    void TearDown() override
    {
        if (root) root->release();
        bundletest::DeviceTest::TearDown();
    }
    // A node's box in the root's space, which is the screen's (the root sits at the origin, unscaled).
    static Rect onRoot(Node* node)
    {
        Size s = node->getContentSize();
        float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
        for (Vec2 corner : {Vec2(0, 0), Vec2(s.width, 0), Vec2(0, s.height), Vec2(s.width, s.height)}) {
            Vec2 w = node->convertToWorldSpace(corner);
            minX = std::min(minX, w.x), minY = std::min(minY, w.y), maxX = std::max(maxX, w.x),
            maxY = std::max(maxY, w.y);
        }
        return Rect(minX, minY, maxX - minX, maxY - minY);
    }
    // Used only to read an image's content size; it is null when the file cannot be loaded.
    static Sprite* sizeOf(const std::string& file) { return Sprite::create(file); }

    MenuRootProbe* root = nullptr;
    Size visible;
};

// The root finished loading, sits at the origin at scale 1, and has a bg sprite as a direct child
// that is the cover image, centred on the visible area within one point.
TEST_P(MenuSceneReading, RootIsTheMenuAtTheOriginWithItsBackground)
{
    EXPECT_TRUE(root->loaded);
    EXPECT_EQ(root->getPosition(), Vec2::ZERO);
    EXPECT_FLOAT_EQ(root->getScale(), 1.0f);
    ASSERT_NE(root->bg, nullptr);
    EXPECT_EQ(root->bg->getParent(), root);
    Sprite* cover = sizeOf("main-menu-bg.png");
    ASSERT_NE(cover, nullptr);
    EXPECT_EQ(root->bg->getContentSize(), cover->getContentSize()) << "not the play scene's cover image";
    EXPECT_NEAR(root->bg->getPosition().x, visible.width / 2, 1.0f);
    EXPECT_NEAR(root->bg->getPosition().y, visible.height / 2, 1.0f);
}

// A page resting in the middle at full size shows its card and its title whole.
TEST_P(MenuSceneReading, EveryPackPageHasItsCardAndTitleHolderOnScreenAtRest)
{
    // Pages are tags 100 to 108. Each holds a card (-10) and a title holder (-100), which holds
    // its own -100 node where a title can go.
    for (int p = 0; p < 9; ++p) {
        Node* page = root->getChildByTag(100 + p);
        ASSERT_NE(page, nullptr) << "page " << p;
        Node* card = page->getChildByTag(-10);
        ASSERT_NE(card, nullptr) << "page " << p;
        Node* title = page->getChildByTag(-100);
        ASSERT_NE(title, nullptr) << "page " << p;
        ASSERT_NE(title->getChildByTag(-100), nullptr) << "page " << p;
        // The card must be wider than 30% of the screen.
        EXPECT_GT(card->getBoundingBox().size.width, visible.width * 0.3f) << "page " << p;

        // This is the resting place: centred across, at 42% of the height. At rest the card's
        // bottom must not drop below the screen. The English title, sized by its real image and
        // centred on the holder, must end below the top and start above the card.
        page->setPosition(visible.width / 2, 0.42f * visible.height);
        Rect cardBox = onRoot(card);
        EXPECT_GE(cardBox.getMinY(), 0.0f) << "page " << p;
        // The holder's position is in the page's space, so the page converts it.
        Vec2 titleCentre = page->convertToWorldSpace(title->getPosition());
        Sprite* image = sizeOf(std::string("localization/English/") + assetgen::kTitleFiles[p]);
        ASSERT_NE(image, nullptr) << assetgen::kTitleFiles[p];
        EXPECT_LE(titleCentre.y + image->getContentSize().height / 2, visible.height) << "title of page " << p;
        EXPECT_GT(titleCentre.y - image->getContentSize().height / 2, cardBox.getMaxY()) << "title over the card " << p;
    }
}

// Groups are tags 200 to 208 and start hidden. Each has five holders (tags 0 to 4), each with a
// picture sprite at tag 0 and three marker nodes at tags 1, 2 and 3 for hidden, resting and right.
TEST_P(MenuSceneReading, DecorationGroupsHoldFiveItemsWithAPictureAndThreeMarkers)
{
    for (int p = 0; p < 9; ++p) {
        Node* group = root->getChildByTag(200 + p);
        ASSERT_NE(group, nullptr) << "decorations " << p;
        EXPECT_FALSE(group->isVisible()) << p;
        for (int item = 0; item < 5; ++item) {
            Node* holder = group->getChildByTag(item);
            ASSERT_NE(holder, nullptr) << p << "/" << item;
            EXPECT_NE(dynamic_cast<Sprite*>(holder->getChildByTag(0)), nullptr) << p << "/" << item;
            Node* hidden = holder->getChildByTag(1);
            Node* rest = holder->getChildByTag(2);
            Node* right = holder->getChildByTag(3);
            ASSERT_TRUE(hidden && rest && right) << p << "/" << item;
            // Both other markers must differ from the resting one, or sliding an item between them
            // would not move it.
            EXPECT_NE(hidden->getPosition(), rest->getPosition()) << p << "/" << item;
            EXPECT_NE(right->getPosition(), rest->getPosition()) << p << "/" << item;
            // A picture keeps its scale while its grid slides, so every marker of an item has one size.
            EXPECT_EQ(hidden->getScale(), rest->getScale()) << p << "/" << item;
            EXPECT_EQ(right->getScale(), rest->getScale()) << p << "/" << item;
        }
    }
}

// The menu puts an item on its screen corner; resting there, its picture stays on the screen.
TEST_P(MenuSceneReading, DecorationsRestOnScreenAndOffTheGrid)
{
    // The grid's area is the empty-grid image's size, centred on the screen.
    Sprite* emptyGrid = sizeOf(assetgen::kEmptyGridFile);
    ASSERT_NE(emptyGrid, nullptr);
    Rect grid(visible.width / 2 - emptyGrid->getContentSize().width / 2,
              visible.height / 2 - emptyGrid->getContentSize().height / 2, emptyGrid->getContentSize().width,
              emptyGrid->getContentSize().height);
    // Corner for each item tag: 0 top-left, 1 top-right, 2 bottom-left, 3 bottom-right, 4 bottom
    // centre.
    const Vec2 corners[] = {
        {0, visible.height}, {visible.width, visible.height}, {0, 0}, {visible.width, 0}, {visible.width / 2, 0}};
    for (int p = 0; p < 9; ++p) {
        Node* group = root->getChildByTag(200 + p);
        // The group is centred first, so that converting each corner into the group's space puts
        // the holder exactly on that screen corner.
        group->setPosition(visible.width / 2, visible.height / 2);
        for (int item = 0; item < 5; ++item) {
            Node* holder = group->getChildByTag(item);
            holder->setPosition(group->convertToNodeSpace(corners[item]));
            Node* picture = holder->getChildByTag(0);
            Node* rest = holder->getChildByTag(2);
            // The picture takes the resting marker's position and scale. Its screen box must then
            // stay inside the visible area and clear of the centred grid.
            picture->setPosition(rest->getPosition());
            picture->setScale(rest->getScale());
            Rect box = onRoot(picture);
            EXPECT_TRUE(box.getMinX() >= 0 && box.getMaxX() <= visible.width && box.getMinY() >= 0 &&
                        box.getMaxY() <= visible.height)
                << p << "/" << item;
            EXPECT_FALSE(box.intersectsRect(grid)) << p << "/" << item;
        }
    }
}

// Grids are tags 300 to 308. Each starts hidden, matches the empty-grid image's size, and fits in
// 80% of the screen's width and 90% of its height.
TEST_P(MenuSceneReading, GridsAreTwelvePreviewSlotsInThreeRowsOfFourWithGaps)
{
    Sprite* emptyGrid = sizeOf(assetgen::kEmptyGridFile);
    ASSERT_NE(emptyGrid, nullptr);
    for (int p = 0; p < 9; ++p) {
        Node* grid = root->getChildByTag(300 + p);
        ASSERT_NE(grid, nullptr) << "grid " << p;
        EXPECT_EQ(grid->getContentSize(), emptyGrid->getContentSize()) << p;
        EXPECT_FALSE(grid->isVisible()) << p;
        EXPECT_LE(grid->getContentSize().width, visible.width * 0.8f) << p;
        EXPECT_LE(grid->getContentSize().height, visible.height * 0.9f) << p;
        std::vector<Rect> boxes;
        for (int slot = 0; slot < 12; ++slot) {
            Sprite* s = dynamic_cast<Sprite*>(grid->getChildByTag(slot));
            ASSERT_NE(s, nullptr) << p << "/" << slot;
            boxes.push_back(s->getBoundingBox());
            // One point of slack on every side. Only each slot's origin (bottom-left corner) is
            // checked against it.
            Rect inside(-1, -1, grid->getContentSize().width + 2, grid->getContentSize().height + 2);
            EXPECT_TRUE(inside.containsPoint(boxes.back().origin)) << p << "/" << slot;
        }
        for (int a = 0; a < 12; ++a) {
            // Slots run row-major, four to a row. Slot 5 is row 1, column 1, so it is compared
            // with slot 4 on its left and slot 1 above. With y pointing up, "above" means slot 5's
            // top must sit below slot 1's bottom.
            int row = a / 4, column = a % 4;
            if (column > 0) {
                EXPECT_GT(boxes[a].getMinX(), boxes[a - 1].getMaxX()) << p << "/" << a << ": no gap to its left";
            }
            if (row > 0) {
                EXPECT_LT(boxes[a].getMaxY(), boxes[a - 4].getMinY()) << p << "/" << a << ": no gap above";
            }
            // Every pair is checked as well, so no two slots overlap even outside neighbouring
            // positions.
            for (int b = a + 1; b < 12; ++b)
                EXPECT_FALSE(boxes[a].intersectsRect(boxes[b])) << p << ": " << a << " " << b;
        }
        // Loading the grid brought the pack's preview sheet: both previews of every picture are frames.
        for (int l = 0; l < 12; ++l)
            for (const char* kind : {"-preview-white.png", "-preview-full.png"})
                EXPECT_NE(SpriteFrameCache::getInstance()->getSpriteFrameByName(assetgen::pictureKey(p, l) + kind),
                          nullptr)
                    << assetgen::pictureKey(p, l) << kind;
    }
}

TEST_P(MenuSceneReading, EveryNodeThePagesAnimationsDriveExists)
{
    for (int p = 0; p < 9; ++p) {
        // The card is the root of every path that animatedNodes returns.
        Node* card = nodeAt(root, std::to_string(100 + p) + "/-10");
        ASSERT_NE(card, nullptr) << p;
        for (const std::string& path : animatedNodes(p))
            EXPECT_NE(nodeAt(card, path), nullptr) << "pack " << p << " node " << path;
    }
    // The dinosaurs' swinging and bobbing children are found by tag among the container's children.
    Node* dinosaurs = nodeAt(root, "108/-10");
    int swinging = 0, bobbing = 0, wings = 0;
    // The comma operator runs both counts in one pass; each comparison adds 0 or 1.
    for (Node* child : dinosaurs->getChildren()) swinging += child->getTag() == 2, bobbing += child->getTag() == 1;
    // Only direct children of node "5" under the card are counted as wings.
    for (Node* child : nodeAt(dinosaurs, "5")->getChildren()) wings += child->getTag() == 2;
    EXPECT_TRUE(swinging >= 1 && swinging <= 7) << swinging;
    EXPECT_TRUE(bobbing >= 1 && bobbing <= 7) << bobbing;
    EXPECT_GE(wings, 1);
    // Every bubble column of the sea carries its riser as its first child.
    for (Node* column : nodeAt(root, "106/-10/9")->getChildren()) EXPECT_FALSE(column->getChildren().empty());
}

// Frame nodes show exactly their resting frame until their animation switches.
TEST_P(MenuSceneReading, FrameNodesShowOnlyTheirRestingFrame)
{
    // Per entry: pack, path under the card, the tag of the child that must be visible, and the tag
    // of the one that must be hidden.
    struct FrameNode {
        int pack;
        const char* path;
        int shown, other;
    };
    const FrameNode frames[] = {{0, "10", 0, 1}, {0, "12", 0, 1}, {2, "12", 0, 1}, {4, "10/10", 0, 1},
                                {7, "8", 2, 1},  {7, "9", 2, 1},  {7, "10", 2, 1}};
    for (const auto& f : frames) {
        Node* node = nodeAt(root, std::to_string(100 + f.pack) + "/-10/" + f.path);
        ASSERT_NE(node, nullptr) << f.pack << " " << f.path;
        EXPECT_TRUE(node->getChildByTag(f.shown)->isVisible()) << f.pack << " " << f.path;
        EXPECT_FALSE(node->getChildByTag(f.other)->isVisible()) << f.pack << " " << f.path;
    }
    // On page 106's card, node 8/4 must start hidden.
    EXPECT_FALSE(nodeAt(root, "106/-10/8/4")->isVisible());
}

// Nodes moved to targets measured from a node's width rest where the cycle returns them,
// so the first cycle starts without a jump.
TEST_P(MenuSceneReading, NodesWithMeasuredTargetsRestOnTheirCyclesEnd)
{
    // Expected position = (fx × width, fy × width) of the measured node's bounding box, or fy ×
    // height when yFromHeight is set. For pack 3 "11/0" with a 200-wide box, that gives (36, 40)
    // within 1.5 points.
    struct Rest {
        int pack;
        const char* node;
        const char* measured;
        float fx, fy;
        bool yFromHeight;
    };
    const Rest rests[] = {
        {1, "10/10", "10/10", 0.5f, 0.5f, false}, {1, "12/0", "12", 0.5f, 0.5f, false},
        {2, "10/0", "10", 0.5f, 0.5f, false},     {2, "11/10", "11", 0.5f, 0.5f, false},
        {3, "11/0", "11", 0.18f, 0.2f, false},    {3, "10/0", "11", 0.08f, 0.0f, false},
        {4, "12/10", "12", 0.66f, 0.12f, true},   {4, "11/0", "11", 0.5f, 0.5f, false},
    };
    for (const auto& r : rests) {
        Node* card = nodeAt(root, std::to_string(100 + r.pack) + "/-10");
        Node* node = nodeAt(card, r.node);
        Node* measured = nodeAt(card, r.measured);
        ASSERT_TRUE(node && measured) << r.pack << " " << r.node;
        Size box = measured->getBoundingBox().size;
        Vec2 expected(r.fx * box.width, r.fy * (r.yFromHeight ? box.height : box.width));
        EXPECT_NEAR(node->getPosition().x, expected.x, 1.5f) << r.pack << " " << r.node;
        EXPECT_NEAR(node->getPosition().y, expected.y, 1.5f) << r.pack << " " << r.node;
    }
}

// Each device gives a name, a frame size, the "sd" or "hd" set, and a ratio, so the same contract
// is checked on four screen shapes.
INSTANTIATE_TEST_SUITE_P(Devices, MenuSceneReading,
                         ::testing::Values(Device{"Phone", Size(1334, 750), "sd", 640.0f / 750},
                                           Device{"NarrowPhone", Size(1240, 800), "sd", 640.0f / 800},
                                           Device{"LongPhone", Size(2436, 1125), "hd", 1280.0f / 1125},
                                           Device{"Tablet", Size(2048, 1536), "hd", 1.0f}),
                         [](const ::testing::TestParamInfo<Device>& info) { return std::string(info.param.name); });

// Checks that each listed image exists in both the hd and sd sets, and that the sounds exist in
// the unpacked resource folder.
TEST(MenuFiles, ImagesSoundsAndLocalisedTextsExistInBothSets)
{
    std::vector<std::string> images{"empty-rect.png",        "empty-grid.png",         "button-back-normal.png",
                                    "arrow-button-left.png", "arrow-button-right.png", "main-menu-bg.png"};
    for (const char* name : {"empty-button.png", "bg.png", "close_button.png", "field.png", "back_button_normal.png",
                             "back_button_press.png", "number_button_normal.png", "number_button_press.png"})
        images.push_back(std::string("parental-gate/") + name);
    // Every digit 0 to 9 has a "_w" and a "_b" image.
    for (int d = 0; d <= 9; ++d) {
        images.push_back("parental-gate/" + std::to_string(d) + "_w.png");
        images.push_back("parental-gate/" + std::to_string(d) + "_b.png");
    }
    // Every language the game ships a strings file for has its own titles and buttons.
    for (const char* language : {"English", "French", "German", "Portuguese-Brazil", "Russian", "Spanish"}) {
        // A missing strings file stops the whole test at that language.
        ASSERT_TRUE(bundletest::bundleHas(std::string("localization/") + language + "/Localized.strings")) << language;
        for (const char* title : assetgen::kTitleFiles)
            images.push_back(std::string("localization/") + language + "/" + title);
        images.push_back(std::string("localization/") + language + "/parent-btn.png");
        images.push_back(std::string("localization/") + language + "/parental_gate_title.png");
    }
    for (const auto& image : images) {
        EXPECT_TRUE(bundletest::bundleHas("hd/" + image)) << image;
        EXPECT_TRUE(bundletest::bundleHas("sd/" + image)) << image;
    }
    // Sounds are looked up on disk under the unpacked folder rather than through bundleHas, and
    // each must be a .wav file.
    for (const char* sound : {"click", "gallery-scroll-short", "gallery-scroll", "menu-to-gallery", "menu-to-menu",
                              "parental-right", "parental-wrong"})
        EXPECT_TRUE(std::filesystem::exists(kz_test::unpackedResourceFolder() + "sounds/" + sound + ".wav")) << sound;
    EXPECT_TRUE(std::filesystem::exists(kz_test::unpackedResourceFolder() + "sounds/background-menu.mp3"));
}

}  // namespace
