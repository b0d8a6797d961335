/*
 * Builds the engine's built-in shaders from GLSL and JSON text held in constants and stores them
 * as objects of a serialized file. Most shaders go through ReadShaderJson with a loader that
 * answers from memory instead of from disk, while the error and clear shaders are put together
 * pass by pass and receive GLSL only for some program types. The caller fills a
 * BuiltinShaderResources with MakeBuiltinShaders first, then either adds it to its own writer or
 * lets WriteBuiltinShaderResources add it and write the file. The text shader and the sprite
 * material have calls of their own and are not part of that set. The functions share nothing but
 * constants, so results travel through the objects passed in.
 */
#include "Tools/DataTool/Shaders/BuiltinShaderResourcesWriter.h"
#include <cstring>
#include <map>
#include <string>
#include "Tools/DataTool/Materials/MaterialWriter.h"
#include "Tools/DataTool/SerializedFileWriter.h"
#include "Tools/DataTool/Shaders/ShaderBlobWriter.h"
#include "Tools/DataTool/Shaders/ShaderJsonReader.h"
#include "Runtime/Shaders/UIStencilPropertyNames.h"

namespace
{
// The rows of the engine's built-in resource table.
const int64_t kErrorShaderLocalID = 17;
const int64_t kClearShaderLocalID = 68;
// Three on/off choices give 2 * 2 * 2 = 8 passes; MakeBuiltinShaders reads the choices from the
// low three bits of the pass index, so the count and those bit tests belong together.
const int kClearPassCount = 8;

// The textured, vertex-coloured quads of the GUI textures and of text: the stages up to the fragment's
// main, which each shader adds.
const char kTexturedQuadGLSL[] = R"(#version 300 es
#ifdef VERTEX
in highp vec4 in_POSITION0;
in lowp vec4 in_COLOR0;
in highp vec2 in_TEXCOORD0;
uniform highp mat4 vuruz_ObjectToWorld;
uniform highp mat4 vuruz_MatrixVP;
out lowp vec4 vs_COLOR0;
out highp vec2 vs_TEXCOORD0;
void main()
{
    gl_Position = vuruz_MatrixVP * (vuruz_ObjectToWorld * vec4(in_POSITION0.xyz, 1.0));
    vs_COLOR0 = in_COLOR0;
    vs_TEXCOORD0 = in_TEXCOORD0;
}
#endif
#ifdef FRAGMENT
precision highp float;
uniform lowp sampler2D _MainTex;
in lowp vec4 vs_COLOR0;
in highp vec2 vs_TEXCOORD0;
out vec4 SV_Target0;
)";

// Texture times vertex colour, doubled: callers pass half colours so that white reaches 1.
const char kGUITextureFragmentGLSL[] = R"(void main()
{
    SV_Target0 = 2.0 * vs_COLOR0 * texture(_MainTex, vs_TEXCOORD0);
}
#endif
)";

// The glyph coverage of a font's alpha texture as the alpha of the vertex colour.
const char kTextFragmentGLSL[] = R"(void main()
{
    SV_Target0 = vec4(vs_COLOR0.rgb, vs_COLOR0.a * texture(_MainTex, vs_TEXCOORD0).a);
}
#endif
)";

// The immediate-mode GUI's quads: the vertex position in GUI coordinates maps through the clip matrix
// onto the 16 x 16 clip texture, whose transparent ring cuts away what lies outside the visible
// rectangle. Texture times vertex colour, clipped.
const char kGUIClipQuadGLSL[] = R"(#version 300 es
#ifdef VERTEX
in highp vec4 in_POSITION0;
in lowp vec4 in_COLOR0;
in highp vec2 in_TEXCOORD0;
uniform highp mat4 vuruz_ObjectToWorld;
uniform highp mat4 vuruz_MatrixVP;
uniform highp mat4 vuruz_GUIClipTextureMatrix;
out lowp vec4 vs_COLOR0;
out highp vec2 vs_TEXCOORD0;
out highp vec2 vs_TEXCOORD1;
void main()
{
    gl_Position = vuruz_MatrixVP * (vuruz_ObjectToWorld * vec4(in_POSITION0.xyz, 1.0));
    vs_COLOR0 = in_COLOR0;
    vs_TEXCOORD0 = in_TEXCOORD0;
    vs_TEXCOORD1 = (vuruz_GUIClipTextureMatrix * vec4(in_POSITION0.xyz, 1.0)).xy;
}
#endif
#ifdef FRAGMENT
precision highp float;
uniform lowp sampler2D _MainTex;
uniform lowp sampler2D _GUIClipTexture;
in lowp vec4 vs_COLOR0;
in highp vec2 vs_TEXCOORD0;
in highp vec2 vs_TEXCOORD1;
out vec4 SV_Target0;
void main()
{
    lowp vec4 texel = texture(_MainTex, vs_TEXCOORD0);
    lowp float clip = texture(_GUIClipTexture, vs_TEXCOORD1).a;
#ifdef GUI_TEXT
    SV_Target0 = vec4(vs_COLOR0.rgb, vs_COLOR0.a * texel.a * clip);
#else
    SV_Target0 = vs_COLOR0 * texel;
    SV_Target0.a *= clip;
#endif
}
#endif
)";

