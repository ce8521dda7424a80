/*
 * Loads particle emitter settings from a plist dictionary, spawns particles into a fixed-size pool
 * and moves them each frame. initWithFile resolves the path and passes the dictionary to
 * initWithDictionary. That method sizes the pool through initWithTotalParticles, copies each
 * setting, derives the emission rate and loads the texture, either from a file near the plist or
 * from base64, zlib or gzip data embedded in it. Once the node enters a scene, update emits
 * particles by elapsed time, advances live ones through moveParticle and drops dead ones by moving
 * the last live particle into their slot. Slots below _particleCount hold the live particles; the
 * rest are spare.
 */
#include "2d/CCParticleSystem.h"

#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>

#include "base/CCDirector.h"
#include "platform/CCFileUtils.h"
#include "platform/CCImage.h"
#include "renderer/CCTexture2D.h"
#include "renderer/CCTextureCache.h"

NS_CC_BEGIN

namespace {

// A missing key yields the fallback; a present key is converted by Value::asFloat whatever its
// stored type, so the plist may hold numbers as strings or integers.
float readFloat(const ValueMap& map, const std::string& key, float absent = 0.0f)
{
    auto found = map.find(key);
    return found == map.end() ? absent : found->second.asFloat();
}

int readInt(const ValueMap& map, const std::string& key, int absent = 0)
{
    auto found = map.find(key);
    return found == map.end() ? absent : found->second.asInt();
}

std::string readString(const ValueMap& map, const std::string& key)
{
    auto found = map.find(key);
    return found == map.end() ? std::string() : found->second.asString();
}

// Builds the four channel keys from the prefix, so "startColor" reads "startColorRed",
// "startColorGreen", "startColorBlue" and "startColorAlpha"; each missing channel is 0.
Color4F readColor(const ValueMap& map, const std::string& prefix)
{
    return Color4F(readFloat(map, prefix + "Red"), readFloat(map, prefix + "Green"), readFloat(map, prefix + "Blue"),
                   readFloat(map, prefix + "Alpha"));
}

// Values below 0 become 0 and values above 1 become 1, so 1.3 gives 1 and -0.2 gives 0.
float clamp01(float value) { return std::max(0.0f, std::min(1.0f, value)); }

// Base64 text to bytes: characters outside the alphabet are skipped, '=' ends the data.
std::vector<unsigned char> decodeBase64(const std::string& text)
{
    std::vector<unsigned char> out;
    // Bits from each character are appended at the bottom of buffer; bits counts how many of them
    // are not yet written out. Older bits shift off the top and wrap away harmlessly, because only
    // the low bits are read.
    unsigned int buffer = 0;
    int bits = 0;
    for (char c : text) {
        int value;
        if (c >= 'A' && c <= 'Z')
            value = c - 'A';
        else if (c >= 'a' && c <= 'z')
            value = c - 'a' + 26;
        else if (c >= '0' && c <= '9')
            value = c - '0' + 52;
        else if (c == '+')
            value = 62;
        else if (c == '/')
            value = 63;
        else if (c == '=')
            break;
        else
            continue;
        buffer = (buffer << 6) | static_cast<unsigned int>(value);
        bits += 6;
        // Each character adds 6 bits, so four characters (24 bits) give three bytes. Two
        // characters give 12 bits: one byte is written and the 4 bits left over are dropped.
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<unsigned char>((buffer >> bits) & 0xFF));
        }
    }
    return out;
}

