/*
 * Builds three text shaders as stored shader objects out of text held here. One shared vertex
 * stage is joined to a fragment stage chosen by kind, and a JSON description with the matching
 * properties and render state is generated for it. MakeTypesetShader passes that JSON to
 * ReadShaderJson with a loader that answers with the joined program. Property names in the JSON
 * come from the included list by token, while the uniforms in the GLSL are spelled out, so a name
 * changed in the list must be changed in the GLSL too.
 */
#include "Tools/DataTool/Shaders/TypesetShaderSources.h"
#include <cstring>
#include <string>
#include "Runtime/Shaders/UIStencilPropertyNames.h"
#include "Tools/DataTool/Shaders/ShaderJsonReader.h"
#include "Typeset/ResourcePaths.h"

const char* const kTypesetDistanceFieldShaderName = "Typeset/Distance Field";
const char* const kTypesetBitmapShaderName = "Typeset/Bitmap";
const char* const kTypesetSpriteShaderName = kTYPSpriteShaderName;

// A linear, case-sensitive scan over a table built once from the included list. The token is the
// list's bare identifier turned into a string, without the leading underscore of the name it maps
// to.
const char* TypesetListedName(const char* token)
{
// Both kinds of list entry expand to the same row, so one lookup finds properties and plain names
// alike; the position is dropped.
#define TYP_SHADER_PROPERTY(position, name, text) {#name, text},
#define TYP_SHADER_NAME(position, name, text) {#name, text},
    static const std::pair<const char*, const char*> s_Names[] = {
#include "Typeset/ShaderPropertyList.inc"
    };
    for (const auto& entry : s_Names)
        if (std::strcmp(entry.first, token) == 0)
            return entry.second;
    return nullptr;
}

namespace
{
// A property the shader declares: its token in the list, its type and its default.
struct ShaderProperty
{
    // Must be in the list: PropertyJson builds a std::string straight from the lookup, which a
    // null result would break.
    const char* token;
    // "texture" selects a different JSON form in PropertyJson; other types are copied through as
    // they are.
    const char* type;
    // Ready-made JSON such as "[5]", except for a texture, where it is a bare name that
    // PropertyJson puts in quotes.
    const char* value;
};

// What every text shader shares: the main texture, the mask's clip rectangle and softness, the
// stencil the UI masks set, the colour mask, and the culling and depth test the text switches.
const ShaderProperty kCommonProperties[] = {
    {"MainTex", "texture", "white"},
    {"ClipRect", "vector", "[-32767, -32767, 32767, 32767]"},
    {"UseClipRect", "float", "[0]"},
    {"StencilComp", "float", "[8]"},
    {"StencilID", "float", "[0]"},
    {"StencilOp", "float", "[0]"},
    {"StencilWriteMask", "float", "[255]"},
    {"StencilReadMask", "float", "[255]"},
    {"ColorMask", "float", "[15]"},
    {"CullMode", "float", "[0]"},
    {"ZTestMode", "float", "[4]"},
};

// With these defaults a normal glyph's edge lies at field value 0.5. A bold one gets weight 0.5 /
// 4 = 0.125, so its edge drops to 0.5 - 0.125 * 1 * 0.5 = 0.4375 and the face grows. OutlineWidth
// 0 leaves the outline colour out altogether.
const ShaderProperty kDistanceFieldProperties[] = {
    {"FaceColor", "color", "[1, 1, 1, 1]"},   {"FaceDilate", "float", "[0]"},
    {"OutlineColor", "color", "[0, 0, 0, 1]"}, {"OutlineWidth", "float", "[0]"},
    {"OutlineSoftness", "float", "[0]"},       {"WeightNormal", "float", "[0]"},
    {"WeightBold", "float", "[0.5]"},          {"GradientScale", "float", "[5]"},
    {"ScaleRatioA", "float", "[1]"},           {"ScaleRatioB", "float", "[1]"},
    {"ScaleRatioC", "float", "[1]"},           {"ScaleX", "float", "[1]"},
    {"ScaleY", "float", "[1]"},                {"VertexOffsetX", "float", "[0]"},
    {"VertexOffsetY", "float", "[0]"},
};

// The vertex offsets are here because the bitmap program is also built with TEXT_VERTEX_OFFSET;
// the sprite program is not, so it gets the common properties alone.
const ShaderProperty kBitmapProperties[] = {
    {"FaceColor", "color", "[1, 1, 1, 1]"},
    {"VertexOffsetX", "float", "[0]"},
    {"VertexOffsetY", "float", "[0]"},
};

// The quad of one glyph or sprite: positions moved by the vertex offsets, the atlas coordinates,
// the colour, and the canvas position for the clip rectangle. The second coordinates carry the
// glyph's scale, negative for bold.
const char kTextVertexGLSL[] = R"(#version 300 es
#ifdef VERTEX
in highp vec4 in_POSITION0;
in lowp vec4 in_COLOR0;
in highp vec2 in_TEXCOORD0;
in highp vec2 in_TEXCOORD1;
uniform highp mat4 vuruz_ObjectToWorld;
uniform highp mat4 vuruz_MatrixVP;
#ifdef TEXT_VERTEX_OFFSET
uniform highp float _VertexOffsetX;
uniform highp float _VertexOffsetY;
#endif
out lowp vec4 vs_COLOR0;
out highp vec2 vs_TEXCOORD0;
out highp vec2 vs_TEXCOORD1;
out highp float vs_BOLD;
void main()
{
    vec4 position = in_POSITION0;
#ifdef TEXT_VERTEX_OFFSET
    position.xy += vec2(_VertexOffsetX, _VertexOffsetY);
#endif
    gl_Position = vuruz_MatrixVP * (vuruz_ObjectToWorld * vec4(position.xyz, 1.0));
    vs_COLOR0 = in_COLOR0;
    vs_TEXCOORD0 = in_TEXCOORD0;
    vs_TEXCOORD1 = in_POSITION0.xy;
    vs_BOLD = in_TEXCOORD1.y < 0.0 ? 1.0 : 0.0;
}
#endif
#ifdef FRAGMENT
precision highp float;
uniform lowp sampler2D _MainTex;
uniform highp vec4 _ClipRect;
uniform highp float _UseClipRect;
in lowp vec4 vs_COLOR0;
in highp vec2 vs_TEXCOORD0;
in highp vec2 vs_TEXCOORD1;
in highp float vs_BOLD;
out vec4 SV_Target0;
float ClipCoverage()
{
    vec2 inside = step(_ClipRect.xy, vs_TEXCOORD1) * step(vs_TEXCOORD1, _ClipRect.zw);
    return mix(1.0, inside.x * inside.y, step(0.5, _UseClipRect));
}
)";

