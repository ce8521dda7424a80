/*
 * Writes generated files under the bundle root, creating each file's folder first and reporting
 * any failure through the error string. Byte files go through writeFileIfChanged, so identical
 * content leaves the existing file untouched, while images always go through writePng.
 * writeImageSets and writeSheetSets write one copy per resolution set, in kResolutionSets order.
 * The sd copy is made by halving the hd image, or each hd frame before packing, so both sets come
 * from the same source pixels.
 */
#include "BundleOutput.h"

#include <filesystem>

#include "BundleLayout.h"
#include "Hashing.h"
#include "PngFile.h"

namespace fs = std::filesystem;

namespace assetgen {
namespace {

// Creates every missing folder on the way to the file's parent; a folder that already exists is
// not an error.
bool makeParent(const std::string& file, std::string& error)
{
    std::error_code ec;
    fs::create_directories(fs::path(file).parent_path(), ec);
    if (ec) error = "cannot create folder for " + file + ": " + ec.message();
    return !ec;
}

}  // namespace

std::string fileNameOf(const std::string& path)
{
    size_t slash = path.find_last_of('/');
    // Example: "pictures/g1-l2" gives "g1-l2"; a path with no slash is returned whole.
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool BundleOutput::writeBytes(const std::string& relative, const std::string& bytes, std::string& error) const
{
    std::string file = path(relative);
    if (!makeParent(file, error)) return false;
    if (!writeFileIfChanged(file, bytes)) {
        error = "cannot write " + file;
        return false;
    }
    return true;
}

bool BundleOutput::writeImage(const std::string& relative, const Image& image, std::string& error) const
{
    std::string file = path(relative);
    if (!makeParent(file, error)) return false;
    if (!writePng(file, image)) {
        error = "cannot write " + file;
        return false;
    }
    return true;
}

bool BundleOutput::writeImageSets(const std::string& relative, const Image& hd, std::string& error) const
{
    // && stops at the first failure, so sd is not attempted when hd fails, and error then names
    // the hd file.
    return writeImage(std::string("hd/") + relative, hd, error) &&
           writeImage(std::string("sd/") + relative, hd.halved(), error);
}

bool BundleOutput::writeSheetSets(const std::string& base, const std::vector<SheetFrame>& hdFrames,
                                  std::string& error) const
{
    // hd is written before sd, so a failure in the sd set leaves the hd pair already on disk.
    for (const ResolutionSet& set : kResolutionSets) {
        std::vector<SheetFrame> frames;
        // The hd set takes the frames as given; the halved set keeps every frame's name, so both
        // plists list the same frames.
        if (set.divisor == 1)
            frames = hdFrames;
        else
            for (const auto& f : hdFrames) frames.push_back({f.name, f.image.halved()});
        PackedSheet sheet = packSheet(frames);
        // An empty texture is how packSheet reports that the frames did not fit.
        if (sheet.texture.empty()) {
            error = "frames of " + base + " do not fit one sheet";
            return false;
        }
        std::string prefix = std::string(set.folder) + "/" + base;
        if (!writeImage(prefix + ".png", sheet.texture, error) ||
            !writeBytes(prefix + ".plist", sheet.plist(fileNameOf(base) + ".png"), error))
            return false;
    }
    return true;
}

}  // namespace assetgen
