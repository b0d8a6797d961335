/*
 * Draws a texture over the viewport with a single triangle and a small program built from text
 * templates. Create must succeed before a blit, since BlitScaled returns without drawing while
 * m_Program is 0. Blit and BlitRect both end in BlitScaled, the first with the whole texture and
 * the second with a part of it, drawn into a given viewport. Release puts the object back into its
 * empty state, after which Create can build a different variant.
 */
#include "Runtime/GfxDevice/opengles/BlitProgramGLES.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/TextureIdMap.h"
#include "Runtime/GfxDevice/opengles/ApiGLES.h"
#include "Runtime/GfxDevice/opengles/GLESTexture.h"
#include "Runtime/GfxDevice/opengles/GLSLCompileGLES.h"

namespace
{
// One triangle that covers the viewport: x, y, u, v per vertex.
const float kTriangle[12] = {-1, 3, 0, 2, -1, -1, 0, 0, 3, -1, 2, 0};
const uint16_t kIndices[3] = {0, 1, 2};

// Level 1 has no version line, which GLSL treats as ES 1.00. Levels 2 to 4 use ES 3.00 and higher
// ones desktop GLSL 1.50.
const char* VersionLine(int level)
{
    if (level == 1)
        return "";
    return level <= 4 ? "#version 300 es" : "#version 150";
}

// Lets one template serve old and new GLSL. DECLARE_FRAG_COLOR is left out at level 1, where
// gl_FragColor is built in, and the fragment template tests for it.
const char* Defines(int level)
{
    if (level == 1)
        return "#define ATTRIBUTE_IN attribute\n#define VARYING_IN varying\n#define VARYING_OUT varying\n"
               "#define FRAG_COLOR gl_FragColor\n#define SAMPLE_TEXTURE_2D texture2D\n";
    return "#define ATTRIBUTE_IN in\n#define VARYING_IN in\n#define VARYING_OUT out\n"
           "#define DECLARE_FRAG_COLOR out vec4 fragColor\n#define FRAG_COLOR fragColor\n"
           "#define SAMPLE_TEXTURE_2D texture\n";
}

// The version comes first because GLSL allows only blanks and comments before it. The position is
// in xy and the texture coordinate in zw: an offset of 0.25 and a scale of 0.5 map 0..1 to
// 0.25..0.75.
const char* const kVertexTemplate =
    "%s\n%s\nprecision highp float;\nATTRIBUTE_IN vec4 vertex;\nuniform vec4 uvOffsetAndScale;\n"
    "VARYING_OUT vec2 texCoord;\nvoid main()\n{\n    gl_Position = vec4(vertex.xy, 0.0, 1.0);\n"
    "    texCoord = vertex.zw * uvOffsetAndScale.zw + uvOffsetAndScale.xy;\n}\n";

const char* const kFragmentTemplate =
    "%s\n%s\nprecision mediump float;\nVARYING_IN vec2 texCoord;\n#ifdef DECLARE_FRAG_COLOR\n"
    "    DECLARE_FRAG_COLOR;\n#endif\nuniform sampler2D tex;\n%svoid main()\n{\n"
    "    vec4 c = SAMPLE_TEXTURE_2D(tex, texCoord);\n    FRAG_COLOR = %s;\n}\n";

// step picks the linear segment for small values and the power curve above: 0.002 becomes about
// 0.0258, and 1 becomes 1.055 - 0.055 = 1.
const char* const kLinearToSRGB =
    "vec3 LinearToSRGB(vec3 c)\n{\n    return mix(c * 12.92, pow(c, vec3(0.41666)) * 1.055 - vec3(0.055), "
    "step(vec3(0.003130), c));\n}\n";

const char* ColorExpression(int alphaMode, bool convertToSRGB)
{
    if (convertToSRGB)
        return alphaMode == BlitProgramGLES::kAlphaKeep ? "vec4(LinearToSRGB(c.rgb), c.a)"
                                                        : "vec4(LinearToSRGB(c.rgb), 1.0)";
    return alphaMode == BlitProgramGLES::kAlphaKeep ? "c" : "vec4(c.rgb, 1.0)";
}
} // namespace

core::string BlitProgramGLES::MakeVertexSource(int level)
{
    return Format(kVertexTemplate, VersionLine(level), Defines(level));
}

core::string BlitProgramGLES::MakeFragmentSource(int level, int alphaMode, bool convertToSRGB)
{
    return Format(kFragmentTemplate, VersionLine(level), Defines(level), convertToSRGB ? kLinearToSRGB : "",
                  ColorExpression(alphaMode, convertToSRGB));
}

