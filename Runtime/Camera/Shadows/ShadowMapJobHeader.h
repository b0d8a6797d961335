#pragma once
#include <cstdint>
#include "Runtime/Camera/RenderNodeQueue.h"
#include "Runtime/Camera/Shadows/ShadowCulling.h"
#include "Runtime/GfxDevice/ThreadSharedObject.h"
#include "Runtime/Jobs/JobFence.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Vector4.h"
#include "Runtime/Utilities/DynamicArray.h"

class Shader;
class SharedLightState;
class SharedMaterialData;
struct VisibleLightData;

// A caster node with at least one shadow-caster pass: its draw records are [first, end).
struct ShadowCasterEntry
{
    uint32_t nodeIndex;
    uint32_t firstDrawRecord;
    uint32_t endDrawRecord;
};

struct ShadowCasterDrawRecord
{
    uint32_t subMeshIndex;
    int32_t subShaderIndex;
    Shader* shader;
    const SharedMaterialData* material;
};

// One cascade of a directional light.
struct ShadowSplitRecord
{
    bool valid;
    Matrix4x4f lightBasis;
    Matrix4x4f worldToLightView;
    Matrix4x4f projection;
    Matrix4x4f viewProjection;
    Matrix4x4f worldToShadow;
    float sphereCenter[3];
    float sphereRadius;
    float texelSizeX;
    float texelSizeY;
    float nearDistance;
    float farDistance;
    float nearClip;
    float farClip;
};

struct ShadowAtlasLayout
{
    int32_t columns;
    int32_t rows;
    int32_t cellWidth;
    int32_t cellHeight;
    int32_t splitCount;
};

// One light's shadow map for one camera render: made by PrepareShadowMaps, filled by the matrix job,
// drawn by RenderShadowMaps. The main thread, the matrix job and the drawing jobs each hold a
// reference; the last release frees it.
class ShadowMapJobHeader : public ThreadSharedObject
{
public:
    // Takes a reference on the light's state.
    explicit ShadowMapJobHeader(SharedLightState& light);

    SharedLightState* lightState;
    MinMaxAABB casterBounds;
    int32_t shadowProjection;
    int32_t width;
    int32_t height;
    bool isCubeMap;
    int32_t resolutionShift;
    int32_t customResolution;
    float nearPlaneOffset;
    int32_t renderTextureFormat;
    int32_t depthFormat;
    Matrix4x4f cameraProjection;
    Matrix4x4f cameraToWorld;
    ShadowCullData cullData;
    const VisibleLightData* activeLight;
    dynamic_array<ShadowCasterEntry> casters;
    dynamic_array<uint8_t> casterSplitMasks;
    dynamic_array<ShadowCasterDrawRecord> drawRecords;
    RenderNodeQueue casterQueue;
    uint32_t casterNodeCount;
    ShadowSplitRecord splits[4];
    Matrix4x4f worldToShadow[4];
    ShadowAtlasLayout atlas;
    int32_t cascadeCount;
    float splitDistances[5];
    float splitPercentages[5];
    Vector4f splitSpheres[4];
    Matrix4x4f faceViews[6];
    Matrix4x4f faceProjections[6];
    Vector3f faceDirections[6];
    Matrix4x4f spotView;
    Matrix4x4f spotProjection;
    Vector3f lightPosition;
    Vector3f lightForward;
    float lightRange;
    int32_t lightType;
    int32_t shadowType;
    float bias;
    float normalBias;
    float lightNearPlane;
    bool useCascadedShadowMaps;
    int32_t qualityShadows;
    float qualityShadowDistance;
    bool reversedDepth;
    JobFence matrixJobFence;

protected:
    ~ShadowMapJobHeader() override;
};
