#pragma once
// The process's resident memory, as the system counts it, for tests and benchmarks.
#include <cstdlib>
#include <fstream>
#include <string>

namespace kz_test {

// Resident memory in MiB (VmRSS); 0 where /proc is not there.
inline double residentMiB()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmRSS:", 0) == 0) return std::atof(line.c_str() + 6) / 1024.0;
    }
    return 0.0;
}

}  // namespace kz_test
