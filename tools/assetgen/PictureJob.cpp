/*
 * Turns one picture entry into its bundle output: `runPictureJob` renders the art, packs its
 * frames into sprite sheet sets, writes the scene file and then leaves preview and contact-tile
 * work files under ".work". `pictureJobKey` hashes everything the output depends on (tool hash,
 * code, piece count, accent, decorations and both SVG files), and `previewJobKey` combines those
 * keys for a whole pack. `buildPreviewSheet` reads back the preview work files the picture jobs
 * left, so it can only succeed after every picture job of the pack has run.
 */
#include "PictureJob.h"

#include "BundleLayout.h"
#include "CairoCanvas.h"
#include "Hashing.h"
#include "MenuArt.h"
#include "MenuLayout.h"
#include "PictureArt.h"
#include "PictureScene.h"
#include "PngFile.h"

namespace assetgen {
namespace {

// Pieces and dashes are numbered from 1 in vector order, which is the numbering `frameName` uses
// in the scene file; the third piece becomes "<key>-piece3.png".
std::vector<SheetFrame> pictureFrames(const PictureEntry& entry, const PictureArt& art)
{
    std::string key = pictureKey(entry.pack, entry.picture);
    std::vector<SheetFrame> frames{{key + "-full.png", art.full},
                                   {key + "-full-white.png", art.white},
                                   {key + "-shadow.png", art.shadow},
                                   {key + "-line.png", art.lineArt}};
    for (size_t i = 0; i < art.pieces.size(); ++i)
        frames.push_back({key + "-piece" + std::to_string(i + 1) + ".png", art.pieces[i].image});
    for (size_t i = 0; i < art.dashes.size(); ++i)
        frames.push_back({key + "-dash" + std::to_string(i + 1) + ".png", art.dashes[i].segment});
    return frames;
}

void paintScaled(CairoCanvas& canvas, const Image& image, double x, double y, double scale)
{
    // Save and restore keep the translation and scale limited to this one image, so later paints
    // use the canvas's unscaled space again.
    cairo_save(canvas.cr());
    cairo_translate(canvas.cr(), x, y);
    cairo_scale(canvas.cr(), scale, scale);
    canvas.paintImage(image, 0, 0);
    cairo_restore(canvas.cr());
}

// Full, white and line art in a row; below them the pieces lying at their
// resting places around the board, as the screen shows them mid-jigsaw.
Image contactTile(const PictureArt& art)
{
    CairoCanvas canvas(kContactTileWidth, kContactTileHeight);
    cairo_t* cr = canvas.cr();
    cairo_set_source_rgb(cr, 0.80, 0.86, 0.92);
    cairo_paint(cr);
    // Each thumbnail is 96 pixels square, so the three thumbnails at x 0, 96 and 192 exactly fill
    // the 288-pixel tile width.
    const double small = 96.0 / kBoardPixels;
    paintScaled(canvas, art.full, 0, 0, small);
    paintScaled(canvas, art.white, 96, 0, small);
    paintScaled(canvas, art.lineArt, 192, 0, small);
    const double board = 144.0, scale = board / kBoardPixels;
    // The lower area starts below the 96-pixel thumbnail row, so with a 276-pixel tile cy = 96 +
    // 90 = 186 and cx = 144.
    const double cx = kContactTileWidth / 2.0, cy = 96 + (kContactTileHeight - 96) / 2.0;
    // The screen area spans kScreenHalfWidth and kScreenHalfHeight board widths on each side of
    // the centre, using the 144-pixel board drawn here.
    cairo_rectangle(cr, cx - kScreenHalfWidth * board, cy - kScreenHalfHeight * board, 2 * kScreenHalfWidth * board,
                    2 * kScreenHalfHeight * board);
    cairo_set_source_rgb(cr, 1.0, 0.97, 0.88);
    cairo_fill(cr);
    // Uses the same tint the scene gives the board sprite in fillPuzzlesLayer, so the tile shows
    // the board as it is seen.
    paintScaled(canvas, art.white.tinted(205, 205, 220), cx - board / 2, cy - board / 2, scale);
    // Stops at whichever of the two vectors is shorter.
    for (size_t i = 0; i < art.pieces.size() && i < art.restingPlaces.size(); ++i) {
        const JigsawPiece& piece = art.pieces[i];
        double s = scale * 0.8;
        // Resting places are in board units with a centre origin and y up, so x is added and y is
        // subtracted; the piece is drawn at 80% and centred on its place. A place at (0.5, 0) puts
        // the piece's centre at x = 144 + 72.
        double px = cx + art.restingPlaces[i].x * board - piece.box.w * s / 2;
        double py = cy - art.restingPlaces[i].y * board - piece.box.h * s / 2;
        paintScaled(canvas, piece.image, px, py, s);
    }
    return canvas.toImage();
}

// The && chain stops at the first failed write, leaving that write's message in `error`; both
// previews are resized to kPreviewPixels square.
bool writeWorkFiles(const JobContext& context, const PictureEntry& entry, const PictureArt& art, std::string& error)
{
    return context.out.writeImage(previewWorkFile(entry.pack, entry.picture, false),
                                  art.full.resized(kPreviewPixels, kPreviewPixels), error) &&
           context.out.writeImage(previewWorkFile(entry.pack, entry.picture, true),
                                  art.white.resized(kPreviewPixels, kPreviewPixels), error) &&
           context.out.writeImage(contactTileFile(entry.pack, entry.picture), contactTile(art), error);
}

}  // namespace

std::string previewWorkFile(int pack, int picture, bool white)
{
    return ".work/previews/" + pictureKey(pack, picture) + (white ? "-preview-white.png" : "-preview-full.png");
}

std::string contactTileFile(int pack, int picture) { return ".work/contact/" + pictureKey(pack, picture) + ".png"; }

std::string pictureJobKey(const JobContext& context, const PictureEntry& picture)
{
    const PackEntry& pack = context.packs[picture.pack];
    return StampHasher()
        .add(context.toolHash)
        .add(picture.code)
        .add(std::to_string(picture.pieces))
        .add(pack.accent.hex())
        .add(pack.decorations[0] + pack.decorations[1])
        .addFile(context.openmoji.colorSvg(picture.code))
        .addFile(context.openmoji.blackSvg(picture.code))
        .hex();
}

// Steps run in order and stop at the first failure, with `error` set by the step that failed; the
// work files come last.
bool runPictureJob(const JobContext& context, const PictureEntry& entry, std::string& error)
{
    const PackEntry& pack = context.packs[entry.pack];
    PictureArt art;
    if (!buildPictureArt(entry, pack, context.openmoji.colorSvg(entry.code), context.openmoji.blackSvg(entry.code), art,
                         error))
        return false;
    if (!context.out.writeSheetSets(pictureSheetBase(entry.pack, entry.picture), pictureFrames(entry, art), error))
        return false;
    std::vector<uint8_t> scene = writePictureScene(entry, pack, art, error);
    // An empty result is how writePictureScene reports failure, and it has already set `error`.
    if (scene.empty()) return false;
    // writeBytes takes a string, so the scene bytes are copied into one.
    std::string bytes(scene.begin(), scene.end());
    if (!context.out.writeBytes(sceneFileName(entry.pack, entry.picture), bytes, error)) return false;
    return writeWorkFiles(context, entry, art, error);
}

std::string previewJobKey(const JobContext& context, const PackEntry& pack)
{
    StampHasher hasher;
    for (const PictureEntry& picture : pack.pictures) hasher.add(pictureJobKey(context, picture));
    return hasher.hex();
}

// The pack number is taken from the first picture, so the pack must have at least one picture.
bool buildPreviewSheet(const JobContext& context, const PackEntry& pack, std::string& error)
{
    // The slot card shares the sheet, so the menu's scene file loads the previews with it.
    std::vector<SheetFrame> frames{{slotFrame(pack.pictures.front().pack), slotCard(pack)}};
    for (const PictureEntry& picture : pack.pictures) {
        for (bool white : {false, true}) {
            std::string work = previewWorkFile(picture.pack, picture.picture, white);
            // readPng returns an empty image both for a missing file and for one it cannot decode,
            // and both cases are reported as "missing".
            Image image = readPng(context.out.path(work));
            if (image.empty()) {
                error = "missing " + work;
                return false;
            }
            // Frames are named by file name only, such as "<key>-preview-white.png".
            frames.push_back({fileNameOf(work), image});
        }
    }
    return context.out.writeSheetSets(previewSheetBase(pack.pictures.front().pack), frames, error);
}

}  // namespace assetgen
