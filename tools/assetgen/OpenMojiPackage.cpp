/*
 * Fetches a pinned OpenMoji release into a cache folder and exposes its SVGs and licence.
 * readOpenMojiSource fills in the version and hash that every path and check uses. prepare reuses
 * a cached tarball whose hash matches; otherwise it fetches one with npm. It then hashes the
 * tarball again before unpacking. unpack skips extraction when a marker in the unpack folder
 * already holds the expected hash. The path getters only build names, and those files exist only
 * after prepare succeeds.
 */
#include "OpenMojiPackage.h"

#include <filesystem>
#include <sstream>

#include "Hashing.h"
#include "ProcessRunner.h"

namespace fs = std::filesystem;

namespace assetgen {

bool readOpenMojiSource(const std::string& path, OpenMojiSource& out, std::string& error)
{
    bool ok = false;
    std::istringstream in(readFile(path, &ok));
    if (!ok) {
        error = "cannot read " + path;
        return false;
    }
    std::string line;
    // Only the first two words of each line count. A later line with the same key replaces an
    // earlier value, and other keys are ignored.
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string key, value;
        words >> key >> value;
        if (key == "version") out.version = value;
        if (key == "integrity") out.integrity = value;
    }
    // rfind at position 0 is a prefix test, so "sha512-abc" passes and "sha256-abc" fails.
    if (out.version.empty() || out.integrity.rfind("sha512-", 0) != 0) {
        error = path + ": needs a version line and a sha512 integrity line";
        return false;
    }
    return true;
}

OpenMojiPackage::OpenMojiPackage(OpenMojiSource source, std::string cacheDir)
    : source_(std::move(source)), cacheDir_(std::move(cacheDir))
{}

std::string OpenMojiPackage::tarballPath() const { return cacheDir_ + "/openmoji-" + source_.version + ".tgz"; }

std::string OpenMojiPackage::unpackDir() const { return cacheDir_ + "/openmoji-" + source_.version; }

std::string OpenMojiPackage::colorSvg(const std::string& code) const
{
    return unpackDir() + "/package/color/svg/" + code + ".svg";
}

std::string OpenMojiPackage::blackSvg(const std::string& code) const
{
    return unpackDir() + "/package/black/svg/" + code + ".svg";
}

std::string OpenMojiPackage::licensePath() const { return unpackDir() + "/package/LICENSE.txt"; }

bool OpenMojiPackage::prepare(std::string& error)
{
    std::error_code ec;
    fs::create_directories(cacheDir_, ec);
    bool cached = fs::exists(tarballPath()) && fileIntegritySha512(tarballPath()) == source_.integrity;
    if (!cached && !fetch(error)) return false;
    // The hash is taken again after a cache hit or a fresh fetch alike, so a download that does
    // not match is caught here.
    std::string actual = fileIntegritySha512(tarballPath());
    if (actual != source_.integrity) {
        // Removing the bad tarball makes the next run fetch anew instead of failing on the same
        // file.
        fs::remove(tarballPath(), ec);
        error = "openmoji " + source_.version + ": integrity mismatch (expected " + source_.integrity + ", got " +
                actual + "); the download was discarded";
        return false;
    }
    return unpack(error);
}

bool OpenMojiPackage::fetch(std::string& error)
{
    std::string spec = "openmoji@" + source_.version;
    ProcessResult r =
        runProcess({"npm", "pack", spec, "--ignore-scripts", "--silent", "--pack-destination", cacheDir_});
    // Success also needs the tarball under the exact name tarballPath builds from the version.
    if (r.exitCode != 0 || !fs::exists(tarballPath())) {
        error = "npm pack " + spec + " failed: " + r.output;
        return false;
    }
    return true;
}

bool OpenMojiPackage::unpack(std::string& error)
{
    std::string marker = unpackDir() + "/.integrity";
    bool ok = false;
    // The marker holds the hash of the tarball last unpacked; a match skips extraction entirely.
    if (readFile(marker, &ok) == source_.integrity && ok) return true;
    std::error_code ec;
    fs::remove_all(unpackDir(), ec);
    fs::create_directories(unpackDir(), ec);
    // Only the two SVG folders and the licence are extracted, into a freshly emptied folder.
    ProcessResult r = runProcess({"tar", "-xzf", tarballPath(), "-C", unpackDir(), "--no-same-owner",
                                  "package/color/svg", "package/black/svg", "package/LICENSE.txt"});
    if (r.exitCode != 0) {
        error = "cannot unpack " + tarballPath() + ": " + r.output;
        return false;
    }
    // The marker is written last, so an extraction that stopped early is redone on the next run.
    return writeFile(marker, source_.integrity);
}

}  // namespace assetgen