// The field is 0.5 on the outline and changes by 1 / gradient scale a pixel; the edge is smoothed
// over what one screen pixel covers of it. Dilation and weight move the edge out, the outline
// widens it inward in its own colour; the ratios bring the material values to the field's scale.
const char kDistanceFieldFragmentGLSL[] = R"(uniform lowp vec4 _FaceColor;
uniform lowp vec4 _OutlineColor;
uniform highp float _FaceDilate;
uniform highp float _OutlineWidth;
uniform highp float _OutlineSoftness;
uniform highp float _WeightNormal;
uniform highp float _WeightBold;
uniform highp float _GradientScale;
uniform highp float _ScaleRatioA;
void main()
{
    float field = texture(_MainTex, vs_TEXCOORD0).a;
    float pixel = max(fwidth(field), 0.5 / max(_GradientScale, 1.0) * 0.01);
    float weight = mix(_WeightNormal, _WeightBold, vs_BOLD) / 4.0;
    float edge = 0.5 - (weight + _FaceDilate) * _ScaleRatioA * 0.5;
    float outline = _OutlineWidth * _ScaleRatioA * 0.5;
    float softness = _OutlineSoftness * _ScaleRatioA * 0.5 + pixel;
    float face = smoothstep(edge - softness, edge + softness, field);
    float covered = smoothstep(edge - outline - softness, edge - outline + softness, field);
    vec4 faceColor = vs_COLOR0 * _FaceColor;
    vec4 color = mix(_OutlineColor, faceColor, outline > 0.0 ? face : 1.0);
    color.a *= (outline > 0.0 ? covered : face) * ClipCoverage();
    SV_Target0 = color;
}
#endif
)";

// Reads only the atlas alpha, as coverage; the colour comes from the vertex and the material. Like
// the other fragment texts it continues the FRAGMENT block the vertex text leaves open, so it can
// call ClipCoverage and has to end with the #endif.
const char kBitmapFragmentGLSL[] = R"(uniform lowp vec4 _FaceColor;
void main()
{
    vec4 color = vs_COLOR0 * _FaceColor;
    color.a *= texture(_MainTex, vs_TEXCOORD0).a * ClipCoverage();
    SV_Target0 = color;
}
#endif
)";