// What a shader the device cannot run draws: opaque magenta, which no scene means.
const char kErrorGLSL[] = R"(#version 300 es
#ifdef VERTEX
in highp vec4 in_POSITION0;
uniform highp mat4 vuruz_ObjectToWorld;
uniform highp mat4 vuruz_MatrixVP;
void main()
{
    gl_Position = vuruz_MatrixVP * (vuruz_ObjectToWorld * vec4(in_POSITION0.xyz, 1.0));
}
#endif
#ifdef FRAGMENT
precision highp float;
out vec4 SV_Target0;
void main()
{
    SV_Target0 = vec4(1.0, 0.0, 1.0, 1.0);
}
#endif
)";

// Clearing by drawing: the quad's vertex colour is the clear colour; the pass's state picks what it writes.
const char kClearGLSL[] = R"(#version 300 es
#ifdef VERTEX
in highp vec4 in_POSITION0;
in lowp vec4 in_COLOR0;
uniform highp mat4 vuruz_ObjectToWorld;
uniform highp mat4 vuruz_MatrixVP;
out lowp vec4 vs_COLOR0;
void main()
{
    gl_Position = vuruz_MatrixVP * (vuruz_ObjectToWorld * vec4(in_POSITION0.xyz, 1.0));
    vs_COLOR0 = in_COLOR0;
}
#endif
#ifdef FRAGMENT
precision highp float;
in lowp vec4 vs_COLOR0;
out vec4 SV_Target0;
void main()
{
    SV_Target0 = vs_COLOR0;
}
#endif
)";

// Alpha-blended over what is there, no depth test or writes, both faces; "%s" is the shader's name.
const char kTexturedQuadShaderJson[] = R"({
  "name": "%s",
  "properties": [{"name": "_MainTex", "type": "texture", "texture": "white"}],
  "subShaders": [{
    "passes": [{
      "state": {"zTest": 8, "zWrite": 0, "culling": 0, "srcBlend": 5, "destBlend": 10},
      "programs": {"vertex": [{"file": "quad.glsl"}], "fragment": [{"file": "quad.glsl"}]}
    }]
  }],
  "platforms": [5, 9]
})";

// A constant description whose passes all run the one constant program: reading cannot fail.
void ReadConstantShader(const char* json, const char* glsl, SerializedShaderObject& shader)
{
    // The requested file name is ignored: whatever name a description gives, such as "quad.glsl"
    // or "BlitCopy.glsl", both stages get this one text, and its VERTEX and FRAGMENT sections
    // separate them.
    const auto load = [glsl](const std::string&, std::vector<uint8_t>& bytes)
    {
        // The count from strlen leaves the terminating zero out of the program bytes.
        bytes.assign(glsl, glsl + std::strlen(glsl));
        return true;
    };
    std::string message;
    ReadShaderJson(json, load, shader, message);
}

// Fills the name into the shared JSON and joins the program from two pieces. kTexturedQuadGLSL
// ends inside its open FRAGMENT section, so fragmentMain has to bring both the main function and
// the closing #endif.
void ReadTexturedQuadShader(const char* name, const char* fragmentMain, SerializedShaderObject& shader)
{
    std::string json = kTexturedQuadShaderJson;
    // The 2 is the length of the marker. The name goes into a JSON string without escaping, so it
    // must not contain quotes or backslashes.
    json.replace(json.find("%s"), 2, name);
    // The joined string is a temporary that lives until the end of this statement, which covers
    // the whole call in which the loader reads through the pointer.
    ReadConstantShader(json.c_str(), (std::string(kTexturedQuadGLSL) + fragmentMain).c_str(), shader);
}