// zlib or gzip data, told apart by its header; empty on any error. Capped, so a hostile
// file cannot make us allocate without bound.
std::vector<unsigned char> inflateAny(const std::vector<unsigned char>& input)
{
    // 64 MiB. The size is checked only after each chunk is appended, so the output can pass the
    // cap by up to one chunk before decoding stops.
    const size_t kMaxOutput = 64u * 1024u * 1024u;
    std::vector<unsigned char> out;
    if (input.empty()) return out;
    z_stream stream{};
    // zlib's window size of 15 plus 32 turns on automatic detection of a zlib or gzip header.
    if (inflateInit2(&stream, 15 + 32) != Z_OK) return out;
    stream.next_in = const_cast<unsigned char*>(input.data());
    stream.avail_in = static_cast<uInt>(input.size());
    unsigned char chunk[16384];
    int result = Z_OK;
    // Each pass decodes into the 16 KiB chunk and appends whatever was written, until inflate
    // reports the end of the stream or an error.
    while (result == Z_OK) {
        stream.next_out = chunk;
        stream.avail_out = sizeof(chunk);
        result = inflate(&stream, Z_NO_FLUSH);
        if (result != Z_OK && result != Z_STREAM_END) break;
        out.insert(out.end(), chunk, chunk + (sizeof(chunk) - stream.avail_out));
        if (out.size() > kMaxOutput) {
            result = Z_MEM_ERROR;
            break;
        }
    }
    inflateEnd(&stream);
    // Only a stream decoded to its end is kept: truncated or corrupt data, or data over the cap,
    // returns empty.
    if (result != Z_STREAM_END) out.clear();
    return out;
}

}  // namespace

// The generator starts from a fixed seed, so every instance draws the same random sequence.
ParticleSystem::ParticleSystem() : _random(0x5EED) {}

ParticleSystem::~ParticleSystem() { CC_SAFE_RELEASE(_texture); }

// On a failed init the object is deleted and nullptr is returned; on success it is autoreleased,
// so the caller must retain it or add it to the scene.
ParticleSystem* ParticleSystem::create(const std::string& plistFile)
{
    auto* system = new (std::nothrow) ParticleSystem();
    if (system && system->initWithFile(plistFile)) {
        system->autorelease();
        return system;
    }
    delete system;
    return nullptr;
}

ParticleSystem* ParticleSystem::createWithTotalParticles(int numberOfParticles)
{
    auto* system = new (std::nothrow) ParticleSystem();
    if (system && system->initWithTotalParticles(numberOfParticles)) {
        system->autorelease();
        return system;
    }
    delete system;
    return nullptr;
}

// Every slot is filled with a default particle up front; no particle is allocated later. A
// negative count becomes 0, which gives an empty pool that is always full.
bool ParticleSystem::initWithTotalParticles(int numberOfParticles)
{
    if (!Node::init()) return false;
    _totalParticles = std::max(0, numberOfParticles);
    _particles.assign(static_cast<size_t>(_totalParticles), tParticle());
    _isActive = true;
    _blendFunc = BlendFunc::ALPHA_PREMULTIPLIED;
    _positionType = PositionType::FREE;
    _emitterMode = Mode::GRAVITY;
    _isAutoRemoveOnFinish = false;
    return true;
}

// Shrinking drops the particles in the removed slots. A rate of 0 keeps the previous emission rate
// rather than turning emission off.
void ParticleSystem::setTotalParticles(int totalParticles)
{
    _totalParticles = std::max(0, totalParticles);
    _particles.resize(static_cast<size_t>(_totalParticles));
    _particleCount = std::min(_particleCount, _totalParticles);
    float rate = emissionRateFor(_totalParticles, _life, _lifeVar);
    if (rate > 0.0f) _emissionRate = rate;
}

// Particles per second: as many as the pool holds over one lifespan. With a lifespan of 0 each
// particle's life comes from the variance alone and the rate is unbounded: every free slot is
// filled on each update. With neither, no particle could live, so none is emitted.
float ParticleSystem::emissionRateFor(int totalParticles, float life, float lifeVar)
{
    // With 100 particles and a lifespan of 2 seconds the rate is 50 per second. A negative
    // lifespan falls through to 0.
    if (life > 0.0f) return static_cast<float>(totalParticles) / life;
    if (life == 0.0f && lifeVar != 0.0f) return std::numeric_limits<float>::infinity();
    return 0.0f;
}

bool ParticleSystem::initWithFile(const std::string& plistFile)
{
    _plistFile = FileUtils::getInstance()->fullPathForFilename(plistFile);
    ValueMap dictionary = FileUtils::getInstance()->getValueMapFromFile(_plistFile);
    if (dictionary.empty()) {
        log("ParticleSystem: cannot read particle file \"%s\"", plistFile.c_str());
        return false;
    }
    // The directory is taken from the name as passed in, not the full path, and keeps its trailing
    // slash: "fx/fire.plist" gives "fx/", a bare "fire.plist" gives "".
    size_t slash = plistFile.rfind('/');
    std::string dirname = slash == std::string::npos ? "" : plistFile.substr(0, slash + 1);
    return initWithDictionary(dictionary, dirname);
}

