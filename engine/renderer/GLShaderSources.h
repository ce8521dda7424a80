#pragma once
// The engine's shaders. `#version 100` compiles on GLES 2, desktop GL 2.1 and Mesa's core
// profiles alike. Vertex positions arrive already in world space; only the projection remains.

namespace cocos2d {
namespace shaders {

inline constexpr const char* positionTextureColorVert = R"(#version 100
attribute vec4 a_position;
attribute vec4 a_color;
attribute vec2 a_texCoord;
uniform mat4 u_MVPMatrix;
varying lowp vec4 v_fragmentColor;
varying mediump vec2 v_texCoord;
void main()
{
    gl_Position = u_MVPMatrix * a_position;
    v_fragmentColor = a_color;
    v_texCoord = a_texCoord;
}
)";

// Textures hold premultiplied colour, and so does the vertex colour: a plain product.
inline constexpr const char* positionTextureColorFrag = R"(#version 100
precision mediump float;
varying lowp vec4 v_fragmentColor;
varying mediump vec2 v_texCoord;
uniform sampler2D u_texture;
void main()
{
    gl_FragColor = v_fragmentColor * texture2D(u_texture, v_texCoord);
}
)";

inline constexpr const char* positionColorVert = R"(#version 100
attribute vec4 a_position;
attribute vec4 a_color;
uniform mat4 u_MVPMatrix;
varying lowp vec4 v_fragmentColor;
void main()
{
    gl_Position = u_MVPMatrix * a_position;
    v_fragmentColor = a_color;
}
)";

inline constexpr const char* positionColorFrag = R"(#version 100
precision mediump float;
varying lowp vec4 v_fragmentColor;
void main()
{
    gl_FragColor = v_fragmentColor;
}
)";

}  // namespace shaders
}  // namespace cocos2d
