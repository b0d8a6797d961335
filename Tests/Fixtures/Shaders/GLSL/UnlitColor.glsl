#version 300 es
// Object and view-projection matrices from the device's built-ins, one colour from the material.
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
uniform vec4 _Color;
out vec4 SV_Target0;
void main()
{
    SV_Target0 = _Color;
}
#endif
