#version 300 es
// The covering picture: what the mask has painted no longer covers.
#ifdef VERTEX
in highp vec4 in_POSITION0;
in highp vec2 in_TEXCOORD0;
uniform highp mat4 vuruz_ObjectToWorld;
uniform highp mat4 vuruz_MatrixVP;
out highp vec2 uv;
void main()
{
    uv = in_TEXCOORD0;
    gl_Position = vuruz_MatrixVP * (vuruz_ObjectToWorld * vec4(in_POSITION0.xyz, 1.0));
}
#endif
#ifdef FRAGMENT
precision highp float;
in highp vec2 uv;
uniform lowp sampler2D _MainTex;
uniform lowp sampler2D _MaskTex;
out vec4 SV_Target0;
void main()
{
    vec4 picture = texture(_MainTex, uv);
    SV_Target0 = vec4(picture.rgb, picture.a * (1.0 - texture(_MaskTex, uv).r));
}
#endif
