/*
 * Holds a tint whose components clamp keeps in 0..1; clamp returns the colour itself so it can end
 * an expression, multiplication works component by component, and equality compares floats
 * exactly.
 */
#pragma once
#include <algorithm>

namespace spine {

// An RGBA tint with components in 0..1.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;

    Color() = default;
    Color(float red, float green, float blue, float alpha) : r(red), g(green), b(blue), a(alpha) {}

    Color& clamp()
    {
        r = std::clamp(r, 0.0f, 1.0f);
        g = std::clamp(g, 0.0f, 1.0f);
        b = std::clamp(b, 0.0f, 1.0f);
        a = std::clamp(a, 0.0f, 1.0f);
        return *this;
    }

    Color operator*(const Color& other) const { return {r * other.r, g * other.g, b * other.b, a * other.a}; }
    bool operator==(const Color& other) const { return r == other.r && g == other.g && b == other.b && a == other.a; }
};

}  // namespace spine
