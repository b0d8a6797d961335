#version 300 es
// No vertex input: vertex k is corner k mod 4 of the centred square of half size 0.5, in the order of
// the quad index buffer (bottom left, top left, top right, bottom right).
#ifdef VERTEX
void main()
{
    int corner = gl_VertexID % 4;
    float x = corner >= 2 ? 0.5 : -0.5;
    float y = corner == 1 || corner == 2 ? 0.5 : -0.5;
    gl_Position = vec4(x, y, 0.0, 1.0);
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
