/*
 * Draws engine batches through two GL programs built at construction: one textured, one plain
 * colour. It caches the bound program, each program's uploaded projection and the blend state, so
 * that equal batches skip repeated GL calls; beginFrame() resets that cache. Every draw refills
 * one vertex buffer and one index buffer. Two scissors combine: the scene's own, and a window clip
 * of several boxes that counts only while framebuffer 0 is bound. While the window clip counts,
 * drawClipped() repeats a draw or clear once per box. Changing the scissors or the framebuffer
 * re-applies the scissor whenever what governs it changes.
 */
#include "renderer/GLRenderBackend.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "base/CCConsole.h"
#include "renderer/GLShaderSources.h"

NS_CC_BEGIN

namespace {

// Fixed slots, bound to the shader attribute names before linking, so draw() can point arrays at
// them without asking the program.
enum AttributeLocation : GLuint { kPosition = 0, kColor = 1, kTexCoord = 2 };

// Shaders and programs report how their compile or link went in the same way; a failure is
// logged with what the driver said.
bool succeeded(GLuint object, GLenum statusName, PFNGLGETSHADERIVPROC getStatus, PFNGLGETSHADERINFOLOGPROC getLog,
               const char* what)
{
    GLint ok = GL_FALSE;
    getStatus(object, statusName, &ok);
    if (ok == GL_TRUE) return true;
    // The buffer starts zeroed and the driver gets one byte less, so a log cut at 1023 characters
    // still ends in a zero.
    char message[1024] = {0};
    getLog(object, sizeof(message) - 1, nullptr, message);
    log("GL: %s failed: %s", what, message);
    return false;
}

// Returns 0 on failure, with the shader already deleted; buildProgram tests for 0.
GLuint compileShader(GLenum type, const char* source)
{
    GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    if (!succeeded(shader, GL_COMPILE_STATUS, glGetShaderiv, glGetShaderInfoLog, "shader compile")) {
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

// Remembers the context current at construction, so the destructor can tell whether it still
// exists.
GLRenderBackend::GLRenderBackend() : _glContext(SDL_GL_GetCurrentContext())
{
    // Core profiles refuse to draw without a vertex array object; one bound for good is enough.
    if (epoxy_is_desktop_gl() && epoxy_gl_version() >= 30) {
        glGenVertexArrays(1, &_vertexArray);
        glBindVertexArray(_vertexArray);
    }
    // Both programs must build for draw() to do anything; if the textured one fails, the coloured
    // one is not attempted.
    _ready = buildProgram(_textured, shaders::positionTextureColorVert, shaders::positionTextureColorFrag) &&
             buildProgram(_coloured, shaders::positionColorVert, shaders::positionColorFrag);
    glGenBuffers(1, &_vertexBuffer);
    glGenBuffers(1, &_indexBuffer);
    // Start from the state the caches assume: blending off matches _blendEnabled being false.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    // Alignment 1 lets rows whose byte width is not a multiple of 4 upload and read back unpadded:
    // a 3-pixel RGB row is 9 bytes.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
}

GLRenderBackend::~GLRenderBackend()
{
    // After the window has gone, its context and everything in it are gone too.
    if (SDL_GL_GetCurrentContext() != _glContext) return;
    glDeleteBuffers(1, &_vertexBuffer);
    glDeleteBuffers(1, &_indexBuffer);
    if (_textured.name) glDeleteProgram(_textured.name);
    if (_coloured.name) glDeleteProgram(_coloured.name);
    if (_vertexArray) glDeleteVertexArrays(1, &_vertexArray);
}

// On failure the program is left untouched, with name 0, and nothing built so far is kept.
bool GLRenderBackend::buildProgram(Program& program, const char* vertexSource, const char* fragmentSource)
{
    GLuint vertex = compileShader(GL_VERTEX_SHADER, vertexSource);
    GLuint fragment = compileShader(GL_FRAGMENT_SHADER, fragmentSource);
    if (!vertex || !fragment) {
        if (vertex) glDeleteShader(vertex);
        if (fragment) glDeleteShader(fragment);
        return false;
    }
    GLuint name = glCreateProgram();
    glAttachShader(name, vertex);
    glAttachShader(name, fragment);
    // These bindings take effect only at link, so they must come before it.
    glBindAttribLocation(name, kPosition, "a_position");
    glBindAttribLocation(name, kColor, "a_color");
    glBindAttribLocation(name, kTexCoord, "a_texCoord");
    glLinkProgram(name);
    // Deleting attached shaders only flags them; they are freed along with the program.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    if (!succeeded(name, GL_LINK_STATUS, glGetProgramiv, glGetProgramInfoLog, "shader link")) {
        glDeleteProgram(name);
        return false;
    }
    program.name = name;
    program.mvpLocation = glGetUniformLocation(name, "u_MVPMatrix");
    program.textureLocation = glGetUniformLocation(name, "u_texture");
    // The colour-only shader has no u_texture, so its location is -1 and the sampler is not set.
    // The textured one reads unit 0, which draw() activates.
    if (program.textureLocation >= 0) {
        glUseProgram(name);
        glUniform1i(program.textureLocation, 0);
    }
    return true;
}

void GLRenderBackend::beginFrame()
{
    // Another library (SDL's renderer in the benchmark, say) may have touched the state.
    _currentProgram = 0;
    // Turned off explicitly so GL agrees with _blendEnabled, whatever the other library left.
    glDisable(GL_BLEND);
    _blendEnabled = false;
    _currentBlend = BlendFunc::DISABLE;
    // A zero matrix differs from any usable projection, so the next useProgram() uploads again.
    _textured.uploadedMVP = Mat4::ZERO;
    _coloured.uploadedMVP = Mat4::ZERO;
}

// Uniforms belong to each program, so each one remembers its own matrix. Switching between the two
// programs re-uploads only if the projection itself changed.
void GLRenderBackend::useProgram(Program& program, const Mat4& projection)
{
    if (_currentProgram != program.name) {
        glUseProgram(program.name);
        _currentProgram = program.name;
    }
    if (!(program.uploadedMVP == projection)) {
        glUniformMatrix4fv(program.mvpLocation, 1, GL_FALSE, projection.m);
        program.uploadedMVP = projection;
    }
}

// DISABLE turns blending off. _currentBlend survives while blending is off, so re-enabling with
// the same factors skips glBlendFunc.
void GLRenderBackend::applyBlend(const BlendFunc& blend)
{
    const bool enable = !(blend == BlendFunc::DISABLE);
    if (enable != _blendEnabled) {
        if (enable) {
            glEnable(GL_BLEND);
        } else {
            glDisable(GL_BLEND);
        }
        _blendEnabled = enable;
    }
    if (enable && !(blend == _currentBlend)) {
        glBlendFunc(blend.src, blend.dst);
        _currentBlend = blend;
    }
}

// Draws once, under the scene scissor set by applyScissor(), when there is no window clip or an
// offscreen framebuffer is bound. Otherwise it draws once per box, skipping boxes that `reach`
// misses or that the scene scissor leaves empty.
template <typename Draw>
void GLRenderBackend::drawClipped(const PixelRect* reach, Draw draw)
{
    if (!_windowClipEnabled || _framebuffer != 0) {
        draw(kNoClip);
        return;
    }
    for (size_t i = 0; i < _windowClips.size(); ++i) {
        if (reach && !reach->meets(_windowClips[i])) continue;
        if (scissorTo(_windowClips[i])) draw(i);
    }
}

void GLRenderBackend::draw(const DrawBatch& batch, const Mat4& projection)
{
    if (!_ready) return;
    // A batch known to touch no clip box returns before any binding or upload.
    if (_windowClipEnabled && _framebuffer == 0 && batch.reachKnown &&
        std::none_of(_windowClips.begin(), _windowClips.end(),
                     [&batch](const PixelRect& box) { return batch.reach.meets(box); })) {
        return;
    }
    const bool textured = batch.program == TrianglesCommand::Program::POSITION_TEXTURE_COLOR;
    useProgram(textured ? _textured : _coloured, projection);
    if (textured) {
        // Always bound: texture uploads between frames rebind the unit behind our back.
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, batch.textureID);
    }
    applyBlend(batch.blend);

    // Orphan and refill: the driver need not wait for the previous draw that used the buffer.
    glBindBuffer(GL_ARRAY_BUFFER, _vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, sizeof(V3F_C4B_T2F) * batch.vertexCount, batch.vertices, GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof(unsigned short) * batch.indexCount, batch.indices, GL_STREAM_DRAW);

    // Vertices are interleaved V3F_C4B_T2F. With a buffer bound, the pointers are byte offsets
    // into it.
    const GLsizei stride = sizeof(V3F_C4B_T2F);
    glEnableVertexAttribArray(kPosition);
    glVertexAttribPointer(kPosition, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(V3F_C4B_T2F, vertices)));
    glEnableVertexAttribArray(kColor);
    // Colour bytes are normalised: 255 arrives in the shader as 1.0.
    glVertexAttribPointer(kColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<const void*>(offsetof(V3F_C4B_T2F, colors)));
    if (textured) {
        glEnableVertexAttribArray(kTexCoord);
        glVertexAttribPointer(kTexCoord, 2, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offsetof(V3F_C4B_T2F, texCoords)));
    } else {
        // The colour program reads no texture coordinates, so the slot is switched off rather than
        // left on from an earlier textured batch.
        glDisableVertexAttribArray(kTexCoord);
    }
    drawClipped(batch.reachKnown ? &batch.reach : nullptr, [&batch](size_t clip) {
        // Indices from the first one shown in this box on.
        const int first = clip == kNoClip ? 0 : batch.firstIndexInClip(clip);
        // Example: 600 indices with first 240 draws 360, starting 480 bytes in; a box past the
        // last index draws nothing.
        if (first >= batch.indexCount) return;
        glDrawElements(GL_TRIANGLES, batch.indexCount - first, GL_UNSIGNED_SHORT,
                       reinterpret_cast<const void*>(sizeof(unsigned short) * static_cast<size_t>(first)));
    });
}

