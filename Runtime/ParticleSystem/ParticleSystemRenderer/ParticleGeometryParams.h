#pragma once
#include <cstdint>
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector3.h"

// Bits of ParticleGeometryParams::flags.
enum ParticleGeometryFlags : uint32_t
{
    kParticleGeometryTilesXShift = 0,
    kParticleGeometryTilesYShift = 10,
    kParticleGeometryTilesMask = 0x3ff,
    kParticleGeometryUVChannelShift = 20,
    kParticleGeometryUVChannelMask = 0x3f,
    kParticleGeometrySheetAnimation = 1u << 26,
    kParticleGeometryFlip = 1u << 27,
    kParticleGeometryLinearColors = 1u << 28,
    kParticleGeometryShadowPass = 1u << 29,
    kParticleGeometryLocalUnscaled = 1u << 30,
};

// What one geometry job of one system and camera computes its vertices from. The main thread fills
// it before the job runs; the job's camera-and-sort step finishes the view-dependent parts.
struct ParticleGeometryParams
{
    Matrix4x4f viewMatrix;
    Vector3f cameraRight;
    Vector3f cameraUp;
    Vector3f cameraBack;
    Vector3f cameraPosition;
    Matrix4x4f systemMatrix;
    Quaternionf cameraRotation;
    Quaternionf systemRotation;
    // Dotted with (p, 1): a storage point's view-space z, negative in front of the camera.
    float depthRow[4];
    Vector3f cameraVelocity;
    Vector3f flatRight;
    Vector3f flatUp;
    Vector3f normalBend;
    Vector3f systemScale;
    // A particle's size is clamped between z * minSizeScale + minSizeOffset and
    // z * maxSizeScale + maxSizeOffset; a maximum of -1 means none.
    float minSizeScale;
    float maxSizeScale;
    float minSizeOffset;
    float maxSizeOffset;
    float nearPlane;
    float sheetFrameCount;
    float normalCornerFactor;
    uint32_t flags;

    int32_t GetTilesX() const { return int32_t((flags >> kParticleGeometryTilesXShift) & kParticleGeometryTilesMask); }
    int32_t GetTilesY() const { return int32_t((flags >> kParticleGeometryTilesYShift) & kParticleGeometryTilesMask); }
    uint32_t GetUVChannelMask() const
    {
        return (flags >> kParticleGeometryUVChannelShift) & kParticleGeometryUVChannelMask;
    }
};
