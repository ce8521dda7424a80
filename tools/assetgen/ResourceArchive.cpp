/*
 * Packs every file staged under ".work/compressable/" into the resource archive and writes the
 * list file beside it. Entry names are sorted and dates are fixed, so the zip, the version and the
 * job key depend only on the names and contents. The zip is built in a ".tmp" file and renamed
 * into place only when every entry was added. Afterwards, each file in kBundleCopies is copied
 * from staging into the bundle.
 */
#include "ResourceArchive.h"

#include <zip.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "Hashing.h"

namespace fs = std::filesystem;

namespace assetgen {
namespace {

// The version is the first 16 hex digits of the hash.
const int kVersionDigits = 16;

bool isAlreadyCompressed(const std::string& name)
{
    // MP3 entries are stored uncompressed; every other entry is deflated at the best compression
    // level.
    return name.size() > 4 && name.compare(name.size() - 4, 4, ".mp3") == 0;
}

// One entry with a fixed date, so equal inputs give equal archives.
bool addEntry(zipFile archive, const std::string& name, const std::string& bytes)
{
    zip_fileinfo info = {};
    // Fixed date fields instead of the current time.
    info.tmz_date.tm_mday = 1;
    info.tmz_date.tm_year = 1980;
    const bool store = isAlreadyCompressed(name);
    if (zipOpenNewFileInZip64(archive, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, store ? 0 : Z_DEFLATED,
                              store ? 0 : Z_BEST_COMPRESSION, 0) != ZIP_OK)
        return false;
    const bool written = zipWriteInFileInZip(archive, bytes.data(), static_cast<unsigned>(bytes.size())) == ZIP_OK;
    // The entry is closed even when the write failed, and the result requires both steps to
    // succeed.
    return zipCloseFileInZip(archive) == ZIP_OK && written;
}

bool writeArchive(const BundleOutput& out, const std::vector<std::string>& names, std::string& error)
{
    const std::string target = out.path(kArchiveFile);
    const std::string temporary = target + ".tmp";
    std::error_code ec;
    fs::create_directories(fs::path(target).parent_path(), ec);
    zipFile archive = zipOpen64(temporary.c_str(), APPEND_STATUS_CREATE);
    if (!archive) {
        error = "cannot create " + temporary;
        return false;
    }
    bool ok = true;
    for (const std::string& name : names) {
        bool read = false;
        const std::string bytes = readFile(out.path(archivedPath(name)), &read);
        if (!read || !addEntry(archive, name, bytes)) {
            error = "cannot archive " + name;
            ok = false;
            break;
        }
    }
    // The archive is always closed, and closed before the rename, so a close failure also counts
    // as failure.
    ok = zipClose(archive, nullptr) == ZIP_OK && ok;
    if (ok && std::rename(temporary.c_str(), target.c_str()) != 0) {
        error = "cannot write " + target;
        ok = false;
    }
    // On any failure the temporary file is removed and the previous archive is left in place.
    if (!ok) std::remove(temporary.c_str());
    return ok;
}

}  // namespace

std::vector<std::string> stagedEntryNames(const BundleOutput& out)
{
    std::vector<std::string> names;
    const std::string root = out.path(archivedPath(""));
    std::error_code ec;
    // The error_code overloads end the walk instead of throwing, so a missing staging folder gives
    // no names.
    for (auto it = fs::recursive_directory_iterator(root, ec); it != fs::recursive_directory_iterator();
         it.increment(ec))
        if (it->is_regular_file(ec)) names.push_back(it->path().lexically_relative(root).generic_string());
    // Sorting makes the entry order and the version independent of the order the directory walk
    // returns.
    std::sort(names.begin(), names.end());
    return names;
}

std::string archiveJobKey(const BundleOutput& out, const std::string& toolHash)
{
    return StampHasher().add(toolHash).add(archiveVersion(out, stagedEntryNames(out))).hex();
}

std::string archiveVersion(const BundleOutput& out, const std::vector<std::string>& names)
{
    StampHasher hasher;
    // Both the name and the contents go into the hash, so renaming a file changes the version.
    for (const std::string& name : names) hasher.add(name).addFile(out.path(archivedPath(name)));
    return hasher.hex().substr(0, kVersionDigits);
}

bool buildResourceArchive(const BundleOutput& out, std::string& error)
{
    const std::vector<std::string> names = stagedEntryNames(out);
    // An empty staging folder counts as an error rather than producing an empty archive.
    if (names.empty()) {
        error = "nothing to archive";
        return false;
    }
    if (!writeArchive(out, names, error)) return false;
    std::string list = "Version: " + archiveVersion(out, names) + "\n";
    for (const std::string& name : names) list += name + "\n";
    if (!out.writeBytes(kArchiveListFile, list, error)) return false;
    // Each copy is read from its staged file and written to the same relative path in the bundle.
    for (const char* copy : kBundleCopies) {
        bool read = false;
        const std::string bytes = readFile(out.path(archivedPath(copy)), &read);
        if (!read || !out.writeBytes(copy, bytes, error)) {
            error = std::string("cannot copy ") + copy + " into the bundle";
            return false;
        }
    }
    return true;
}

}  // namespace assetgen
