/*
 * Implements three layers. Layer sizes itself to the window and can own one keyboard listener.
 * LayerColor keeps four coloured vertices that are rebuilt whenever its size or colour changes and
 * queues them each draw as two triangles with no texture. LayerGradient overrides the vertex
 * rebuild to give the corners colours blended between a start and an end colour along a vector.
 * Each factory hands createAutoreleased a lambda that runs the matching init on the new object.
 */
#include "2d/CCLayer.h"

#include <cmath>
#include <cstdio>

#include "base/AutoreleasedCreate.h"
#include "base/CCDirector.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListenerKeyboard.h"
#include "renderer/CCRenderer.h"

NS_CC_BEGIN

// ---------------------------------------------------------------------------------------------
// Layer

Layer::Layer()
{
    // With this flag the position is taken at the bottom-left corner and not at the anchor point.
    _ignoreAnchorPointForPosition = true;
    setAnchorPoint(Vec2(0.5f, 0.5f));
}

Layer::~Layer() = default;

Layer* Layer::create()
{
    return createAutoreleased<Layer>([&](Layer* layer) { return layer->init(); });
}

bool Layer::init()
{
    // Sized to the window as it is when init runs.
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

void Layer::setKeyboardEnabled(bool enabled)
{
    // Returning on an unchanged value stops a second listener from being registered for the same
    // layer.
    if (enabled == _keyboardEnabled) return;
    _keyboardEnabled = enabled;
    // This branch is reached only when switching off, because a call with the same value has
    // already returned.
    if (_keyboardListener != nullptr) {
        _eventDispatcher->removeEventListener(_keyboardListener);
        _keyboardListener = nullptr;
    }
    if (enabled) {
        auto* listener = EventListenerKeyboard::create();
        listener->onKeyPressed = CC_CALLBACK_2(Layer::onKeyPressed, this);
        listener->onKeyReleased = CC_CALLBACK_2(Layer::onKeyReleased, this);
        // Scene-graph priority ties the listener to this node, so its dispatch order follows the
        // node's place in the scene.
        _eventDispatcher->addEventListenerWithSceneGraphPriority(listener, this);
        _keyboardListener = listener;
    }
}

void Layer::onKeyPressed(EventKeyboard::KeyCode, Event*) {}

void Layer::onKeyReleased(EventKeyboard::KeyCode, Event*) {}

std::string Layer::getDescription() const
{
    // Room for 15 characters of prefix, 11 for the most negative int, the closing bracket and the
    // terminator: 28 of 32.
    char text[32];
    std::snprintf(text, sizeof(text), "<Layer | Tag = %d>", _tag);
    return text;
}

// ---------------------------------------------------------------------------------------------
// LayerColor

LayerColor::LayerColor() : _blendFunc(BlendFunc::ALPHA_NON_PREMULTIPLIED) {}

LayerColor::~LayerColor() = default;

LayerColor* LayerColor::create()
{
    return createAutoreleased<LayerColor>([&](LayerColor* layer) { return layer->init(); });
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height)
{
    return createAutoreleased<LayerColor>(
        [&](LayerColor* layer) { return layer->initWithColor(color, width, height); });
}

LayerColor* LayerColor::create(const Color4B& color)
{
    return createAutoreleased<LayerColor>([&](LayerColor* layer) { return layer->initWithColor(color); });
}

bool LayerColor::init()
{
    const Size& winSize = Director::getInstance()->getWinSize();
    // The default is fully transparent black at window size.
    return initWithColor(Color4B(0, 0, 0, 0), winSize.width, winSize.height);
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height)
{
    if (!Layer::init()) return false;
    // Resets any earlier setBlendFunc, to match the non-premultiplied byte colours written into
    // the vertices.
    _blendFunc = BlendFunc::ALPHA_NON_PREMULTIPLIED;
    _displayedColor.r = _realColor.r = color.r;
    _displayedColor.g = _realColor.g = color.g;
    _displayedColor.b = _realColor.b = color.b;
    _displayedOpacity = _realOpacity = color.a;
    setContentSize(Size(width, height));
    updateColor();
    return true;
}

bool LayerColor::initWithColor(const Color4B& color)
{
    const Size& winSize = Director::getInstance()->getWinSize();
    return initWithColor(color, winSize.width, winSize.height);
}

void LayerColor::setContentSize(const Size& size)
{
    Layer::setContentSize(size);
    // The corners depend on the size, so they are rebuilt after every resize.
    updateVertices();
}

void LayerColor::changeWidthAndHeight(float w, float h) { setContentSize(Size(w, h)); }

void LayerColor::changeWidth(float w) { setContentSize(Size(w, _contentSize.height)); }

void LayerColor::changeHeight(float h) { setContentSize(Size(_contentSize.width, h)); }

// The colour is stored in each vertex, so a colour change means rebuilding the vertices.
void LayerColor::updateColor() { updateVertices(); }

void LayerColor::updateVertices()
{
    const float w = _contentSize.width;
    const float h = _contentSize.height;
    // Corners in the order bottom-left, bottom-right, top-left, top-right; with indices 0-1-2 and
    // 3-2-1 the two triangles cover the rectangle. A 100 by 50 layer gives (0,0), (100,0), (0,50)
    // and (100,50).
    const Vec3 corners[4] = {Vec3(0, 0, 0), Vec3(w, 0, 0), Vec3(0, h, 0), Vec3(w, h, 0)};
    const Color4B color(_displayedColor.r, _displayedColor.g, _displayedColor.b, _displayedOpacity);
    for (int i = 0; i < 4; ++i) {
        _vertices[i].vertices = corners[i];
        _vertices[i].colors = color;
        // There is no texture, so every coordinate is zero.
        _vertices[i].texCoords = Tex2F(0, 0);
    }
}

void LayerColor::draw(Renderer* renderer, const Mat4& transform, uint32_t flags)
{
    if (renderer == nullptr) return;
    TrianglesCommand::Triangles triangles;
    triangles.verts = _vertices;
    triangles.indices = _indices;
    triangles.vertCount = 4;
    triangles.indexCount = 6;
    // Texture id 0 draws untextured. The command is rebuilt on each draw, so the current
    // transform, global z and blend function take effect every frame.
    _command.init(_globalZOrder, 0u, _blendFunc, triangles, transform, flags);
    // Queued by address; the command is a member, so it outlives this call.
    renderer->addCommand(&_command);
}

std::string LayerColor::getDescription() const
{
    // 20 characters of prefix, up to 11 for the tag, the bracket and the terminator: 33 of 40.
    char text[40];
    std::snprintf(text, sizeof(text), "<LayerColor | Tag = %d>", _tag);
    return text;
}

// ---------------------------------------------------------------------------------------------
// LayerGradient

LayerGradient::LayerGradient() = default;

LayerGradient::~LayerGradient() = default;

LayerGradient* LayerGradient::create()
{
    return createAutoreleased<LayerGradient>([&](LayerGradient* layer) { return layer->init(); });
}

LayerGradient* LayerGradient::create(const Color4B& start, const Color4B& end)
{
    return createAutoreleased<LayerGradient>([&](LayerGradient* layer) { return layer->initWithColor(start, end); });
}

LayerGradient* LayerGradient::create(const Color4B& start, const Color4B& end, const Vec2& v)
{
    return createAutoreleased<LayerGradient>([&](LayerGradient* layer) { return layer->initWithColor(start, end, v); });
}

// Opaque black at both ends, so the default gradient looks flat.
bool LayerGradient::init() { return initWithColor(Color4B(0, 0, 0, 255), Color4B(0, 0, 0, 255)); }

bool LayerGradient::initWithColor(const Color4B& start, const Color4B& end)
{
    // The default vector points straight down.
    return initWithColor(start, end, Vec2(0.0f, -1.0f));
}

bool LayerGradient::initWithColor(const Color4B& start, const Color4B& end, const Vec2& v)
{
    // Stored before the base init, because that init resizes the layer, which runs this class's
    // updateVertices and reads these fields.
    _endColor = Color3B(end.r, end.g, end.b);
    _endOpacity = end.a;
    _startColor = Color3B(start.r, start.g, start.b);
    _startOpacity = start.a;
    _alongVector = v;
    _compressedInterpolation = true;
    // Opacity 255 makes the node opacity factor 1, so each end's alpha comes only from its own
    // opacity.
    return LayerColor::initWithColor(Color4B(start.r, start.g, start.b, 255));
}

void LayerGradient::setStartColor(const Color3B& color)
{
    _startColor = color;
    // The start colour is read from _displayedColor, not _startColor, when vertices are built, so
    // it has to go through setColor.
    setColor(color);
}

void LayerGradient::setEndColor(const Color3B& color)
{
    _endColor = color;
    // updateColor rebuilds the vertices through the gradient's updateVertices.
    updateColor();
}

void LayerGradient::setStartOpacity(GLubyte opacity)
{
    _startOpacity = opacity;
    updateColor();
}

void LayerGradient::setEndOpacity(GLubyte opacity)
{
    _endOpacity = opacity;
    updateColor();
}

void LayerGradient::setVector(const Vec2& alongVector)
{
    _alongVector = alongVector;
    updateColor();
}

void LayerGradient::setCompressedInterpolation(bool compressed)
{
    _compressedInterpolation = compressed;
    updateColor();
}

void LayerGradient::updateVertices()
{
    // The base sets positions and a flat colour first; this override then replaces only the
    // colours.
    LayerColor::updateVertices();
    const float length = _alongVector.length();
    // A zero vector has no direction, so the layer keeps the flat colour and opacity set by the
    // base.
    if (length == 0.0f) return;

    const float c = std::sqrt(2.0f);
    Vec2 u(_alongVector.x / length, _alongVector.y / length);
    if (_compressedInterpolation) {
        // Scales u so that |x| plus |y| equals the square root of 2, which puts the end weights at
        // exactly 0 and 1. For (0,-1) the top corners get weight 1 and the bottom ones 0; without
        // this step they get 0.854 and 0.146.
        const float stretch = 1.0f / (std::fabs(u.x) + std::fabs(u.y));
        u = u * (stretch * c);
    }
    // The node's displayed opacity scales the alpha at both ends, so a fade acts on the whole
    // gradient.
    const float opacity = _displayedOpacity / 255.0f;
    const Color4F start(_displayedColor.r / 255.0f, _displayedColor.g / 255.0f, _displayedColor.b / 255.0f,
                        _startOpacity * opacity / 255.0f);
    const Color4F end(_endColor.r / 255.0f, _endColor.g / 255.0f, _endColor.b / 255.0f, _endOpacity * opacity / 255.0f);
    // How far along the vector each corner lies: bottom-left, bottom-right, top-left, top-right.
    const float weights[4] = {(c + u.x + u.y) / (2.0f * c), (c - u.x + u.y) / (2.0f * c), (c + u.x - u.y) / (2.0f * c),
                              (c - u.x - u.y) / (2.0f * c)};
    // A weight of 1 gives the start colour and 0 the end colour, so with the default downward
    // vector the start colour is at the top.
    for (int i = 0; i < 4; ++i) {
        const float t = weights[i];
        _vertices[i].colors = Color4B(Color4F(end.r + (start.r - end.r) * t, end.g + (start.g - end.g) * t,
                                              end.b + (start.b - end.b) * t, end.a + (start.a - end.a) * t));
    }
}

std::string LayerGradient::getDescription() const
{
    // 23 characters of prefix, up to 11 for the tag, the bracket and the terminator: 36 of 48.
    char text[48];
    std::snprintf(text, sizeof(text), "<LayerGradient | Tag = %d>", _tag);
    return text;
}

NS_CC_END