// Both GUI clip shaders share the textured quad's state; the text one takes only the texture's alpha.
void ReadGUIClipShader(const char* name, bool text, SerializedShaderObject& shader)
{
    std::string json = kTexturedQuadShaderJson;
    // Only the name changes here, so a change to the state in kTexturedQuadShaderJson reaches the
    // GUI texture, GUI clip and text shaders alike.
    json.replace(json.find("%s"), 2, name);
    std::string glsl = kGUIClipQuadGLSL;
    // GLSL ES wants #version on the first line, so the define goes right behind the first line
    // break: "#version 300 es" takes indices 0 to 14, the break is at 15 and the insertion at 16.
    if (text)
        glsl.insert(glsl.find('\n') + 1, "#define GUI_TEXT 1\n");
    ReadConstantShader(json.c_str(), glsl.c_str(), shader);
}

// The sprite's shape into the stencil: texels whose alpha does not pass the cutoff are discarded,
// the others write no colour (the pass masks it) and leave the stencil to the node's state.
const char kSpriteMaskGLSL[] = R"(#version 300 es
#ifdef VERTEX
in highp vec4 in_POSITION0;
in highp vec2 in_TEXCOORD0;
uniform highp mat4 vuruz_ObjectToWorld;
uniform highp mat4 vuruz_MatrixVP;
out highp vec2 vs_TEXCOORD0;
void main()
{
    gl_Position = vuruz_MatrixVP * (vuruz_ObjectToWorld * vec4(in_POSITION0.xyz, 1.0));
    vs_TEXCOORD0 = in_TEXCOORD0;
}
#endif
#ifdef FRAGMENT
precision highp float;
uniform lowp sampler2D _MainTex;
uniform highp float _Cutoff;
in highp vec2 vs_TEXCOORD0;
out vec4 SV_Target0;
void main()
{
    if (texture(_MainTex, vs_TEXCOORD0).a <= _Cutoff)
        discard;
    SV_Target0 = vec4(1.0);
}
#endif
)";

// In the transparent queue with the sprites it masks; no depth writes, both faces, no colour.
const char kSpriteMaskShaderJson[] = R"({
  "name": "Sprites/Mask",
  "properties": [{"name": "_MainTex", "type": "texture", "texture": "white"},
                 {"name": "_Cutoff", "type": "range", "default": [0.2, 0, 1, 0]}],
  "subShaders": [{
    "tags": {"Queue": "Transparent"},
    "passes": [{
      "state": {"zTest": 4, "zWrite": 0, "culling": 0, "colMask": 0},
      "programs": {"vertex": [{"file": "Sprites-Mask.glsl"}], "fragment": [{"file": "Sprites-Mask.glsl"}]}
    }]
  }],
  "platforms": [5, 9]
})";

// The sprite renderer's draw: the renderer's tint arrives in the vertex colour or, from its own vertex
// buffer, in "_RendererColor", with its flips in "_Flip"; the other draws leave them neutral.
const char kSpriteDefaultGLSL[] = R"(#version 300 es
#ifdef VERTEX
in highp vec4 in_POSITION0;
in lowp vec4 in_COLOR0;
in highp vec2 in_TEXCOORD0;
uniform highp mat4 vuruz_ObjectToWorld;
uniform highp mat4 vuruz_MatrixVP;
uniform highp vec4 _Flip;
uniform mediump vec4 _Color;
uniform mediump vec4 _RendererColor;
out lowp vec4 vs_COLOR0;
out highp vec2 vs_TEXCOORD0;
void main()
{
    vec4 position = vec4(in_POSITION0.xy * _Flip.xy, in_POSITION0.z, 1.0);
    gl_Position = vuruz_MatrixVP * (vuruz_ObjectToWorld * position);
    vs_COLOR0 = in_COLOR0 * _Color * _RendererColor;
    vs_TEXCOORD0 = in_TEXCOORD0;
}
#endif
#ifdef FRAGMENT
precision highp float;
uniform lowp sampler2D _MainTex;
in lowp vec4 vs_COLOR0;
in highp vec2 vs_TEXCOORD0;
out vec4 SV_Target0;
void main()
{
    vec4 c = texture(_MainTex, vs_TEXCOORD0) * vs_COLOR0;
    SV_Target0 = vec4(c.rgb * c.a, c.a);
}
#endif
)";

// Premultiplied over what is there in the transparent queue; no depth writes, both faces.
const char kSpriteDefaultShaderJson[] = R"({
  "name": "Sprites/Default",
  "properties": [{"name": "_MainTex", "type": "texture", "texture": "white"},
                 {"name": "_Color", "type": "color", "default": [1, 1, 1, 1]},
                 {"name": "_RendererColor", "type": "color", "default": [1, 1, 1, 1]},
                 {"name": "_Flip", "type": "vector", "default": [1, 1, 1, 1]}],
  "subShaders": [{
    "tags": {"Queue": "Transparent", "RenderType": "Transparent", "CanUseSpriteAtlas": "True"},
    "passes": [{
      "state": {"zTest": 4, "zWrite": 0, "culling": 0, "srcBlend": 1, "destBlend": 10, "srcBlendAlpha": 1,
                "destBlendAlpha": 10},
      "programs": {"vertex": [{"file": "Sprites-Default.glsl"}], "fragment": [{"file": "Sprites-Default.glsl"}]}
    }]
  }],
  "platforms": [5, 9]
})";

