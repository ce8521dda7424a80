#pragma once
#include <functional>
#include <string>

#include "2d/CCNode.h"
#include "renderer/CCCustomCommand.h"
#include "renderer/CCGroupCommand.h"
#include "renderer/CCRenderBackend.h"
#include "renderer/CCTexture2D.h"

NS_CC_BEGIN

class Image;
class Sprite;

// An offscreen picture that nodes are drawn into: a framebuffer object around a texture, shown
// through a sprite (its child, flipped so the picture is upright, blended as premultiplied).
//
// rt->begin(); node->visit(); rt->end(); records the drawing; like all drawing it happens when
// the frame is rendered, in the recorded order. A sprite with the blend (ZERO,
// ONE_MINUS_SRC_ALPHA) erases what it covers.
class RenderTexture : public Node {
public:
    // Width and height in points; the texture has (int)(w * content scale) pixels across.
    static RenderTexture* create(int w, int h, Texture2D::PixelFormat format = Texture2D::PixelFormat::RGBA8888,
                                 unsigned int depthStencilFormat = 0);
    bool initWithWidthAndHeight(int w, int h, Texture2D::PixelFormat format, unsigned int depthStencilFormat = 0);

    virtual void begin();
    virtual void beginWithClear(float r, float g, float b, float a);
    virtual void beginWithClear(float r, float g, float b, float a, float depthValue);
    virtual void beginWithClear(float r, float g, float b, float a, float depthValue, int stencilValue);
    virtual void end();
    void clear(float r, float g, float b, float a);
    virtual void clearDepth(float depthValue);
    virtual void clearStencil(int stencilValue);

    Sprite* getSprite() const { return _sprite; }
    void setSprite(Sprite* sprite);

    // When on, the render texture's other children are drawn into it every frame.
    bool isAutoDraw() const { return _autoDraw; }
    void setAutoDraw(bool autoDraw) { _autoDraw = autoDraw; }
    const Color4F& getClearColor() const { return _clearColor; }
    void setClearColor(const Color4F& clearColor) { _clearColor = clearColor; }
    void setClearFlags(unsigned int clearFlags) { _clearFlags = clearFlags; }
    unsigned int getClearFlags() const { return _clearFlags; }

    // The texture's pixels as they are now (rows top first when flipped), premultiplied; the
    // caller releases the image. Null without GL. Reads the texture as it is: call it after the
    // frame that drew the recorded work.
    Image* newImage(bool flipImage = true);
    // PNG into the writable folder (or the absolute path given), after the next frame is drawn.
    bool saveToFile(const std::string& filename, bool isRGBA = true,
                    std::function<void(RenderTexture*, const std::string&)> callback = nullptr);

    void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) override;
    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;

    RenderTexture();
    ~RenderTexture() override;

private:
    void onBegin();
    void onEnd();
    void onClear();

    Texture2D* _texture = nullptr;
    Sprite* _sprite = nullptr;
    unsigned int _framebuffer = 0;
    void* _glContext = nullptr;  // the context that owns _framebuffer
    int _pixelsWide = 0;
    int _pixelsHigh = 0;
    Size _sizeInPoints;
    bool _autoDraw = false;
    Color4F _clearColor;
    unsigned int _clearFlags = 0;

    // State of the target drawn to before begin(), put back by end().
    unsigned int _previousFramebuffer = 0;
    PixelRect _previousViewport;
    Mat4 _previousProjection;
    bool _previousScissor = false;

    Color4F _pendingClearColor;
    GroupCommand _groupCommand;
    CustomCommand _beginCommand;
    CustomCommand _clearCommand;
    CustomCommand _endCommand;
    Renderer* _renderer = nullptr;
};

NS_CC_END
