#pragma once
#include <vector>

#include "2d/CCParticleSystem.h"
#include "renderer/CCTrianglesCommand.h"

NS_CC_BEGIN

// Draws every live particle as a square of the whole texture, turned by its spin, in one command.
// The node's displayed opacity scales every particle, so a cascading parent can fade them.
class ParticleSystemQuad : public ParticleSystem {
public:
    static ParticleSystemQuad* create();
    static ParticleSystemQuad* create(const std::string& filename);
    static ParticleSystemQuad* create(ValueMap& dictionary);
    static ParticleSystemQuad* createWithTotalParticles(int numberOfParticles);

    bool initWithTotalParticles(int numberOfParticles) override;
    void setTotalParticles(int totalParticles) override;
    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;
    std::string getDescription() const override { return "ParticleSystemQuad"; }

    // Vertex data as last built (four per live particle): for tests.
    const std::vector<V3F_C4B_T2F>& getVertices() const { return _vertices; }

protected:
    ParticleSystemQuad() = default;
    void updateParticleQuads() override;
    void updateDisplayedOpacity(GLubyte parentOpacity) override;
    void resizeIndices();

    std::vector<V3F_C4B_T2F> _vertices;
    std::vector<unsigned short> _indices;
    TrianglesCommand _command;
};

NS_CC_END
