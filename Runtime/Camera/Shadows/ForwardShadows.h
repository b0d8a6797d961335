#pragma once
#include <cstdint>
#include "Runtime/Camera/Shadows/ShadowCulling.h"

struct CameraLoopContext;
struct DeviceBuiltinValues;
class RenderTexture;
class ShaderPassContext;
class ShadowMapJobHeader;
struct VisibleLightData;

// The shadow record of one forward loop's shadowed light.
struct ForwardShadowRecord
{
    int32_t lightIndex;
    int32_t lightType;
    int32_t shadowType;
    float shadowStrength;
    float shadowBias;
    float shadowNearPlane;
    float range;
    Vector3f position;
    RenderTexture* texture;          // what receivers sample
    bool textureOwned;               // a screen-space texture this record hands back
    bool screenSpace;
    Matrix4x4f worldToShadow;
    float shadowDistance;
    float fadeEnd;
    float cameraFar;
    int32_t shadowProjection;
    bool softShadows;
    // "vuruz_ShadowFadeCenterAndType": the shadow sphere's centre and whether it is used.
    Vector4f fadeCenterAndType;
    // The camera's cached map, used as it is; else the job that renders the map.
    bool cached;
    ShadowMapJobHeader* job;
    int32_t cacheKey;
};

// The light's map from the camera's shadow-data cache, or its casters culled and its map job
// prepared. Null (the light draws unshadowed) when shadows are off or there is nothing to draw.
ForwardShadowRecord* PrepareLightShadowMap(CameraLoopContext& context, int32_t lightIndex, const MinMaxAABB& receivers);
// Renders a prepared map and, for a cascaded directional light, collects it in screen space; the map
// is stored in the camera's cache. A record that ends without a texture receives no shadows.
void RenderLightShadowMap(CameraLoopContext& context, ForwardShadowRecord& record, ShaderPassContext& passContext);
// Receiver values and keywords of the record's light; false (shadow keywords cleared) without a map.
bool SetupShadowReceiving(const ForwardShadowRecord& record, DeviceBuiltinValues& builtins,
                          ShaderPassContext& passContext);
void ReleaseForwardShadows(ForwardShadowRecord* record);
// Shadow-caster candidates of a light: every renderer of every source, since casters outside the view
// still throw shadows into it.
void FillShadowCasterCandidates(const CullResults& results, VisibleIndexList candidates[kRendererSourceCount]);
// Culls the light's casters among those candidates and prepares its shadow maps (PrepareShadowMaps);
// null when there is nothing to draw.
ShadowMapJobHeader* CullCastersAndPrepareShadowMaps(CameraLoopContext& context, const ShadowCullData& cullData,
                                                    const VisibleLightData& light);

// Installs the forward loop's hand-off (and removes it again).
void InstallForwardShadows();
void RemoveForwardShadows();
