#pragma once
#include <cstdint>
#include "Runtime/Math/Vector3.h"

// Stored values of the renderer's enumerations: they are the asset format.
enum ParticleSystemRenderMode : uint16_t
{
    kParticleRenderBillboard = 0,
    kParticleRenderStretch = 1,
    kParticleRenderHorizontalBillboard = 2,
    kParticleRenderVerticalBillboard = 3,
    kParticleRenderMesh = 4,
    kParticleRenderNone = 5,
};

enum ParticleSystemSortMode : uint16_t
{
    kParticleSortNone = 0,
    kParticleSortDistance = 1,
    kParticleSortOldestInFront = 2,
    kParticleSortYoungestInFront = 3,
};

enum ParticleSystemRenderAlignment : int32_t
{
    kParticleAlignView = 0,
    kParticleAlignWorld = 1,
    kParticleAlignLocal = 2,
    kParticleAlignFacing = 3,
    kParticleAlignVelocity = 4,
};

enum ParticleSystemMaskInteraction : int32_t
{
    kParticleMaskNone = 0,
    kParticleMaskVisibleInside = 1,
    kParticleMaskVisibleOutside = 2,
};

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
