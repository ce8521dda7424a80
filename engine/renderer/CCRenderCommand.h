#pragma once
#include <cstdint>

#include "base/ccTypes.h"
#include "math/Mat4.h"
#include "platform/CCPlatformMacros.h"

NS_CC_BEGIN

// One unit of drawing work, queued during the visit and executed by Renderer::render().
// Commands are owned by the nodes that queue them and must outlive the frame's render().
class RenderCommand {
public:
    enum class Type {
        UNKNOWN_COMMAND,
        TRIANGLES_COMMAND,
        CUSTOM_COMMAND,
        GROUP_COMMAND,
    };

    virtual ~RenderCommand() = default;

    // Commands are drawn in ascending global order; equal orders keep their queueing order.
    void init(float globalZOrder, const Mat4& modelViewTransform, uint32_t flags);

    float getGlobalOrder() const { return _globalOrder; }
    Type getType() const { return _type; }
    const Mat4& getModelView() const { return _mv; }

protected:
    explicit RenderCommand(Type type) : _type(type) {}

    Type _type;
    float _globalOrder = 0.0f;
    Mat4 _mv;
};

NS_CC_END
