#version 300 es
// Depth only, pushed away from the light by the caster bias so that a surface does not shadow itself.
#ifdef VERTEX
in highp vec4 in_POSITION0;
uniform highp mat4 vuruz_ObjectToWorld;
uniform highp mat4 vuruz_MatrixVP;
uniform highp vec4 vuruz_LightShadowBias;
void main()
{
    vec4 clip = vuruz_MatrixVP * (vuruz_ObjectToWorld * vec4(in_POSITION0.xyz, 1.0));
    clip.z += clamp(vuruz_LightShadowBias.x / clip.w, 0.0, 1.0) * clip.w;
    gl_Position = clip;
}
#endif
#ifdef FRAGMENT
precision highp float;
out vec4 SV_Target0;
void main()
{
    SV_Target0 = vec4(0.0);
}
#endif
