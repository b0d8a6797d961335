/*
 * Holds shader descriptions in JSON beside the GLSL ES programs they run, for a lightmap meta pass
 * and three debug draws. Each description names one program file for both its vertex and its
 * fragment stage, and the GLSL text serves both through its VERTEX and FRAGMENT guards. Whoever
 * parses a description has to answer that file name with the matching text, so the name in the
 * JSON and the one handed out with the GLSL must agree. The texts are constants; only the meta
 * description is ever altered, in a copy that gets another shader name.
 */
#include "Tools/DataTool/Shaders/GIShaderSources.h"

// GIMetaShaderJson finds the quoted shader name by its first occurrence, so "Standard" must not
// appear in quotes ahead of the "name" value.
const char kGIMetaShaderJson[] = R"({
  "name": "Standard",
  "properties": [{"name": "_Color", "type": "color", "default": [1, 1, 1, 1]},
                 {"name": "_EmissionColor", "type": "color", "default": [0, 0, 0, 1]}],
  "subShaders": [{
    "passes": [{
      "tags": {"LightMode": "Meta"},
      "state": {"zTest": 8, "zWrite": 0, "culling": 0},
      "programs": {"vertex": [{"file": "meta.glsl"}], "fragment": [{"file": "meta.glsl"}]}
    }]
  }],
  "platforms": [5, 9]
})";

// With a scale-offset of (0.5, 0.5, 0.25, 0), the UV (1, 1) lands at (0.75, 0.5) before the
// view-projection. In the fragment stage albedo is tested first, so it wins when both controls are
// set, and with neither set the output is zero in all four channels. An albedo of 0.25 with an
// inverse boost of 0.5 is written as 0.5.
const char kGIMetaGLSL[] = R"(#version 300 es
#ifdef VERTEX
in highp vec4 in_POSITION0;
in highp vec2 in_TEXCOORD1;
uniform highp vec4 vuruz_LightmapST;
uniform highp vec4 vuruz_DynamicLightmapST;
uniform highp vec4 vuruz_MetaVertexControl;
uniform highp mat4 vuruz_MatrixVP;
void main()
{
    // The target covers the lightmap's unit square, so the lightmap UVs are the position.
    highp vec4 st = vuruz_MetaVertexControl.x > 0.0 ? vuruz_DynamicLightmapST : vuruz_LightmapST;
    gl_Position = vuruz_MatrixVP * vec4(in_TEXCOORD1 * st.xy + st.zw, 0.0, 1.0);
}
#endif
#ifdef FRAGMENT
precision highp float;
uniform highp vec4 _Color;
uniform highp vec4 _EmissionColor;
uniform highp vec4 vuruz_MetaFragmentControl;
uniform highp float vuruz_OneOverOutputBoost;
out vec4 SV_Target0;
void main()
{
    if (vuruz_MetaFragmentControl.x > 0.0)
    {
        // The boost brightens bounced light: albedo to the power of 1 / boost.
        SV_Target0 = vec4(clamp(pow(_Color.rgb, vec3(vuruz_OneOverOutputBoost)), 0.0, 1.0), 1.0);
    }
    else if (vuruz_MetaFragmentControl.y > 0.0)
        SV_Target0 = vec4(_EmissionColor.rgb, 1.0);
    else
        SV_Target0 = vec4(0.0);
}
#endif
)";

// The search includes the quotes, so the whole JSON string is swapped: the name Foo gives "name":
// "Foo". The name goes in verbatim, so it must not hold characters that JSON requires to be
// escaped.
std::string GIMetaShaderJson(const std::string& name)
{
    std::string json = kGIMetaShaderJson;
    const std::string standard = "\"Standard\"";
    json.replace(json.find(standard), standard.size(), "\"" + name + "\"");
    return json;
}

namespace
{
// The defaults show the texture unchanged: a negative _Decode_HDR.x skips the RGBM decoding, and
// an exposure of 0 scales by 2^0 = 1.
const char kTextureUVJson[] = R"({
  "name": "Hidden/GIDebug/TextureUV",
  "properties": [{"name": "_MainTex", "type": "texture", "texture": "white"},
                 {"name": "_StaticUV1", "type": "float", "default": [0, 0, 0, 0]},
                 {"name": "_Decode_HDR", "type": "vector", "default": [-1, 1, 0, 0]},
                 {"name": "_ConvertToLinearSpace", "type": "float", "default": [0, 0, 0, 0]},
                 {"name": "_Exposure", "type": "float", "default": [0, 0, 0, 0]}],
  "subShaders": [{"passes": [{
    "state": {"zTest": 8, "zWrite": 0, "culling": 0},
    "programs": {"vertex": [{"file": "gidebug-texture.glsl"}], "fragment": [{"file": "gidebug-texture.glsl"}]}
  }]}],
  "platforms": [5, 9]
})";

