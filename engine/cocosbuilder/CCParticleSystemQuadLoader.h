/*
 * Declares the loader for CCParticleSystemQuad nodes. It inherits createNode and every handler it
 * does not override from BlendedNodeLoader<ParticleSystemQuad>. The seven handlers overridden here
 * route emitter-specific names to ParticleSystem setters and send every other name up the chain.
 */
#pragma once
// Particle emitters laid out in the editor: an empty system whose every setting comes from the
// file's properties.
#include "2d/CCParticleSystemQuad.h"
#include "cocosbuilder/CCTypedNodeLoader.h"

namespace cocosbuilder {

class ParticleSystemQuadLoader : public BlendedNodeLoader<cocos2d::ParticleSystemQuad> {
public:
    // An autoreleased instance, or null; the default library registers it under
    // "CCParticleSystemQuad".
    CCB_STATIC_NEW_AUTORELEASE_OBJECT_METHOD(ParticleSystemQuadLoader, loader)

protected:
    void onHandlePropTypeIntegerLabeled(cocos2d::Node* node, cocos2d::Node* parent, const char* propertyName,
                                        int integerLabeled, CCBReader* reader) override;
    void onHandlePropTypePoint(cocos2d::Node* node, cocos2d::Node* parent, const char* propertyName,
                               cocos2d::Vec2 point, CCBReader* reader) override;
    void onHandlePropTypeFloat(cocos2d::Node* node, cocos2d::Node* parent, const char* propertyName, float value,
                               CCBReader* reader) override;
    void onHandlePropTypeInteger(cocos2d::Node* node, cocos2d::Node* parent, const char* propertyName, int integer,
                                 CCBReader* reader) override;
    void onHandlePropTypeFloatVar(cocos2d::Node* node, cocos2d::Node* parent, const char* propertyName, float* floatVar,
                                  CCBReader* reader) override;
    void onHandlePropTypeColor4FVar(cocos2d::Node* node, cocos2d::Node* parent, const char* propertyName,
                                    cocos2d::Color4F* colorVar, CCBReader* reader) override;
    void onHandlePropTypeTexture(cocos2d::Node* node, cocos2d::Node* parent, const char* propertyName,
                                 cocos2d::Texture2D* texture, CCBReader* reader) override;
};

}  // namespace cocosbuilder
