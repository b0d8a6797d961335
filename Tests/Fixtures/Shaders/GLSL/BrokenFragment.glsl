#version 300 es
// The fragment stage names a variable that does not exist, so it fails to compile.
#ifdef VERTEX
in highp vec4 in_POSITION0;
void main()
{
    gl_Position = in_POSITION0;
}
#endif
#ifdef FRAGMENT
precision mediump float;
out vec4 SV_Target0;
void main()
{
    SV_Target0 = undeclaredColor;
}
#endif
