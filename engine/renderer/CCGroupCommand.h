#pragma once
#include "renderer/CCRenderCommand.h"

NS_CC_BEGIN

// Stands in the current queue for a whole queue of its own: commands added between
// renderer->pushGroup(cmd.getRenderQueueID()) and popGroup() are drawn where this command is,
// sorted among themselves. Render textures use it to draw their contents in one place.
// The renderer gives the command a fresh queue each time it is added.
class GroupCommand : public RenderCommand {
public:
    GroupCommand() : RenderCommand(Type::GROUP_COMMAND) {}

    void init(float globalOrder) { RenderCommand::init(globalOrder, Mat4::IDENTITY, 0); }
    int getRenderQueueID() const { return _renderQueueID; }

private:
    friend class Renderer;
    int _renderQueueID = -1;
};

NS_CC_END
