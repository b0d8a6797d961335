#version 300 es
// Object and view-projection matrices from the device's built-ins, each vertex's own colour.
#ifdef VERTEX
in highp vec4 in_POSITION0;
in lowp vec4 in_COLOR0;
uniform highp mat4 vuruz_ObjectToWorld;
uniform highp mat4 vuruz_MatrixVP;
out lowp vec4 vs_COLOR0;
void main()
{
    gl_Position = vuruz_MatrixVP * (vuruz_ObjectToWorld * vec4(in_POSITION0.xyz, 1.0));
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
