#pragma once
#include <cstdint>
#include "Runtime/Camera/PerNodeLightCulling.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/SphericalHarmonicsL2.h"
#include "Runtime/Utilities/DynamicArray.h"

class ShaderPassContext;
class ShaderPropertySheet;
class SharedLightState;
class VisibleLightSet;
struct DeviceBuiltinValues;
struct LightProbeContext;
struct RenderNode;
struct VisibleLightData;

// The lighting settings a forward pass hands to the light choice.
struct ForwardLightSettings
{
    enum Flags : uint32_t
    {
        kNoVertexOrSHLights = 1 << 0,
        kVertexLitMode = 1 << 1,
        kProbeModeShift = 2,
        kProbeModeMask = 7u << 2,
        kNoAdditiveLights = 1 << 5,
        kNoPerObjectLights = 1 << 6,
    };
    enum OcclusionFlags : uint32_t
    {
        kBakedProbeOcclusion = 1 << 1,
    };
    uint32_t flags;
    int32_t pixelLightBudget;
    SphericalHarmonicsL2 ambientSH;
    uint32_t occlusionFlags;
};

// One object's forward light choice. The light list (active-light indices: pixel lights, then vertex
// lights) and one occlusion value per listed light follow the record in the buffer.
struct alignas(8) ObjectLightSet
{
    int32_t lightProbeMode;
    int32_t mainLight; // active-light index, -1 without
    float mainLightOcclusion;
    int32_t pixelLightCount;
    int32_t vertexLightCount;
    float lastPixelLightFade;
    float lastVertexLightFade;
    SphericalHarmonicsL2 sh;

    int32_t GetLightCount() const { return pixelLightCount + vertexLightCount; }
    const int32_t* GetLights() const { return reinterpret_cast<const int32_t*>(this + 1); }
    const float* GetOcclusions() const { return reinterpret_cast<const float*>(GetLights() + GetLightCount()); }
    // Same lights, counts and probe mode, and every float within 1e-6.
    bool Equals(const ObjectLightSet& other) const;
};

constexpr int32_t kMaxForwardVertexLights = 4;
constexpr int32_t kMaxVertexLitLights = 8;
constexpr float kImportantLightBias = 1000.0f;

// Appends the object's light set to the buffer and answers its offset there. readsPlacement, when
// given, says whether the set read the node's bounds, probe sample or sheet; otherwise the set
// follows from the candidates, the flags, the node's layer and the occlusion bias alone.
uint32_t BuildObjectLightSet(dynamic_array<uint8_t>& buffer, const PerNodeLightEntry* candidates, uint32_t count,
                             const VisibleLightSet& lights, const RenderNode& node,
                             const ShaderPropertySheet* propertySheet, bool filterFlag,
                             const ForwardLightSettings& settings, float occlusionBias,
                             const LightProbeContext& probes, bool* readsPlacement = nullptr);
inline const ObjectLightSet& GetObjectLightSet(const dynamic_array<uint8_t>& buffer, uint32_t offset)
{
    return *reinterpret_cast<const ObjectLightSet*>(buffer.data() + offset);
}

void AddLightToSH(SphericalHarmonicsL2& sh, const VisibleLightData& light, const Vector3f& objectCenter,
                  const Vector3f& objectExtents, float weight);

// The sixteen floats a light keeps for vertex lighting.
struct LightVertexRecord
{
    float values[16];
};
void BuildLightVertexRecord(const SharedLightState& light, LightVertexRecord& out);

Vector3f GetLightPosition(const SharedLightState& light);
Vector3f GetLightDirection(const SharedLightState& light);

void SetLightKeywords(const SharedLightState& light, ShaderPassContext& context);
// False for a directional light without a cookie (the matrix is then left alone).
bool ComputeWorldToLightMatrix(const SharedLightState& light, Matrix4x4f& out);
void SetupLightColorAndCookie(DeviceBuiltinValues& builtins, const SharedLightState& light,
                              ShaderPassContext& context, uint32_t cookieTexture, uint32_t defaultSpotTexture,
                              uint32_t attenuationTexture, float fade);
void SetupForwardBaseLights(DeviceBuiltinValues& builtins, const ObjectLightSet& set, const VisibleLightSet& lights,
                            ShaderPassContext& context, uint32_t spotCookie, uint32_t attenuationTexture);
void SetupForwardAddLight(DeviceBuiltinValues& builtins, const SharedLightState& light, ShaderPassContext& context,
                          uint32_t cookieTexture, uint32_t spotDefault, uint32_t attenuationTexture, float fade);
void SetupVertexLitLights(DeviceBuiltinValues& builtins, const ObjectLightSet& set, const VisibleLightSet& lights,
                          ShaderPassContext& context);