// Canvas batches: the vertex colour already carries the renderer's colour and its groups' alpha.
// Clipping keeps what lies inside "_ClipRect" (canvas space: the batch's vertices are placed there).
const char kUIDefaultGLSL[] = R"(
#ifdef VERTEX
in highp vec4 in_POSITION0;
in lowp vec4 in_COLOR0;
in highp vec2 in_TEXCOORD0;
uniform highp mat4 vuruz_ObjectToWorld;
uniform highp mat4 vuruz_MatrixVP;
uniform lowp vec4 _Color;
out lowp vec4 vs_COLOR0;
out highp vec2 vs_TEXCOORD0;
out highp vec2 vs_TEXCOORD1;
void main()
{
    gl_Position = vuruz_MatrixVP * (vuruz_ObjectToWorld * vec4(in_POSITION0.xyz, 1.0));
    vs_COLOR0 = in_COLOR0 * _Color;
    vs_TEXCOORD0 = in_TEXCOORD0;
    vs_TEXCOORD1 = in_POSITION0.xy;
}
#endif
#ifdef FRAGMENT
precision highp float;
uniform lowp sampler2D _MainTex;
uniform lowp sampler2D _AlphaTex;
uniform lowp vec4 _TextureSampleAdd;
uniform highp vec4 _ClipRect;
in lowp vec4 vs_COLOR0;
in highp vec2 vs_TEXCOORD0;
in highp vec2 vs_TEXCOORD1;
out vec4 SV_Target0;
void main()
{
    vec4 color = texture(_MainTex, vs_TEXCOORD0);
#ifdef ALPHA_FROM_ALPHA_TEXTURE
    color.a = texture(_AlphaTex, vs_TEXCOORD0).r;
#endif
    color = (color + _TextureSampleAdd) * vs_COLOR0;
#ifdef VURUZ_UI_CLIP_RECT
    vec2 inside = step(_ClipRect.xy, vs_TEXCOORD1) * step(vs_TEXCOORD1, _ClipRect.zw);
    color.a *= inside.x * inside.y;
#endif
#ifdef VURUZ_UI_ALPHACLIP
    if (color.a < 0.001)
        discard;
#endif
    SV_Target0 = color;
}
#endif
)";

// "%s" the name, "%t" the extra texture property.
const char kUIDefaultShaderJson[] = R"({
  "name": "%s",
  "properties": [{"name": "_MainTex", "type": "texture", "texture": "white"},
                 {"name": "_Color", "type": "color", "default": [1, 1, 1, 1]}%t%m],
  "subShaders": [{
    "tags": {"Queue": "Transparent"},
    "passes": [{
      "state": {"zTest": "vuruz_GUIZTestMode", "zWrite": 0, "culling": 0, "srcBlend": 5, "destBlend": 10%n},
      "programs": {"vertex": [%v],
                   "fragment": [%v]}
    }]
  }],
  "platforms": [5, 9]
})";

