#pragma once
// Builds the whole bundle. Work is split into jobs (one per picture, one per
// voice, the shared images, the sounds, the previews of each pack...); each
// job has a key made of the hashes of its inputs and of the tool itself, and
// runs only when its key differs from the one stamped after its last run.
#include <string>

namespace assetgen {

struct BuildOptions {
    std::string resourcesDir;  // the project's resources/
    std::string outputDir;     // the bundle
    std::string cacheDir;      // downloads kept between builds
    int threads = 0;           // 0: one per core
};

struct BuildFigures {
    double seconds = 0;
    int jobsRun = 0, jobsSkipped = 0;
    long long bundleBytes = 0;
    int fileCount = 0;
};

// Returns false (with a message on standard error) when anything failed.
bool buildBundle(const BuildOptions& options, BuildFigures& figures);

}  // namespace assetgen
