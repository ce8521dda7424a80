/*
 * A particle's live state sits in a tParticle slot of the system's pool, and the emitter's
 * settings sit in ParticleSystem's fields. initParticle copies those settings into a slot with
 * random variation, and update ages, moves and compacts the slots every frame. Only the settings
 * of the emitter mode in use are read; the fields of the other mode stay unused.
 * updateParticleQuads is called at the end of each update that does not remove the node, so a
 * drawing subclass can rebuild its geometry from the live slots.
 */
#pragma once
// Particle emitters read from particle plists: gravity and radius modes, colours, sizes and spins
// that change over each particle's life, and the three position types. ParticleSystem simulates;
// ParticleSystemQuad draws each particle as a textured square.
#include <random>
#include <string>
#include <vector>

#include "2d/CCNode.h"
#include "base/CCValue.h"

NS_CC_BEGIN

class Texture2D;

// Per-particle state. Every delta is a change per second and is multiplied by the frame time in
// moveParticle.
struct tParticle {
    // Offset in node space, before drawPosition applies the position type.
    Vec2 pos;
    // Reference point taken at emission: the node origin's world position for FREE, the node
    // position for RELATIVE; unused when grouped.
    Vec2 startPos;
    Color4F color;
    Color4F deltaColor;
    float size = 0.0f;
    float deltaSize = 0.0f;
    float rotation = 0.0f;
    float deltaRotation = 0.0f;
    // Seconds left to live; the particle is removed in the first update that brings this to 0 or
    // below.
    float timeToLive = 0.0f;
    struct {
        // Velocity in units per second, changed by the accelerations and gravity each step.
        Vec2 dir;
        float radialAccel = 0.0f;
        float tangentialAccel = 0.0f;
    } modeA;
    struct {
        // Angle in radians; the position lies opposite it at the current radius.
        float angle = 0.0f;
        // Stored in radians per second despite the name.
        float degreesPerSecond = 0.0f;
        float radius = 0.0f;
        float deltaRadius = 0.0f;
    } modeB;
};

class ParticleSystem : public Node {
public:
    enum class Mode { GRAVITY, RADIUS };
    enum class PositionType { FREE, RELATIVE, GROUPED };
    // Sentinel durations and sizes of -1 are compared exactly against the float settings, so only
    // -1 itself has these meanings.
    static const int DURATION_INFINITY = -1;
    static const int START_SIZE_EQUAL_TO_END_SIZE = -1;
    static const int START_RADIUS_EQUAL_TO_END_RADIUS = -1;

    static ParticleSystem* create(const std::string& plistFile);
    static ParticleSystem* createWithTotalParticles(int numberOfParticles);

    virtual bool initWithFile(const std::string& plistFile);
    virtual bool initWithDictionary(ValueMap& dictionary, const std::string& dirname = "");
    virtual bool initWithTotalParticles(int numberOfParticles);

    bool addParticle();
    void addParticles(int count);
    void stopSystem();
    void resetSystem();
    // True as well for a pool of zero particles.
    bool isFull() const { return _particleCount == _totalParticles; }
    bool isActive() const { return _isActive; }
    void pauseEmissions() { _paused = true; }
    void resumeEmissions() { _paused = false; }
    bool isPaused() const { return _paused; }

    int getParticleCount() const { return _particleCount; }
    // Returns the whole pool; only the first getParticleCount() entries are live.
    const std::vector<tParticle>& getParticles() const { return _particles; }
    void setAutoRemoveOnFinish(bool autoRemove) { _isAutoRemoveOnFinish = autoRemove; }
    bool isAutoRemoveOnFinish() const { return _isAutoRemoveOnFinish; }

    Mode getEmitterMode() const { return _emitterMode; }
    // Switching modes does not read or reset the new mode's settings, which affect only particles
    // emitted afterwards.
    void setEmitterMode(Mode mode) { _emitterMode = mode; }
    PositionType getPositionType() const { return _positionType; }
    void setPositionType(PositionType type) { _positionType = type; }

