#pragma once
// Runs helper programs (npm, tar, espeak-ng, lame) with an argument vector,
// never through a shell, so names and texts cannot change the command.
#include <string>
#include <vector>

namespace assetgen {

struct ProcessResult {
    int exitCode = -1;
    std::string output;  // standard output and error together
};

ProcessResult runProcess(const std::vector<std::string>& argv, const std::string& workingDir = "");

}  // namespace assetgen
