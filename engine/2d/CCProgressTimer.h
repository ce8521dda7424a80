#pragma once
#include <vector>

#include "2d/CCNode.h"
#include "renderer/CCTrianglesCommand.h"

NS_CC_BEGIN

class Sprite;

// Shows part of a sprite: a bar growing from a midpoint, or a clockwise sweep around it.
// Colour and opacity set on the timer go to its sprite; opacity cascaded from a parent reaches
// the drawn part as well.
class ProgressTimer : public Node {
public:
    enum class Type { RADIAL, BAR };

    static ProgressTimer* create(Sprite* sp);
    bool initWithSprite(Sprite* sp);

    Type getType() const { return _type; }
    void setType(Type type);
    // 0 to 100 (clamped).
    float getPercentage() const { return _percentage; }
    void setPercentage(float percentage);
    Sprite* getSprite() const { return _sprite; }
    void setSprite(Sprite* sprite);
    bool isReverseDirection() const { return _reverseDirection; }
    void setReverseDirection(bool value);
    void setReverseProgress(bool reverse) { setReverseDirection(reverse); }
    // Where the bar grows from or the sweep turns around, in [0, 1] of the sprite (clamped).
    void setMidpoint(const Vec2& point);
    Vec2 getMidpoint() const { return _midpoint; }
    // How much each axis of a bar grows: (1, 0) is a horizontal bar, (0, 1) a vertical one.
    void setBarChangeRate(const Vec2& barChangeRate)
    {
        _barChangeRate = barChangeRate;
        _dirty = true;
    }
    Vec2 getBarChangeRate() const { return _barChangeRate; }

    void setColor(const Color3B& color) override;
    const Color3B& getColor() const override;
    void setOpacity(GLubyte opacity) override;
    GLubyte getOpacity() const override;

    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;

    // The drawn triangles, in the timer's own space (for tests and tools).
    const std::vector<V3F_C4B_T2F>& getVertices();
    const std::vector<unsigned short>& getIndices();

    ProgressTimer();
    ~ProgressTimer() override;

protected:
    void updateColor() override;

private:
    void rebuild();
    void buildBar();
    void buildRadial();
    // A vertex at a point given in [0, 1] of the sprite, interpolated over the sprite's quad.
    V3F_C4B_T2F vertexAt(const Vec2& alpha) const;
    void addQuad(const Vec2& min, const Vec2& max);

    Type _type = Type::RADIAL;
    float _percentage = 0.0f;
    Sprite* _sprite = nullptr;
    bool _reverseDirection = false;
    Vec2 _midpoint{0.5f, 0.5f};
    Vec2 _barChangeRate{1.0f, 1.0f};
    bool _dirty = true;

    std::vector<V3F_C4B_T2F> _vertices;
    std::vector<unsigned short> _indices;
    TrianglesCommand _command;
};

NS_CC_END