    float getDuration() const { return _duration; }
    void setDuration(float duration) { _duration = duration; }
    int getTotalParticles() const { return _totalParticles; }
    // Also recomputes the emission rate from the current lifespan when that rate is positive.
    virtual void setTotalParticles(int totalParticles);
    float getEmissionRate() const { return _emissionRate; }
    // Any positive value is honoured, and infinity fills every free slot each frame; 0 or less
    // stops emission.
    void setEmissionRate(float rate) { _emissionRate = rate; }
    float getLife() const { return _life; }
    // Changing the lifespan does not recompute the emission rate.
    void setLife(float life) { _life = life; }
    float getLifeVar() const { return _lifeVar; }
    void setLifeVar(float lifeVar) { _lifeVar = lifeVar; }
    float getAngle() const { return _angle; }
    void setAngle(float angle) { _angle = angle; }
    float getAngleVar() const { return _angleVar; }
    void setAngleVar(float angleVar) { _angleVar = angleVar; }
    const Vec2& getSourcePosition() const { return _sourcePosition; }
    // Centre of new particles, in node space; it does not move the node.
    void setSourcePosition(const Vec2& position) { _sourcePosition = position; }
    const Vec2& getPosVar() const { return _posVar; }
    void setPosVar(const Vec2& posVar) { _posVar = posVar; }
    float getStartSize() const { return _startSize; }
    void setStartSize(float size) { _startSize = size; }
    float getStartSizeVar() const { return _startSizeVar; }
    void setStartSizeVar(float sizeVar) { _startSizeVar = sizeVar; }
    float getEndSize() const { return _endSize; }
    void setEndSize(float size) { _endSize = size; }
    float getEndSizeVar() const { return _endSizeVar; }
    void setEndSizeVar(float sizeVar) { _endSizeVar = sizeVar; }
    const Color4F& getStartColor() const { return _startColor; }
    void setStartColor(const Color4F& color) { _startColor = color; }
    const Color4F& getStartColorVar() const { return _startColorVar; }
    void setStartColorVar(const Color4F& color) { _startColorVar = color; }
    const Color4F& getEndColor() const { return _endColor; }
    void setEndColor(const Color4F& color) { _endColor = color; }
    const Color4F& getEndColorVar() const { return _endColorVar; }
    void setEndColorVar(const Color4F& color) { _endColorVar = color; }
    float getStartSpin() const { return _startSpin; }
    void setStartSpin(float spin) { _startSpin = spin; }
    float getEndSpin() const { return _endSpin; }
    void setEndSpin(float spin) { _endSpin = spin; }
    float getStartSpinVar() const { return _startSpinVar; }
    void setStartSpinVar(float spinVar) { _startSpinVar = spinVar; }
    float getEndSpinVar() const { return _endSpinVar; }
    void setEndSpinVar(float spinVar) { _endSpinVar = spinVar; }
    const Vec2& getGravity() const { return _modeA.gravity; }
    void setGravity(const Vec2& gravity) { _modeA.gravity = gravity; }
    float getSpeed() const { return _modeA.speed; }
    void setSpeed(float speed) { _modeA.speed = speed; }
    float getSpeedVar() const { return _modeA.speedVar; }
    void setSpeedVar(float speedVar) { _modeA.speedVar = speedVar; }
    float getTangentialAccel() const { return _modeA.tangentialAccel; }
    void setTangentialAccel(float accel) { _modeA.tangentialAccel = accel; }
    float getTangentialAccelVar() const { return _modeA.tangentialAccelVar; }
    void setTangentialAccelVar(float accelVar) { _modeA.tangentialAccelVar = accelVar; }
    float getRadialAccel() const { return _modeA.radialAccel; }
    void setRadialAccel(float accel) { _modeA.radialAccel = accel; }
    float getRadialAccelVar() const { return _modeA.radialAccelVar; }
    void setRadialAccelVar(float accelVar) { _modeA.radialAccelVar = accelVar; }
    float getStartRadius() const { return _modeB.startRadius; }
    void setStartRadius(float radius) { _modeB.startRadius = radius; }
    float getStartRadiusVar() const { return _modeB.startRadiusVar; }
    void setStartRadiusVar(float radiusVar) { _modeB.startRadiusVar = radiusVar; }
    float getEndRadius() const { return _modeB.endRadius; }
    void setEndRadius(float radius) { _modeB.endRadius = radius; }
    float getRotatePerSecond() const { return _modeB.rotatePerSecond; }
    void setRotatePerSecond(float degrees) { _modeB.rotatePerSecond = degrees; }
    float getEndRadiusVar() const { return _modeB.endRadiusVar; }
    void setEndRadiusVar(float radiusVar) { _modeB.endRadiusVar = radiusVar; }
    float getRotatePerSecondVar() const { return _modeB.rotatePerSecondVar; }
    void setRotatePerSecondVar(float degreesVar) { _modeB.rotatePerSecondVar = degreesVar; }

