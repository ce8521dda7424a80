/*
 * Draws nodes into an offscreen texture by recording render commands rather than drawing at once.
 * begin() opens a group command whose target is the texture and queues a command that binds the
 * framebuffer. The caller's visits then queue their drawing into that group, and end() queues a
 * command that flushes and puts back the earlier framebuffer, viewport, projection and scissor.
 * Because this work runs later, when the renderer processes the frame, onBegin and onEnd save and
 * restore target state at that time, not at recording time. The picture is shown through a flipped
 * child sprite, and pixels are read back only once a frame has rendered.
 */
#include "2d/CCRenderTexture.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include "2d/CCSprite.h"
#include "base/AutoreleasedCreate.h"
#include "base/CCConsole.h"
#include "base/CCDirector.h"
#include "platform/CCFileUtils.h"
#include "platform/CCImage.h"
#include "renderer/CCRenderer.h"
#include "renderer/ContentScale.h"

NS_CC_BEGIN

RenderTexture* RenderTexture::create(int w, int h, Texture2D::PixelFormat format, unsigned int depthStencilFormat)
{
    // The lambda runs initWithWidthAndHeight with these arguments; format and depthStencilFormat
    // are ignored there, so the texture is always RGBA8888 with no depth or stencil.
    return createAutoreleased<RenderTexture>(
        [&](RenderTexture* texture) { return texture->initWithWidthAndHeight(w, h, format, depthStencilFormat); });
}

RenderTexture::RenderTexture() = default;

RenderTexture::~RenderTexture()
{
    // The sprite goes first. The texture, which the sprite also retained through setTexture, is
    // released last, after the framebuffer that refers to it.
    CC_SAFE_RELEASE(_sprite);
    // The Director may be gone already; the framebuffer belongs to the context it was made in.
    if (_framebuffer != 0 && _glContext != nullptr && SDL_GL_GetCurrentContext() == _glContext) {
        // glDeleteFramebuffers takes a pointer to GLuint, so the stored unsigned int is copied
        // into one.
        GLuint framebuffer = _framebuffer;
        glDeleteFramebuffers(1, &framebuffer);
    }
    CC_SAFE_RELEASE(_texture);
}

bool RenderTexture::initWithWidthAndHeight(int w, int h, Texture2D::PixelFormat /*format*/,
                                           unsigned int /*depthStencilFormat*/)
{
    if (!Node::init()) return false;
    // The pixel size is the point size times the content scale, truncated: with scale 1.5, w = 33
    // gives 49 pixels (49.5 rounded down).
    const float scale = contentScaleFactor();
    _pixelsWide = static_cast<int>(w * scale);
    _pixelsHigh = static_cast<int>(h * scale);
    // Sizes that are zero, negative, or truncate to zero (w = 1 at scale 0.4) fail init.
    if (_pixelsWide <= 0 || _pixelsHigh <= 0) {
        log("RenderTexture: %dx%d has no pixels", w, h);
        return false;
    }
    _sizeInPoints = Size(static_cast<float>(w), static_cast<float>(h));

    // Starts fully transparent.
    std::vector<unsigned char> zeros(static_cast<size_t>(_pixelsWide) * _pixelsHigh * 4, 0);
    // The reference from new is held in _texture and dropped in the destructor.
    _texture = new Texture2D();
    // The data holds pixelsWide * pixelsHigh * 4 zero bytes, and the content size passed is in
    // pixels.
    if (!_texture->initWithData(zeros.data(), static_cast<ssize_t>(zeros.size()), Texture2D::PixelFormat::RGBA8888,
                                _pixelsWide, _pixelsHigh,
                                Size(static_cast<float>(_pixelsWide), static_cast<float>(_pixelsHigh)))) {
        return false;
    }
    // The pixels drawn in are treated as premultiplied; the sprite reads this flag through
    // updateBlendFunc when it takes the texture.
    _texture->setPremultipliedAlpha(true);

    _renderer = Director::getInstance()->getRenderer();
    // A name of 0 means the texture has no GL object. The backend is then asked for framebuffer 0
    // and no context is recorded, so the destructor deletes nothing.
    if (_texture->getName() != 0) {
        _framebuffer = _renderer->getBackend()->createFramebuffer(_texture->getName());
        // Kept so the destructor deletes the framebuffer only while this same context is current.
        _glContext = SDL_GL_GetCurrentContext();
        if (_framebuffer == 0) {
            log("RenderTexture: no framebuffer for %dx%d pixels", _pixelsWide, _pixelsHigh);
            return false;
        }
    } else {
        _framebuffer = _renderer->getBackend()->createFramebuffer(0);
    }

    Sprite* sprite = Sprite::createWithTexture(_texture);
    sprite->setFlippedY(true);  // framebuffer rows run bottom up
    // Set after createWithTexture, because setTexture there chooses a blend from the texture and
    // would overwrite one set earlier.
    sprite->setBlendFunc(BlendFunc::ALPHA_PREMULTIPLIED);
    sprite->setOpacityModifyRGB(true);
    setSprite(sprite);
    return true;
}

