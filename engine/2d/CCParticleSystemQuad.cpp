/*
 * Turns the base particle system's live particles into textured quads and draws them with one
 * triangles command per frame. The index list depends only on particle capacity, so it is rebuilt
 * only when capacity is set. Vertices are rebuilt from each particle's position, size, spin and
 * colour whenever the base class calls updateParticleQuads or the displayed opacity changes. draw
 * then pairs those vertices with the shared index list. Both lists are capped at
 * kMaxDrawnParticles so every index fits in an unsigned short.
 */
#include "2d/CCParticleSystemQuad.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "renderer/CCRenderer.h"
#include "renderer/CCTexture2D.h"

NS_CC_BEGIN

namespace {
// 16-bit indices reach 65536 vertices: 16384 particles per draw.
const int kMaxDrawnParticles = 16384;
}  // namespace

// With a capacity of zero, resizeIndices yields an empty index list until setTotalParticles is
// called.
ParticleSystemQuad* ParticleSystemQuad::create() { return createWithTotalParticles(0); }

ParticleSystemQuad* ParticleSystemQuad::create(const std::string& filename)
{
    // With nothrow new a failed allocation gives null, and the delete below is then a no-op; a
    // failed init is deleted directly because autorelease was never called.
    auto* system = new (std::nothrow) ParticleSystemQuad();
    if (system && system->initWithFile(filename)) {
        system->autorelease();
        return system;
    }
    delete system;
    return nullptr;
}

ParticleSystemQuad* ParticleSystemQuad::create(ValueMap& dictionary)
{
    auto* system = new (std::nothrow) ParticleSystemQuad();
    if (system && system->initWithDictionary(dictionary, "")) {
        system->autorelease();
        return system;
    }
    delete system;
    return nullptr;
}

ParticleSystemQuad* ParticleSystemQuad::createWithTotalParticles(int numberOfParticles)
{
    auto* system = new (std::nothrow) ParticleSystemQuad();
    if (system && system->initWithTotalParticles(numberOfParticles)) {
        system->autorelease();
        return system;
    }
    delete system;
    return nullptr;
}

bool ParticleSystemQuad::initWithTotalParticles(int numberOfParticles)
{
    if (!ParticleSystem::initWithTotalParticles(numberOfParticles)) return false;
    // Indices depend only on capacity, so they are built here once instead of every frame.
    resizeIndices();
    return true;
}

void ParticleSystemQuad::setTotalParticles(int totalParticles)
{
    ParticleSystem::setTotalParticles(totalParticles);
    // Must run after the base setter, because resizeIndices reads the new _totalParticles.
    resizeIndices();
}

void ParticleSystemQuad::resizeIndices()
{
    // For example, a capacity of 20000 gives 16384 quads and 98304 indices; the largest index is
    // 16383*4+3 = 65535, the top of the unsigned short range.
    int quads = std::min(_totalParticles, kMaxDrawnParticles);
    _indices.resize(static_cast<size_t>(quads) * 6);
    for (int i = 0; i < quads; ++i) {
        auto base = static_cast<unsigned short>(i * 4);
        unsigned short* index = &_indices[static_cast<size_t>(i) * 6];
        // Two triangles, (0,1,2) and (3,2,1), share the 1-2 diagonal, matching the top-left,
        // bottom-left, top-right, bottom-right vertex order written in updateParticleQuads.
        index[0] = base;
        index[1] = static_cast<unsigned short>(base + 1);
        index[2] = static_cast<unsigned short>(base + 2);
        index[3] = static_cast<unsigned short>(base + 3);
        index[4] = static_cast<unsigned short>(base + 2);
        index[5] = static_cast<unsigned short>(base + 1);
    }
}

void ParticleSystemQuad::updateDisplayedOpacity(GLubyte parentOpacity)
{
    ParticleSystem::updateDisplayedOpacity(parentOpacity);
    updateParticleQuads();
}

void ParticleSystemQuad::updateParticleQuads()
{
    // Live particles past the cap get no vertices, so the vertex list never outgrows what 16-bit
    // indices can address.
    int count = std::min(_particleCount, kMaxDrawnParticles);
    _vertices.resize(static_cast<size_t>(count) * 4);
    const float nodeOpacity = _displayedOpacity / 255.0f;
    // One inverse per frame rather than one per particle.
    const Mat4 worldToNode = _positionType == PositionType::FREE ? getWorldToNodeTransform() : Mat4::IDENTITY;
    for (int i = 0; i < count; ++i) {
        const tParticle& p = _particles[static_cast<size_t>(i)];
        // For example, particle alpha 0.8 with displayed opacity 128 gives 0.8 * 0.502 ≈ 0.40.
        float alpha = std::max(0.0f, std::min(1.0f, p.color.a)) * nodeOpacity;
        // With opacityModifyRGB the RGB is premultiplied: red 1.0 at alpha 0.4 becomes byte 102,
        // because channel truncates 0.4 * 255.
        float tint = _opacityModifyRGB ? alpha : 1.0f;
        auto channel = [](float value) { return static_cast<uint8_t>(std::max(0.0f, std::min(1.0f, value)) * 255.0f); };
        Color4B color(channel(p.color.r * tint), channel(p.color.g * tint), channel(p.color.b * tint), channel(alpha));

        // For position types other than FREE, drawPosition receives the identity matrix.
        Vec2 center = drawPosition(p, worldToNode);
        float half = p.size / 2.0f;
        // Clockwise spin on screen.
        float radians = -CC_DEGREES_TO_RADIANS(p.rotation);
        float c = std::cos(radians), s = std::sin(radians);
        // Rotates the offset (x, y) by the angle around the centre. At rotation 90, c = 0 and s =
        // -1, so corner(half, half) lands at (cx+half, cy-half), moving the top-right corner to
        // the bottom-right.
        auto corner = [&](float x, float y) { return Vec3(center.x + x * c - y * s, center.y + x * s + y * c, 0.0f); };
        V3F_C4B_T2F* quad = &_vertices[static_cast<size_t>(i) * 4];
        // Texture v runs from 0 at the top edge to 1 at the bottom.
        quad[0] = {corner(-half, half), color, Tex2F(0, 0)};   // top left
        quad[1] = {corner(-half, -half), color, Tex2F(0, 1)};  // bottom left
        quad[2] = {corner(half, half), color, Tex2F(1, 0)};    // top right
        quad[3] = {corner(half, -half), color, Tex2F(1, 1)};   // bottom right
    }
}

void ParticleSystemQuad::draw(Renderer* renderer, const Mat4& transform, uint32_t flags)
{
    // Nothing is submitted without a texture or while no particles are live.
    if (!_texture || _vertices.empty()) return;
    TrianglesCommand::Triangles triangles;
    triangles.verts = _vertices.data();
    triangles.vertCount = static_cast<int>(_vertices.size());
    triangles.indices = _indices.data();
    // Six indices for every four vertices: 10 particles give 40 vertices and 60 indices.
    triangles.indexCount = triangles.vertCount / 4 * 6;
    // The command is a member rather than a local because the renderer is given its address.
    _command.init(_globalZOrder, _texture, _blendFunc, triangles, transform, flags);
    renderer->addCommand(&_command);
}

NS_CC_END
