#version 300 es
// The instancing array size is a token that each program variant replaces with its own size.
#ifndef VURUZ_RUNTIME_INSTANCING_ARRAY_SIZE
    #define VURUZ_RUNTIME_INSTANCING_ARRAY_SIZE 2
#endif
#ifdef VERTEX
in highp vec4 in_POSITION0;
uniform highp vec4 _Offsets[VURUZ_RUNTIME_INSTANCING_ARRAY_SIZE];
void main()
{
    gl_Position = in_POSITION0 + _Offsets[gl_InstanceID % VURUZ_RUNTIME_INSTANCING_ARRAY_SIZE];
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