void RenderTexture::setSprite(Sprite* sprite)
{
    // Setting the current sprite again returns here, so it is not removed and released.
    if (sprite == _sprite) return;
    // The new sprite is retained before the old one is removed and released.
    CC_SAFE_RETAIN(sprite);
    if (_sprite) removeChild(_sprite, true);
    CC_SAFE_RELEASE(_sprite);
    _sprite = sprite;
    if (_sprite) {
        // A child so that it draws with the render texture and takes its colour and opacity.
        if (!_sprite->getParent()) addChild(_sprite);
    }
}

// Every begin() must be matched by end(): both matrix stacks are pushed here and popped there.
void RenderTexture::begin()
{
    Director* director = Director::getInstance();
    _renderer = director->getRenderer();
    // Nodes visited from here on are placed by their own transform only.
    director->pushMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION);
    // Maps points 0..width and 0..height onto the texture, with depth -1024..1024.
    director->loadMatrix(
        MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION,
        Mat4::createOrthographicOffCenter(0, _sizeInPoints.width, 0, _sizeInPoints.height, -1024, 1024));
    director->pushMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW);
    director->loadIdentityMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW);

    // Drawn into again before anything else was queued (brush strokes arriving as several
    // input events in one frame): carry on in the same pass instead of binding the target anew.
    if (_renderer->reopenLastGroup(&_groupCommand, &_endCommand)) return;
    // The group sorts by this node's global z order.
    _groupCommand.init(_globalZOrder);
    // Without a GL name, the texture's batch key stands in as the group's target key.
    const unsigned int textureKey = _texture->getName() != 0 ? _texture->getName() : _texture->getBatchKey();
    _groupCommand.setTarget(textureKey, _sizeInPoints,
                            Size(static_cast<float>(_pixelsWide), static_cast<float>(_pixelsHigh)));
    _renderer->addCommand(&_groupCommand);
    // Commands added from here until end() calls popGroup go into this group's queue.
    _renderer->pushGroup(_groupCommand.getRenderQueueID());
    _beginCommand.init(_globalZOrder);
    // Captures this, so the render texture must live until the frame runs the command.
    _beginCommand.func = [this] { onBegin(); };
    // Binding the target changes no pixel of it: only what is drawn after it does.
    _beginCommand.setStateKey(0);
    _renderer->addCommand(&_beginCommand);
}

void RenderTexture::beginWithClear(float r, float g, float b, float a)
{
    begin();
    // Copied into the lambda as well, so a later beginWithClear in the same frame cannot change an
    // earlier clear.
    _pendingClearColor = Color4F(r, g, b, a);
    // The colour travels with the command: clears recorded in one frame may differ.
    const Color4F colour = _pendingClearColor;
    _clearCommand.init(_globalZOrder);
    // Queued after the begin command, so the clear runs with this framebuffer already bound.
    _clearCommand.func = [this, colour] { _renderer->clearRenderTarget(colour); };
    _renderer->addCommand(&_clearCommand);
}

void RenderTexture::beginWithClear(float r, float g, float b, float a, float /*depthValue*/)
{
    // The depth value is dropped; only colour is cleared.
    beginWithClear(r, g, b, a);
}

void RenderTexture::beginWithClear(float r, float g, float b, float a, float /*depthValue*/, int /*stencilValue*/)
{
    // Depth and stencil values are dropped; only colour is cleared.
    beginWithClear(r, g, b, a);
}

void RenderTexture::end()
{
    // Queued before popGroup, so it is the last command inside the group and runs after all
    // recorded drawing.
    _endCommand.init(_globalZOrder);
    _endCommand.func = [this] { onEnd(); };
    _endCommand.setStateKey(0);
    _renderer->addCommand(&_endCommand);
    _renderer->popGroup();
    Director* director = Director::getInstance();
    // Popped in the reverse order of begin()'s pushes.
    director->popMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW);
    director->popMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION);
}

void RenderTexture::clear(float r, float g, float b, float a)
{
    // Records a whole pass; the pixels change only when the frame renders.
    beginWithClear(r, g, b, a);
    end();
}

void RenderTexture::clearDepth(float /*depthValue*/)
{
    // No depth buffer: 2D drawing only.
}

void RenderTexture::clearStencil(int /*stencilValue*/) {}

