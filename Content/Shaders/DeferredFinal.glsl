#version 300 es
// The LDR light buffer decoded onto the camera's target; its alpha keeps the background the camera
// cleared to where no deferred surface was drawn.
#ifdef VERTEX
in highp vec4 in_POSITION0;
in highp vec2 in_TEXCOORD0;
uniform highp mat4 vuruz_ObjectToWorld;
uniform highp mat4 vuruz_MatrixVP;
out highp vec2 uv;
void main()
{
    uv = in_TEXCOORD0;
    gl_Position = vuruz_MatrixVP * (vuruz_ObjectToWorld * vec4(in_POSITION0.xyz, 1.0));
}
#endif
#ifdef FRAGMENT
precision highp float;
in highp vec2 uv;
uniform mediump sampler2D _LightBuffer;
out vec4 SV_Target0;
void main()
{
    vec4 encoded = texture(_LightBuffer, uv);
    SV_Target0 = vec4(-log2(max(encoded.rgb, vec3(1.0 / 1024.0))), encoded.a);
}
#endif
