/*
 * Draws part of a sprite, either as a bar growing from a midpoint or as a radial sweep around it.
 * Setters only store state and mark _dirty. rebuild regenerates the vertex and index lists lazily
 * when draw or one of the getters runs. Shapes are computed in the sprite's unit square, then
 * mapped by vertexAt, which interpolates the sprite quad's positions and texture coordinates and
 * bakes in the timer's displayed colour. The timer retains its sprite and forwards colour and
 * opacity to it.
 */
#include "2d/CCProgressTimer.h"

#include <algorithm>
#include <cmath>

#include "2d/CCSprite.h"
#include "base/AutoreleasedCreate.h"
#include "renderer/CCRenderer.h"

NS_CC_BEGIN

namespace {

const float kTwoPi = 6.28318530718f;

// Angle of `direction`, clockwise from straight up, in [0, 2π).
float clockwiseAngle(const Vec2& direction)
{
    // The arguments are swapped so zero points up and angles grow clockwise: (1,0) gives π/2,
    // (0,-1) gives π, and (-1,0) gives -π/2, wrapped to 3π/2.
    float angle = std::atan2(direction.x, direction.y);
    if (angle < 0) angle += kTwoPi;
    return angle;
}

// Where a ray from `origin` (inside the unit square) along `direction` leaves the square.
Vec2 exitPoint(const Vec2& origin, const Vec2& direction)
{
    // If both components are near zero, t stays huge and the clamp below bounds the result. From
    // (0.5,0.5) along (1,0), t = 0.5 and the exit is (1,0.5).
    float t = 1e9f;
    if (direction.x > 1e-6f) t = std::min(t, (1 - origin.x) / direction.x);
    if (direction.x < -1e-6f) t = std::min(t, -origin.x / direction.x);
    if (direction.y > 1e-6f) t = std::min(t, (1 - origin.y) / direction.y);
    if (direction.y < -1e-6f) t = std::min(t, -origin.y / direction.y);
    return Vec2(std::clamp(origin.x + direction.x * t, 0.0f, 1.0f), std::clamp(origin.y + direction.y * t, 0.0f, 1.0f));
}

}  // namespace

ProgressTimer* ProgressTimer::create(Sprite* sp)
{
    // createAutoreleased runs initWithSprite as the init step.
    return createAutoreleased<ProgressTimer>([&](ProgressTimer* timer) { return timer->initWithSprite(sp); });
}

ProgressTimer::ProgressTimer() = default;

// Drops the one reference taken in setSprite.
ProgressTimer::~ProgressTimer() { CC_SAFE_RELEASE(_sprite); }

bool ProgressTimer::initWithSprite(Sprite* sp)
{
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setSprite(sp);
    return true;
}

void ProgressTimer::setSprite(Sprite* sprite)
{
    if (_sprite == sprite) return;
    // Retaining the new sprite before releasing the old keeps exactly one reference held per
    // sprite.
    CC_SAFE_RETAIN(sprite);
    CC_SAFE_RELEASE(_sprite);
    _sprite = sprite;
    if (_sprite) {
        // Copies the sprite's size, opacity and colour into the Node base; the Node:: calls avoid
        // forwarding them back to the sprite.
        setContentSize(_sprite->getContentSize());
        Node::setOpacity(_sprite->getOpacity());
        Node::setColor(_sprite->getColor());
    }
    _dirty = true;
}

void ProgressTimer::setType(Type type)
{
    if (type == _type) return;
    _type = type;
    _dirty = true;
}

void ProgressTimer::setPercentage(float percentage)
{
    // For example, 150 becomes 100; an unchanged value skips the rebuild.
    percentage = std::clamp(percentage, 0.0f, 100.0f);
    if (percentage == _percentage) return;
    _percentage = percentage;
    _dirty = true;
}

void ProgressTimer::setReverseDirection(bool value)
{
    if (value == _reverseDirection) return;
    _reverseDirection = value;
    _dirty = true;
}

void ProgressTimer::setMidpoint(const Vec2& point)
{
    _midpoint = Vec2(std::clamp(point.x, 0.0f, 1.0f), std::clamp(point.y, 0.0f, 1.0f));
    _dirty = true;
}

void ProgressTimer::setColor(const Color3B& color)
{
    if (_sprite) _sprite->setColor(color);
    Node::setColor(color);
}

