#pragma once
// A fresh folder under the system's temporary folder, removed with everything in it when the
// test ends, and whole-file reads and writes for the checks that go with it.

#include <filesystem>
#include <string>

namespace kz_test {

class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // The folder, ending in '/'.
    const std::string& path() const { return _path; }
    // A path inside the folder.
    std::filesystem::path operator/(const std::string& relative) const
    {
        return std::filesystem::path(_path) / relative;
    }

    // Writes `contents` to the relative `name`, creating folders on the way; returns the full path.
    std::string write(const std::string& name, const std::string& contents) const;

private:
    std::string _path;
};

// The whole file as bytes; empty when it cannot be read.
std::string readFile(const std::filesystem::path& path);
// Replaces the file with `contents`.
void writeFile(const std::filesystem::path& path, const std::string& contents);

}  // namespace kz_test
