#version 300 es
// A directional light's cascaded shadow map resolved against the camera's depth: each pixel's world
// position, from its corner ray and depth, is looked up in the cascade that holds it.
#ifdef VERTEX
in highp vec4 in_POSITION0;
in highp vec3 in_TEXCOORD0;
in highp vec3 in_TEXCOORD1;
uniform highp mat4 vuruz_ObjectToWorld;
uniform highp mat4 vuruz_MatrixVP;
out highp vec2 uv;
out highp vec3 ray;
void main()
{
    uv = in_TEXCOORD0.xy;
    ray = in_TEXCOORD1;
    gl_Position = vuruz_MatrixVP * (vuruz_ObjectToWorld * vec4(in_POSITION0.xyz, 1.0));
}
#endif
#ifdef FRAGMENT
precision highp float;
in highp vec2 uv;
in highp vec3 ray;
uniform highp sampler2D _CameraDepthTexture;
uniform highp sampler2DShadow _ShadowMapTexture;
uniform highp vec4 _ZBufferParams;
uniform highp mat4 vuruz_CameraToWorld;
uniform highp mat4 vuruz_WorldToShadow0;
uniform highp mat4 vuruz_WorldToShadow1;
uniform highp mat4 vuruz_WorldToShadow2;
uniform highp mat4 vuruz_WorldToShadow3;
uniform highp vec4 _LightSplitsNear;
uniform highp vec4 _LightSplitsFar;
uniform highp vec4 vuruz_ShadowSplitSpheres0;
uniform highp vec4 vuruz_ShadowSplitSpheres1;
uniform highp vec4 vuruz_ShadowSplitSpheres2;
uniform highp vec4 vuruz_ShadowSplitSpheres3;
uniform highp vec4 vuruz_ShadowSplitSqRadii;
uniform highp vec4 _LightShadowData;
out vec4 SV_Target0;
vec4 CascadeWeights(vec3 world, float eyeDepth)
{
    if (vuruz_ShadowSplitSqRadii.x > 0.0)
    {
        vec3 d0 = world - vuruz_ShadowSplitSpheres0.xyz;
        vec3 d1 = world - vuruz_ShadowSplitSpheres1.xyz;
        vec3 d2 = world - vuruz_ShadowSplitSpheres2.xyz;
        vec3 d3 = world - vuruz_ShadowSplitSpheres3.xyz;
        vec4 inside = vec4(lessThan(vec4(dot(d0, d0), dot(d1, d1), dot(d2, d2), dot(d3, d3)), vuruz_ShadowSplitSqRadii));
        inside.yzw = clamp(inside.yzw - inside.xyz, 0.0, 1.0);
        return inside;
    }
    return vec4(greaterThanEqual(vec4(eyeDepth), _LightSplitsNear)) * vec4(lessThan(vec4(eyeDepth), _LightSplitsFar));
}
void main()
{
    // The depth of this very pixel: the collector target has the camera's size.
    float depth = texelFetch(_CameraDepthTexture, ivec2(gl_FragCoord.xy), 0).r;
    float eyeDepth = 1.0 / (_ZBufferParams.z * depth + _ZBufferParams.w);
    vec3 view = ray * (eyeDepth / ray.z);
    vec4 world = vuruz_CameraToWorld * vec4(view, 1.0);
    vec4 weights = CascadeWeights(world.xyz, eyeDepth);
    vec4 coord = (vuruz_WorldToShadow0 * world) * weights.x + (vuruz_WorldToShadow1 * world) * weights.y +
                 (vuruz_WorldToShadow2 * world) * weights.z + (vuruz_WorldToShadow3 * world) * weights.w;
    float lit = dot(weights, vec4(1.0)) > 0.0 ? texture(_ShadowMapTexture, coord.xyz) : 1.0;
    SV_Target0 = vec4(mix(_LightShadowData.x, 1.0, lit));
}
#endif
