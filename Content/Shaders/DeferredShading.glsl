#version 300 es
// One light over the G-buffer: Lambert on the stored albedo and normal. A directional light is drawn as a
// screen quad and attenuated by the screen-space shadow mask (white where the light casts no shadow); with a
// cookie (DIRECTIONAL_COOKIE) the cookie's alpha, tiled over the light's plane, shades it too. A point or spot
// light (POINT, SPOT) is drawn as its volume and lights the pixel where the depth puts it in the world: its
// distance falls off through the attenuation texture, a spot's cone through its cookie, and a point light's
// cube cookie (POINT_COOKIE) by the direction from the light.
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
uniform highp vec4 _LightColor;
uniform highp float _SrcBlend;
#if defined(POINT) || defined(SPOT) || defined(DIRECTIONAL_COOKIE)
uniform highp sampler2D _CameraDepthTexture;
uniform highp mat4 vuruz_CameraInvProjection;
uniform highp mat4 vuruz_CameraToWorld;
uniform highp mat4 vuruz_WorldToLight;
#endif
#if defined(POINT) || defined(SPOT)
uniform lowp sampler2D _LightTextureB0;
uniform highp vec4 _LightPos;
uniform highp vec4 _ProjectionParams;
#else
uniform lowp sampler2D _ShadowMapTexture;
uniform highp vec4 _LightDir;
#endif
#ifdef POINT_COOKIE
uniform lowp samplerCube _LightTexture0;
#elif defined(SPOT) || defined(DIRECTIONAL_COOKIE)
uniform lowp sampler2D _LightTexture0;
#endif
out vec4 SV_Target0;
void main()
{
    vec2 screen = screenPosition.xy / screenPosition.w;
    vec2 uv = screen * 0.5 + 0.5;
    vec3 albedo = texture(_CameraGBufferTexture0, uv).rgb;
    vec3 normal = normalize(texture(_CameraGBufferTexture2, uv).xyz * 2.0 - 1.0);
#if defined(POINT) || defined(SPOT) || defined(DIRECTIONAL_COOKIE)
    // The device may flip the projection into a texture; the camera's inverse is of the unflipped one, whose
    // view space looks down -z where camera space looks down +z.
    float depth = texture(_CameraDepthTexture, uv).r;
    vec4 view = vuruz_CameraInvProjection * vec4(screen.x, screen.y, depth * 2.0 - 1.0, 1.0);
    view /= view.w;
    vec3 world = (vuruz_CameraToWorld * vec4(view.xy, -view.z, 1.0)).xyz;
#endif
#if defined(POINT) || defined(SPOT)
    vec3 toLight = _LightPos.xyz - world;
    float distanceSquared = dot(toLight, toLight);
    // The attenuation texture spans the range once; beyond it the light does not reach.
    float reach = distanceSquared * _LightPos.w;
    float attenuation = reach < 1.0 ? texture(_LightTextureB0, vec2(reach)).r : 0.0;
    float lambert = max(dot(normal, toLight * inversesqrt(max(distanceSquared, 1e-8))), 0.0);
#ifdef SPOT
    // The light's projection looks down its +z, so what lies in front has a negative w.
    vec4 cookie = vuruz_WorldToLight * vec4(world, 1.0);
    attenuation *= cookie.w < 0.0 ? texture(_LightTexture0, cookie.xy / cookie.w).a : 0.0;
#endif
#ifdef POINT_COOKIE
    attenuation *= texture(_LightTexture0, (vuruz_WorldToLight * vec4(world, 1.0)).xyz).a;
#endif
#else
    float lambert = max(dot(normal, -_LightDir.xyz), 0.0);
    float attenuation = texture(_ShadowMapTexture, uv).r;
#ifdef DIRECTIONAL_COOKIE
    attenuation *= texture(_LightTexture0, (vuruz_WorldToLight * vec4(world, 1.0)).xy).a;
#endif
#endif
    vec3 light = albedo * _LightColor.rgb * lambert * attenuation;
    // One-one blending adds light (HDR); destination-colour blending multiplies the encoded LDR buffer.
    SV_Target0 = _SrcBlend == 1.0 ? vec4(light, 1.0) : vec4(exp2(-light), 1.0);
}
#endif