bool ParticleSystem::initWithDictionary(ValueMap& dictionary, const std::string& dirname)
{
    int maxParticles = readInt(dictionary, "maxParticles");
    // A missing key reads as 0 and fails here as well.
    if (maxParticles <= 0 || maxParticles > 100000) {
        log("ParticleSystem: \"%s\" asks for %d particles", _plistFile.c_str(), maxParticles);
        return false;
    }
    if (!initWithTotalParticles(maxParticles)) return false;

    _configName = readString(dictionary, "configName");
    // A present configName switches how a few keys are read: radius and rotation values are read
    // as integers, while the source blend factor is read as a float.
    bool integerConfig = !_configName.empty();
    _angle = readFloat(dictionary, "angle");
    _angleVar = readFloat(dictionary, "angleVariance");
    _duration = readFloat(dictionary, "duration");
    _blendFunc.src = static_cast<unsigned int>(integerConfig ? readFloat(dictionary, "blendFuncSource")
                                                             : readInt(dictionary, "blendFuncSource"));
    _blendFunc.dst = static_cast<unsigned int>(readInt(dictionary, "blendFuncDestination"));
    _startColor = readColor(dictionary, "startColor");
    _startColorVar = readColor(dictionary, "startColorVariance");
    _endColor = readColor(dictionary, "finishColor");
    _endColorVar = readColor(dictionary, "finishColorVariance");
    _startSize = readFloat(dictionary, "startParticleSize");
    _startSizeVar = readFloat(dictionary, "startParticleSizeVariance");
    _endSize = readFloat(dictionary, "finishParticleSize");
    _endSizeVar = readFloat(dictionary, "finishParticleSizeVariance");
    // The file's source position places the node itself.
    setPosition(readFloat(dictionary, "sourcePositionx"), readFloat(dictionary, "sourcePositiony"));
    // _sourcePosition is not read from the file and stays at its current value; only the spread
    // around it comes from the plist.
    _posVar = Vec2(readFloat(dictionary, "sourcePositionVariancex"), readFloat(dictionary, "sourcePositionVariancey"));
    _startSpin = readFloat(dictionary, "rotationStart");
    _startSpinVar = readFloat(dictionary, "rotationStartVariance");
    _endSpin = readFloat(dictionary, "rotationEnd");
    _endSpinVar = readFloat(dictionary, "rotationEndVariance");

    // 0 selects gravity mode and 1 selects radius mode. Only the settings of the chosen mode are
    // read, and any other type fails the whole load.
    int emitterType = readInt(dictionary, "emitterType");
    if (emitterType == 0) {
        _emitterMode = Mode::GRAVITY;
        _modeA.gravity = Vec2(readFloat(dictionary, "gravityx"), readFloat(dictionary, "gravityy"));
        _modeA.speed = readFloat(dictionary, "speed");
        _modeA.speedVar = readFloat(dictionary, "speedVariance");
        _modeA.radialAccel = readFloat(dictionary, "radialAcceleration");
        _modeA.radialAccelVar = readFloat(dictionary, "radialAccelVariance");
        _modeA.tangentialAccel = readFloat(dictionary, "tangentialAcceleration");
        _modeA.tangentialAccelVar = readFloat(dictionary, "tangentialAccelVariance");
        _modeA.rotationIsDir = readInt(dictionary, "rotationIsDir") != 0;
    } else if (emitterType == 1) {
        _emitterMode = Mode::RADIUS;
        _modeB.startRadius = integerConfig ? readInt(dictionary, "maxRadius") : readFloat(dictionary, "maxRadius");
        _modeB.startRadiusVar = readFloat(dictionary, "maxRadiusVariance");
        _modeB.endRadius = integerConfig ? readInt(dictionary, "minRadius") : readFloat(dictionary, "minRadius");
        _modeB.endRadiusVar = readFloat(dictionary, "minRadiusVariance");
        _modeB.rotatePerSecond =
            integerConfig ? readInt(dictionary, "rotatePerSecond") : readFloat(dictionary, "rotatePerSecond");
        _modeB.rotatePerSecondVar = readFloat(dictionary, "rotatePerSecondVariance");
    } else {
        log("ParticleSystem: \"%s\" has unknown emitter type %d", _plistFile.c_str(), emitterType);
        return false;
    }

    _life = readFloat(dictionary, "particleLifespan");
    _lifeVar = readFloat(dictionary, "particleLifespanVariance");
    // A zero rate is logged but does not fail the load; update then emits nothing.
    _emissionRate = emissionRateFor(_totalParticles, _life, _lifeVar);
    if (_emissionRate <= 0.0f) log("ParticleSystem: \"%s\" has no particle lifespan", _plistFile.c_str());
    // Defaults to 1 when the key is missing. The factor is used in moveParticle.
    _yCoordFlipped = static_cast<float>(readInt(dictionary, "yCoordFlipped", 1));
    // Texture problems only log, so a system with no texture still loads successfully.
    loadTexture(dictionary, dirname);
    return true;
}

