#pragma once
// Builds resource archives and their lists for the unpacker's tests, and records what the
// unpacker hands to its delegate.

#include <string>
#include <vector>

#include "app/ResourceManagerDelegate.h"

namespace kz_test {

struct ArchiveEntry {
    std::string name;
    std::string bytes;
    // Stored entries keep their bytes as they are, so a test can damage them at a known place.
    bool stored = false;
};

// Writes a zip archive; false when it cannot be made.
bool writeZip(const std::string& path, const std::vector<ArchiveEntry>& entries);

// Puts "compressable/compressed.txt" (the version line, then `listed`, one a line) and
// "compressable/compressed.zip" (the entries) into `bundleFolder`.
void writeResourceBundle(const std::string& bundleFolder, const std::string& version,
                         const std::vector<std::string>& listed, const std::vector<ArchiveEntry>& entries);

// Every regular file below `folder`, as paths relative to it, sorted.
std::vector<std::string> filesBelow(const std::string& folder);

// Deterministic bytes that do not compress, `size` of them.
std::string noiseBytes(size_t size, unsigned seed);

class RecordingDelegate : public ResourceManagerDelegate {
public:
    void onResourcesProgress(float rate) override { rates.push_back(rate); }
    void onResourcesReady() override { ++ready; }
    void onResourcesFailed() override { ++failed; }

    std::vector<float> rates;
    int ready = 0;
    int failed = 0;
};

}  // namespace kz_test
