#version 300 es
// Text quads in pixels (y down) from (8, 8) of a 64 x 64 target, the glyph coverage in the red channel
// mixing the vertex colour over white: what a text draw covers shows in its colour.
#ifdef VERTEX
in highp vec4 in_POSITION0;
in lowp vec4 in_COLOR0;
in highp vec2 in_TEXCOORD0;
out lowp vec4 vs_COLOR0;
out highp vec2 vs_TEXCOORD0;
void main()
{
    gl_Position = vec4((in_POSITION0.x + 8.0) / 32.0 - 1.0, 1.0 - (in_POSITION0.y + 8.0) / 32.0, 0.0, 1.0);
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
void main()
{
    float coverage = texture(_MainTex, vs_TEXCOORD0).r * vs_COLOR0.a;
    SV_Target0 = vec4(mix(vec3(1.0), vs_COLOR0.rgb, coverage), 1.0);
}
#endif
