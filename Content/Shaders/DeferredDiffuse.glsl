#version 300 es
// A matte surface into the G-buffer: albedo, no specular, world normal, and the ambient term in the
// light buffer, encoded as the LDR lighting passes multiply it (2^-light).
#ifdef VERTEX
in highp vec4 in_POSITION0;
in highp vec3 in_NORMAL0;
uniform highp mat4 vuruz_ObjectToWorld;
uniform highp mat4 vuruz_WorldToObject;
uniform highp mat4 vuruz_MatrixVP;
out highp vec3 worldNormal;
void main()
{
    worldNormal = normalize((vec4(in_NORMAL0, 0.0) * vuruz_WorldToObject).xyz);
    gl_Position = vuruz_MatrixVP * (vuruz_ObjectToWorld * vec4(in_POSITION0.xyz, 1.0));
}
#endif
#ifdef FRAGMENT
precision highp float;
in highp vec3 worldNormal;
uniform lowp vec4 _Color;
uniform mediump vec4 vuruz_Ambient;
layout(location = 0) out vec4 SV_Target0;
layout(location = 1) out vec4 SV_Target1;
layout(location = 2) out vec4 SV_Target2;
layout(location = 3) out vec4 SV_Target3;
void main()
{
    SV_Target0 = vec4(_Color.rgb, 1.0);
    SV_Target1 = vec4(0.0);
    SV_Target2 = vec4(normalize(worldNormal) * 0.5 + 0.5, 1.0);
    SV_Target3 = vec4(exp2(-(_Color.rgb * vuruz_Ambient.rgb)), 1.0);
}
#endif