void ParticleSystem::loadTexture(ValueMap& dictionary, const std::string& dirname)
{
    std::string textureName = readString(dictionary, "textureFileName");
    std::string path = textureName;
    // A bare name is looked up in the plist's directory. A name with its own directory that
    // differs from the plist's keeps only its file name there: with dirname "fx/", "img/spark.png"
    // becomes "fx/spark.png". "fx/spark.png" and any name when dirname is empty stay as given.
    size_t slash = textureName.rfind('/');
    if (slash == std::string::npos) {
        path = dirname + textureName;
    } else if (!dirname.empty() && textureName.substr(0, slash + 1) != dirname) {
        path = dirname + textureName.substr(slash + 1);
    }
    TextureCache* cache = Director::getInstance()->getTextureCache();
    Texture2D* texture = nullptr;
    // The file is loaded only if it exists, so a missing file falls through to the embedded image
    // data instead of failing inside the cache.
    if (!textureName.empty() &&
        FileUtils::getInstance()->isFileExist(FileUtils::getInstance()->fullPathForFilename(path))) {
        texture = cache->addImage(path);
    }
    std::string embedded = readString(dictionary, "textureImageData");
    if (!texture && !embedded.empty()) {
        // Keying the decoded texture by plist path plus texture name lets later systems from the
        // same file reuse it without decoding again.
        std::string key = _plistFile + textureName;
        texture = cache->getTextureForKey(key);
        if (!texture) {
            std::vector<unsigned char> bytes = inflateAny(decodeBase64(embedded));
            auto* image = new (std::nothrow) Image();
            // Fails when the base64 text, the decompression or the image format is bad; texture
            // then stays null.
            if (image && !bytes.empty() && image->initWithImageData(bytes.data(), static_cast<ssize_t>(bytes.size()))) {
                texture = cache->addImage(image, key);
            }
            CC_SAFE_RELEASE(image);
        }
    }
    if (texture) {
        setTexture(texture);
    } else {
        log("ParticleSystem: no texture for \"%s\" (\"%s\"); particles will not be drawn", _plistFile.c_str(),
            textureName.c_str());
    }
}

void ParticleSystem::setTexture(Texture2D* texture)
{
    if (_texture == texture) return;
    // Retaining before releasing keeps the new texture alive even if dropping the old one would
    // release its last reference.
    CC_SAFE_RETAIN(texture);
    CC_SAFE_RELEASE(_texture);
    _texture = texture;
    adjustBlendForTexture();
}

