/*
 * Drives a Renderer directly with the NoGL back end, queuing hand-built quads to check when
 * consecutive triangle commands merge into one draw call. Texture or blend changes, a custom
 * command and the VBO_SIZE vertex limit each split a batch. Global Z sorts stably, and a group
 * draws its own queue where the group command was queued. The back end records batches and, on
 * request, their vertices, so tests can read world-space positions. Commands are queued by
 * pointer, so every command object must stay alive and unmoved until render returns.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "renderer/CCRenderer.h"
#include "renderer/NoGLRenderBackend.h"

using namespace cocos2d;

namespace {

// A unit quad in its own space, as a sprite would queue it.
struct QuadCommand {
    // Positions are in the quad's own space; the model-view matrix given to init moves them.
    V3F_C4B_T2F vertices[4];
    // Two triangles over the four corners, sharing the 1–2 edge.
    unsigned short indices[6] = {0, 1, 2, 3, 2, 1};
    TrianglesCommand command;

    QuadCommand(unsigned int texture, BlendFunc blend, float globalZ = 0.0f, const Mat4& mv = Mat4::IDENTITY)
    {
        // Vertex 0 is top-left, 1 bottom-left, 2 top-right and 3 bottom-right; the world-space
        // test reads vertices 0 and 3 by these roles.
        vertices[0].vertices = Vec3(0, 1, 0);
        vertices[1].vertices = Vec3(0, 0, 0);
        vertices[2].vertices = Vec3(1, 1, 0);
        vertices[3].vertices = Vec3(1, 0, 0);
        // Opaque white, as a sprite at full opacity: a fully transparent quad would not be drawn.
        for (V3F_C4B_T2F& vertex : vertices) vertex.colors = Color4B(255, 255, 255, 255);
        // The triangles point into this object's own arrays, so a QuadCommand must not be copied
        // or moved once initialised.
        TrianglesCommand::Triangles triangles;
        triangles.verts = vertices;
        triangles.indices = indices;
        triangles.vertCount = 4;
        triangles.indexCount = 6;
        command.init(globalZ, texture, blend, triangles, mv, 0);
    }
};

// Assumes the renderer's back end is the NoGL one; the static_cast does not check.
NoGLRenderBackend* noGL(Renderer& renderer) { return static_cast<NoGLRenderBackend*>(renderer.getBackend()); }

}  // namespace

TEST(RendererBatching, DrawCallsFollowTextureAndBlendChanges)
{
    const BlendFunc premultiplied = BlendFunc::ALPHA_PREMULTIPLIED;
    const BlendFunc additive = BlendFunc::ADDITIVE;
    struct Case {
        std::string name;
        std::vector<std::pair<unsigned int, BlendFunc>> quads;
        ssize_t drawCalls;
    };
    // Only neighbouring quads with equal texture and blend merge, and nothing is reordered. For
    // example, textures 1, 2, 1 give three draws, while texture 1 followed by two quads of texture
    // 0 gives two.
    const std::vector<Case> cases = {
        {"one texture", {{1, premultiplied}, {1, premultiplied}, {1, premultiplied}}, 1},
        {"texture switches back and forth", {{1, premultiplied}, {2, premultiplied}, {1, premultiplied}}, 3},
        {"blend change splits", {{1, premultiplied}, {1, additive}, {1, premultiplied}}, 3},
        {"textured then solid colour", {{1, premultiplied}, {0, premultiplied}, {0, premultiplied}}, 2},
        {"runs of equal material", {{1, premultiplied}, {1, premultiplied}, {2, premultiplied}, {2, premultiplied}}, 2},
    };
    for (const auto& c : cases) {
        // A fresh Renderer per case, so the batch and vertex counters start from zero.
        Renderer renderer;
        // unique_ptr keeps each command at a fixed address while the vector grows, since the
        // renderer holds raw pointers.
        std::vector<std::unique_ptr<QuadCommand>> commands;
        renderer.clear();
        for (const auto& quad : c.quads) {
            commands.push_back(std::make_unique<QuadCommand>(quad.first, quad.second));
            renderer.addCommand(&commands.back()->command);
        }
        renderer.render();
        EXPECT_EQ(renderer.getDrawnBatches(), c.drawCalls) << c.name;
        // Each quad adds four vertices, however the quads are batched.
        EXPECT_EQ(renderer.getDrawnVertices(), static_cast<ssize_t>(4 * c.quads.size())) << c.name;
    }
}

TEST(RendererBatching, CustomCommandEndsTheBatchAndRunsInOrder)
{
    Renderer renderer;
    std::vector<std::string> events;
    QuadCommand first(1, BlendFunc::ALPHA_PREMULTIPLIED);
    QuadCommand second(1, BlendFunc::ALPHA_PREMULTIPLIED);
    CustomCommand custom;
    // Global Z 0 matches the quads, so the sort keeps the queued order of quad, custom command,
    // quad.
    custom.init(0);
    // Records how many batches had reached the back end when the callback ran.
    custom.func = [&] { events.push_back("custom after " + std::to_string(noGL(renderer)->getBatches().size())); };

    renderer.clear();
    renderer.addCommand(&first.command);
    renderer.addCommand(&custom);
    renderer.addCommand(&second.command);
    renderer.render();

    // The two identical quads would otherwise merge into one draw.
    EXPECT_EQ(renderer.getDrawnBatches(), 2);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0], "custom after 1");  // the first quad was drawn before the callback
}

TEST(RendererBatching, GlobalZSortsStablyAndGroupsDrawWhereTheyAreQueued)
{
    Renderer renderer;
    std::vector<int> order;
    CustomCommand marks[5];
    // Each callback captures its own index by value and appends it when run.
    for (int i = 0; i < 5; ++i) marks[i].func = [&order, i] { order.push_back(i); };
    marks[0].init(1.0f);
    marks[1].init(0.0f);
    marks[2].init(-1.0f);
    marks[3].init(0.0f);   // inside the group
    marks[4].init(-5.0f);  // inside the group: sorted only among the group's commands
    GroupCommand group;
    group.init(0.0f);

    renderer.clear();
    renderer.addCommand(&marks[0]);
    renderer.addCommand(&marks[1]);
    renderer.addCommand(&group);
    // Commands added between pushGroup and popGroup go into the group's queue, not the main one.
    renderer.pushGroup(group.getRenderQueueID());
    renderer.addCommand(&marks[3]);
    renderer.addCommand(&marks[4]);
    renderer.popGroup();
    renderer.addCommand(&marks[2]);
    renderer.render();

    // The top level sorts stably as mark 2 (−1), mark 1 (0), the group (0, queued after mark 1),
    // then mark 0 (1). The group expands in place to mark 4 (−5) and then mark 3 (0).
    EXPECT_EQ(order, (std::vector<int>{2, 1, 4, 3, 0}));
}

TEST(RendererBatching, VerticesReachTheBackEndInWorldSpace)
{
    Renderer renderer;
    noGL(renderer)->setRecordingVertices(true);
    // Scales the unit quad to 20x10 and then moves it by (100, 50), so x spans 100..120 and y
    // spans 50..60.
    Mat4 mv = Mat4::createTranslation(100, 50, 0) * Mat4::createScale(20, 10, 1);
    QuadCommand quad(1, BlendFunc::ALPHA_PREMULTIPLIED, 0.0f, mv);
    QuadCommand other(1, BlendFunc::ALPHA_PREMULTIPLIED);

    renderer.clear();
    renderer.addCommand(&quad.command);
    renderer.addCommand(&other.command);
    renderer.render();

    const auto& batches = noGL(renderer)->getBatches();
    ASSERT_EQ(batches.size(), 1u);
    ASSERT_EQ(batches[0].vertices.size(), 8u);
    EXPECT_FLOAT_EQ(batches[0].vertices[0].vertices.x, 100.0f);  // top-left
    EXPECT_FLOAT_EQ(batches[0].vertices[0].vertices.y, 60.0f);
    EXPECT_FLOAT_EQ(batches[0].vertices[3].vertices.x, 120.0f);  // bottom-right
    EXPECT_FLOAT_EQ(batches[0].vertices[3].vertices.y, 50.0f);
    // The identity quad keeps its own-space y of 1 at its top-left vertex.
    EXPECT_FLOAT_EQ(batches[0].vertices[4].vertices.y, 1.0f);  // second quad untouched
    // Six indices for each of the two merged quads.
    EXPECT_EQ(batches[0].indexCount, 12);
}

TEST(RendererBatching, FullBatchIsSplitAtTheVertexLimit)
{
    Renderer renderer;
    // This many quads exactly fill one batch's vertices, so one more forces a second draw.
    const int quadsPerBatch = Renderer::VBO_SIZE / 4;
    std::vector<std::unique_ptr<QuadCommand>> commands;
    renderer.clear();
    for (int i = 0; i < quadsPerBatch + 1; ++i) {
        commands.push_back(std::make_unique<QuadCommand>(7, BlendFunc::ALPHA_PREMULTIPLIED));
        renderer.addCommand(&commands.back()->command);
    }
    renderer.render();
    EXPECT_EQ(renderer.getDrawnBatches(), 2);
    EXPECT_EQ(renderer.getDrawnVertices(), static_cast<ssize_t>(4 * (quadsPerBatch + 1)));
}

TEST(RendererBatching, ACommandQueuedTwiceDrawsAtBothPlaces)
{
    // A brush stamped several times between two frames reuses its one command object.
    Renderer renderer;
    noGL(renderer)->setRecordingVertices(true);
    QuadCommand brush(3, BlendFunc::ALPHA_PREMULTIPLIED);
    renderer.addCommand(&brush.command);
    TrianglesCommand::Triangles triangles{brush.vertices, brush.indices, 4, 6};
    // Re-initialised with a translation after the first addCommand. The first copy must still draw
    // at x 0, so the renderer has to take the vertices when the command is queued.
    brush.command.init(0, 3u, BlendFunc::ALPHA_PREMULTIPLIED, triangles, Mat4::createTranslation(10, 0, 0), 0);
    renderer.addCommand(&brush.command);
    // Called after queuing, and both queued copies are still expected to draw.
    renderer.clear();
    renderer.render();

    const auto& batches = noGL(renderer)->getBatches();
    ASSERT_EQ(batches.size(), 1u);
    ASSERT_EQ(batches[0].vertices.size(), 8u);
    EXPECT_FLOAT_EQ(batches[0].vertices[0].vertices.x, 0.0f);
    EXPECT_FLOAT_EQ(batches[0].vertices[4].vertices.x, 10.0f);
}