const Color3B& ProgressTimer::getColor() const { return _sprite ? _sprite->getColor() : Node::getColor(); }

void ProgressTimer::setOpacity(GLubyte opacity)
{
    if (_sprite) _sprite->setOpacity(opacity);
    Node::setOpacity(opacity);
}

GLubyte ProgressTimer::getOpacity() const { return _sprite ? _sprite->getOpacity() : Node::getOpacity(); }

// Vertex colours are baked in vertexAt, so any displayed-colour or opacity change forces a
// rebuild.
void ProgressTimer::updateColor() { _dirty = true; }

V3F_C4B_T2F ProgressTimer::vertexAt(const Vec2& a) const
{
    // Callers run only after rebuild has checked that _sprite is non-null.
    const V3F_C4B_T2F_Quad& q = _sprite->getQuad();
    // The bilinear weights sum to 1; a = (0.5, 0.5) gives 0.25 each, the centre of the quad.
    const float bl = (1 - a.x) * (1 - a.y), br = a.x * (1 - a.y), tl = (1 - a.x) * a.y, tr = a.x * a.y;
    V3F_C4B_T2F v;
    v.vertices = Vec3(q.bl.vertices.x * bl + q.br.vertices.x * br + q.tl.vertices.x * tl + q.tr.vertices.x * tr,
                      q.bl.vertices.y * bl + q.br.vertices.y * br + q.tl.vertices.y * tl + q.tr.vertices.y * tr, 0);
    v.texCoords = Tex2F(q.bl.texCoords.u * bl + q.br.texCoords.u * br + q.tl.texCoords.u * tl + q.tr.texCoords.u * tr,
                        q.bl.texCoords.v * bl + q.br.texCoords.v * br + q.tl.texCoords.v * tl + q.tr.texCoords.v * tr);
    // The timer's displayed colour and opacity (cascades included), premultiplied like the sprite's.
    Color4B colour(_displayedColor.r, _displayedColor.g, _displayedColor.b, _displayedOpacity);
    if (_sprite->isOpacityModifyRGB()) {
        // Integer premultiply: red 200 at opacity 128 gives 25600 / 255 = 100.
        colour.r = static_cast<uint8_t>(colour.r * _displayedOpacity / 255);
        colour.g = static_cast<uint8_t>(colour.g * _displayedOpacity / 255);
        colour.b = static_cast<uint8_t>(colour.b * _displayedOpacity / 255);
    }
    v.colors = colour;
    return v;
}

void ProgressTimer::addQuad(const Vec2& min, const Vec2& max)
{
    // Skips empty boxes, such as the zero-width strips a reversed bar produces at the edges.
    if (max.x - min.x <= 0 || max.y - min.y <= 0) return;
    // New indices are offset by the vertices already present; the corner order and triangles match
    // the particle quads.
    const auto base = static_cast<unsigned short>(_vertices.size());
    _vertices.push_back(vertexAt(Vec2(min.x, max.y)));
    _vertices.push_back(vertexAt(min));
    _vertices.push_back(vertexAt(max));
    _vertices.push_back(vertexAt(Vec2(max.x, min.y)));
    for (unsigned short i : {0, 1, 2, 3, 2, 1}) _indices.push_back(static_cast<unsigned short>(base + i));
}

void ProgressTimer::buildBar()
{
    const float alpha = _percentage / 100.0f;
    // An axis with rate 1 has half-extent alpha/2, and one with rate 0 stays full at 0.5. Rate
    // (1,0) at 40% gives half (0.2, 0.5).
    const Vec2 half(((1 - _barChangeRate.x) + alpha * _barChangeRate.x) / 2,
                    ((1 - _barChangeRate.y) + alpha * _barChangeRate.y) / 2);
    Vec2 min = _midpoint - half;
    Vec2 max = _midpoint + half;
    // Slide the box back inside the sprite.
    if (min.x < 0) {
        // Shifting keeps the box's size: midpoint (0,0.5) with half (0.2,0.5) moves from x in
        // [-0.2,0.2] to [0,0.4].
        max.x -= min.x;
        min.x = 0;
    }
    if (max.x > 1) {
        min.x -= max.x - 1;
        max.x = 1;
    }
    if (min.y < 0) {
        max.y -= min.y;
        min.y = 0;
    }
    if (max.y > 1) {
        min.y -= max.y - 1;
        max.y = 1;
    }
    if (!_reverseDirection) {
        addQuad(min, max);
        return;
    }
    // The complement of the box.
    addQuad(Vec2(0, 0), Vec2(min.x, 1));
    addQuad(Vec2(max.x, 0), Vec2(1, 1));
    addQuad(Vec2(min.x, 0), Vec2(max.x, min.y));
    addQuad(Vec2(min.x, max.y), Vec2(max.x, 1));
}