// Builds the canvas shader in two halves: the markers in the JSON are replaced one after another,
// then four program texts are made for the four file names the JSON refers to. With alphaTexture
// the shader gains the "_AlphaTex" property, and all four texts take their alpha from that
// texture's red channel.
void ReadUIDefaultShader(const char* name, bool alphaTexture, SerializedShaderObject& shader)
{
    std::string json = kUIDefaultShaderJson;
    // The name stands ahead of the other markers in the text, so a name that itself contained "%t"
    // or "%m" would be hit by the replacements that follow.
    json.replace(json.find("%s"), 2, name);
    // Each inserted property starts with its own comma, so replacing the marker by nothing still
    // leaves a valid JSON list.
    json.replace(json.find("%t"), 2,
                 alphaTexture ? R"(, {"name": "_AlphaTex", "type": "texture", "texture": "white"})" : "");
    // The stencil state comes from the material, as the masks set it.
    const auto property = [](const char* name, int value)
    { return std::string(R"(, {"name": ")") + name + R"(", "type": "float", "default": [)" + std::to_string(value) + "]}"; };
    // These entries give the stencil, colour mask and alpha clip values a material can override.
    // With the value 8, property yields an entry of type "float" with "default": [8]. The
    // comparison 8 and the two masks of 255 equal what PlainPass sets as fixed numbers.
    json.replace(json.find("%m"), 2,
                 property(kUIStencilCompProperty, 8) + property(kUIStencilRefProperty, 0) +
                     property(kUIStencilOpProperty, 0) + property(kUIStencilWriteMaskProperty, 255) +
                     property(kUIStencilReadMaskProperty, 255) + property(kUIColorMaskProperty, 15) +
                     property(kUIAlphaClipProperty, 0));
    // Makes a state entry whose value is a property name in quotes instead of a number, the same
    // form the template uses for "zTest".
    const auto state = [](const char* key, const char* name) { return std::string(", \"") + key + "\": \"" + name + "\""; };
    // Each name used here must also be declared by the "%m" replacement above; using the same
    // constants in both places keeps the state and the properties in step.
    json.replace(json.find("%n"), 2,
                 state("stencilRef", kUIStencilRefProperty) + state("stencilReadMask", kUIStencilReadMaskProperty) +
                     state("stencilWriteMask", kUIStencilWriteMaskProperty) +
                     state("stencilComp", kUIStencilCompProperty) + state("stencilPass", kUIStencilOpProperty) +
                     state("colMask", kUIColorMaskProperty));
    // One string serves as the JSON keyword and as the name in the #define further down. It has to
    // equal the VURUZ_UI_ALPHACLIP that kUIDefaultGLSL tests, or the variant would compile without
    // its discard.
    const std::string alphaClip = kUIAlphaClipKeyword;
    // The four combinations of rectangle clipping and alpha clipping. The file names are no paths
    // but the keys of the texts map below, so a name changed here must be changed there too.
    const std::string variants = R"({"file": "plain"}, {"file": "clip", "keywords": ["VURUZ_UI_CLIP_RECT"]}, )"
                                 R"({"file": "alpha", "keywords": [")" + alphaClip + R"("]}, )"
                                 R"({"file": "clipalpha", "keywords": ["VURUZ_UI_CLIP_RECT", ")" + alphaClip + R"("]})";
    // The marker occurs twice, once for the vertex and once for the fragment stage, and both must
    // list the same variants. The loop ends because each turn removes one marker, which requires
    // that the inserted text contains none itself.
    for (size_t at = json.find("%v"); at != std::string::npos; at = json.find("%v"))
        json.replace(at, 2, variants);
    // The variants differ only in what the program text defines.
    std::string defines = "#version 300 es\n";
    // This define goes into the common start of all four texts, so it is a fixed trait of the
    // shader and not a variant chosen by keyword.
    if (alphaTexture)
        defines += "#define ALPHA_FROM_ALPHA_TEXTURE 1\n";
    // Keywords reach the program only through such defines, so the name must match the keyword in
    // the JSON as well as the #ifdef in the GLSL.
    const std::string clipDefine = "#define VURUZ_UI_CLIP_RECT 1\n";
    const std::string alphaDefine = "#define " + alphaClip + " 1\n";
    // kUIDefaultGLSL carries no #version line because the defines must stand between that line and
    // the code. For "clipalpha" the text is the version line, the _AlphaTex define if asked for,
    // the clip define, the alpha clip define and then the shared source.
    const std::map<std::string, std::string> texts = {{"plain", defines + kUIDefaultGLSL},
                                                      {"clip", defines + clipDefine + kUIDefaultGLSL},
                                                      {"alpha", defines + alphaDefine + kUIDefaultGLSL},
                                                      {"clipalpha", defines + clipDefine + alphaDefine + kUIDefaultGLSL}};
    // The map is captured by reference, so this loader is valid only until the function returns.
    const auto load = [&texts](const std::string& file, std::vector<uint8_t>& bytes)
    {
        const auto found = texts.find(file);
        // Unlike the loader in ReadConstantShader, this one tells names apart and reports an
        // unknown one as a failed load instead of handing out some other variant's text.
        if (found == texts.end())
            return false;
        bytes.assign(found->second.begin(), found->second.end());
        return true;
    };
    std::string message;
    ReadShaderJson(json, load, shader, message);
}

// The blits' plain copy: the source's texels under the blit's scale and offset, written as they are.
const char kBlitCopyShaderJson[] = R"({
  "name": "Hidden/BlitCopy",
  "properties": [{"name": "_MainTex", "type": "texture", "texture": "white"}],
  "subShaders": [{
    "passes": [{
      "state": {"zTest": 8, "zWrite": 0, "culling": 0},
      "programs": {"vertex": [{"file": "BlitCopy.glsl"}], "fragment": [{"file": "BlitCopy.glsl"}]}
    }]
  }],
  "platforms": [5, 9]
})";