// Runs after every texture change and every return to normal blending, so a texture change can
// also change _blendFunc.
void ParticleSystem::adjustBlendForTexture()
{
    _opacityModifyRGB = false;
    if (!_texture) return;
    bool premultiplied = _texture->hasPremultipliedAlpha();
    // Only the premultiplied default (ONE, ONE_MINUS_SRC_ALPHA) is adjusted. A premultiplied
    // texture keeps it and has its colours scaled by opacity. Any other texture switches to
    // non-premultiplied blending. Other blend functions are left as set.
    if (_blendFunc.src == GL_ONE && _blendFunc.dst == GL_ONE_MINUS_SRC_ALPHA) {
        if (premultiplied) {
            _opacityModifyRGB = true;
        } else {
            _blendFunc = BlendFunc::ALPHA_NON_PREMULTIPLIED;
        }
    }
}

bool ParticleSystem::isBlendAdditive() const { return _blendFunc == BlendFunc::ADDITIVE; }

// Clears opacity-modified colours because additive blending treats colours as not premultiplied.
void ParticleSystem::setBlendAdditive(bool additive)
{
    if (additive) {
        _blendFunc = BlendFunc::ADDITIVE;
        _opacityModifyRGB = false;
        return;
    }
    _blendFunc = BlendFunc::ALPHA_PREMULTIPLIED;
    adjustBlendForTexture();
}

// Builds a fresh distribution each call and draws from the shared generator, giving a value in
// [-1, 1).
float ParticleSystem::randomMinus1To1()
{
    std::uniform_real_distribution<float> distribution(-1.0f, 1.0f);
    return distribution(_random);
}

// Live particles always occupy slots 0 up to _particleCount, so the new one goes in the first
// spare slot.
bool ParticleSystem::addParticle()
{
    if (isFull()) return false;
    initParticle(&_particles[static_cast<size_t>(_particleCount)]);
    ++_particleCount;
    return true;
}

void ParticleSystem::addParticles(int count)
{
    // Stops at count or when the pool fills, whichever comes first; zero or a negative count adds
    // nothing.
    for (int i = 0; i < count && addParticle(); ++i) {}
}

// Every random term is base plus variance times a value in [-1, 1). Changes over life are stored
// per second, so after timeToLive seconds each value has reached its end value.
void ParticleSystem::initParticle(tParticle* p)
{
    // A negative result becomes 0, and such a particle dies on the next update.
    p->timeToLive = std::max(0.0f, _life + _lifeVar * randomMinus1To1());
    p->pos = _sourcePosition + Vec2(_posVar.x * randomMinus1To1(), _posVar.y * randomMinus1To1());

    Color4F start(clamp01(_startColor.r + _startColorVar.r * randomMinus1To1()),
                  clamp01(_startColor.g + _startColorVar.g * randomMinus1To1()),
                  clamp01(_startColor.b + _startColorVar.b * randomMinus1To1()),
                  clamp01(_startColor.a + _startColorVar.a * randomMinus1To1()));
    Color4F end(clamp01(_endColor.r + _endColorVar.r * randomMinus1To1()),
                clamp01(_endColor.g + _endColorVar.g * randomMinus1To1()),
                clamp01(_endColor.b + _endColorVar.b * randomMinus1To1()),
                clamp01(_endColor.a + _endColorVar.a * randomMinus1To1()));
    // A particle with no lifespan divides by 1 instead of 0, which keeps the deltas finite.
    float life = p->timeToLive > 0.0f ? p->timeToLive : 1.0f;
    p->color = start;
    // Starting at alpha 1 and ending at 0 over 2 seconds gives a delta of -0.5 per second.
    p->deltaColor =
        Color4F((end.r - start.r) / life, (end.g - start.g) / life, (end.b - start.b) / life, (end.a - start.a) / life);

    p->size = std::max(0.0f, _startSize + _startSizeVar * randomMinus1To1());
    // An end size of START_SIZE_EQUAL_TO_END_SIZE keeps the start size for the particle's whole
    // life.
    if (_endSize == START_SIZE_EQUAL_TO_END_SIZE) {
        p->deltaSize = 0.0f;
    } else {
        float endSize = std::max(0.0f, _endSize + _endSizeVar * randomMinus1To1());
        p->deltaSize = (endSize - p->size) / life;
    }
    float startSpin = _startSpin + _startSpinVar * randomMinus1To1();
    float endSpin = _endSpin + _endSpinVar * randomMinus1To1();
    p->rotation = startSpin;
    p->deltaRotation = (endSpin - startSpin) / life;

    // FREE records the world position of the node's origin and RELATIVE records the node's
    // position at emission; drawPosition subtracts these later. GROUPED leaves whatever the slot
    // held.
    if (_positionType == PositionType::FREE) {
        p->startPos = convertToWorldSpace(Vec2::ZERO);
    } else if (_positionType == PositionType::RELATIVE) {
        p->startPos = _position;
    }

    // The emitter angle is in degrees, while sin, cos and the stored radius-mode angle use
    // radians.
    float angle = CC_DEGREES_TO_RADIANS(_angle + _angleVar * randomMinus1To1());
    if (_emitterMode == Mode::GRAVITY) {
        float speed = _modeA.speed + _modeA.speedVar * randomMinus1To1();
        p->modeA.dir = Vec2(std::cos(angle), std::sin(angle)) * speed;
        p->modeA.radialAccel = _modeA.radialAccel + _modeA.radialAccelVar * randomMinus1To1();
        p->modeA.tangentialAccel = _modeA.tangentialAccel + _modeA.tangentialAccelVar * randomMinus1To1();
        // The particle's rotation is replaced by its heading converted to degrees and negated, so
        // the spin settings have no effect in this case.
        if (_modeA.rotationIsDir) p->rotation = -CC_RADIANS_TO_DEGREES(p->modeA.dir.getAngle());
    } else {
        p->modeB.radius = _modeB.startRadius + _modeB.startRadiusVar * randomMinus1To1();
        p->modeB.angle = angle;
        // The file gives degrees per second, but the stored value is converted to radians per
        // second, because moveParticle adds it to an angle in radians.
        p->modeB.degreesPerSecond =
            CC_DEGREES_TO_RADIANS(_modeB.rotatePerSecond + _modeB.rotatePerSecondVar * randomMinus1To1());
        // START_RADIUS_EQUAL_TO_END_RADIUS keeps the radius fixed; otherwise it changes linearly
        // toward the end radius over the particle's life.
        if (_modeB.endRadius == START_RADIUS_EQUAL_TO_END_RADIUS) {
            p->modeB.deltaRadius = 0.0f;
        } else {
            float endRadius = _modeB.endRadius + _modeB.endRadiusVar * randomMinus1To1();
            p->modeB.deltaRadius = (endRadius - p->modeB.radius) / life;
        }
    }
}

