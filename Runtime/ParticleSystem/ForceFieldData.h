#pragma once
#include <atomic>
#include <cstdint>
#include "Runtime/Allocator/MemoryLabels.h"
#include "Runtime/Math/ColorRGBAf.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/ParticleSystem/MinMaxCurve.h"
#include "Runtime/Utilities/DynamicArray.h"

enum ForceFieldShape : int32_t
{
    kForceFieldSphere = 0,
    kForceFieldHemisphere = 1,
    kForceFieldCylinder = 2,
    kForceFieldBox = 3,
};

// The settings of one force field, shared by the field and every update that gathered it. Holders
// that change it call Unshare first, so a running update keeps reading the block it was given.
struct ForceFieldData
{
    // A block with count 1 and the field defaults (a sphere of range 0..1 with no effect).
    static ForceFieldData* Create(MemLabelId label);
    // The block itself when this is its only holder, else a copy with count 1; drops one reference
    // on the old block either way.
    static ForceFieldData* Unshare(ForceFieldData* data);
    void AddReference() { refCount.fetch_add(1, std::memory_order_relaxed); }
    // Destroys the block when this was the last holder; safe from any thread.
    void Release();

    explicit ForceFieldData(MemLabelId label);
    ForceFieldData(const ForceFieldData& other);
    ForceFieldData& operator=(const ForceFieldData&) = delete;

    MemLabelId memLabel;
    std::atomic<int32_t> refCount;
    int32_t shape;
    float rangeStart;
    float rangeEnd;
    float cylinderLength;
    float gravityReverseFraction;
    Vector2f randomTilt;
    MinMaxCurve forceX;
    MinMaxCurve forceY;
    MinMaxCurve forceZ;
    MinMaxCurve gravityStrength;
    MinMaxCurve orbitSpeed;
    MinMaxCurve orbitBlend;
    MinMaxCurve drag;
    bool dragScalesWithSize;
    bool dragScalesWithSpeed;
    int32_t flowTexture;
    MinMaxCurve flowSpeed;
    MinMaxCurve flowBlend;
    int32_t cachedFlowTextureID;
    dynamic_array<ColorRGBAf> flowVoxels;
    int32_t flowWidth;
    int32_t flowHeight;
    int32_t flowDepth;
};
