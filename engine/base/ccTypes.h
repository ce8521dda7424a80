/*
 * Defines the engine's colour, texture-coordinate, blend-function and vertex types. The three
 * colour types convert into each other: bytes become floats by dividing by 255, and floats become
 * bytes by multiplying by 255 and truncating. Converting to Color3B drops the alpha. Each vertex
 * struct pairs a position with a Color4B and a Tex2F, and a quad bundles four such vertices.
 */
#pragma once
#include <cstdint>
#include <string>

#include "math/CCGeometry.h"
#include "platform/CCPlatformMacros.h"

// GL blend factor values, so headers need no GL include.
#ifndef GL_ZERO
#define GL_ZERO 0
// The whole block is keyed on GL_ZERO alone, so when the GL headers came first, none of these
// values is redefined.
#define GL_ONE 1
#define GL_SRC_COLOR 0x0300
#define GL_ONE_MINUS_SRC_COLOR 0x0301
#define GL_SRC_ALPHA 0x0302
#define GL_ONE_MINUS_SRC_ALPHA 0x0303
#define GL_DST_ALPHA 0x0304
#define GL_ONE_MINUS_DST_ALPHA 0x0305
#define GL_DST_COLOR 0x0306
#define GL_ONE_MINUS_DST_COLOR 0x0307
#endif

NS_CC_BEGIN

struct Color4B;
struct Color4F;

struct Color3B {
    uint8_t r = 0, g = 0, b = 0;
    Color3B() = default;
    Color3B(uint8_t rr, uint8_t gg, uint8_t bb) : r(rr), g(gg), b(bb) {}
    explicit Color3B(const Color4B& color);
    explicit Color3B(const Color4F& color);
    bool operator==(const Color3B& o) const { return r == o.r && g == o.g && b == o.b; }
    bool operator!=(const Color3B& o) const { return !(*this == o); }
    bool equals(const Color3B& o) const { return *this == o; }

    static const Color3B WHITE, YELLOW, BLUE, GREEN, RED, MAGENTA, BLACK, ORANGE, GRAY;
};

struct Color4B {
    uint8_t r = 0, g = 0, b = 0, a = 0;
    Color4B() = default;
    Color4B(uint8_t rr, uint8_t gg, uint8_t bb, uint8_t aa) : r(rr), g(gg), b(bb), a(aa) {}
    // Alpha defaults to 255, which is fully opaque.
    explicit Color4B(const Color3B& color, uint8_t alpha = 255) : r(color.r), g(color.g), b(color.b), a(alpha) {}
    explicit Color4B(const Color4F& color);
    bool operator==(const Color4B& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
    bool operator!=(const Color4B& o) const { return !(*this == o); }

    static const Color4B WHITE, YELLOW, BLUE, GREEN, RED, MAGENTA, BLACK, ORANGE, GRAY;
};

struct Color4F {
    float r = 0.0f, g = 0.0f, b = 0.0f, a = 0.0f;
    Color4F() = default;
    Color4F(float rr, float gg, float bb, float aa) : r(rr), g(gg), b(bb), a(aa) {}
    // Alpha defaults to 1.0, fully opaque. Each byte channel becomes channel / 255, so 128 gives
    // about 0.502.
    explicit Color4F(const Color3B& c, float alpha = 1.0f) : r(c.r / 255.0f), g(c.g / 255.0f), b(c.b / 255.0f), a(alpha)
    {}
    explicit Color4F(const Color4B& c) : r(c.r / 255.0f), g(c.g / 255.0f), b(c.b / 255.0f), a(c.a / 255.0f) {}
    bool operator==(const Color4F& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
    bool operator!=(const Color4F& o) const { return !(*this == o); }

    static const Color4F WHITE, YELLOW, BLUE, GREEN, RED, MAGENTA, BLACK, ORANGE, GRAY;
};

inline Color3B::Color3B(const Color4B& c) : r(c.r), g(c.g), b(c.b) {}
// This truncates rather than rounds: 0.5 * 255 = 127.5 becomes 127.
inline Color3B::Color3B(const Color4F& c)
    : r(static_cast<uint8_t>(c.r * 255)), g(static_cast<uint8_t>(c.g * 255)), b(static_cast<uint8_t>(c.b * 255))
{}
inline Color4B::Color4B(const Color4F& c)
    : r(static_cast<uint8_t>(c.r * 255)),
      g(static_cast<uint8_t>(c.g * 255)),
      b(static_cast<uint8_t>(c.b * 255)),
      a(static_cast<uint8_t>(c.a * 255))
{}

struct Tex2F {
    float u = 0.0f, v = 0.0f;
    Tex2F() = default;
    Tex2F(float uu, float vv) : u(uu), v(vv) {}
};

struct BlendFunc {
    unsigned int src;
    unsigned int dst;
    bool operator==(const BlendFunc& o) const { return src == o.src && dst == o.dst; }
    bool operator!=(const BlendFunc& o) const { return !(*this == o); }
    // Orders by src first and dst second, so {GL_ONE, GL_ZERO} comes before {GL_SRC_ALPHA,
    // GL_ZERO}.
    bool operator<(const BlendFunc& o) const { return src < o.src || (src == o.src && dst < o.dst); }

    static const BlendFunc DISABLE;
    static const BlendFunc ALPHA_PREMULTIPLIED;
    static const BlendFunc ALPHA_NON_PREMULTIPLIED;
    static const BlendFunc ADDITIVE;
};

enum class TextHAlignment { LEFT, CENTER, RIGHT };
enum class TextVAlignment { TOP, CENTER, BOTTOM };

// Vertex layouts the renderer batches: position, colour, texture coordinate.
struct V2F_C4B_T2F {
    // The field order sets the memory layout, so reordering the fields changes the byte offsets of
    // the colour and texture coordinates.
    Vec2 vertices;
    Color4B colors;
    Tex2F texCoords;
};

struct V3F_C4B_T2F {
    Vec3 vertices;
    Color4B colors;
    Tex2F texCoords;
};

// A sprite quad in the engine's corner order: top-left, bottom-left, top-right, bottom-right.
struct V3F_C4B_T2F_Quad {
    V3F_C4B_T2F tl;
    V3F_C4B_T2F bl;
    V3F_C4B_T2F tr;
    V3F_C4B_T2F br;
};

NS_CC_END