// Stops emitting only: live particles go on until they expire. Setting _elapsed to the duration
// makes the stop look like a natural finish.
void ParticleSystem::stopSystem()
{
    _isActive = false;
    _elapsed = _duration;
    _emitCounter = 0.0f;
}

void ParticleSystem::resetSystem()
{
    _isActive = true;
    _elapsed = 0.0f;
    // Live particles are only marked as expired here; the next update removes them through the
    // usual dead-particle path.
    for (int i = 0; i < _particleCount; ++i) _particles[static_cast<size_t>(i)].timeToLive = 0.0f;
}

void ParticleSystem::onEnter()
{
    Node::onEnter();
    // Simulation runs only while the node is in a running scene; onExit removes it first.
    scheduleUpdateWithPriority(1);
}

void ParticleSystem::onExit()
{
    unscheduleUpdate();
    Node::onExit();
}

void ParticleSystem::moveParticle(tParticle* p, float dt)
{
    if (_emitterMode == Mode::GRAVITY) {
        // Radial acceleration points from the emitter's origin through the particle. A particle
        // exactly at the origin gets no radial or tangential push.
        Vec2 radial = p->pos.isZero() ? Vec2::ZERO : p->pos.getNormalized();
        // The radial direction turned 90 degrees counter-clockwise.
        Vec2 tangential(-radial.y, radial.x);
        Vec2 acceleration = radial * p->modeA.radialAccel + tangential * p->modeA.tangentialAccel + _modeA.gravity;
        p->modeA.dir += acceleration * dt;
        // Velocity is updated before position, so this frame's acceleration already moves the
        // particle. The flip factor scales the whole step.
        p->pos += p->modeA.dir * dt * _yCoordFlipped;
    } else {
        p->modeB.angle += p->modeB.degreesPerSecond * dt;
        p->modeB.radius += p->modeB.deltaRadius * dt;
        // The position is rebuilt from angle and radius each step, replacing any earlier offset.
        // The negated cosine and sine put the particle opposite its angle.
        p->pos = Vec2(-std::cos(p->modeB.angle) * p->modeB.radius,
                      -std::sin(p->modeB.angle) * p->modeB.radius * _yCoordFlipped);
    }
    // Colours are not clamped while the particle moves; the linear deltas end exactly at the
    // clamped end colour when the particle dies.
    p->color.r += p->deltaColor.r * dt;
    p->color.g += p->deltaColor.g * dt;
    p->color.b += p->deltaColor.b * dt;
    p->color.a += p->deltaColor.a * dt;
    p->size = std::max(0.0f, p->size + p->deltaSize * dt);
    p->rotation += p->deltaRotation * dt;
}

