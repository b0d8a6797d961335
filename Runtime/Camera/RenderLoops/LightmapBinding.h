#pragma once
#include <cstdint>
#include "Runtime/Math/Vector4.h"
#include "Runtime/Shaders/MaterialSharedData.h"

class Shader;
class ShaderPassContext;
class SharedLightState;
struct DeviceBuiltinValues;
struct LightmapSharedData;

// 65534 and 65535 mean "no lightmap".
struct RendererLightmapIndices
{
    uint16_t baked;
    uint16_t realtime;
};
constexpr uint16_t kNoLightmapIndex = 0xFFFE;
constexpr uint16_t kLightmapIndexNone = 0xFFFF;

enum LightmapBakeType : int32_t
{
    kLightmapBakeMixed = 1,
    kLightmapBakeBaked = 2,
    kLightmapBakeRealtime = 4,
};
enum MixedLightingMode : int32_t
{
    kMixedLightingSubtractive = 1,
    kMixedLightingShadowmask = 2,
};

struct LightmapBakeResult
{
    int32_t bakeType;
    int32_t mixedLightingMode;
};

// Area lights always report baked; unbaked lights report realtime.
LightmapBakeResult GetLightmapBakeType(const SharedLightState& light);
bool IsShadowmaskLight(const SharedLightState& light);

void SetupLightOcclusion(DeviceBuiltinValues& builtins, bool plainShadowmaskMode, const SharedLightState& light,
                         ShaderPassContext& context);
void BindShadowMask(DeviceBuiltinValues& builtins, bool enabled, const LightmapSharedData& data,
                    RendererLightmapIndices indices, ShaderPassContext& context, bool setKeyword);
void SetupForwardLightShadowMask(DeviceBuiltinValues& builtins, bool plainShadowmaskMode,
                                 const SharedLightState& light, const LightmapSharedData& data,
                                 RendererLightmapIndices indices, ShaderPassContext& context);
// After SetupForwardLightShadowMask for a node lit through a light-probe proxy volume: a shadowmask
// light's occlusion is sampled from the volume (by the light's occlusion-mask selector), so the node
// keeps the shadowmask variant although it has no lightmap.
void SetupProxyVolumeOcclusion(const SharedLightState& light, ShaderPassContext& context);
void BindLightmaps(DeviceBuiltinValues& builtins, const LightmapSharedData& data, RendererLightmapIndices indices,
                   ShaderPassContext& context, bool keywordsOnly);
void SetLightmapDecodeValues(const Vector4f& baked, const Vector4f& realtime, ShaderPassContext& context);
// The scene's lightmap decode values: the lightmap settings' baked and realtime ones, (1, 1, 0, 0)
// each without lightmap settings.
void GetSceneLightmapDecodeValues(Vector4f& baked, Vector4f& realtime);

// A replacement shader and the tag whose value picks its subshader (tag below 1: the first).
struct ReplacementShader
{
    Shader* shader;
    int32_t tag;
};
// The subshader to draw an object with: the object's own active one without a replacement, else the
// replacement's first subshader whose tag value matches the material's (override first, then the
// object's active subshader's tag); -1 when the object is not drawn.
int32_t GetReplacementSubShaderIndex(Shader* objectShader, const ReplacementShader& replacement,
                                     const SharedMaterialData::TagMap& tagOverrides);

// The built-in white texture's id when the renderer has no shadow mask; installed by the texture layer.
void SetShadowMaskFallbackTextureID(uint32_t textureID);
