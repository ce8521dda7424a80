#pragma once
#include <string>

#include "2d/CCNode.h"
#include "renderer/CCTexture2D.h"
#include "renderer/CCTrianglesCommand.h"

NS_CC_BEGIN

class SpriteFrame;
class Texture2D;

// A textured quad: a whole image, a rectangle of one, or a (possibly rotated and trimmed)
// sprite-sheet frame. Content size is the untrimmed size; the quad sits inside it at the frame's
// offset. Drawn through one triangles command, so sprites of one texture batch together.
class Sprite : public Node {
public:
    static const int INDEX_NOT_INITIALIZED = -1;

    static Sprite* create();
    static Sprite* create(const std::string& filename);
    static Sprite* create(const std::string& filename, const Rect& rect);
    static Sprite* createWithTexture(Texture2D* texture);
    static Sprite* createWithTexture(Texture2D* texture, const Rect& rect, bool rotated = false);
    static Sprite* createWithSpriteFrame(SpriteFrame* spriteFrame);
    static Sprite* createWithSpriteFrameName(const std::string& spriteFrameName);

    bool init() override;
    virtual bool initWithTexture(Texture2D* texture);
    virtual bool initWithTexture(Texture2D* texture, const Rect& rect);
    virtual bool initWithTexture(Texture2D* texture, const Rect& rect, bool rotated);
    virtual bool initWithSpriteFrame(SpriteFrame* spriteFrame);
    virtual bool initWithSpriteFrameName(const std::string& spriteFrameName);
    virtual bool initWithFile(const std::string& filename);
    virtual bool initWithFile(const std::string& filename, const Rect& rect);

    // Texture -----------------------------------------------------------------------------------
    virtual void setTexture(const std::string& filename);
    virtual void setTexture(Texture2D* texture);
    virtual Texture2D* getTexture() const { return _texture; }

    // `rect` in points, in the texture's space (origin top-left).
    virtual void setTextureRect(const Rect& rect);
    virtual void setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize);
    virtual void setVertexRect(const Rect& rect);
    const Rect& getTextureRect() const { return _rect; }
    bool isTextureRectRotated() const { return _rectRotated; }

    // Frames --------------------------------------------------------------------------------------
    virtual void setSpriteFrame(const std::string& spriteFrameName);
    virtual void setSpriteFrame(SpriteFrame* newFrame);
    virtual SpriteFrame* getSpriteFrame() const;
    virtual bool isFrameDisplayed(SpriteFrame* frame) const;
    // Keeps the frame it was given so isFrameDisplayed can compare by identity too.
    void setDisplayFrame(SpriteFrame* newFrame) { setSpriteFrame(newFrame); }

    // Flips mirror the image inside the content box (and the trim offset with it).
    void setFlippedX(bool flippedX);
    bool isFlippedX() const { return _flippedX; }
    void setFlippedY(bool flippedY);
    bool isFlippedY() const { return _flippedY; }

    void setBlendFunc(const BlendFunc& blendFunc) { _blendFunc = blendFunc; }
    const BlendFunc& getBlendFunc() const { return _blendFunc; }

    // Where the drawn quad's lower-left corner sits inside the content box.
    const Vec2& getOffsetPosition() const { return _offsetPosition; }
    const V3F_C4B_T2F_Quad& getQuad() const { return _quad; }

    // Setting a content size other than the frame's stretches the quad and its offset.
    void setContentSize(const Size& size) override;
    void setStretchEnabled(bool enabled);
    bool isStretchEnabled() const { return _stretchEnabled; }

    void setOpacityModifyRGB(bool modify) override;
    bool isOpacityModifyRGB() const override { return _opacityModifyRGB; }

    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;
    // Whether the drawn quad, placed by `transform` (node to world), touches the window.
    bool isQuadOnScreen(const Mat4& transform) const;
    std::string getDescription() const override;

    Sprite();
    ~Sprite() override;

protected:
    void updateColor() override;
    virtual void updateBlendFunc();
    void setTextureCoords(const Rect& rectInPoints);
    void updateOffsetAndVertices();

    Texture2D* _texture = nullptr;
    SpriteFrame* _spriteFrame = nullptr;
    BlendFunc _blendFunc = BlendFunc::ALPHA_PREMULTIPLIED;
    TrianglesCommand _trianglesCommand;
    V3F_C4B_T2F_Quad _quad;
    unsigned short _indices[6] = {0, 1, 2, 3, 2, 1};

    Rect _rect;
    bool _rectRotated = false;
    Vec2 _unflippedOffsetPositionFromCenter;
    Vec2 _offsetPosition;
    Size _originalContentSize;
    bool _stretchEnabled = true;
    bool _flippedX = false;
    bool _flippedY = false;
    bool _opacityModifyRGB = false;
    std::string _fileName;
};

NS_CC_END
