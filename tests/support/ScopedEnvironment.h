#pragma once
// Environment variables changed for one test and put back as they were when it ends (set
// again, or unset if they were not set), whatever the test did to them meanwhile.

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kz_test {

class ScopedEnvironment {
public:
    ScopedEnvironment() = default;
    ~ScopedEnvironment();
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

    void set(const std::string& name, const std::string& value);
    void unset(const std::string& name);
    // Remembers the variable without changing it, for code under test that changes it.
    void keep(const std::string& name);

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> _saved;
};

// The variable's value, or `fallback` when it is not set.
std::string environmentOr(const char* name, const std::string& fallback);

}  // namespace kz_test