    virtual Texture2D* getTexture() const { return _texture; }
    virtual void setTexture(Texture2D* texture);
    const BlendFunc& getBlendFunc() const { return _blendFunc; }
    // Does not call adjustBlendForTexture, so the opacity-modified colour flag stays as it was.
    void setBlendFunc(const BlendFunc& blendFunc) { _blendFunc = blendFunc; }
    // Additive: (SRC_ALPHA, ONE), colours not premultiplied. Switching it off restores normal
    // alpha blending for the texture (premultiplied or not).
    bool isBlendAdditive() const;
    void setBlendAdditive(bool additive);
    bool isOpacityModifyRGB() const override { return _opacityModifyRGB; }
    void setOpacityModifyRGB(bool modify) override { _opacityModifyRGB = modify; }

    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    std::string getDescription() const override { return "ParticleSystem"; }

protected:
    // Static so setTotalParticles and initWithDictionary share the same rule.
    static float emissionRateFor(int totalParticles, float life, float lifeVar);
    ParticleSystem();
    ~ParticleSystem() override;

    // Overwrites every field of the slot that later updates read, so a slot reused after a dead
    // particle carries nothing over, apart from startPos in grouped mode.
    void initParticle(tParticle* particle);
    void moveParticle(tParticle* particle, float dt);
    float randomMinus1To1();
    void loadTexture(ValueMap& dictionary, const std::string& dirname);
    void adjustBlendForTexture();
    // Where a particle is drawn, in this node's space. `worldToNode` is this node's world-to-node
    // transform, taken once per frame by the caller: free particles need it, the others do not.
    Vec2 drawPosition(const tParticle& particle, const Mat4& worldToNode) const;
    // Does nothing here; called at the end of update once the pool is compacted.
    virtual void updateParticleQuads() {}

    // Sized to _totalParticles; slots below _particleCount are live, the rest are spare.
    std::vector<tParticle> _particles;
    int _particleCount = 0;
    int _totalParticles = 0;
    // Seconds of emission time not yet used for a particle; it carries the fraction between
    // frames.
    float _emitCounter = 0.0f;
    // Seconds since the last reset, compared with _duration to stop emission.
    float _elapsed = 0.0f;
    bool _isActive = true;
    bool _paused = false;
    bool _isAutoRemoveOnFinish = false;
    std::string _plistFile;
    std::string _configName;

    Mode _emitterMode = Mode::GRAVITY;
    PositionType _positionType = PositionType::FREE;
    float _duration = 0.0f;
    float _emissionRate = 0.0f;
    float _life = 0.0f, _lifeVar = 0.0f;
    float _angle = 0.0f, _angleVar = 0.0f;
    Vec2 _sourcePosition;
    Vec2 _posVar;
    float _startSize = 0.0f, _startSizeVar = 0.0f;
    float _endSize = 0.0f, _endSizeVar = 0.0f;
    Color4F _startColor, _startColorVar, _endColor, _endColorVar;
    float _startSpin = 0.0f, _startSpinVar = 0.0f;
    float _endSpin = 0.0f, _endSpinVar = 0.0f;
    // Multiplies particle motion in moveParticle; 1 unless the plist says otherwise.
    float _yCoordFlipped = 1.0f;
    struct {
        Vec2 gravity;
        float speed = 0.0f, speedVar = 0.0f;
        float tangentialAccel = 0.0f, tangentialAccelVar = 0.0f;
        float radialAccel = 0.0f, radialAccelVar = 0.0f;
        bool rotationIsDir = false;
    } _modeA;
    struct {
        float startRadius = 0.0f, startRadiusVar = 0.0f;
        float endRadius = 0.0f, endRadiusVar = 0.0f;
        float rotatePerSecond = 0.0f, rotatePerSecondVar = 0.0f;
    } _modeB;

    // Holds one retained reference, released in setTexture and the destructor.
    Texture2D* _texture = nullptr;
    BlendFunc _blendFunc = BlendFunc::ALPHA_PREMULTIPLIED;
    bool _opacityModifyRGB = false;
    // Each instance has its own generator, seeded identically in the constructor.
    std::minstd_rand _random;
};

NS_CC_END
