#version 300 es
// One uniform of each kind the reflection and upload tests look at; each is used so that it stays active.
#ifdef VERTEX
in highp vec4 in_POSITION0;
in highp vec4 in_COLOR0;
uniform highp vec4 hlslcc_mtx4x4_Transform[4];
uniform highp mat3 _Basis;
uniform highp mat2x3 _Skew;
out highp vec4 vs_COLOR0;
void main()
{
    highp vec4 position = hlslcc_mtx4x4_Transform[0] * in_POSITION0.x + hlslcc_mtx4x4_Transform[1] * in_POSITION0.y +
        hlslcc_mtx4x4_Transform[2] * in_POSITION0.z + hlslcc_mtx4x4_Transform[3];
    position.xyz += _Basis * in_COLOR0.xyz + _Skew * in_COLOR0.xy;
    gl_Position = position;
    vs_COLOR0 = in_COLOR0;
}
#endif
#ifdef FRAGMENT
precision highp float;
uniform vec4 _Color;
uniform lowp sampler2D _MainTex;
uniform lowp sampler2DShadow hlslcc_zcmp_ShadowTex;
layout(std140) uniform PerMaterial
{
    vec4 _Tint;
};
in highp vec4 vs_COLOR0;
out vec4 SV_Target0;
void main()
{
    float shadow = texture(hlslcc_zcmp_ShadowTex, vec3(vs_COLOR0.xy, 0.5));
    SV_Target0 = _Color * texture(_MainTex, vs_COLOR0.xy) * shadow + _Tint;
}
#endif
