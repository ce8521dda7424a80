/*
 * Records each variable's value before its first change and writes those values back on
 * destruction.
 */
#include "support/ScopedEnvironment.h"

#include <stdlib.h>

#include <algorithm>

namespace kz_test {

ScopedEnvironment::~ScopedEnvironment()
{
    // Values are restored newest first. Because keep records each name only once, every variable
    // ends at the value it had before its first change.
    for (auto it = _saved.rbegin(); it != _saved.rend(); ++it) {
        if (it->second) {
            setenv(it->first.c_str(), it->second->c_str(), 1);
        } else {
            unsetenv(it->first.c_str());
        }
    }
}

void ScopedEnvironment::keep(const std::string& name)
{
    auto sameName = [&name](const auto& saved) { return saved.first == name; };
    // A later call keeps the first record. After set("A", "1") and then set("A", "2"), A still
    // returns to its original value.
    if (std::any_of(_saved.begin(), _saved.end(), sameName)) {
        return;
    }
    const char* value = getenv(name.c_str());
    _saved.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
}

void ScopedEnvironment::set(const std::string& name, const std::string& value)
{
    keep(name);
    setenv(name.c_str(), value.c_str(), 1);
}

void ScopedEnvironment::unset(const std::string& name)
{
    keep(name);
    unsetenv(name.c_str());
}

std::string environmentOr(const char* name, const std::string& fallback)
{
    const char* value = getenv(name);
    return value ? value : fallback;
}

}  // namespace kz_test
