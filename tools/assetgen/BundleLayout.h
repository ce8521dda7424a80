#pragma once
// Sizes and names shared by everything the tool writes. Image sizes are in
// pixels of the "hd" set; the "sd" set is exactly half. The game's content
// scale makes hd pixels points on a 2048-wide tablet and on a phone 1280
// pixels high, so the picture board takes two thirds of a tablet's height and
// four fifths of a phone's.
#include <string>

namespace assetgen {

constexpr int kBoardPixels = 1024;       // the square every picture is drawn in
constexpr double kPictureFill = 0.94;    // share of the board the artwork's longer side takes
constexpr int kPreviewPixels = 256;      // gallery previews
constexpr int kBrushPixels = 128;        // the colouring brush (its height is its reach)
constexpr int kCheckpointSpacing = 104;  // colouring checkpoints grid
constexpr int kDashDotPixels = 32;       // the small mark each dash segment hangs on
constexpr int kDashWidth = 10;           // dashed outline stroke
constexpr int kDecorationPixels = 200;   // floating decorations of the dots stage
constexpr int kBackgroundWidth = 2048, kBackgroundHeight = 1536;
constexpr int kShadowStrength = 60;   // the jigsaw shadow's alpha (of 255) where it is solid
constexpr int kShadowBlurPixels = 6;  // radius of each of the shadow's three box blurs

// Screen extents in board units (board side = 1), centre at 0: a 4:3 tablet
// is 2 x 1.5 boards, a phone 1.25 boards high and 2.22 (16:9) to 2.71
// (19.5:9) wide. Resting places must lie inside all of them.
constexpr double kScreenHalfWidth = 0.96, kScreenHalfHeight = 0.625;  // 0.96: a 1.55:1 phone

struct ResolutionSet {
    const char* folder;  // "hd" or "sd"
    int divisor;         // 1 or 2
};
constexpr ResolutionSet kResolutionSets[] = {{"hd", 1}, {"sd", 2}};

inline std::string pictureKey(int pack, int picture)
{  // 0-based in, 1-based out
    return "g" + std::to_string(pack + 1) + "-l" + std::to_string(picture + 1);
}
inline std::string pictureSheetBase(int pack, int picture) { return "pictures/" + pictureKey(pack, picture); }
inline std::string previewSheetBase(int pack) { return "previews/pack" + std::to_string(pack + 1); }
inline std::string sceneFileName(int pack, int picture)
{
    return "pack" + std::to_string(pack + 1) + "level" + std::to_string(picture + 1) + ".ccbi";
}
inline std::string voiceFileName(int pack, int picture)
{
    return "sounds/pack" + std::to_string(pack + 1) + "/sound" + std::to_string(picture + 1) + ".mp3";
}
inline std::string backgroundFile(int pack) { return "backgrounds/pack" + std::to_string(pack + 1) + ".png"; }
const char* const kPlaySheetBase = "play";  // shared frames of the play scene
const char* const kAreaFrame = "picture-area.png";
const char* const kDashDotFrame = "dash-dot.png";
inline std::string decorationFrame(int pack, int index)
{
    return "decor-pack" + std::to_string(pack + 1) + "-" + std::to_string(index + 1) + ".png";
}

}  // namespace assetgen
