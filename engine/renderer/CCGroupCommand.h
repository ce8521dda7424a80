#pragma once
#include "math/CCGeometry.h"
#include "renderer/CCRenderCommand.h"

NS_CC_BEGIN

// Stands in the current queue for a whole queue of its own: commands added between
// renderer->pushGroup(cmd.getRenderQueueID()) and popGroup() are drawn where this command is,
// sorted among themselves. Render textures use it to draw their contents in one place.
// The renderer gives the command a fresh queue each time it is added.
class GroupCommand : public RenderCommand {
public:
    GroupCommand() : RenderCommand(Type::GROUP_COMMAND) {}

    void init(float globalOrder)
    {
        RenderCommand::init(globalOrder, Mat4::IDENTITY, 0);
        _targetTexture = 0;
    }
    int getRenderQueueID() const { return _renderQueueID; }

    // The texture the group's commands draw into (its batch key without GL), the size in points
    // they are placed in (0,0 at its first row) and its size in pixels. With it the renderer
    // knows which part of the texture a pass changed, and so which part of the window shows
    // the change; without it, a pass is taken to change the whole window.
    void setTarget(unsigned int textureID, const Size& sizeInPoints, const Size& sizeInPixels)
    {
        _targetTexture = textureID;
        _targetPoints = sizeInPoints;
        _targetPixels = sizeInPixels;
    }
    unsigned int getTargetTexture() const { return _targetTexture; }
    const Size& getTargetSizeInPoints() const { return _targetPoints; }
    const Size& getTargetSizeInPixels() const { return _targetPixels; }

private:
    friend class Renderer;
    int _renderQueueID = -1;
    unsigned int _targetTexture = 0;
    Size _targetPoints;
    Size _targetPixels;
};

NS_CC_END