void GLRenderBackend::setViewport(const PixelRect& viewport)
{
    // A zero or negative size leaves the previous viewport in place.
    if (viewport.width > 0 && viewport.height > 0) {
        glViewport(viewport.x, viewport.y, viewport.width, viewport.height);
    }
}

void GLRenderBackend::setScissor(bool enabled, const PixelRect& box)
{
    // Only stored here; applyScissor() decides whether it reaches GL now or per draw.
    _sceneScissorEnabled = enabled;
    _sceneScissor = box;
    applyScissor();
}

void GLRenderBackend::setWindowClip(bool enabled, const std::vector<PixelRect>& boxes)
{
    _windowClipEnabled = enabled;
    _windowClips = boxes;
    applyScissor();
}

// While the window clip governs, every draw sets its own scissor through scissorTo(), so the GL
// state is left alone here. glScissor rejects negative sizes, so they are clamped to 0, which
// scissors everything away.
void GLRenderBackend::applyScissor()
{
    if (_windowClipEnabled && _framebuffer == 0) return;
    if (!_sceneScissorEnabled) {
        glDisable(GL_SCISSOR_TEST);
        return;
    }
    glEnable(GL_SCISSOR_TEST);
    glScissor(_sceneScissor.x, _sceneScissor.y, std::max(0, _sceneScissor.width), std::max(0, _sceneScissor.height));
}