void RenderTexture::onBegin()
{
    RenderBackend* backend = _renderer->getBackend();
    // Read at render time, so whatever target is bound then (the window or another render texture)
    // is what onEnd rebinds.
    _previousFramebuffer = backend->boundFramebuffer();
    _previousViewport = _renderer->getViewport();
    _previousProjection = _renderer->getProjectionMatrix();
    _previousScissor = _renderer->isScissorEnabled();
    // Turned off so a clip set by enclosing nodes does not cut into the texture.
    if (_previousScissor) _renderer->setScissorEnabled(false);
    backend->bindFramebuffer(_framebuffer);
    // The viewport is in pixels and the projection in points: 100x50 points at scale 2 give a
    // 200x100 viewport over a 0..100, 0..50 projection.
    _renderer->setViewport(0, 0, _pixelsWide, _pixelsHigh);
    _renderer->setProjectionMatrix(
        Mat4::createOrthographicOffCenter(0, _sizeInPoints.width, 0, _sizeInPoints.height, -1024, 1024));
}

void RenderTexture::onEnd()
{
    // Draws the batches still queued into this framebuffer before it is unbound.
    _renderer->flush();
    _renderer->getBackend()->bindFramebuffer(_previousFramebuffer);
    _renderer->setViewport(_previousViewport.x, _previousViewport.y, _previousViewport.width, _previousViewport.height);
    _renderer->setProjectionMatrix(_previousProjection);
    if (_previousScissor) _renderer->setScissorEnabled(true);
}

void RenderTexture::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags)
{
    // A hidden render texture queues nothing: neither its sprite nor any auto-draw pass.
    if (!_visible) return;
    const uint32_t flags = processParentFlags(parentTransform, parentFlags);
    Director* director = Director::getInstance();
    director->pushMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW);
    director->loadMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW, _modelViewTransform);
    // Only the sprite is visited with this node's transform, so it draws the texture onto the
    // current target. Other children are never drawn there.
    if (_sprite) _sprite->visit(renderer, _modelViewTransform, flags);
    draw(renderer, _modelViewTransform, flags);
    director->popMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW);
}

void RenderTexture::draw(Renderer* /*renderer*/, const Mat4& /*transform*/, uint32_t /*flags*/)
{
    // Without autoDraw, children other than the sprite are not drawn anywhere.
    if (!_autoDraw) return;
    begin();
    // Any nonzero flag value clears to _clearColor; the individual bits are not checked.
    if (_clearFlags != 0) {
        const Color4F colour = _clearColor;
        _clearCommand.init(_globalZOrder);
        _clearCommand.func = [this, colour] { _renderer->clearRenderTarget(colour); };
        _renderer->addCommand(&_clearCommand);
    }
    sortAllChildren();
    for (Node* child : _children) {
        // The identity parent transform places children in the texture's own point space. The
        // sprite is skipped so the texture is not drawn into itself.
        if (child != _sprite) child->visit(_renderer, Mat4::IDENTITY, FLAGS_TRANSFORM_DIRTY);
    }
    end();
}

Image* RenderTexture::newImage(bool flipImage)
{
    RenderBackend* backend = _renderer->getBackend();
    // Returns null when the backend does not draw real pixels.
    if (!backend->drawsPixels()) return nullptr;
    const unsigned int previous = backend->boundFramebuffer();
    // Binds this framebuffer only for the read, then rebinds whatever was bound before.
    backend->bindFramebuffer(_framebuffer);
    std::vector<uint8_t> pixels = backend->readPixels(PixelRect{0, 0, _pixelsWide, _pixelsHigh});
    backend->bindFramebuffer(previous);
    if (pixels.empty()) return nullptr;
    auto* image = new Image();
    // Arguments are 8 bits per component and a premultiplied flag, matching the RGBA bytes
    // rendered into the texture.
    if (!image->initWithRawData(pixels.data(), static_cast<ssize_t>(pixels.size()), _pixelsWide, _pixelsHigh, 8,
                                true)) {
        image->release();
        return nullptr;
    }
    // The rows come back bottom first, so flipping gives a top-first image.
    if (flipImage) image->flipVertically();
    return image;
}

bool RenderTexture::saveToFile(const std::string& filename, bool isRGBA,
                               std::function<void(RenderTexture*, const std::string&)> callback)
{
    auto* files = FileUtils::getInstance();
    // Relative names go under the writable path; absolute ones are used as given.
    const std::string path = files->isAbsolutePath(filename) ? filename : files->getWritablePath() + filename;
    retain();  // until the frame has been drawn
    // Runs after the frame has rendered, so the work recorded before this call is already in the
    // texture.
    _renderer->addAfterRenderCallback([this, path, isRGBA, callback] {
        Image* image = newImage(true);
        if (image) {
            // Image::saveToFile's second argument asks for RGB, so isRGBA false drops the alpha
            // channel.
            image->saveToFile(path, !isRGBA);
            image->release();
        } else {
            log("RenderTexture: nothing drawn, %s not written", path.c_str());
        }
        if (callback) callback(this, path);
        release();
    });
    // Returns true even if nothing gets written; a failure is only logged, and the callback still
    // runs.
    return true;
}

NS_CC_END
