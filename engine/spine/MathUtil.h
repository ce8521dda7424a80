#pragma once
#include <cmath>

namespace spine {

constexpr float kDegRad = 3.14159265358979323846f / 180.0f;
constexpr float kRadDeg = 180.0f / 3.14159265358979323846f;

inline float cosDeg(float degrees) { return std::cos(degrees * kDegRad); }
inline float sinDeg(float degrees) { return std::sin(degrees * kDegRad); }

// An angle difference brought into [-180, 180): the shorter way round.
inline float wrapDegrees(float degrees) { return degrees - 360.0f * std::floor((degrees + 180.0f) / 360.0f); }

}  // namespace spine
