/*
 * Builds on-disk fixtures for the unpacker tests. writeResourceBundle writes the version list and
 * hands the entries to writeZip, which adds them in order through minizip and reports whether
 * every call succeeded. filesBelow lists what a run left behind, and noiseBytes makes payloads
 * that do not shrink when compressed.
 */
#include "ResourceBundleFixture.h"

#include <zip.h>

#include <algorithm>
#include <filesystem>

#include "support/TempFolder.h"

namespace fs = std::filesystem;

namespace kz_test {

bool writeZip(const std::string& path, const std::vector<ArchiveEntry>& entries)
{
    // Parent folders are made first, so a path into a fresh bundle folder can be opened.
    fs::create_directories(fs::path(path).parent_path());
    zipFile archive = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
    if (!archive) return false;
    bool ok = true;
    for (const ArchiveEntry& entry : entries) {
        zip_fileinfo info = {};
        // Stored entries use method 0 and level 0, so their bytes sit verbatim in the archive.
        // Once a call fails, ok stays false, the remaining calls are skipped, and the archive is
        // still closed.
        ok = ok && zipOpenNewFileInZip64(archive, entry.name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr,
                                         entry.stored ? 0 : Z_DEFLATED, entry.stored ? 0 : Z_DEFAULT_COMPRESSION,
                                         1) == ZIP_OK;
        ok =
            ok && zipWriteInFileInZip(archive, entry.bytes.data(), static_cast<unsigned>(entry.bytes.size())) == ZIP_OK;
        ok = ok && zipCloseFileInZip(archive) == ZIP_OK;
    }
    return zipClose(archive, nullptr) == ZIP_OK && ok;
}

void writeResourceBundle(const std::string& bundleFolder, const std::string& version,
                         const std::vector<std::string>& listed, const std::vector<ArchiveEntry>& entries)
{
    std::string list = "Version: " + version + "\n";
    for (const std::string& name : listed) list += name + "\n";
    fs::create_directories(fs::path(bundleFolder) / "compressable");
    writeFile(fs::path(bundleFolder) / "compressable/compressed.txt", list);
    writeZip(bundleFolder + "/compressable/compressed.zip", entries);
}

std::vector<std::string> filesBelow(const std::string& folder)
{
    std::vector<std::string> files;
    std::error_code error;
    // Errors go into error, so a missing folder yields an empty list instead of throwing.
    for (auto it = fs::recursive_directory_iterator(folder, error); it != fs::recursive_directory_iterator();
         it.increment(error)) {
        if (it->is_regular_file(error)) files.push_back(it->path().lexically_relative(folder).generic_string());
    }
    std::sort(files.begin(), files.end());
    return files;
}

std::string noiseBytes(size_t size, unsigned seed)
{
    std::string bytes(size, '\0');
    // The seed is scaled first so nearby seeds start far apart. Each byte is the top eight bits of
    // one linear congruential step.
    unsigned state = seed * 2654435761u + 1;
    for (char& byte : bytes) {
        state = state * 1664525u + 1013904223u;
        byte = static_cast<char>(state >> 24);
    }
    return bytes;
}

}  // namespace kz_test
