#pragma once
#include <cstdint>
#include <vector>
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Math/Vector4.h"

// One cube probe's box: centre, then half extents.
struct ReflectionProbeBox
{
    Vector3f center;
    Vector3f extents;
};

// What per-renderer probe culling and the deferred reflections read of one cube probe.
struct ReflectionProbeRecord
{
    uint32_t textureID;
    Vector4f hdrDecodeValues;
    Vector3f boxOffset;
    float blendDistance;
    Matrix4x4f localToWorld;
    int32_t importance;
    int32_t textureInstanceID;
    uint8_t boxProjection;
    uint8_t anchorTracked;
    int32_t probeInstanceID;
    int64_t sceneHandle;
    uint32_t cullingMask;
};

// The default reflection as a probe of infinite extent.
struct ReflectionProbeDefaultRecord
{
    Vector3f center;
    Vector3f extents;
    uint32_t textureID;
    Vector4f hdrDecodeValues;
    float reserved[4];
};

// The probe manager's culling arrays as one copy: what a render snapshot keeps so that its jobs read
// the probes' boxes and records while the manager rebuilds its own.
struct ReflectionProbeSceneData
{
    std::vector<ReflectionProbeBox> boxes;
    std::vector<ReflectionProbeRecord> records;
    ReflectionProbeDefaultRecord defaults[2] = {};
};