// The vertex stage applies "_MainTex_ST" as scale in xy and offset in zw: with (1, -1, 0, 1) a v
// of 0 becomes 1 and a v of 1 becomes 0, which flips the image. The sampler is highp, where the
// other shaders use lowp, so that copied texels are not cut to the small range and precision lowp
// permits.
const char kBlitCopyGLSL[] = R"(#version 300 es
#ifdef VERTEX
in highp vec4 in_POSITION0;
in highp vec2 in_TEXCOORD0;
uniform highp mat4 vuruz_ObjectToWorld;
uniform highp mat4 vuruz_MatrixVP;
uniform highp vec4 _MainTex_ST;
out highp vec2 vs_TEXCOORD0;
void main()
{
    gl_Position = vuruz_MatrixVP * (vuruz_ObjectToWorld * vec4(in_POSITION0.xyz, 1.0));
    vs_TEXCOORD0 = in_TEXCOORD0 * _MainTex_ST.xy + _MainTex_ST.zw;
}
#endif
#ifdef FRAGMENT
precision highp float;
uniform highp sampler2D _MainTex;
in highp vec2 vs_TEXCOORD0;
out vec4 SV_Target0;
void main()
{
    SV_Target0 = texture(_MainTex, vs_TEXCOORD0);
}
#endif
)";

// Decides whether MakeBuiltinShaders gives the error and clear shaders GLSL text. For any other
// value their subprograms stay as PlainPass made them, with nothing but the type set.
bool IsGLSLESProgramType(int32_t programType)
{
    return programType == 4 || programType == 5;
}

// Gives every pass of the shader one program text for both stages, kept for the OpenGL ES platforms
// the way the GUI texture shader's description keeps its program; the passes' states stay.
void UseGLSLPrograms(SerializedShaderObject& shader, const char* glsl)
{
    // Works on the first subshader only, which must exist: the parsed form has to be assigned with
    // its passes before this is called.
    std::vector<SerializedPass>& passes = shader.m_ParsedForm->m_SubShaders.front().m_Passes;
    // Describes a throwaway shader with exactly as many passes as the target, so that pass i of
    // the one belongs to pass i of the other. Two passes give two "programs" entries with one
    // comma between them; the clear shader gives eight.
    std::string json = R"({"subShaders": [{"passes": [)";
    for (size_t i = 0; i < passes.size(); ++i)
        json += std::string(i == 0 ? "" : ", ") +
                R"({"programs": {"vertex": [{"file": "glsl"}], "fragment": [{"file": "glsl"}]}})";
    json += R"(]}], "platforms": [5, 9]})";
    SerializedShaderObject programs;
    ReadConstantShader(json.c_str(), glsl, programs);
    // The tables and the stage programs copied below come from the same reading, so they are
    // replaced together; keeping the old tables would pair them with programs of another origin.
    shader.m_Tables = programs.m_Tables;
    const std::vector<SerializedPass>& read = programs.m_ParsedForm->m_SubShaders.front().m_Passes;
    for (size_t i = 0; i < passes.size(); ++i)
    {
        // Only the mask and the two stages are copied. Copying the whole pass would overwrite the
        // name and state, and with them the differences between the eight clear passes.
        passes[i].m_ProgramMask = read[i].m_ProgramMask;
        passes[i].progVertex = read[i].progVertex;
        passes[i].progFragment = read[i].progFragment;
    }
}

// Makes a pass with a complete default state and one subprogram for each of the two stages that
// holds only its type. Callers change single state values afterwards, as the clear passes do, so a
// new default here shows up in every pass that does not override it.
SerializedPass PlainPass(const char* name, int32_t programType)
{
    SerializedPass pass;
    pass.m_State.m_Name = name;
    pass.m_State.zTest.val = 4.0f;
    pass.m_State.zWrite.val = 1.0f;
    pass.m_State.culling.val = 2.0f;
    pass.m_State.zClip.val = 1.0f;
    // 255 sets all eight bits of a stencil byte, so neither reading nor writing is masked.
    pass.m_State.stencilReadMask.val = 255.0f;
    pass.m_State.stencilWriteMask.val = 255.0f;
    pass.m_State.stencilOp.comp.val = 8.0f;
    pass.m_State.stencilOpFront.comp.val = 8.0f;
    pass.m_State.stencilOpBack.comp.val = 8.0f;
    SerializedSubProgram program;
    program.m_GpuProgramType = programType;
    // The mask has one bit for each stage, and the bits set here are those of the two stages
    // filled below; a stage added to one must be added to the other.
    pass.m_ProgramMask = (1u << SerializedPass::kStageVertex) | (1u << SerializedPass::kStageFragment);
    // push_back stores a copy, so the two stages own separate subprograms although both come from
    // the same local.
    pass.progVertex.m_SubPrograms.push_back(program);
    pass.progFragment.m_SubPrograms.push_back(program);
    return pass;
}
} // namespace

