#version 300 es
// Positions through the device's view-projection built-in, one colour from a uniform.
#ifdef VERTEX
in highp vec4 in_POSITION0;
uniform highp mat4 vuruz_MatrixVP;
void main()
{
    gl_Position = vuruz_MatrixVP * vec4(in_POSITION0.xyz, 1.0);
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
