#pragma once
#include <cstdint>
#include "Runtime/Math/Vector3.h"

// Stored values of the renderer's enumerations: they are the asset format.
namespace ParticleSystemRenderMode
{
enum Value : uint16_t
{
    kBillboard = 0,
    kStretch = 1,
    kHorizontalBillboard = 2,
    kVerticalBillboard = 3,
    kMesh = 4,
    kNone = 5,
};
} // namespace ParticleSystemRenderMode

namespace ParticleSystemSortMode
{
enum Value : uint16_t
{
    kNone = 0,
    kDistance = 1,
    kOldestInFront = 2,
    kYoungestInFront = 3,
};
} // namespace ParticleSystemSortMode

namespace ParticleSystemRenderAlignment
{
enum Value : int32_t
{
    kView = 0,
    kWorld = 1,
    kLocal = 2,
    kFacing = 3,
    kVelocity = 4,
};
} // namespace ParticleSystemRenderAlignment

namespace ParticleSystemMaskInteraction
{
enum Value : int32_t
{
    kNone = 0,
    kVisibleInsideMask = 1,
    kVisibleOutsideMask = 2,
};
} // namespace ParticleSystemMaskInteraction

constexpr int kParticleRendererMaxMeshes = 4;

// The renderer's settings from the render mode to the roll switch, in their serialized order. The
// geometry jobs get a copy of this block, never the component.
struct ParticleRendererFields
{
    uint16_t renderMode;
    uint16_t sortMode;
    float minParticleSize;
    float maxParticleSize;
    float cameraVelocityScale;
    float velocityScale;
    float lengthScale;
    float sortingFudge;
    float normalDirection;
    float shadowBias;
    int32_t renderAlignment;
    Vector3f pivot;
    Vector3f flip;
    bool useCustomVertexStreams;
    bool enableGPUInstancing;
    bool applyActiveColorSpace;
    bool allowRoll;

    void ResetToDefaults();
};
