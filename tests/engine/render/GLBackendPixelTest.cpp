#include <gtest/gtest.h>

#include "platform/CCImage.h"
#include "renderer/CCRenderer.h"
#include "renderer/CCTexture2D.h"
#include "support/GLRequirement.h"
#include "support/OffscreenGLContext.h"

using namespace cocos2d;

namespace {

struct Quad {
    V3F_C4B_T2F vertices[4];
    unsigned short indices[6] = {0, 1, 2, 3, 2, 1};
    TrianglesCommand command;

    Quad(float x, float y, float w, float h, Color4B colour, unsigned int texture, BlendFunc blend)
    {
        const Vec3 corners[4] = {Vec3(x, y + h, 0), Vec3(x, y, 0), Vec3(x + w, y + h, 0), Vec3(x + w, y, 0)};
        const Tex2F uv[4] = {Tex2F(0, 0), Tex2F(0, 1), Tex2F(1, 0), Tex2F(1, 1)};
        for (int i = 0; i < 4; ++i) {
            vertices[i].vertices = corners[i];
            vertices[i].colors = colour;
            vertices[i].texCoords = uv[i];
        }
        TrianglesCommand::Triangles triangles{vertices, indices, 4, 6};
        command.init(0, texture, blend, triangles, Mat4::IDENTITY, 0);
    }
};

class GLBackendPixels : public ::testing::Test {
protected:
    void SetUp() override
    {
        KZ_SKIP_OR_FAIL_WITHOUT_GL(gl.isValid());
        renderer.initGLView();
        ASSERT_TRUE(renderer.isDrawingPixels());
        renderer.setViewport(0, 0, 32, 32);
        renderer.setProjectionMatrix(Mat4::createOrthographicOffCenter(0, 32, 0, 32, -1, 1));
    }

    Color4B pixelAt(int x, int y)
    {
        auto pixels = renderer.getBackend()->readPixels(PixelRect{x, y, 1, 1});
        return Color4B(pixels[0], pixels[1], pixels[2], pixels[3]);
    }

    OffscreenGLContext gl{32, 32};
    Renderer renderer;
};

}  // namespace

TEST_F(GLBackendPixels, SolidQuadsBatchAndTexturedQuadBlendsOverThem)
{
    // A 2x1 straight-alpha texture: opaque green, half-transparent white.
    const unsigned char straight[] = {0, 255, 0, 255, 255, 255, 255, 128};
    Image image;
    ASSERT_TRUE(image.initWithRawData(straight, sizeof(straight), 2, 1, 8, false));
    Texture2D texture;
    ASSERT_TRUE(texture.initWithImage(&image));
    texture.setAliasTexParameters();

    renderer.setClearColor(Color4F(0, 0, 0, 1));
    renderer.clear();
    Quad red(0, 0, 16, 32, Color4B(255, 0, 0, 255), 0, BlendFunc::DISABLE);
    Quad blue(16, 0, 16, 32, Color4B(0, 0, 255, 255), 0, BlendFunc::DISABLE);
    // Straight-alpha texels need the non-premultiplied blend: 50% white over blue on the right.
    Quad textured(0, 0, 32, 32, Color4B::WHITE, texture.getName(), BlendFunc::ALPHA_NON_PREMULTIPLIED);
    renderer.addCommand(&red.command);
    renderer.addCommand(&blue.command);
    renderer.addCommand(&textured.command);
    renderer.render();

    EXPECT_EQ(renderer.getDrawnBatches(), 2);  // the two solid quads share a draw call
    const Color4B left = pixelAt(4, 16);
    EXPECT_EQ(left, Color4B(0, 255, 0, 255));
    const Color4B right = pixelAt(28, 16);
    EXPECT_NEAR(right.r, 128, 2);
    EXPECT_NEAR(right.g, 128, 2);
    EXPECT_NEAR(right.b, 255, 2);
}

TEST_F(GLBackendPixels, ScissorClipsAndFramebufferReadsBack)
{
    Texture2D target;
    ASSERT_TRUE(target.initWithData(nullptr, 0, Texture2D::PixelFormat::RGBA8888, 8, 8, Size(8, 8)));
    unsigned int framebuffer = renderer.getBackend()->createFramebuffer(target.getName());
    ASSERT_NE(framebuffer, 0u);

    renderer.clear();
    Quad white(0, 0, 32, 32, Color4B::WHITE, 0, BlendFunc::DISABLE);
    CustomCommand clip, unclip, toTarget, toWindow;
    clip.init(0);
    clip.func = [&] {
        renderer.setScissorRect(0, 0, 10, 32);
        renderer.setScissorEnabled(true);
    };
    unclip.init(0);
    unclip.func = [&] { renderer.setScissorEnabled(false); };
    Quad magenta(0, 0, 32, 32, Color4B::MAGENTA, 0, BlendFunc::DISABLE);
    toTarget.init(0);
    toTarget.func = [&] {
        renderer.getBackend()->bindFramebuffer(framebuffer);
        renderer.setViewport(0, 0, 8, 8);
    };
    toWindow.init(0);
    toWindow.func = [&] {
        EXPECT_EQ(renderer.getBackend()->readPixels(PixelRect{2, 2, 1, 1})[0], 255);
        renderer.getBackend()->bindFramebuffer(0);
        renderer.setViewport(0, 0, 32, 32);
    };
    renderer.addCommand(&clip);
    renderer.addCommand(&white.command);
    renderer.addCommand(&unclip);
    renderer.addCommand(&toTarget);
    renderer.addCommand(&magenta.command);
    renderer.addCommand(&toWindow);
    renderer.render();

    EXPECT_EQ(pixelAt(5, 5), Color4B(255, 255, 255, 255));
    EXPECT_EQ(pixelAt(20, 5), Color4B(0, 0, 0, 255));  // outside the scissor box: still the clear colour
    renderer.getBackend()->deleteFramebuffer(framebuffer);
}
