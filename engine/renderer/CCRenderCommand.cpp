/*
 * Records the order and model-view transform a command is drawn with; the flags are ignored.
 */
#include "renderer/CCRenderCommand.h"

NS_CC_BEGIN

void RenderCommand::init(float globalZOrder, const Mat4& modelViewTransform, uint32_t /*flags*/)
{
    _globalOrder = globalZOrder;
    _mv = modelViewTransform;
}

NS_CC_END
