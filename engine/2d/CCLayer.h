#pragma once
#include "2d/CCNode.h"
#include "base/CCEventKeyboard.h"
#include "renderer/CCTrianglesCommand.h"

NS_CC_BEGIN

class EventListenerKeyboard;

// A full-window node that can receive key events. Positioned by its bottom-left corner.
class Layer : public Node {
public:
    static Layer* create();

    // Registers (or drops) a keyboard listener that calls onKeyPressed / onKeyReleased.
    virtual void setKeyboardEnabled(bool enabled);
    virtual bool isKeyboardEnabled() const { return _keyboardEnabled; }
    // Older name of setKeyboardEnabled.
    virtual void setKeypadEnabled(bool enabled) { setKeyboardEnabled(enabled); }
    virtual bool isKeypadEnabled() const { return _keyboardEnabled; }

    virtual void onKeyPressed(EventKeyboard::KeyCode keyCode, Event* event);
    virtual void onKeyReleased(EventKeyboard::KeyCode keyCode, Event* event);

    std::string getDescription() const override;

    Layer();
    ~Layer() override;
    bool init() override;

protected:
    bool _keyboardEnabled = false;
    EventListenerKeyboard* _keyboardListener = nullptr;
};

// A layer filled with one colour.
class LayerColor : public Layer {
public:
    static LayerColor* create();
    static LayerColor* create(const Color4B& color, float width, float height);
    static LayerColor* create(const Color4B& color);

    void changeWidth(float w);
    void changeHeight(float h);
    void changeWidthAndHeight(float w, float h);

    void setContentSize(const Size& size) override;
    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;

    const BlendFunc& getBlendFunc() const { return _blendFunc; }
    void setBlendFunc(const BlendFunc& blendFunc) { _blendFunc = blendFunc; }

    std::string getDescription() const override;

    LayerColor();
    ~LayerColor() override;
    bool init() override;
    bool initWithColor(const Color4B& color, float width, float height);
    bool initWithColor(const Color4B& color);

protected:
    void updateColor() override;
    // The four corners of the rectangle and their colours, in the order the triangles use.
    virtual void updateVertices();

    BlendFunc _blendFunc;
    V3F_C4B_T2F _vertices[4];
    unsigned short _indices[6] = {0, 1, 2, 3, 2, 1};
    TrianglesCommand _command;
};

// A layer filled with a linear gradient between two colours along a vector.
class LayerGradient : public LayerColor {
public:
    static LayerGradient* create();
    static LayerGradient* create(const Color4B& start, const Color4B& end);
    static LayerGradient* create(const Color4B& start, const Color4B& end, const Vec2& v);

    void setStartColor(const Color3B& color);
    const Color3B& getStartColor() const { return _startColor; }
    void setEndColor(const Color3B& color);
    const Color3B& getEndColor() const { return _endColor; }
    void setStartOpacity(GLubyte opacity);
    GLubyte getStartOpacity() const { return _startOpacity; }
    void setEndOpacity(GLubyte opacity);
    GLubyte getEndOpacity() const { return _endOpacity; }
    void setVector(const Vec2& alongVector);
    const Vec2& getVector() const { return _alongVector; }
    // When set, the gradient reaches the corners even for a diagonal vector.
    void setCompressedInterpolation(bool compressed);
    bool isCompressedInterpolation() const { return _compressedInterpolation; }

    std::string getDescription() const override;

    LayerGradient();
    ~LayerGradient() override;
    bool init() override;
    bool initWithColor(const Color4B& start, const Color4B& end);
    bool initWithColor(const Color4B& start, const Color4B& end, const Vec2& v);

protected:
    void updateVertices() override;

    Color3B _startColor;
    Color3B _endColor;
    GLubyte _startOpacity = 255;
    GLubyte _endOpacity = 255;
    Vec2 _alongVector{0.0f, -1.0f};
    bool _compressedInterpolation = true;
};

NS_CC_END
