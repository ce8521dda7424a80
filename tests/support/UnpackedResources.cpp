/*
 * Unpacks the generated bundle's zip archive into a temporary folder, once per test program.
 * minizip walks the archive entry by entry, and each entry's bytes are gathered in memory and then
 * written under the folder. unpackedResourceFolder keeps the folder alive in a static, so it lasts
 * for the rest of the program.
 */
#include "support/UnpackedResources.h"

#include <gtest/gtest.h>
#include <unzip.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "support/TempFolder.h"

namespace kz_test {
namespace {

bool unpackCurrentEntry(unzFile archive, const std::string& folder)
{
    char name[512];
    unz_file_info64 info = {};
    if (unzGetCurrentFileInfo64(archive, &info, name, sizeof(name), nullptr, 0, nullptr, 0) != UNZ_OK ||
        unzOpenCurrentFile(archive) != UNZ_OK) {
        return false;
    }
    std::string bytes;
    std::vector<char> buffer(65536);
    int read;
    // Reads in 64 KiB pieces until a read returns 0 at the end of the entry, or a negative error
    // code.
    while ((read = unzReadCurrentFile(archive, buffer.data(), static_cast<unsigned>(buffer.size()))) > 0) {
        bytes.append(buffer.data(), static_cast<size_t>(read));
    }
    // An entry counts only when the last read returned exactly 0 and closing it succeeded;
    // otherwise nothing is written for it.
    const bool complete = unzCloseCurrentFile(archive) == UNZ_OK && read == 0;
    if (complete) {
        const std::filesystem::path target = std::filesystem::path(folder) / name;
        std::filesystem::create_directories(target.parent_path());
        writeFile(target, bytes);
    }
    return complete;
}

bool unpackArchive(const std::string& archivePath, const std::string& folder)
{
    unzFile archive = unzOpen64(archivePath.c_str());
    if (!archive) return false;
    bool ok = unzGoToFirstFile(archive) == UNZ_OK;
    while (ok) {
        ok = unpackCurrentEntry(archive, folder);
        const int next = unzGoToNextFile(archive);
        // The end of the list ends the loop and keeps the last entry's result; any other failure
        // to advance makes ok false, which also ends it.
        if (next == UNZ_END_OF_LIST_OF_FILE) break;
        ok = ok && next == UNZ_OK;
    }
    unzClose(archive);
    return ok;
}

}  // namespace

const std::string& unpackedResourceFolder()
{
    static std::unique_ptr<TempFolder> folder;
    static std::string path;
    // Only the first call unpacks. If that fails, path stays empty, and later calls return it
    // without reporting the failure again.
    if (!folder) {
        folder = std::make_unique<TempFolder>();
        const std::string archive = std::string(KZ_BUNDLE_DIR) + "/compressable/compressed.zip";
        if (unpackArchive(archive, folder->path())) {
            path = folder->path();
        } else {
            ADD_FAILURE() << "cannot unpack " << archive;
        }
    }
    return path;
}

}  // namespace kz_test