// Takes the texture's own colour, tinted by the vertex colour, and has no face colour.
const char kSpriteFragmentGLSL[] = R"(void main()
{
    vec4 color = texture(_MainTex, vs_TEXCOORD0) * vs_COLOR0;
    color.a *= ClipCoverage();
    SV_Target0 = color;
}
#endif
)";

// The texts are joined on the first call and then live until the program exits, so references and
// pointers into them stay valid.
const std::string& Program(TypesetShaderKind kind)
{
    // The order must follow TypesetShaderKind, which indexes it. The define goes in after the
    // version line, since GLSL ES wants #version first, and before the #ifdefs that test it.
    static const std::string s_Programs[kTypesetShaderKindCount] = {
        std::string(kTextVertexGLSL).insert(std::strlen("#version 300 es\n"), "#define TEXT_VERTEX_OFFSET 1\n") +
            kDistanceFieldFragmentGLSL,
        std::string(kTextVertexGLSL).insert(std::strlen("#version 300 es\n"), "#define TEXT_VERTEX_OFFSET 1\n") +
            kBitmapFragmentGLSL,
        std::string(kTextVertexGLSL) + kSpriteFragmentGLSL,
    };
    return s_Programs[kind];
}

// GradientScale, for example, becomes {"name": "_GradientScale", "type": "float", "default": [5]}.
// Nothing is escaped, so names and values must be free of quotes and backslashes.
std::string PropertyJson(const ShaderProperty& property)
{
    const std::string name = TypesetListedName(property.token);
    if (std::strcmp(property.type, "texture") == 0)
        return R"({"name": ")" + name + R"(", "type": "texture", "texture": ")" + property.value + "\"}";
    return R"({"name": ")" + name + R"(", "type": ")" + property.type + R"(", "default": )" + property.value + "}";
}

// Puts the comma before an entry unless the text is still empty, so a second table can be appended
// to the first without a separator between the calls.
template <size_t N> void AppendProperties(std::string& json, const ShaderProperty (&properties)[N])
{
    for (const ShaderProperty& property : properties)
        json += (json.empty() ? "" : ", ") + PropertyJson(property);
}

std::string ShaderJson(TypesetShaderKind kind)
{
    // In the order of TypesetShaderKind, like the programs.
    const char* const names[kTypesetShaderKindCount] = {kTypesetDistanceFieldShaderName, kTypesetBitmapShaderName,
                                                        kTypesetSpriteShaderName};
    std::string properties;
    AppendProperties(properties, kCommonProperties);
    if (kind == kTypesetDistanceFieldShader)
        AppendProperties(properties, kDistanceFieldProperties);
    else if (kind == kTypesetBitmapShader)
        AppendProperties(properties, kBitmapProperties);
    // Gives a render state field a property's name in place of a number, so that the material
    // supplies the value. The text starts with a comma because it follows the fixed zWrite and
    // blend fields.
    const auto state = [](const char* key, const char* token)
    { return std::string(", \"") + key + "\": \"" + TypesetListedName(token) + "\""; };
    // The file name "text" is a mere label, as the loader ignores it; both stages receive the same
    // text and differ by the VERTEX or FRAGMENT block they use. The platform list replaces the
    // reader's default of four.
    return std::string(R"({"name": ")") + names[kind] + R"(", "properties": [)" + properties + R"(],
  "subShaders": [{"tags": {"Queue": "Transparent", "RenderType": "Transparent"},
    "passes": [{"state": {"zWrite": 0, "srcBlend": 5, "destBlend": 10)" +
           state("zTest", "ZTestMode") + state("culling", "CullMode") + state("stencilRef", "StencilID") +
           state("stencilReadMask", "StencilReadMask") + state("stencilWriteMask", "StencilWriteMask") +
           state("stencilComp", "StencilComp") + state("stencilPass", "StencilOp") + state("colMask", "ColorMask") +
           R"(},
      "programs": {"vertex": [{"file": "text"}], "fragment": [{"file": "text"}]}}]}],
  "platforms": [5, 9]})";
}
} // namespace

// The pointer belongs to the stored text and must not be freed.
const char* TypesetShaderProgram(TypesetShaderKind kind)
{
    return Program(kind).c_str();
}

bool MakeTypesetShader(TypesetShaderKind kind, SerializedShaderObject& shader, std::string& error)
{
    const std::string& program = Program(kind);
    // Holds a reference to the stored program, not a copy. Whatever file is asked for, it returns
    // the whole text without a terminating zero.
    const auto load = [&program](const std::string&, std::vector<uint8_t>& bytes)
    {
        bytes.assign(program.begin(), program.end());
        return true;
    };
    return ReadShaderJson(ShaderJson(kind), load, shader, error);
}
