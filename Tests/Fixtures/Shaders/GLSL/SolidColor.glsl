#version 300 es
// Positions straight to clip space, one colour from a uniform: the smallest program the device draws with.
#ifdef VERTEX
in highp vec4 in_POSITION0;
void main()
{
    gl_Position = in_POSITION0;
}
#endif
#ifdef FRAGMENT
precision highp float;
uniform vec4 _Color;
out vec4 SV_Target0;
void main()
{
    SV_Target0 = _Color;
}
#endif