bool GLRenderBackend::scissorTo(const PixelRect& box)
{
    PixelRect inside = box;
    if (_sceneScissorEnabled) {
        // Intersection: box (0,0,100,100) with scene (50,60,200,200) gives x 50, y 60, right 100,
        // top 100, so 50 by 40.
        const int right = std::min(box.x + box.width, _sceneScissor.x + _sceneScissor.width);
        const int top = std::min(box.y + box.height, _sceneScissor.y + _sceneScissor.height);
        inside.x = std::max(box.x, _sceneScissor.x);
        inside.y = std::max(box.y, _sceneScissor.y);
        inside.width = right - inside.x;
        inside.height = top - inside.y;
    }
    if (inside.width <= 0 || inside.height <= 0) return false;
    glEnable(GL_SCISSOR_TEST);
    glScissor(inside.x, inside.y, inside.width, inside.height);
    return true;
}

void GLRenderBackend::clear(const Color4F& color)
{
    glClearColor(color.r, color.g, color.b, color.a);
    // Clearing honours the scissor, so under the window clip only the boxes are cleared. No reach
    // is passed, so every box is cleared.
    drawClipped(nullptr, [](size_t) { glClear(GL_COLOR_BUFFER_BIT); });
}

// The new framebuffer is bound only to check it, then the cached binding is restored. It returns
// 0, the default framebuffer's name, when incomplete.
unsigned int GLRenderBackend::createFramebuffer(unsigned int textureID)
{
    GLuint framebuffer = 0;
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, textureID, 0);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        log("GL: framebuffer incomplete (0x%x)", status);
        glDeleteFramebuffers(1, &framebuffer);
        return 0;
    }
    return framebuffer;
}

void GLRenderBackend::deleteFramebuffer(unsigned int framebuffer)
{
    if (framebuffer == 0) return;
    // Falling back to 0 through bindFramebuffer() keeps _framebuffer and the scissor in step.
    if (_framebuffer == framebuffer) bindFramebuffer(0);
    glDeleteFramebuffers(1, &framebuffer);
}

void GLRenderBackend::bindFramebuffer(unsigned int framebuffer)
{
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    // Only a switch between the default and an offscreen framebuffer changes the scissor rule;
    // going from 3 to 5 does not.
    const bool clipChanges = _windowClipEnabled && (framebuffer == 0) != (_framebuffer == 0);
    _framebuffer = framebuffer;
    if (clipChanges) applyScissor();
}

std::vector<uint8_t> GLRenderBackend::readPixels(const PixelRect& box)
{
    if (box.width <= 0 || box.height <= 0) return {};
    // Four RGBA bytes per pixel, rows from the bottom up: a 10 by 2 box gives 80 bytes.
    std::vector<uint8_t> pixels(static_cast<size_t>(box.width) * box.height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(box.x, box.y, box.width, box.height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

NS_CC_END