// Emission comes first, then the particle pass. The pass moves each live particle once and
// compacts the pool before the quads are rebuilt.
void ParticleSystem::update(float dt)
{
    if (_isActive && _emissionRate > 0.0f) {
        // A paused system still counts elapsed time and moves its particles; only new emission
        // stops.
        if (!_paused && _particleCount < _totalParticles) {
            int freeSlots = _totalParticles - _particleCount;
            // An infinite rate from emissionRateFor fills every free slot each frame.
            if (std::isinf(_emissionRate)) {
                addParticles(freeSlots);
            } else {
                // Seconds per particle. At 50 per second this is 0.02; a 0.05 s frame starting
                // with an empty counter gives floor(0.05 / 0.02) = 2 particles and leaves 0.01 s
                // for the next frame.
                float rate = 1.0f / _emissionRate;
                _emitCounter += dt;
                float wanted = std::floor(_emitCounter / rate);
                int count = wanted < static_cast<float>(freeSlots) ? std::max(0, static_cast<int>(wanted)) : freeSlots;
                addParticles(count);
                // When the free slots limit the count, the time for the particles that did not fit
                // stays in the counter.
                _emitCounter -= count * rate;
            }
        }
        _elapsed += dt;
        // DURATION_INFINITY keeps emission running forever. A duration of 0 stops it after the
        // first frame with a positive dt.
        if (_duration != DURATION_INFINITY && _elapsed > _duration) stopSystem();
    }

    int index = 0;
    while (index < _particleCount) {
        tParticle& p = _particles[static_cast<size_t>(index)];
        // A particle moved into this slot from the end is not yet processed this frame, so it is
        // aged here before the index moves on.
        p.timeToLive -= dt;
        if (p.timeToLive > 0.0f) {
            moveParticle(&p, dt);
            ++index;
            continue;
        }
        // Dead: the last live particle takes its slot.
        if (index != _particleCount - 1) p = _particles[static_cast<size_t>(_particleCount - 1)];
        --_particleCount;
        // This is checked only when a particle dies, so a system that never emitted is never
        // removed automatically.
        if (_particleCount == 0 && _isAutoRemoveOnFinish) {
            unscheduleUpdate();
            // Kept alive to the end of the frame: the scheduler is still inside this call.
            retain();
            autorelease();
            if (_parent) _parent->removeChild(this, true);
            return;
        }
    }
    updateParticleQuads();
}

// Offsets are converted into node space according to the position type, which decides whether
// particles stay where they were emitted or follow the node.
Vec2 ParticleSystem::drawPosition(const tParticle& particle, const Mat4& worldToNode) const
{
    switch (_positionType) {
    // Adding the world position recorded at emission, mapped back into node space, keeps a free
    // particle fixed in the world while the node moves.
    case PositionType::FREE: return particle.pos + worldToNode.transformPoint(particle.startPos);
    // Moves the particle back by the distance the node has moved since emission: emitted with the
    // node at (100, 0), now at (130, 0), it shifts by (-30, 0).
    case PositionType::RELATIVE: return particle.pos - (_position - particle.startPos);
    // Grouped particles keep their stored offset and so move with the node.
    case PositionType::GROUPED: break;
    }
    return particle.pos;
}

NS_CC_END
