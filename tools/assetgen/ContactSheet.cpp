/*
 * Composes one review image from files a finished build left in the bundle. The top part is a grid
 * of contact tiles with one row per pack and one column per picture. Below it comes a menu band,
 * then the row from parentsContactRow when that row is not empty. Every band's height is worked
 * out first so the sheet is allocated once, which means menuBandHeight must match the layout
 * drawMenuBand actually draws. Any missing bundle file stops the work with an error naming it, and
 * no output is written.
 */
#include "ContactSheet.h"

#include <algorithm>
#include <filesystem>

#include "BundleOutput.h"
#include "Hashing.h"
#include "MenuArt.h"
#include "MenuLayout.h"
#include "ParentsArt.h"
#include "PictureJob.h"
#include "PngFile.h"

namespace fs = std::filesystem;

namespace assetgen {
namespace {

// Pixels between neighbouring images and around the sheet's edges.
constexpr int kGap = 8;

// Loads a bundle image; a missing one fails the sheet with its name.
bool load(const BundleOutput& bundle, const std::string& relative, Image& out, std::string& error)
{
    out = readPng(bundle.path(relative));
    if (out.empty()) error = "no " + relative + " in " + bundle.root() + " (build the bundle first)";
    return !out.empty();
}

Image scaledTo(const Image& image, int height)
{
    // Keeps the aspect ratio with integer truncation, and max keeps very tall images at least one
    // pixel wide; example: 300 x 200 at height 48 gives 72 x 48.
    int width = std::max(1, image.width() * height / image.height());
    return image.resized(width, height);
}

// The languages the bundle ships texts for, in name order.
std::vector<std::string> languages(const BundleOutput& bundle)
{
    std::vector<std::string> names;
    std::error_code ec;
    // The error_code form ends the loop instead of throwing, so a missing localization folder
    // simply yields no languages.
    for (const auto& entry : fs::directory_iterator(bundle.path("hd/localization"), ec))
        if (entry.is_directory(ec)) names.push_back(entry.path().filename().string());
    // Directory order is unspecified, so sorting keeps the rows, and the sheet, the same from run
    // to run.
    std::sort(names.begin(), names.end());
    return names;
}

// Below the pictures: each pack page as the menu first shows it, with its title and its
// gallery's five decorations under it; then every language's titles and buttons; then the
// parental gate's pieces.
bool drawMenuBand(const BundleOutput& bundle, Image& sheet, int top, std::string& error)
{
    // Page height follows the card's aspect ratio at 380 pixels wide.
    const int pageW = 380, pageH = pageW * kCardHeight / kCardWidth;
    for (int p = 0; p < kPackCount; ++p) {
        Image page, title, decorations;
        if (!load(bundle, menuContactFile("page" + std::to_string(p + 1)), page, error) ||
            !load(bundle, std::string("hd/localization/English/") + kTitleFiles[p], title, error) ||
            !load(bundle, menuContactFile("decorations" + std::to_string(p + 1)), decorations, error))
            return false;
        int x = kGap + p * (pageW + kGap);
        // Each column stacks a title 60 high, a gap, the page from top + 68, another gap, then
        // decorations 72 high from top + 76 + pageH.
        sheet.drawOver(scaledTo(title, 60), x, top);
        sheet.drawOver(page.resized(pageW, pageH), x, top + 68);
        sheet.drawOver(scaledTo(decorations, 72), x, top + 76 + pageH);
    }
    // Language rows begin below the decorations plus two gaps.
    int y = top + 76 + pageH + 72 + 2 * kGap;
    // One row per language, holding its pack titles and the two extra files, each 48 high and laid
    // left to right.
    for (const std::string& language : languages(bundle)) {
        int x = kGap;
        std::string folder = "hd/localization/" + language + "/";
        std::vector<std::string> files(std::begin(kTitleFiles), std::end(kTitleFiles));
        files.push_back("parent-btn.png");
        files.push_back("parental_gate_title.png");
        for (const std::string& file : files) {
            Image image;
            if (!load(bundle, folder + file, image, error)) return false;
            Image small = scaledTo(image, 48);
            sheet.drawOver(small, x, y);
            x += small.width() + kGap;
        }
        y += 48 + kGap;
    }
    int x = kGap;
    std::vector<std::string> gate{"bg.png",
                                  "close_button.png",
                                  "field.png",
                                  "back_button_normal.png",
                                  "back_button_press.png",
                                  "number_button_normal.png",
                                  "number_button_press.png"};
    for (int d = 0; d <= 9; ++d) gate.push_back(std::to_string(d) + "_w.png");
    for (int d = 0; d <= 9; ++d) gate.push_back(std::to_string(d) + "_b.png");
    for (const std::string& file : gate) {
        Image image;
        if (!load(bundle, "hd/parental-gate/" + file, image, error)) return false;
        // bg.png is the tallest piece at 160, and menuBandHeight counts this row at that height.
        Image small = scaledTo(image, file == "bg.png" ? 160 : 64);
        // Files whose name contains "_w" are first laid on an opaque blue backdrop of their own
        // size.
        if (file.find("_w") != std::string::npos) {
            Image backdrop(small.width(), small.height());
            backdrop.fill(91, 141, 239, 255);
            backdrop.drawOver(small, 0, 0);
            small = backdrop;
        }
        sheet.drawOver(small, x, y);
        x += small.width() + kGap;
    }
    // These buttons continue the gate row at 96 high, which stays under the 160 reserved for it.
    for (const char* file : {"arrow-button-left.png", "arrow-button-right.png", "button-back-normal.png"}) {
        Image image;
        if (!load(bundle, std::string("hd/") + file, image, error)) return false;
        Image small = scaledTo(image, 96);
        sheet.drawOver(small, x, y);
        x += small.width() + kGap;
    }
    return true;
}

int menuBandHeight(const BundleOutput& bundle)
{
    const int pageH = 380 * kCardHeight / kCardWidth;
    // Mirrors drawMenuBand: the title, page and decoration block, one 48 + gap row per language,
    // and the gate row at its tallest, 160, plus a gap.
    return 76 + pageH + 72 + 2 * kGap + static_cast<int>(languages(bundle).size()) * (48 + kGap) + 160 + kGap;
}

}  // namespace

bool makeContactSheet(const std::string& bundleDir, const std::string& outputPng, std::string& error)
{
    BundleOutput bundle(bundleDir);
    // One tile row per pack, with a gap above each row and one below the last.
    const int picturesHeight = kPackCount * (kContactTileHeight + kGap) + kGap;
    const int menuHeight = menuBandHeight(bundle);
    const Image parentsRow = parentsContactRow(bundleDir, kGap);
    const int parentsHeight = parentsRow.empty() ? 0 : parentsRow.height() + kGap;
    Image sheet(kPicturesPerPack * (kContactTileWidth + kGap) + kGap, picturesHeight + menuHeight + parentsHeight);
    // An opaque fill, so transparent parts of the tiles show against a fixed colour.
    sheet.fill(60, 60, 70, 255);
    if (!parentsRow.empty()) sheet.drawOver(parentsRow, kGap, picturesHeight + menuHeight);
    for (int p = 0; p < kPackCount; ++p) {
        for (int l = 0; l < kPicturesPerPack; ++l) {
            Image tile = readPng(bundle.path(contactTileFile(p, l)));
            if (tile.empty()) {
                error = "no tile for pack " + std::to_string(p + 1) + " picture " + std::to_string(l + 1) + " in " +
                        bundleDir + " (build the bundle first)";
                return false;
            }
            sheet.drawOver(tile, kGap + l * (kContactTileWidth + kGap), kGap + p * (kContactTileHeight + kGap));
        }
    }
    // The menu band is drawn only after every tile was found; a missing file in it still prevents
    // any output.
    if (!drawMenuBand(bundle, sheet, picturesHeight, error)) return false;
    if (!writePng(outputPng, sheet)) {
        error = "cannot write " + outputPng;
        return false;
    }
    return true;
}

}  // namespace assetgen
