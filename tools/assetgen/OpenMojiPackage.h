#pragma once
// The OpenMoji artwork package: fetched once with `npm pack`, checked against
// the integrity hash recorded in resources/, kept in the build's cache folder
// and unpacked beside it.
#include <string>

namespace assetgen {

struct OpenMojiSource {
    std::string version;    // e.g. "17.0.0"
    std::string integrity;  // "sha512-..." as the registry publishes it
};

// Reads "version" and "integrity" lines of resources/openmoji.txt.
bool readOpenMojiSource(const std::string& path, OpenMojiSource& out, std::string& error);

class OpenMojiPackage {
public:
    OpenMojiPackage(OpenMojiSource source, std::string cacheDir);
    // Fetches (when the cache lacks a good copy), verifies and unpacks.
    bool prepare(std::string& error);
    std::string tarballPath() const;
    std::string colorSvg(const std::string& code) const;
    std::string blackSvg(const std::string& code) const;
    std::string licensePath() const;

private:
    bool fetch(std::string& error);
    bool unpack(std::string& error);
    std::string unpackDir() const;

    OpenMojiSource source_;
    std::string cacheDir_;
};

}  // namespace assetgen
