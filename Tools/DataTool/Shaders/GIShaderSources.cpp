#include "Tools/DataTool/Shaders/GIShaderSources.h"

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

std::string GIMetaShaderJson(const std::string& name)
{
    std::string json = kGIMetaShaderJson;
    const std::string standard = "\"Standard\"";
    json.replace(json.find(standard), standard.size(), "\"" + name + "\"");
    return json;
}
