#pragma once
#include <cstdint>
#include "Runtime/Camera/Shadows/ShadowMapJobHeader.h"

struct CameraLoopContext;
struct DeviceBuiltinValues;
struct RenderNode;
struct ReplacementShader;
class ShaderKeywordSet;

// Null: no shadow map for this light this frame. The caster set's fence is waited for first.
ShadowMapJobHeader* PrepareShadowMaps(CameraLoopContext& context, const ShadowCullData& cullData,
                                      const VisibleLightData& light, ShadowCasterCullRecord& casters);
// The worker job that PrepareShadowMaps schedules; also callable directly on a prepared header.
void ComputeShadowMatricesJob(void* header);
// Drops the reference raised for the matrix job.
void ReleaseShadowMapJobHeaderJob(void* header);

int32_t CalculateShadowMapSize(const ShadowCullData& cullData, int32_t lightType, float screenWidth,
                               float screenHeight, int32_t resolutionShift, int32_t customResolution);
int32_t GetShadowMapMaxSize(int32_t lightType, int32_t customResolution, int32_t resolutionShift);
// Columns and rows of the cascade atlas and the size of one cell.
ShadowAtlasLayout ComputeShadowAtlasLayout(int32_t cascadeCount, int32_t width, int32_t height);

void SetupCascadedShadowReceiverParams(DeviceBuiltinValues& builtins, const Matrix4x4f worldToShadow[4],
                                       int32_t cascadeCount, const float splitDistances[5],
                                       const Vector4f splitSpheres[4], ShaderKeywordSet& keywords);
void SetShadowKeywords(ShaderKeywordSet& keywords, int32_t lightType, int32_t shadowType, int32_t shadowProjection,
                       bool screenSpace, bool softShadowsAllowed);
void ClearShadowKeywords(ShaderKeywordSet& keywords);

bool DeviceSupportsShadows();
bool ShadowsEnabledForRendering(bool requirePositiveDistance);
bool SoftShadowsAllowed(int32_t qualityShadows, float shadowDistance);

// Appends the node's shadow-caster draws and, when there are any, its caster entry.
bool AddShadowCasterDrawRecords(dynamic_array<ShadowCasterEntry>& casters,
                                dynamic_array<ShadowCasterDrawRecord>& drawRecords, const RenderNode& node,
                                uint32_t nodeIndex, const ReplacementShader& replacement);
void ApplyReverseZToProjection(bool reversedDepth, const Matrix4x4f& projection, Matrix4x4f& out);
