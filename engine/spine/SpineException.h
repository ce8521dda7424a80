#pragma once
#include <stdexcept>
#include <string>

namespace spine {

// Thrown by SkeletonAnimation::createWithJsonFile when the skeleton or its atlas is missing or
// cannot be read. The one exception type of this module.
class SpineException : public std::runtime_error {
public:
    explicit SpineException(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace spine
