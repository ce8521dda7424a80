#pragma once
#include <functional>

#include "renderer/CCRenderCommand.h"

NS_CC_BEGIN

// Runs a callback at render time, in queue order; pending batches are drawn before it.
// Used for state changes (render targets, scissor) and for anything drawn by hand.
class CustomCommand : public RenderCommand {
public:
    CustomCommand() : RenderCommand(Type::CUSTOM_COMMAND) {}

    void init(float globalZOrder)
    {
        RenderCommand::init(globalZOrder, Mat4::IDENTITY, 0);
        _stateKnown = false;
    }
    void init(float globalZOrder, const Mat4& modelViewTransform, uint32_t flags)
    {
        RenderCommand::init(globalZOrder, modelViewTransform, flags);
        _stateKnown = false;
    }

    // What the callback will do, summed up in a number: a command whose key is the same as in
    // the last frame drawn changes nothing on its own, so the frame need not be drawn again.
    // A command without a key is taken to change the picture every time.
    void setStateKey(uint64_t key)
    {
        _stateKey = key;
        _stateKnown = true;
    }
    bool hasStateKey() const { return _stateKnown; }
    uint64_t getStateKey() const { return _stateKey; }

    void execute() const
    {
        if (func) func();
    }

    std::function<void()> func;

private:
    uint64_t _stateKey = 0;
    bool _stateKnown = false;
};

NS_CC_END