// An existing program is kept and the arguments are ignored, so changing the alpha mode or
// conversion requires Release first.
bool BlitProgramGLES::Create(GpuProgramDeviceGLES& device, int alphaMode, bool convertToSRGB)
{
    if (m_Program != 0)
        return true;
    ApiGLES& api = device.GetApi();
    const int level = GetGraphicsCaps().gles.level;
    const core::string vertexSource = MakeVertexSource(level);
    const core::string fragmentSource = MakeFragmentSource(level, alphaMode, convertToSRGB);

    GLuint vertex = CompileGLShader(api, kGLSLStageVertex, vertexSource.c_str());
    GLuint fragment = CompileGLShader(api, kGLSLStageFragment, fragmentSource.c_str());
    // Both are checked so that both logs are reported.
    const bool vertexCompiled = CheckGLShader(api, vertex);
    const bool fragmentCompiled = CheckGLShader(api, fragment);
    if (!vertexCompiled || !fragmentCompiled)
    {
        DeleteGLShader(api, vertex);
        DeleteGLShader(api, fragment);
        return false;
    }
    GLuint program = CreateGLProgram(api, vertex, 0, 0, 0, fragment);
    // An attribute location takes effect only at link time, so it is set before linking. Location
    // 0 matches the one BlitScaled feeds.
    api.gl.glBindAttribLocation(program, 0, "vertex");
    LinkGLProgram(api, program);
    DeleteGLShader(api, vertex);
    DeleteGLShader(api, fragment);
    if (!CheckGLProgram(api, program))
        return false;

    // Stored only after the link check, so a failed Create leaves m_Program at 0 and a later call
    // tries again.
    m_Program = program;
    m_TextureLocation = api.gl.glGetUniformLocation(program, "tex");
    m_OffsetScaleLocation = api.gl.glGetUniformLocation(program, "uvOffsetAndScale");
    m_VertexBuffer = api.CreateGLBuffer(1, sizeof(kTriangle), kTriangle, GL_STATIC_DRAW);
    m_IndexBuffer = api.CreateGLBuffer(0, sizeof(kIndices), kIndices, GL_STATIC_DRAW);
    device.CreateBlitStates(m_States);
    return true;
}

// Zero names are skipped and all fields are cleared, so calling it again deletes nothing.
void BlitProgramGLES::Release(ApiGLES& api)
{
    if (m_Program != 0)
        DeleteGLProgram(api, m_Program);
    if (m_VertexBuffer != 0)
        api.DeleteGLBuffer(m_VertexBuffer);
    if (m_IndexBuffer != 0)
        api.DeleteGLBuffer(m_IndexBuffer);
    m_Program = 0;
    m_VertexBuffer = 0;
    m_IndexBuffer = 0;
    m_TextureLocation = 0;
    m_OffsetScaleLocation = 0;
    m_States = BlitStatesGLES();
}

void BlitProgramGLES::Blit(GpuProgramDeviceGLES& device, TextureID texture)
{
    const float offsetAndScale[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    BlitScaled(device, texture, offsetAndScale);
}

void BlitProgramGLES::BlitScaled(GpuProgramDeviceGLES& device, TextureID texture, const float offsetAndScale[4])
{
    if (m_Program == 0)
        return;
    ApiGLES& api = device.GetApi();
    // The program must be current before the glUniform calls below, as they write to the current
    // program.
    DeviceSetProgram(device, m_Program, false, 0, 0);
    // Each vertex is four floats, x, y, u and v, hence 4 components and a stride of 16 bytes.
    api.SetVertexAttrib(0, m_VertexBuffer, 0, 4, 16, 0);
    api.BindElementBuffer(m_IndexBuffer);

    // The look-up reports an id out of range; such a blit draws nothing.
    const GLESTexture* record = static_cast<const GLESTexture*>(GetTextureIdMap().GetResource(texture));
    if (texture.m_ID > TextureIdMap::kMaxID)
    {
        api.BindElementBuffer(0);
        return;
    }
    if (record != nullptr)
        device.BindTexture(0, record->name, record->target);

    // The sampler reads unit 0, the same unit the texture was bound to above.
    api.gl.glUniform1i(m_TextureLocation, 0);
    api.gl.glUniform4fv(m_OffsetScaleLocation, 1, offsetAndScale);
    device.ApplyBlitStates(m_States);
    api.DrawElements(kPrimitiveTriangles, 0, 3, 0, 1, 2);
    api.BindElementBuffer(0);
}

// Draws a texel rectangle of the texture into the destination. The texture sizes must not be zero,
// as they are divisors.
void BlitProgramGLES::BlitRect(GpuProgramDeviceGLES& device, int textureWidth, int textureHeight, TextureID texture,
                               int x, int y, int width, int height, const GfxRectInt& destination)
{
    // Converted to float before dividing, or integer division would give 0. For a 256x128 texture,
    // x 64, y 32, width 128 and height 64 give 0.25, 0.25, 0.5, 0.5.
    const float offsetAndScale[4] = {float(x) / float(textureWidth), float(y) / float(textureHeight),
                                     float(width) / float(textureWidth), float(height) / float(textureHeight)};
    // Read before anything changes, so the caller's viewport and scissor can be put back. An
    // active scissor would otherwise clip the blit.
    const bool scissor = device.IsScissorEnabled();
    const GfxRectInt scissorRect = device.GetScissorRect();
    const GfxRectInt viewport = device.GetViewport();
    device.SetViewport(destination);
    device.DisableScissor();
    BlitScaled(device, texture, offsetAndScale);
    device.SetViewport(viewport);
    if (scissor)
        device.SetScissorRect(scissorRect);
}
