#pragma once
#include <atomic>
#include <cstdint>
#include "Runtime/Allocator/MemoryLabels.h"

class LightProbes;
class SphericalHarmonicsL2;
struct Vector3f;
struct Tetrahedron;

// The scene's light-probe data as render snapshots hold it: reference counted, so that the jobs of
// a snapshot keep it alive while the scene's probes change. The lightmap settings hold one
// reference; whoever drops the last one frees the two owned arrays and the record under its label.
struct SharedLightProbeData
{
    MemLabelId label;
    std::atomic<int32_t> refCount;
    int32_t formatVersion[2];
    uint32_t probeCount;
    uint32_t tetrahedronCount;
    SphericalHarmonicsL2* coefficients;
    Tetrahedron* tetrahedra;
    // What the tetrahedron walk reads besides the cells: probeCount positions and hull rays.
    Vector3f* positions;
    Vector3f* hullRays;
    int32_t hintRange[2];
    float scale[4];
    float intensity;
    uint8_t enabled[2];

    void Retain() { refCount.fetch_add(1, std::memory_order_relaxed); }
    void Release();
};

// The record a scene without baked probes gets: no probes, no arrays, one reference.
SharedLightProbeData* CreateDefaultLightProbeData();
// The same record with copies of the probes' coefficients (the realtime ones when set, else the
// baked ones) and tetrahedra. Coefficients that do not cover every probe leave it without probes,
// so that no reader indexes past them.
SharedLightProbeData* CreateLightProbeData(const LightProbes& probes);
