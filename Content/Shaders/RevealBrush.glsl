#version 300 es
// One brush stamp: the brush texture's alpha paints the mask white, over what is already painted.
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
out vec4 SV_Target0;
void main()
{
    // Premultiplied white, so that blending One / OneMinusSrcAlpha only ever raises the mask.
    SV_Target0 = vec4(texture(_MainTex, uv).a);
}
#endif
