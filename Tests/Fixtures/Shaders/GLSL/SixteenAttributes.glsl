#version 300 es
// Sixteen vertex attribute names, one more than the device binds.
#ifdef VERTEX
in highp vec4 _glesVertex;
in highp vec4 in_INTERNALTESSPOS0;
in highp vec4 in_NORMAL0;
in highp vec4 in_TANGENT0;
in highp vec4 in_COLOR0;
in highp vec4 in_TEXCOORD0;
in highp vec4 in_TEXCOORD1;
in highp vec4 in_TEXCOORD2;
in highp vec4 in_TEXCOORD3;
in highp vec4 in_TEXCOORD4;
in highp vec4 in_TEXCOORD5;
in highp vec4 in_TEXCOORD6;
in highp vec4 in_TEXCOORD7;
in highp vec4 in_BLENDWEIGHT0;
in highp vec4 in_BLENDINDICES0;
in highp vec4 in_POSITION0;
void main()
{
    gl_Position = _glesVertex + in_INTERNALTESSPOS0 + in_NORMAL0 + in_TANGENT0 + in_COLOR0 + in_TEXCOORD0 +
        in_TEXCOORD1 + in_TEXCOORD2 + in_TEXCOORD3 + in_TEXCOORD4 + in_TEXCOORD5 + in_TEXCOORD6 + in_TEXCOORD7 +
        in_BLENDWEIGHT0 + in_BLENDINDICES0 + in_POSITION0;
}
#endif
#ifdef FRAGMENT
precision mediump float;
out vec4 SV_Target0;
void main()
{
    SV_Target0 = vec4(1.0);
}
#endif
