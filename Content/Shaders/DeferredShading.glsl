#version 300 es
// A directional light over the G-buffer: Lambert on the stored albedo and normal, attenuated by the
// screen-space shadow mask (white where the light casts no shadow).
#ifdef VERTEX
in highp vec4 in_POSITION0;
uniform highp mat4 vuruz_ObjectToWorld;
uniform highp mat4 vuruz_MatrixVP;
out highp vec4 screenPosition;
void main()
{
    gl_Position = vuruz_MatrixVP * (vuruz_ObjectToWorld * vec4(in_POSITION0.xyz, 1.0));
    screenPosition = gl_Position;
}
#endif
#ifdef FRAGMENT
precision highp float;
in highp vec4 screenPosition;
uniform lowp sampler2D _CameraGBufferTexture0;
uniform lowp sampler2D _CameraGBufferTexture2;
uniform lowp sampler2D _ShadowMapTexture;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform highp float _SrcBlend;
out vec4 SV_Target0;
void main()
{
    vec2 uv = screenPosition.xy / screenPosition.w * 0.5 + 0.5;
    vec3 albedo = texture(_CameraGBufferTexture0, uv).rgb;
    vec3 normal = normalize(texture(_CameraGBufferTexture2, uv).xyz * 2.0 - 1.0);
    float lambert = max(dot(normal, -_LightDir.xyz), 0.0);
    float attenuation = texture(_ShadowMapTexture, uv).r;
    vec3 light = albedo * _LightColor.rgb * lambert * attenuation;
    // One-one blending adds light (HDR); destination-colour blending multiplies the encoded LDR buffer.
    SV_Target0 = _SrcBlend == 1.0 ? vec4(light, 1.0) : vec4(exp2(-light), 1.0);
}
#endif
