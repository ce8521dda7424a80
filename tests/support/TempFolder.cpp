/*
 * Makes a unique folder with mkdtemp under the system temporary folder and removes the whole tree
 * on destruction. readFile and writeFile move whole files as raw bytes.
 */
#include "support/TempFolder.h"

#include <stdlib.h>

#include <cstdio>
#include <fstream>
#include <iterator>

namespace kz_test {

TempFolder::TempFolder()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "kz-test-XXXXXX").string();
    // mkdtemp replaces the XXXXXX in place, so pattern becomes the real folder name.
    if (!mkdtemp(pattern.data())) {
        // Every check after this would be about the wrong folder.
        std::perror("TempFolder: mkdtemp");
        std::abort();
    }
    _path = pattern + "/";
}

TempFolder::~TempFolder()
{
    std::error_code ignored;
    // Errors are swallowed, so a folder that is already gone does not throw from the destructor.
    std::filesystem::remove_all(_path, ignored);
}

std::string TempFolder::write(const std::string& name, const std::string& contents) const
{
    const std::filesystem::path full = *this / name;
    std::filesystem::create_directories(full.parent_path());
    writeFile(full, contents);
    return full.string();
}

std::string readFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeFile(const std::filesystem::path& path, const std::string& contents)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << contents;
}

}  // namespace kz_test