void ProgressTimer::buildRadial()
{
    const float alpha = _percentage / 100.0f;
    // At 0% there is no geometry; rebuild has already emptied the lists.
    if (alpha <= 0) return;
    const float sweep = alpha * kTwoPi;
    // Reversed, the sweep runs counter-clockwise: mirror angles about the vertical through the midpoint.
    auto angleOf = [&](const Vec2& point) {
        const float angle = clockwiseAngle(point - _midpoint);
        // Zero is kept at zero rather than 2π, so the start direction stays at the start of the
        // sweep.
        return _reverseDirection ? (angle > 0 ? kTwoPi - angle : 0.0f) : angle;
    };
    // The sweep starts on the top edge, straight above the midpoint.
    std::vector<Vec2> path{Vec2(_midpoint.x, 1)};
    std::vector<std::pair<float, Vec2>> corners;
    for (const Vec2& corner : {Vec2(1, 1), Vec2(1, 0), Vec2(0, 0), Vec2(0, 1)}) {
        const float angle = angleOf(corner);
        // Only corners strictly inside the swept angle bend the outline.
        if (angle > 0 && angle < sweep) corners.emplace_back(angle, corner);
    }
    // Sorting by angle orders the outline along the sweep, so the fan triangles below do not
    // overlap.
    std::sort(corners.begin(), corners.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& corner : corners) path.push_back(corner.second);
    // At 25% with a centred midpoint, the sweep is π/2 and the ray (1,0) exits at (1,0.5). The
    // path is (0.5,1), corner (1,1) at π/4, then (1,0.5).
    const float endAngle = _reverseDirection ? -sweep : sweep;
    // A full sweep closes back at the start point instead of casting a ray.
    path.push_back(alpha >= 1 ? Vec2(_midpoint.x, 1)
                              : exitPoint(_midpoint, Vec2(std::sin(endAngle), std::cos(endAngle))));

    // Vertex 0 is the fan centre, and every triangle shares it.
    _vertices.push_back(vertexAt(_midpoint));
    for (const Vec2& point : path) _vertices.push_back(vertexAt(point));
    // Each consecutive pair of path points forms a triangle: four vertices give two triangles.
    for (size_t i = 1; i + 1 < _vertices.size(); ++i) {
        _indices.push_back(0);
        _indices.push_back(static_cast<unsigned short>(i));
        _indices.push_back(static_cast<unsigned short>(i + 1));
    }
}

void ProgressTimer::rebuild()
{
    _vertices.clear();
    _indices.clear();
    // The flag is cleared first, so without a sprite the lists stay empty until a setter marks the
    // timer dirty again.
    _dirty = false;
    if (!_sprite) return;
    if (_type == Type::BAR) {
        buildBar();
    } else {
        buildRadial();
    }
}

const std::vector<V3F_C4B_T2F>& ProgressTimer::getVertices()
{
    if (_dirty) rebuild();
    return _vertices;
}

const std::vector<unsigned short>& ProgressTimer::getIndices()
{
    if (_dirty) rebuild();
    return _indices;
}

void ProgressTimer::draw(Renderer* renderer, const Mat4& transform, uint32_t flags)
{
    if (_dirty) rebuild();
    if (_vertices.empty() || !_sprite) return;
    TrianglesCommand::Triangles triangles;
    triangles.verts = _vertices.data();
    triangles.indices = _indices.data();
    triangles.vertCount = static_cast<int>(_vertices.size());
    triangles.indexCount = static_cast<int>(_indices.size());
    // The timer draws with the sprite's texture and blend function, not with its own.
    _command.init(_globalZOrder, _sprite->getTexture(), _sprite->getBlendFunc(), triangles, transform, flags);
    renderer->addCommand(&_command);
}

NS_CC_END
