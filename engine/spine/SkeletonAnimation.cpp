/*
 * Turns a skeleton JSON file and an atlas into a scene-graph node that animates and draws itself.
 * Creation loads the texture loader, atlas, skeleton data, skeleton and animation state in that
 * order, and routes state events to per-type listeners. Each scheduled update advances the state
 * by scaled time, applies it and recomputes world transforms. Each draw rebuilds quad geometry
 * from the draw order and queues one triangles command per run of equal texture and blend
 * function.
 */
#include "spine/SkeletonAnimation.h"

#include "base/CCConsole.h"
#include "renderer/CCRenderer.h"
#include "renderer/CCTexture2D.h"
#include "spine/Atlas.h"
#include "spine/CocosTextureLoader.h"
#include "spine/RegionAttachment.h"
#include "spine/Skeleton.h"
#include "spine/SkeletonData.h"
#include "spine/SkeletonJson.h"
#include "spine/SlotData.h"
#include "spine/SpineException.h"

namespace spine {

namespace {

// Vertices one draw command can index with 16-bit indices, in whole quads.
constexpr size_t kMaxVerticesPerCommand = 65532;

cocos2d::BlendFunc blendFor(BlendMode mode, bool premultiplied)
{
    // Premultiplied textures already carry alpha in their colour, so the source factor is one
    // instead of source alpha; multiply and screen use fixed factors either way.
    const unsigned int source = premultiplied ? GL_ONE : GL_SRC_ALPHA;
    switch (mode) {
    case BlendMode::Additive: return {source, GL_ONE};
    case BlendMode::Multiply: return {GL_DST_COLOR, GL_ONE_MINUS_SRC_ALPHA};
    case BlendMode::Screen: return {GL_ONE, GL_ONE_MINUS_SRC_COLOR};
    case BlendMode::Normal: break;
    }
    return {source, GL_ONE_MINUS_SRC_ALPHA};
}

// Rounds to nearest: 0.5 gives 127.5 + 0.5, truncated to 128.
uint8_t toByte(float component) { return static_cast<uint8_t>(component * 255.0f + 0.5f); }

}  // namespace

SkeletonAnimation::SkeletonAnimation() = default;

SkeletonAnimation::~SkeletonAnimation() = default;

SkeletonAnimation* SkeletonAnimation::createWithJsonFile(const std::string& skeletonJsonFile,
                                                         const std::string& atlasFile, float scale)
{
    // Plain new rather than a factory, so a failing init can be undone with delete and the
    // exception passed on to the caller.
    auto* node = new SkeletonAnimation();
    try {
        node->initWithJsonFile(skeletonJsonFile, atlasFile, scale);
    } catch (...) {
        delete node;
        throw;
    }
    // Handed to the engine's reference counting only after init succeeds.
    node->autorelease();
    return node;
}

void SkeletonAnimation::initWithJsonFile(const std::string& skeletonJsonFile, const std::string& atlasFile, float scale)
{
    Node::init();
    _textureLoader = std::make_unique<CocosTextureLoader>();
    _atlas = Atlas::createFromFile(atlasFile, _textureLoader.get());
    if (_atlas == nullptr) {
        throw SpineException("cannot load the atlas " + atlasFile);
    }
    // The reader only borrows the atlas; region attachments keep pointers to its regions, which is
    // why the node keeps the atlas.
    SkeletonJson reader(_atlas.get());
    reader.setScale(scale);
    _data = reader.readSkeletonDataFile(skeletonJsonFile);
    if (_data == nullptr) {
        throw SpineException("cannot load the skeleton " + skeletonJsonFile + ": " + reader.getError());
    }
    _skeleton = std::make_unique<Skeleton>(*_data);
    // World transforms are computed once so the setup pose is placed before any update runs.
    _skeleton->updateWorldTransform();
    _state = std::make_unique<AnimationState>(*_data);
    // The listener captures this; the state is owned by the node and is destroyed with it.
    _state->setListener(
        [this](AnimationState*, EventType type, TrackEntry* entry, Event* event) { onStateEvent(type, entry, event); });
}

void SkeletonAnimation::onEnter()
{
    Node::onEnter();
    scheduleUpdate();
}

void SkeletonAnimation::update(float deltaTime)
{
    // The time scale stretches the step: at 0.5, a 16 ms frame advances the animations by 8 ms.
    _state->update(deltaTime * _timeScale);
    _state->apply(*_skeleton);
    // World transforms are recomputed after the pose is applied, so drawing sees this frame's
    // pose.
    _skeleton->updateWorldTransform();
}

// Each listener is called through a copy, so that it may replace itself.
void SkeletonAnimation::onStateEvent(EventType type, TrackEntry* entry, Event* event)
{
    auto call = [entry](const std::function<void(TrackEntry*)> listener) {
        if (listener) {
            listener(entry);
        }
    };
    switch (type) {
    case EventType_Start: call(_startListener); break;
    case EventType_Interrupt: call(_interruptListener); break;
    case EventType_End: call(_endListener); break;
    case EventType_Dispose: call(_disposeListener); break;
    case EventType_Complete: call(_completeListener); break;
    case EventType_Event: {
        const EventListener listener = _eventListener;
        if (listener) {
            listener(entry, event);
        }
        break;
    }
    }
}

TrackEntry* SkeletonAnimation::setAnimation(int trackIndex, const std::string& name, bool loop)
{
    return _state->setAnimation(trackIndex, name, loop);
}

TrackEntry* SkeletonAnimation::addAnimation(int trackIndex, const std::string& name, bool loop, float delay)
{
    return _state->addAnimation(trackIndex, name, loop, delay);
}

Animation* SkeletonAnimation::findAnimation(const std::string& name) const { return _data->findAnimation(name); }

void SkeletonAnimation::setMix(const std::string& fromAnimation, const std::string& toAnimation, float duration)
{
    _state->getData().setMix(fromAnimation, toAnimation, duration);
}

TrackEntry* SkeletonAnimation::getCurrent(int trackIndex) { return _state->getCurrent(trackIndex); }

void SkeletonAnimation::clearTracks() { _state->clearTracks(); }

void SkeletonAnimation::clearTrack(int trackIndex) { _state->clearTrack(trackIndex); }

bool SkeletonAnimation::setSkin(const std::string& skinName) { return _skeleton->setSkin(skinName); }

void SkeletonAnimation::setToSetupPose()
{
    _skeleton->setToSetupPose();
    _skeleton->updateWorldTransform();
}

void SkeletonAnimation::draw(cocos2d::Renderer* renderer, const cocos2d::Mat4& transform, uint32_t transformFlags)
{
    // A node drawn before its first scheduled update is posed once with a zero step, so it does
    // not show the bare setup pose for a frame.
    if (_firstDraw) {
        _firstDraw = false;
        update(0);
    }
    buildGeometry();
    // Commands are kept between frames and resized to the batch count; the renderer is given
    // pointers to them.
    _commands.resize(_batches.size());
    for (size_t i = 0; i < _batches.size(); ++i) {
        const Batch& batch = _batches[i];
        cocos2d::TrianglesCommand::Triangles triangles;
        // Each command points into this frame's vertex and index arrays, which stay unchanged
        // until the next buildGeometry.
        triangles.verts = &_vertices[batch.firstVertex];
        triangles.vertCount = static_cast<int>(batch.vertexCount);
        triangles.indices = &_indices[batch.firstIndex];
        triangles.indexCount = static_cast<int>(batch.indexCount);
        auto* texture = static_cast<cocos2d::Texture2D*>(batch.texture);
        if (texture != nullptr) {
            _commands[i].init(_globalZOrder, texture, batch.blend, triangles, transform, transformFlags);
        } else {
            _commands[i].init(_globalZOrder, 0u, batch.blend, triangles, transform, transformFlags);
        }
        renderer->addCommand(&_commands[i]);
    }
    _lastCommandCount = _batches.size();
}

// One quad per visible region attachment, in draw order, grouped into runs that share texture
// and blend function.
void SkeletonAnimation::buildGeometry()
{
    _vertices.clear();
    _indices.clear();
    _batches.clear();
    // The node's displayed colour and opacity, scaled from bytes to [0, 1], multiply the
    // skeleton's colour once for all slots.
    const cocos2d::Color3B& nodeColor = getDisplayedColor();
    const Color tint = _skeleton->color * Color(nodeColor.r / 255.0f, nodeColor.g / 255.0f, nodeColor.b / 255.0f,
                                                getDisplayedOpacity() / 255.0f);
    for (Slot* slot : _skeleton->getDrawOrder()) {
        const RegionAttachment* attachment = slot->getAttachment();
        // Slots with nothing attached, or whose bone is inactive (for instance a bone that needs a
        // skin that is not set), draw nothing.
        if (attachment == nullptr || !slot->getBone().isActive()) {
            continue;
        }
        Color color = tint * slot->color * attachment->color;
        if (color.a <= 0) {
            continue;
        }
        void* texture = attachment->getRegion()->page->rendererObject;
        const bool premultiplied =
            texture == nullptr || static_cast<cocos2d::Texture2D*>(texture)->hasPremultipliedAlpha();
        // Premultiplying: r, g, b of (1, 0.5, 0) at alpha 0.5 become (0.5, 0.25, 0), which toByte
        // turns into 128, 64, 0 with alpha 128.
        if (premultiplied) {
            color.r *= color.a;
            color.g *= color.a;
            color.b *= color.a;
        }
        const cocos2d::BlendFunc blend = blendFor(slot->getData().blendMode, premultiplied);
        // A new run starts when the texture or blend function differs from the previous quad's, or
        // when four more vertices would pass the 16-bit limit, so draw order is kept across runs.
        if (_batches.empty() || _batches.back().texture != texture || !(_batches.back().blend == blend) ||
            _batches.back().vertexCount + 4 > kMaxVerticesPerCommand) {
            _batches.push_back({texture, blend, _vertices.size(), 0, _indices.size(), 0});
        }
        Batch& batch = _batches.back();

        float world[8];
        attachment->computeWorldVertices(slot->getBone(), world);
        const float* uvs = attachment->getUVs();
        const cocos2d::Color4B vertexColor(toByte(color.r), toByte(color.g), toByte(color.b), toByte(color.a));
        // Indices are relative to the batch's first vertex, because each command's vertex pointer
        // starts there.
        const auto base = static_cast<unsigned short>(batch.vertexCount);
        for (int corner = 0; corner < 4; ++corner) {
            cocos2d::V3F_C4B_T2F vertex;
            vertex.vertices = cocos2d::Vec3(world[corner * 2], world[corner * 2 + 1], 0);
            vertex.colors = vertexColor;
            vertex.texCoords = cocos2d::Tex2F(uvs[corner * 2], uvs[corner * 2 + 1]);
            _vertices.push_back(vertex);
        }
        // Two triangles over the corners bottom-left, top-left, top-right and bottom-right: 0-1-2
        // and 2-3-0.
        for (unsigned short index : {0, 1, 2, 2, 3, 0}) {
            _indices.push_back(static_cast<unsigned short>(base + index));
        }
        batch.vertexCount += 4;
        batch.indexCount += 6;
    }
    // Every drawn slot adds exactly four vertices, so this is the number of quads queued.
    _lastQuadCount = _vertices.size() / 4;
}

}  // namespace spine
