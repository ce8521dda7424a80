/*
 * Writes a menu scene file and a plain white PNG for each image it names, then fills what the menu
 * looks up at run time. write() builds a CCBNodeDesc tree: a root with a background sprite and,
 * for each pack, a page, a decoration group and a grid, unless Options leaves that tag out. It
 * then serialises the tree with CCBWriter. addMissingSounds copies sounds that already exist under
 * the menu's sound names. addPreviewFrames registers a white and an orange frame for every pack
 * and slot in the sprite-frame cache.
 */
#include "support/MenuSceneFile.h"

#include <filesystem>
#include <fstream>
#include <vector>

#include "2d/CCSpriteFrame.h"
#include "2d/CCSpriteFrameCache.h"
#include "cocosbuilder/CCBWriter.h"
#include "platform/CCFileUtils.h"
#include "support/TestTextures.h"

namespace kz_test {

namespace {

using cocosbuilder::CCBNodeDesc;
using cocosbuilder::PositionType;
using cocosbuilder::SizeType;

// Nine packs of twelve slots. addPreviewFrames makes 9 × 12 = 108 name prefixes with two frames
// each, 216 in all.
constexpr int kPacks = 9;
constexpr int kSlots = 12;

struct Image {
    const char* name;
    int width, height;
};

// Each image is written as a white PNG of this size. The sizes match the layout they fill:
// empty-grid.png is 880 x 640, the same as kGridWidth x kGridHeight, and each title image is 300 x
// 80, the same as the title node.
const Image kImages[] = {
    {"main-menu-bg.png", 1334, 750},    {"empty-rect.png", 100, 100},        {"button-back-normal.png", 120, 120},
    {"parent-btn.png", 160, 100},       {"arrow-button-left.png", 100, 160}, {"arrow-button-right.png", 100, 160},
    {"empty-grid.png", 880, 640},       {"decoration.png", 100, 100},        {"title-animals.png", 300, 80},
    {"title-halloween.png", 300, 80},   {"title-fairy.png", 300, 80},        {"title-sweets.png", 300, 80},
    {"title-space.png", 300, 80},       {"title-christmas.png", 300, 80},    {"title-sea.png", 300, 80},
    {"title-professions.png", 300, 80}, {"title-dinosaurs.png", 300, 80},
};

// Adds a plain CCNode child anchored at its centre and returns it, so callers can hang further
// nodes under it.
CCBNodeDesc& addNode(CCBNodeDesc& parent, int tag, float x, float y, float width, float height)
{
    CCBNodeDesc& node = parent.addChild(CCBNodeDesc("CCNode"));
    node.setPosition(x, y);
    node.setContentSize(width, height);
    node.setAnchorPoint(0.5f, 0.5f);
    node.setTag(tag);
    return node;
}

void addPage(CCBNodeDesc& root, int pack)
{
    // For example, the picture area's centre is (600 / 2, 500 / 2 + 50) = (300, 300), lifted 50
    // points above the page centre. The title sits at (300, 50), and its inner node is at the
    // title's own centre (150, 40).
    CCBNodeDesc& page = addNode(root, 100 + pack, 0, 0, MenuSceneFile::kPageWidth, MenuSceneFile::kPageHeight);
    addNode(page, -10, MenuSceneFile::kPageWidth / 2, MenuSceneFile::kPageHeight / 2 + 50, MenuSceneFile::kAreaWidth,
            MenuSceneFile::kAreaHeight);
    CCBNodeDesc& title = addNode(page, -100, MenuSceneFile::kPageWidth / 2, 50, 300, 80);
    addNode(title, -100, 150, 40, 0, 0);
}

void addDecorations(CCBNodeDesc& root, int pack)
{
    // The group is tagged 200 + pack and holds five items tagged 0 to 4. Each item carries a
    // decoration.png sprite tagged 0 and markers tagged 1, 2 and 3.
    CCBNodeDesc& group = addNode(root, 200 + pack, 0, 0, 0, 0);
    for (int item = 0; item < 5; ++item) {
        CCBNodeDesc& node = addNode(group, item, 0, 0, 0, 0);
        CCBNodeDesc& picture = node.addChild(CCBNodeDesc("CCSprite"));
        picture.setSpriteFrame("", "decoration.png");
        picture.setTag(0);
        // Hidden far left and turned, resting a little inside the corner, right-hand far right.
        CCBNodeDesc& hidden = addNode(node, 1, -400, 0, 0, 0);
        hidden.setRotation(-45);
        hidden.setScale(0.5f, 0.5f);
        // Marker 2 by item: 0 at (80, -80), 1 at (-80, -80), 2 at (80, 80), 3 at (-80, 80), and
        // item 4 again at (80, 80).
        addNode(node, 2, item % 2 == 0 ? 80 : -80, item < 2 ? -80 : 80, 0, 0);
        CCBNodeDesc& right = addNode(node, 3, 400, 0, 0, 0);
        right.setRotation(45);
    }
}

void addGrid(CCBNodeDesc& root, int pack, bool withoutLastSlot)
{
    // The grid is tagged 300 + pack, and each slot node is tagged with its index, four slots to a
    // row.
    CCBNodeDesc& grid = addNode(root, 300 + pack, 0, 0, MenuSceneFile::kGridWidth, MenuSceneFile::kGridHeight);
    const float pitch = MenuSceneFile::kSlotPitch;
    for (int slot = 0; slot < kSlots; ++slot) {
        // With withoutLastSlot, the grid has only 11 children and no child tagged 11.
        if (withoutLastSlot && slot == kSlots - 1) continue;
        // Slot centres step kSlotPitch right and down from (110, 540). Slot 5 is row 1, column 1,
        // so its centre is (110 + 220, 640 - 100 - 220) = (330, 320).
        const int row = slot / 4, column = slot % 4;
        addNode(grid, slot, 110 + pitch * column, MenuSceneFile::kGridHeight - 100 - pitch * row,
                MenuSceneFile::kSlotSize, MenuSceneFile::kSlotSize);
    }
}

}  // namespace

bool MenuSceneFile::write(const std::string& folder, const Options& options)
{
    // The images come first, so a PNG that cannot be written returns false before any tree is
    // built.
    for (const Image& image : kImages) {
        if (!writeWhitePNG(folder + image.name, image.width, image.height)) return false;
    }
    CCBNodeDesc root("MainMenuScene");
    root.setContentSize(100, 100, SizeType::PERCENT);
    CCBNodeDesc& bg = root.addChild(CCBNodeDesc("CCSprite"));
    bg.setSpriteFrame("", "main-menu-bg.png");
    bg.setPosition(50, 50, PositionType::PERCENT);
    // Assigned to the document root under the name "bg".
    bg.assignToDocumentRoot("bg");
    for (int pack = 0; pack < kPacks; ++pack) {
        // Each tag in missingTags drops that whole subtree. For example, {201} leaves out only
        // pack 1's decoration group.
        if (!options.missingTags.count(100 + pack)) addPage(root, pack);
        if (!options.missingTags.count(200 + pack)) addDecorations(root, pack);
        if (!options.missingTags.count(300 + pack)) addGrid(root, pack, options.withoutLastSlots);
    }
    const std::vector<uint8_t> bytes = cocosbuilder::CCBWriter::write(root);
    std::ofstream out(folder + "Main-Menu.ccbi", std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // The stream state after the write, so false when the file could not be opened or the write
    // failed.
    return static_cast<bool>(out);
}

void MenuSceneFile::addMissingSounds(const std::string& folder)
{
    cocos2d::FileUtils* files = cocos2d::FileUtils::getInstance();
    const struct {
        const char* name;
        const char* standIn;
    } sounds[] = {{"gallery-scroll-short.wav", "click.wav"},
                  {"gallery-scroll.wav", "click.wav"},
                  {"menu-to-gallery.wav", "click.wav"},
                  {"menu-to-menu.wav", "click.wav"},
                  {"background-menu.mp3", "background-game.mp3"}};
    for (const auto& sound : sounds) {
        // A name the search paths already resolve is left as it is.
        if (files->isFileExist(sound.name)) continue;
        const std::string source = files->fullPathForFilename(sound.standIn);
        // When the source sound cannot be found, nothing is copied for that name. Copy errors land
        // in `ignored` and are not reported.
        if (source.empty()) continue;
        std::error_code ignored;
        std::filesystem::copy_file(source, folder + sound.name, ignored);
    }
    // Clears the FileUtils lookups cached above, so later lookups can see the copied files.
    files->purgeCachedEntries();
}

void MenuSceneFile::addPreviewFrames()
{
    const int side = 180;
    // The buffer is one RGBA pixel repeated: 180 * 180 * 4 = 129600 bytes.
    std::vector<unsigned char> orange(static_cast<size_t>(side * side * 4));
    for (size_t i = 0; i < orange.size(); i += 4) {
        orange[i] = 240;
        orange[i + 1] = 140;
        orange[i + 2] = 20;
        orange[i + 3] = 255;
    }
    cocos2d::Texture2D* white = whiteTexture(side, side);
    cocos2d::Texture2D* full = textureFromPixels(orange, side, side);
    auto* cache = cocos2d::SpriteFrameCache::getInstance();
    const cocos2d::Rect rect(0, 0, side, side);
    // Names count from 1, unlike the tags. Pack 1, picture 1 gives "g1-l1-preview-white.png" and
    // "g1-l1-preview-full.png".
    for (int pack = 1; pack <= kPacks; ++pack) {
        for (int picture = 1; picture <= kSlots; ++picture) {
            const std::string prefix = "g" + std::to_string(pack) + "-l" + std::to_string(picture) + "-preview-";
            // All white frames share one texture and all full frames share another. Each frame
            // spans the whole 180 x 180 texture.
            cache->addSpriteFrame(cocos2d::SpriteFrame::createWithTexture(white, rect), prefix + "white.png");
            cache->addSpriteFrame(cocos2d::SpriteFrame::createWithTexture(full, rect), prefix + "full.png");
        }
    }
}

}  // namespace kz_test
