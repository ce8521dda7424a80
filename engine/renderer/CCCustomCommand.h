#pragma once
#include <functional>

#include "renderer/CCRenderCommand.h"

NS_CC_BEGIN

// Runs a callback at render time, in queue order; pending batches are drawn before it.
// Used for state changes (render targets, scissor) and for anything drawn by hand.
class CustomCommand : public RenderCommand {
public:
    CustomCommand() : RenderCommand(Type::CUSTOM_COMMAND) {}

    void init(float globalZOrder) { RenderCommand::init(globalZOrder, Mat4::IDENTITY, 0); }
    void init(float globalZOrder, const Mat4& modelViewTransform, uint32_t flags)
    {
        RenderCommand::init(globalZOrder, modelViewTransform, flags);
    }

    void execute() const
    {
        if (func) func();
    }

    std::function<void()> func;
};

NS_CC_END