const char kTextureUVGLSL[] = R"(#version 300 es
#ifdef VERTEX
in highp vec4 in_POSITION0;
in highp vec2 in_TEXCOORD0;
in highp vec2 in_TEXCOORD1;
uniform highp mat4 vuruz_ObjectToWorld;
uniform highp mat4 vuruz_MatrixVP;
uniform highp vec4 vuruz_LightmapST;
uniform highp vec4 vuruz_DynamicLightmapST;
uniform highp float _StaticUV1;
out highp vec2 uv;
void main()
{
    // A quad's own UVs span the texture; the scale-offset places a renderer's part of an atlas.
    highp vec4 st = _StaticUV1 > 0.0 ? vuruz_LightmapST : vuruz_DynamicLightmapST;
    uv = in_TEXCOORD0 * st.xy + st.zw;
    gl_Position = vuruz_MatrixVP * (vuruz_ObjectToWorld * vec4(in_POSITION0.xyz, 1.0));
}
#endif
#ifdef FRAGMENT
precision highp float;
in highp vec2 uv;
uniform lowp sampler2D _MainTex;
uniform highp vec4 _Decode_HDR;
uniform highp float _ConvertToLinearSpace;
uniform highp float _Exposure;
out vec4 SV_Target0;
void main()
{
    highp vec4 texel = texture(_MainTex, uv);
    // x < 0: the texture holds colour as it is; else RGBM with range x and power y.
    highp vec3 colour = _Decode_HDR.x < 0.0 ? texel.rgb : _Decode_HDR.x * pow(texel.a, _Decode_HDR.y) * texel.rgb;
    if (_ConvertToLinearSpace > 0.0)
        colour = pow(colour, vec3(2.2));
    SV_Target0 = vec4(colour * exp2(_Exposure), 1.0);
}
#endif
)";

// The only description here that sets blend factors, as this draw goes over the texture's quad.
const char kUV1sAsPositionsJson[] = R"({
  "name": "Hidden/GIDebug/UV1sAsPositions",
  "properties": [{"name": "_Color", "type": "color", "default": [1, 1, 1, 1]},
                 {"name": "_StaticUV1", "type": "float", "default": [0, 0, 0, 0]}],
  "subShaders": [{"passes": [{
    "state": {"zTest": 8, "zWrite": 0, "culling": 0, "srcBlend": 5, "destBlend": 10},
    "programs": {"vertex": [{"file": "gidebug-uv1.glsl"}], "fragment": [{"file": "gidebug-uv1.glsl"}]}
  }]}],
  "platforms": [5, 9]
})";

// No object matrix takes part: the vertices are already in lightmap space, so the view-projection
// has to be the one that frames the lightmap's square.
const char kUV1sAsPositionsGLSL[] = R"(#version 300 es
#ifdef VERTEX
in highp vec4 in_POSITION0;
in highp vec2 in_TEXCOORD1;
uniform highp mat4 vuruz_MatrixVP;
uniform highp vec4 vuruz_LightmapST;
uniform highp vec4 vuruz_DynamicLightmapST;
uniform highp float _StaticUV1;
void main()
{
    // The layout overlay: each triangle where it lies in the lightmap, over the texture's quad.
    highp vec4 st = _StaticUV1 > 0.0 ? vuruz_LightmapST : vuruz_DynamicLightmapST;
    gl_Position = vuruz_MatrixVP * vec4(in_TEXCOORD1 * st.xy + st.zw, 0.0, 1.0);
}
#endif
#ifdef FRAGMENT
precision highp float;
uniform highp vec4 _Color;
out vec4 SV_Target0;
void main()
{
    SV_Target0 = _Color;
}
#endif
)";

const char kUnlitColorJson[] = R"({
  "name": "Unlit/Color",
  "properties": [{"name": "_Color", "type": "color", "default": [1, 1, 1, 1]}],
  "subShaders": [{"passes": [{
    "state": {"zTest": 8, "zWrite": 0, "culling": 0},
    "programs": {"vertex": [{"file": "unlit-color.glsl"}], "fragment": [{"file": "unlit-color.glsl"}]}
  }]}],
  "platforms": [5, 9]
})";

// Unlike the UV overlay, this draws the mesh at its real position, through the object matrix.
const char kUnlitColorGLSL[] = R"(#version 300 es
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
uniform highp vec4 _Color;
out vec4 SV_Target0;
void main()
{
    SV_Target0 = _Color;
}
#endif
)";
} // namespace

// Each row's first column repeats the "name" in its JSON and the third repeats its "file", so a
// rename has to change both places.
const GIDebugShaderSource kGIDebugShaderSources[3] = {
    {"Hidden/GIDebug/TextureUV", kTextureUVJson, "gidebug-texture.glsl", kTextureUVGLSL},
    {"Hidden/GIDebug/UV1sAsPositions", kUV1sAsPositionsJson, "gidebug-uv1.glsl", kUV1sAsPositionsGLSL},
    {"Unlit/Color", kUnlitColorJson, "unlit-color.glsl", kUnlitColorGLSL},
};