const char* const kBuiltinGUITextureShaderName = "Hidden/Internal-GUITexture";
const char* const kBuiltinGUIClipShaderName = "Hidden/Internal-GUITextureClip";
const char* const kBuiltinGUIClipTextShaderName = "Hidden/Internal-GUITextureClipText";
// The names of the sprite mask, sprite default and blit copy shaders are also written out in their
// JSON constants, which is where the shader takes its name from; changing one means changing both.
const char* const kBuiltinSpriteMaskShaderName = "Sprites/Mask";
const char* const kBuiltinSpriteDefaultShaderName = "Sprites/Default";
// This names the material, with a hyphen, where the shader it uses has a slash.
const char* const kBuiltinSpriteDefaultMaterialName = "Sprites-Default";
const char* const kBuiltinUIDefaultShaderName = "UI/Default";
const char* const kBuiltinUIDefaultETC1ShaderName = "UI/DefaultETC1";
const char* const kBuiltinBlitCopyShaderName = "Hidden/BlitCopy";

// Fills every shader of the set without writing anything yet. The program type matters only for
// the error and clear shaders; the others are read from descriptions that list their own
// platforms, so they come out the same for any type. The parsed forms are assigned through
// m_ParsedForm, which must therefore already point to an object.
void MakeBuiltinShaders(BuiltinShaderResources& shaders, int32_t programType)
{
    SerializedShader error;
    error.m_Name = "Hidden/InternalErrorShader";
    SerializedSubShader errorSubShader;
    errorSubShader.m_Passes.push_back(PlainPass("", programType));
    error.m_SubShaders.push_back(errorSubShader);
    // The name is kept twice, on the object and in its parsed form, and the two are set to the
    // same text.
    shaders.errorShader.m_Name = "Hidden/InternalErrorShader";
    *shaders.errorShader.m_ParsedForm = error;

    SerializedShader clear;
    clear.m_Name = "Hidden/InternalClear";
    SerializedSubShader clearSubShader;
    // The pass index is itself the combination: bit 0 is colour, bit 1 depth, bit 2 stencil. Pass
    // 5 (binary 101) writes colour with mask 15, leaves depth alone and sets the stencil
    // operation; pass 0 writes nothing. Reordering the passes would break that meaning.
    for (int i = 0; i < kClearPassCount; ++i)
    {
        SerializedPass pass = PlainPass("", programType);
        // Colour on or off, depth on or off, stencil on or off: the eight clear combinations.
        pass.m_State.rtBlend[0].colMask.val = (i & 1) != 0 ? 15.0f : 0.0f;
        pass.m_State.zWrite.val = (i & 2) != 0 ? 1.0f : 0.0f;
        // Overrides the defaults of PlainPass with the values the textured quads use, no depth
        // test and both faces, so neither the old depth nor the winding of the quad keeps pixels
        // from being cleared.
        pass.m_State.zTest.val = 8.0f;
        pass.m_State.culling.val = 0.0f;
        // Passes 4 to 7 differ from passes 0 to 3 by the operation 2 on passing; the comparison 8
        // is the value PlainPass has already set.
        if ((i & 4) != 0)
        {
            pass.m_State.stencilOp.comp.val = 8.0f;
            pass.m_State.stencilOp.pass.val = 2.0f;
        }
        clearSubShader.m_Passes.push_back(pass);
    }
    clear.m_SubShaders.push_back(clearSubShader);
    shaders.clearShader.m_Name = "Hidden/InternalClear";
    *shaders.clearShader.m_ParsedForm = clear;
    // Has to come after both parsed forms are assigned, because UseGLSLPrograms counts their
    // passes and writes the programs into them. The states set above survive it.
    if (IsGLSLESProgramType(programType))
    {
        UseGLSLPrograms(shaders.errorShader, kErrorGLSL);
        UseGLSLPrograms(shaders.clearShader, kClearGLSL);
    }

    // From here on each shader is complete after one call, and the order of the calls does not
    // matter.
    ReadTexturedQuadShader(kBuiltinGUITextureShaderName, kGUITextureFragmentGLSL, shaders.guiTextureShader);
    ReadGUIClipShader(kBuiltinGUIClipShaderName, false, shaders.guiClipShader);
    ReadGUIClipShader(kBuiltinGUIClipTextShaderName, true, shaders.guiClipTextShader);
    ReadConstantShader(kSpriteMaskShaderJson, kSpriteMaskGLSL, shaders.spriteMaskShader);
    ReadConstantShader(kSpriteDefaultShaderJson, kSpriteDefaultGLSL, shaders.spriteDefaultShader);
    // The two canvas shaders differ in name and in the flag: the second reads alpha from a
    // separate texture, for colour textures that are stored without an alpha channel.
    ReadUIDefaultShader(kBuiltinUIDefaultShaderName, false, shaders.uiDefaultShader);
    ReadUIDefaultShader(kBuiltinUIDefaultETC1ShaderName, true, shaders.uiDefaultETC1Shader);
    ReadConstantShader(kBlitCopyShaderJson, kBlitCopyGLSL, shaders.blitCopyShader);
}

