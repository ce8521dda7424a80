#pragma once
// Digests for the download check and for the stamps that decide what to rebuild.
#include <string>
#include <vector>

namespace assetgen {

// "sha512-<base64>" of a file, the form npm publishes as a package's integrity.
std::string fileIntegritySha512(const std::string& path);
std::string sha256Hex(const std::string& data);
std::string readFile(const std::string& path, bool* ok = nullptr);
bool writeFile(const std::string& path, const std::string& data);
// Writes only when the content differs, so unchanged outputs keep their time.
bool writeFileIfChanged(const std::string& path, const std::string& data);

// Collects text and file contents into one digest.
class StampHasher {
public:
    StampHasher& add(const std::string& text);
    StampHasher& addFile(const std::string& path);
    std::string hex() const;

private:
    std::string material_;
};

}  // namespace assetgen
