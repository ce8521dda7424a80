/*
 * Maps emitter property names onto ParticleSystem setters, and each handler sends names it does
 * not claim to NodeLoader's version. The value/variance pairs share one table searched by name, so
 * adding such a property means adding one row. An out-of-range emitter mode and a missing texture
 * are logged with the current file name, and the emitter keeps its existing setting.
 */
#include "cocosbuilder/CCParticleSystemQuadLoader.h"

#include <cstring>

#include "base/CCConsole.h"
#include "cocosbuilder/CCBReader.h"

using namespace cocos2d;

namespace cocosbuilder {

namespace {

// The (value, variance) pairs of an emitter and where each half goes.
struct FloatVarSetters {
    // Compared with the property name by strcmp, so it must match the file's key exactly.
    const char* name;
    void (ParticleSystem::*value)(float);
    void (ParticleSystem::*variance)(float);
};

// Twelve rows, searched in order for the first name that matches. For "speed" with floatVar {100,
// 20}, setSpeed(100) and setSpeedVar(20) are called.
const FloatVarSetters kFloatVarSetters[] = {
    {"life", &ParticleSystem::setLife, &ParticleSystem::setLifeVar},
    {"startSize", &ParticleSystem::setStartSize, &ParticleSystem::setStartSizeVar},
    {"endSize", &ParticleSystem::setEndSize, &ParticleSystem::setEndSizeVar},
    {"startSpin", &ParticleSystem::setStartSpin, &ParticleSystem::setStartSpinVar},
    {"endSpin", &ParticleSystem::setEndSpin, &ParticleSystem::setEndSpinVar},
    {"angle", &ParticleSystem::setAngle, &ParticleSystem::setAngleVar},
    {"speed", &ParticleSystem::setSpeed, &ParticleSystem::setSpeedVar},
    {"tangentialAccel", &ParticleSystem::setTangentialAccel, &ParticleSystem::setTangentialAccelVar},
    {"radialAccel", &ParticleSystem::setRadialAccel, &ParticleSystem::setRadialAccelVar},
    {"startRadius", &ParticleSystem::setStartRadius, &ParticleSystem::setStartRadiusVar},
    {"endRadius", &ParticleSystem::setEndRadius, &ParticleSystem::setEndRadiusVar},
    {"rotatePerSecond", &ParticleSystem::setRotatePerSecond, &ParticleSystem::setRotatePerSecondVar},
};

}  // namespace

void ParticleSystemQuadLoader::onHandlePropTypeIntegerLabeled(Node* node, Node* parent, const char* propertyName,
                                                              int integerLabeled, CCBReader* reader)
{
    // Only 0 and 1 are cast to ParticleSystem::Mode. Any other value, such as 2, is logged and the
    // mode is left as it was.
    if (strcmp(propertyName, "emitterMode") != 0) {
        NodeLoader::onHandlePropTypeIntegerLabeled(node, parent, propertyName, integerLabeled, reader);
    } else if (integerLabeled == 0 || integerLabeled == 1) {
        typed(node)->setEmitterMode(static_cast<ParticleSystem::Mode>(integerLabeled));
    } else {
        log("CCBReader: %s: unknown emitter mode %d; gravity mode kept", reader->getCurrentFileName().c_str(),
            integerLabeled);
    }
}

void ParticleSystemQuadLoader::onHandlePropTypePoint(Node* node, Node* parent, const char* propertyName, Vec2 point,
                                                     CCBReader* reader)
{
    // posVar is the spread of spawn positions; gravity is set whatever the current emitter mode.
    if (strcmp(propertyName, "posVar") == 0) {
        typed(node)->setPosVar(point);
    } else if (strcmp(propertyName, "gravity") == 0) {
        typed(node)->setGravity(point);
    } else {
        NodeLoader::onHandlePropTypePoint(node, parent, propertyName, point, reader);
    }
}

void ParticleSystemQuadLoader::onHandlePropTypeFloat(Node* node, Node* parent, const char* propertyName, float value,
                                                     CCBReader* reader)
{
    // Both are set directly. totalParticles, handled below, is the one property that touches the
    // rate as well.
    if (strcmp(propertyName, "emissionRate") == 0) {
        typed(node)->setEmissionRate(value);
    } else if (strcmp(propertyName, "duration") == 0) {
        typed(node)->setDuration(value);
    } else {
        NodeLoader::onHandlePropTypeFloat(node, parent, propertyName, value, reader);
    }
}

void ParticleSystemQuadLoader::onHandlePropTypeInteger(Node* node, Node* parent, const char* propertyName, int integer,
                                                       CCBReader* reader)
{
    if (strcmp(propertyName, "totalParticles") != 0) {
        NodeLoader::onHandlePropTypeInteger(node, parent, propertyName, integer, reader);
        return;
    }
    // Changing the capacity re-derives the rate from the life; a rate the file already gave
    // stands, whatever the order of the two properties.
    ParticleSystemQuad* system = typed(node);
    // Example: with emissionRate 50 already read, the rate read is 50, setTotalParticles(200)
    // rewrites it, and 50 is set back. If the rate read is 0 or less, the value derived by
    // setTotalParticles stays.
    float rate = system->getEmissionRate();
    system->setTotalParticles(integer);
    if (rate > 0.0f) {
        system->setEmissionRate(rate);
    }
}

void ParticleSystemQuadLoader::onHandlePropTypeFloatVar(Node* node, Node* parent, const char* propertyName,
                                                        float* floatVar, CCBReader* reader)
{
    // A linear strcmp walk over the table; if nothing matches, the property falls through to
    // NodeLoader.
    for (const FloatVarSetters& setters : kFloatVarSetters) {
        if (strcmp(propertyName, setters.name) == 0) {
            (typed(node)->*setters.value)(floatVar[0]);
            (typed(node)->*setters.variance)(floatVar[1]);
            return;
        }
    }
    NodeLoader::onHandlePropTypeFloatVar(node, parent, propertyName, floatVar, reader);
}

void ParticleSystemQuadLoader::onHandlePropTypeColor4FVar(Node* node, Node* parent, const char* propertyName,
                                                          Color4F* colorVar, CCBReader* reader)
{
    // Only these two names are claimed; each sets the colour and then its variance.
    if (strcmp(propertyName, "startColor") == 0) {
        typed(node)->setStartColor(colorVar[0]);
        typed(node)->setStartColorVar(colorVar[1]);
    } else if (strcmp(propertyName, "endColor") == 0) {
        typed(node)->setEndColor(colorVar[0]);
        typed(node)->setEndColorVar(colorVar[1]);
    } else {
        NodeLoader::onHandlePropTypeColor4FVar(node, parent, propertyName, colorVar, reader);
    }
}

void ParticleSystemQuadLoader::onHandlePropTypeTexture(Node* node, Node* parent, const char* propertyName,
                                                       Texture2D* texture, CCBReader* reader)
{
    // Other texture-typed names go up the chain; only "texture" is applied to the emitter.
    if (strcmp(propertyName, "texture") != 0) {
        NodeLoader::onHandlePropTypeTexture(node, parent, propertyName, texture, reader);
    } else if (texture != nullptr) {
        // Emitters drawn from an editor texture glow: additive, over any blend given before.
        typed(node)->setTexture(texture);
        // Set after the texture, so this handler always leaves an emitter with a texture in
        // additive blending.
        typed(node)->setBlendAdditive(true);
    } else {
        // With no texture, nothing is set on the emitter; only the log line records it.
        log("CCBReader: %s: particle texture missing; the emitter is not drawn", reader->getCurrentFileName().c_str());
    }
}

}  // namespace cocosbuilder