// Shares vertex stage and state with the GUI texture shader but neither doubles the colour nor
// uses the texture's colour: only the texture's alpha counts. The caller supplies the object and
// adds it to a writer itself.
void MakeBuiltinTextShader(SerializedShaderObject& shader)
{
    ReadTexturedQuadShader("GUI/Text Shader", kTextFragmentGLSL, shader);
}

// Adds the shaders one by one and stops at the first that fails, with no attempt at the rest.
// Those added before it are not taken out again, so after false the writer may hold part of the
// set. The order here does not decide the order in the file as long as the writer's sortObjects is
// on, since it then stores by ascending local ID.
bool AddBuiltinShaderResources(SerializedFileWriter& writer, BuiltinShaderResources& shaders, std::string* error)
{
    return AddShaderObject(writer, kErrorShaderLocalID, shaders.errorShader, error) &&
           AddShaderObject(writer, kClearShaderLocalID, shaders.clearShader, error) &&
           AddShaderObject(writer, kBuiltinGUITextureShaderLocalID, shaders.guiTextureShader, error) &&
           AddShaderObject(writer, kBuiltinGUIClipShaderLocalID, shaders.guiClipShader, error) &&
           AddShaderObject(writer, kBuiltinGUIClipTextShaderLocalID, shaders.guiClipTextShader, error) &&
           AddShaderObject(writer, kBuiltinSpriteMaskShaderLocalID, shaders.spriteMaskShader, error) &&
           AddShaderObject(writer, kBuiltinSpriteDefaultShaderLocalID, shaders.spriteDefaultShader, error) &&
           AddShaderObject(writer, kBuiltinUIDefaultShaderLocalID, shaders.uiDefaultShader, error) &&
           AddShaderObject(writer, kBuiltinUIDefaultETC1ShaderLocalID, shaders.uiDefaultETC1Shader, error) &&
           AddShaderObject(writer, kBuiltinBlitCopyShaderLocalID, shaders.blitCopyShader, error);
}

// Adds the material that goes with the sprite shader. The shader is referred to by the local ID
// under which AddBuiltinShaderResources stores it, not through a shader object, so this call needs
// no BuiltinShaderResources.
bool AddBuiltinSpriteDefaultMaterial(SerializedFileWriter& writer, std::string* error)
{
    MaterialDescription material;
    material.name = kBuiltinSpriteDefaultMaterialName;
    material.shader = LocalSerializedObjectIdentifier{0, kBuiltinSpriteDefaultShaderLocalID};
    material.texEnvs.push_back({"_MainTex", MaterialDescription::TexEnv()});
    // These repeat the defaults in kSpriteDefaultShaderJson and are neutral, since the vertex
    // stage multiplies by each. "_Flip" is a vector property but is stored among the colours; an x
    // of -1 there would turn a vertex x of 0.5 into -0.5 and mirror the sprite.
    material.colors = {{"_Color", ColorRGBAf(1, 1, 1, 1)},
                       {"_RendererColor", ColorRGBAf(1, 1, 1, 1)},
                       {"_Flip", ColorRGBAf(1, 1, 1, 1)}};
    return AddMaterialObject(writer, kBuiltinSpriteDefaultMaterialLocalID, material, error);
}

// Expects shaders that MakeBuiltinShaders has already filled. If adding fails, WriteFile is never
// called, so nothing is written to the path.
bool WriteBuiltinShaderResources(const std::string& path, BuiltinShaderResources& shaders, std::string* error)
{
    // The default arguments select the newest format version, little-endian order and type trees;
    // a caller that needs another layout has to set up its own writer and use
    // AddBuiltinShaderResources.
    SerializedFileWriter writer;
    return AddBuiltinShaderResources(writer, shaders, error) && writer.WriteFile(path, error);
}
