#version 300 es
// Positions straight to clip space, each vertex's own colour: what batched geometry carries shows as drawn.
#ifdef VERTEX
in highp vec4 in_POSITION0;
in lowp vec4 in_COLOR0;
out lowp vec4 vs_COLOR0;
void main()
{
    gl_Position = vec4(in_POSITION0.xyz, 1.0);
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
