/*
 * Builds the parents area's resources and the key that decides when they must be rebuilt.
 * parentsJobKey hashes everything buildParentsArt reads: the tool hash, the locale list, every
 * file in the resources folder and both Inter font files. buildParentsArt renders the listed
 * images, copies the fonts under their bundle names and writes the locale list. parentsContactRow
 * reads back the built PNGs for a contact sheet.
 */
#include "ParentsArt.h"

#include <algorithm>
#include <filesystem>
#include <utility>
#include <vector>

#include "BundleOutput.h"
#include "Hashing.h"
#include "PngFile.h"
#include "UiArt.h"

namespace assetgen {
namespace {

const char* const kFolder = "/parents-page";

// Bundle name <- file of the font package. Inter ships as OpenType; the names the game asks for
// end in .ttf, and the font engine reads either outline format whatever the name.
const std::vector<std::pair<std::string, std::string>>& fontFiles()
{
    static const std::vector<std::pair<std::string, std::string>> files = {
        {"fonts/Inter-Regular.ttf", "Inter-Regular.otf"},
        {"fonts/Inter-Bold.ttf", "Inter-Bold.otf"},
    };
    return files;
}

// Voices are spoken in English only, so English is the one voice-over language offered.
const char* const kVoiceOverLocales = "en\n";

}  // namespace

std::string parentsJobKey(const JobContext& context)
{
    StampHasher hasher;
    hasher.add(context.toolHash).add(kVoiceOverLocales);
    std::vector<std::string> files;
    std::error_code ec;
    // An unreadable folder sets ec and adds no files instead of throwing.
    for (const auto& entry : std::filesystem::directory_iterator(context.resourcesDir + kFolder, ec))
        files.push_back(entry.path().string());
    // Sorting makes the key independent of directory order; each file adds both its name and its
    // content.
    std::sort(files.begin(), files.end());
    for (const auto& f : files) hasher.add(fileNameOf(f)).addFile(f);
    for (const auto& font : fontFiles()) hasher.add(font.first).addFile(kInterFontDir + font.second);
    return hasher.hex();
}

Image parentsContactRow(const std::string& bundleDir, int gap)
{
    std::vector<std::string> files;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(bundleDir + "/hd/parents-page", ec))
        if (entry.path().extension() == ".png") files.push_back(entry.path().string());
    std::sort(files.begin(), files.end());
    std::vector<Image> images;
    int width = 0, height = 0;
    for (const auto& file : files) {
        images.push_back(readPng(file));
        // Each image adds its width plus one gap, and the row drops the trailing gap. Widths 100
        // and 80 with gap 10 give a 190-pixel row, with the second image at x = 110.
        width += images.back().width() + gap;
        height = std::max(height, images.back().height());
    }
    if (images.empty()) return Image();
    Image row(width - gap, height);
    int x = 0;
    for (const Image& image : images) {
        row.drawOver(image, x, 0);
        x += image.width() + gap;
    }
    return row;
}

bool buildParentsArt(const JobContext& context, std::string& error)
{
    if (!renderListedImages(context, "parents-page", error)) return false;
    for (const auto& font : fontFiles()) {
        bool ok = false;
        const std::string bytes = readFile(kInterFontDir + font.second, &ok);
        // An empty font file fails just like a missing one, before anything of that font is
        // written.
        if (!ok || bytes.empty()) {
            error = std::string(kInterFontDir) + font.second + ": missing (package fonts-inter)";
            return false;
        }
        if (!context.out.writeBytes(font.first, bytes, error)) return false;
    }
    return context.out.writeBytes("voice-over-locale-list.txt", kVoiceOverLocales, error);
}

}  // namespace assetgen
