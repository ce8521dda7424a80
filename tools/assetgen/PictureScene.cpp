/*
 * Builds the scene file of one picture as a node graph. It has a "GameScene" root that fills the
 * screen, an unsheeted background, and then six board-sized layers, each bound to a root member:
 * animation, drawing, brush positions (hidden), puzzles, puzzle positions (hidden) and dash.
 * Board-pixel positions go through `boardPercent`, so children are placed in percent of their
 * layer. Frames come either from the picture's own sheet or from the shared play sheet. One
 * non-repeating timeline drives the decorations' bobbing and is set to play on load.
 */
#include "PictureScene.h"

#include <stdexcept>

#include "BundleLayout.h"

#include "cocosbuilder/CCBWriter.h"

namespace assetgen {

PointD boardPercent(const PointD& p)
{
    // x scales and y flips: the pixel (0, kBoardPixels) maps to (0, 0), and the board centre maps
    // to (50, 50).
    return {p.x * 100.0 / kBoardPixels, (kBoardPixels - p.y) * 100.0 / kBoardPixels};
}

namespace {

using cocosbuilder::CCBNodeDesc;
using cocosbuilder::CCBValue;
using cocosbuilder::EasingType;
using cocosbuilder::PositionType;
using cocosbuilder::PropertyType;
using cocosbuilder::SizeType;

// The decorations' bobbing plays once, from loading, for longer than the dots
// usually take. It is not chained to itself: a sequence that starts again
// stops every action on the scene's root, and the play scene runs its own
// actions there.
constexpr uint32_t kIdleSequence = 0;
// Length of the single timeline in seconds; the bobbing keyframes are laid out across all of it.
constexpr float kIdleDuration = 45.0f;
// Seconds between keyframes, alternating between the rest position and the lifted position.
constexpr float kBobPeriod = 1.5f;

// The .plist names of the picture's own sheet and of the shared play sheet.
struct SheetNames {
    std::string picture, play;
};

CCBNodeDesc& addSprite(CCBNodeDesc& parent, const std::string& sheet, const std::string& frame, PointD percent)
{
    CCBNodeDesc& node = parent.addChild(CCBNodeDesc("CCSprite"));
    node.setSpriteFrame(sheet, frame);
    node.setPosition(static_cast<float>(percent.x), static_cast<float>(percent.y), PositionType::PERCENT);
    return node;
}

// A bare node whose position is the only data it carries; used for checkpoints and resting places.
CCBNodeDesc& addMarker(CCBNodeDesc& parent, PointD percent)
{
    CCBNodeDesc& node = parent.addChild(CCBNodeDesc("CCNode"));
    node.setPosition(static_cast<float>(percent.x), static_cast<float>(percent.y), PositionType::PERCENT);
    return node;
}

// A member layer: a sprite with the transparent board-sized frame.
CCBNodeDesc& addLayer(CCBNodeDesc& root, const SheetNames& sheets, const std::string& member, bool visible)
{
    // The board-sized frame centred at 50% makes the layer cover the board, so percentages inside
    // it are percentages of the board.
    CCBNodeDesc& layer = addSprite(root, sheets.play, kAreaFrame, {50, 50});
    layer.assignToDocumentRoot(member);
    if (!visible) layer.setVisible(false);
    return layer;
}

std::string frameName(int pack, int picture, const std::string& suffix)
{
    return pictureKey(pack, picture) + "-" + suffix + ".png";
}

// Two of the pack's decorations bob beside the board while the dots are joined.
void fillAnimationLayer(CCBNodeDesc& layer, int pack, const SheetNames& sheets)
{
    // Percent of the layer: -28 and 128 fall outside 0 to 100, which places the decorations beside
    // the board, one to the left and one to the right.
    const PointD places[] = {{-28, 22}, {128, 80}};
    for (int i = 0; i < 2; ++i) {
        CCBNodeDesc& decoration = addSprite(layer, sheets.play, decorationFrame(pack, i), places[i]);
        float x = static_cast<float>(places[i].x), y = static_cast<float>(places[i].y);
        // Opposite signs make one decoration rise by 3 percent while the other sinks.
        float rise = i == 0 ? 3.0f : -3.0f;
        // With a 45-second timeline and a 1.5-second period, k runs from 0 to 30, giving 31
        // keyframes; even k are at rest and odd k are lifted, each eased cubic in-out with rate 2.
        for (int k = 0; k * kBobPeriod <= kIdleDuration; ++k) {
            float lift = k % 2 == 0 ? 0.0f : rise;
            decoration.addKeyframe(kIdleSequence, "position", PropertyType::POSITION, k * kBobPeriod,
                                   CCBValue{{x, y + lift}, {}, {}}, EasingType::CUBIC_INOUT, 2.0f);
        }
    }
}

void fillDrawingLayer(CCBNodeDesc& layer, int pack, int picture, const SheetNames& sheets)
{
    // Tags 10 and 7 are the only identifiers these two sprites get.
    addSprite(layer, sheets.picture, frameName(pack, picture, "full"), {50, 50}).setTag(10);
    addSprite(layer, sheets.picture, frameName(pack, picture, "line"), {50, 50}).setTag(7);
}

void fillPuzzlesLayer(CCBNodeDesc& layer, int pack, int picture, const PictureArt& art, const SheetNames& sheets)
{
    std::string white = frameName(pack, picture, "full-white");
    // Faint and soft in its image: the jigsaw fades this node in to full opacity.
    addSprite(layer, sheets.picture, frameName(pack, picture, "shadow"), {50.8, 49.2}).setTag(1002);
    CCBNodeDesc& board = addSprite(layer, sheets.picture, white, {50, 50});
    board.setTag(1000);
    // The same tint and partial opacity the contact tile uses for the board.
    board.setColor(205, 205, 220);
    board.setOpacity(150);
    addSprite(layer, sheets.picture, frameName(pack, picture, "full"), {50, 50}).setTag(1001);
    for (size_t i = 0; i < art.pieces.size(); ++i) {
        const PixelRect& b = art.pieces[i].box;
        // Each piece sprite sits at the centre of its box and is tagged with its 0-based index,
        // while its frame is numbered from 1.
        PointD centre{b.x + b.w / 2.0, b.y + b.h / 2.0};
        addSprite(layer, sheets.picture, frameName(pack, picture, "piece" + std::to_string(i + 1)),
                  boardPercent(centre))
            .setTag(static_cast<int>(i));
    }
}

void fillDashLayer(CCBNodeDesc& layer, int pack, int picture, const PictureArt& art, const SheetNames& sheets)
{
    for (size_t i = 0; i < art.dashes.size(); ++i) {
        const DashMark& dash = art.dashes[i];
        CCBNodeDesc& mark = addSprite(layer, sheets.play, kDashDotFrame, boardPercent(dash.position));
        const PixelRect& b = dash.segmentBox;
        // The segment hangs on the mark: its place is given in the mark's own space.
        double half = kDashDotPixels / 2.0;
        // The child's position is measured from the mark's lower-left corner, so the offset from
        // the mark to the box centre, with y flipped, is shifted by half the dot. With a 20-pixel
        // dot and a box centre 10 px right of and 4 px above the mark, local is (20, 14), which
        // becomes (100, 70) percent.
        PointD local{b.x + b.w / 2.0 - dash.position.x + half, dash.position.y - (b.y + b.h / 2.0) + half};
        addSprite(mark, sheets.picture, frameName(pack, picture, "dash" + std::to_string(i + 1)),
                  {local.x * 100.0 / kDashDotPixels, local.y * 100.0 / kDashDotPixels});
    }
}

}  // namespace

std::vector<uint8_t> writePictureScene(const PictureEntry& entry, const PackEntry& pack, const PictureArt& art,
                                       std::string& error)
{
    (void)pack;
    const int p = entry.pack, l = entry.picture;
    // The picture's own sheet holds its full, line, white, shadow, piece and dash frames; the play
    // sheet is shared and holds the area, dash-dot and decoration frames.
    SheetNames sheets{pictureSheetBase(p, l) + ".plist", std::string(kPlaySheetBase) + ".plist"};
    cocosbuilder::CCBDocument document;
    CCBNodeDesc& root = document.root;
    root = CCBNodeDesc("GameScene");
    root.setContentSize(100, 100, SizeType::PERCENT);

    // The background is named by its file and has no sheet, so the sheet name is empty.
    addSprite(root, "", backgroundFile(p), {50, 50}).assignToDocumentRoot("bg");
    fillAnimationLayer(addLayer(root, sheets, "animationLayer", true), p, sheets);
    fillDrawingLayer(addLayer(root, sheets, "drawingLayer", true), p, l, sheets);
    CCBNodeDesc& brushes = addLayer(root, sheets, "brushPositionsLayer", false);
    for (const PointD& c : art.checkpoints) addMarker(brushes, boardPercent(c));
    fillPuzzlesLayer(addLayer(root, sheets, "puzzlesLayer", true), p, l, art, sheets);
    CCBNodeDesc& rests = addLayer(root, sheets, "puzzlesPositionsLayer", false);
    // Resting places are already y-up board units around the centre, so only a half-board shift is
    // needed: (0, 0) becomes (50, 50) and (0.25, -0.1) becomes (75, 40).
    for (const PointD& r : art.restingPlaces) addMarker(rests, {(0.5 + r.x) * 100.0, (0.5 + r.y) * 100.0});
    fillDashLayer(addLayer(root, sheets, "dashLayer", true), p, l, art, sheets);

    cocosbuilder::CCBSequenceDesc idle;
    idle.duration = kIdleDuration;
    idle.name = "Default Timeline";
    idle.sequenceId = kIdleSequence;
    // -1 means no next sequence, so the timeline plays once.
    idle.chainedSequenceId = -1;
    document.sequences.push_back(idle);
    document.autoPlaySequenceId = static_cast<int32_t>(kIdleSequence);
    return writeSceneDocument(document, error);
}

// Turns a writer exception into empty bytes plus a message, the form of failure the callers test
// for.
std::vector<uint8_t> writeSceneDocument(const cocosbuilder::CCBDocument& document, std::string& error)
{
    try {
        return cocosbuilder::CCBWriter::write(document);
    } catch (const std::exception& e) {
        error = std::string("scene writer: ") + e.what();
        return {};
    }
}

}  // namespace assetgen
