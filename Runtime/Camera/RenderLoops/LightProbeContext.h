#pragma once
#include <cstdint>
#include "Runtime/Math/SphericalHarmonicsL2.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Math/Vector4.h"

class LightmapSettings;
class RenderSettings;
struct LightProbeSample;
struct SharedLightProbeData;

// Per-loop access to the scene's light probes and its ambient SH; filled once per loop call and
// read by that loop's jobs.
struct LightProbeContext
{
    enum Flags : uint8_t
    {
        kHasLightProbes = 1 << 0,
        kHasTetrahedra = 1 << 1,
    };
    // One probe's occlusion by up to four baked lights.
    struct ProbeOcclusion
    {
        int32_t lightIndex[4];
        float occlusion[4];
        int8_t channel[4];
    };
    // Four probe indices of a tetrahedron; the fourth is negative in outer cells.
    struct Tetrahedron
    {
        int32_t indices[4];
    };

    SphericalHarmonicsL2 ambientProbe;
    Vector4f ambientConstants[SphericalHarmonicsL2::kShaderConstantCount];
    float extraProbeWeight;
    const Tetrahedron* tetrahedra;
    uint32_t tetrahedronCount;
    const SphericalHarmonicsL2* probeSH;
    uint32_t probeCount;
    const ProbeOcclusion* probeOcclusion;
    const SphericalHarmonicsL2* extraProbeSH;
    uint32_t extraProbeCount;
    // The held probe data whose cells, positions and rays the walk reads (null: no walk).
    const SharedLightProbeData* probeData;
    uint8_t flags;

    LightProbeContext();
    // The ambient probe from the render settings; no probes (the probe search is the culling code's).
    void Init(const SphericalHarmonicsL2& ambient, bool hasLightProbes, bool hasTetrahedra);

    bool HasLightProbes() const { return (flags & kHasLightProbes) != 0; }
    bool HasLightProbeTetrahedra() const { return (flags & kHasTetrahedra) != 0; }

    // Walks from the hint (left at the cell reached) to the tetrahedron holding the position: its
    // weights and index, marked as a tetrahedron. Without tetrahedra, or when the walk fails, the
    // result names no probe (index -1) and false is returned.
    bool FindTetrahedron(const Vector3f& position, int32_t& hint, LightProbeSample& out) const;
    // A single probe's result: weights 0, not a tetrahedron.
    static void MakeProbeResult(int32_t probeIndex, LightProbeSample& out);
    void GetProbeSH(int32_t probeIndex, int32_t lightingMode, SphericalHarmonicsL2& out) const;
    void GetInterpolatedSH(const LightProbeSample& sample, int32_t lightingMode, SphericalHarmonicsL2& out) const;
    float GetLightOcclusion(const LightProbeSample& sample, int32_t lightIndex) const;
    Vector4f GetProbesOcclusion(const LightProbeSample& sample) const;
};

// The render-node fill's probe hook: FindTetrahedron of the context (no probe without one); returns
// the cell the walk reached, the next search's hint.
int32_t InterpolateLightProbes(const LightProbeContext* context, const Vector3f& position, int32_t hint,
                               LightProbeSample& sample);

// The render snapshot's context source: made from the render settings' ambient probe over the
// snapshot's held probe data. Installed with the render loops, removed with them.
void InstallLightProbeContextSource();
void RemoveLightProbeContextSource();
