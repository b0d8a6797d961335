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
};

// Culls the light's casters, prepares and renders its map (or takes the camera's cached one) and,
// for a cascaded directional light, collects it in screen space. Null: the light draws unshadowed.
ForwardShadowRecord* RenderForwardLightShadows(CameraLoopContext& context, int32_t lightIndex,
                                               const MinMaxAABB& receivers, ShaderPassContext& passContext);
bool SetupForwardShadowReceiving(const ForwardShadowRecord& record, DeviceBuiltinValues& builtins,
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
