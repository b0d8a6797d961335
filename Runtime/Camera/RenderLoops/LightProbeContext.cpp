/*
 * Looks up baked light probes around a position and blends their lighting and occlusion.
 * FindTetrahedron turns a position into a LightProbeSample, and the getters then read that sample
 * against the context's probe arrays. A sample's index names a tetrahedron when its interpolated
 * flag is set and a single probe otherwise, so the getters test the flag before using the index.
 * The second half builds such contexts for scene snapshots and installs their create, destroy and
 * interpolate functions as hooks.
 */
#include "Runtime/Camera/RenderLoops/LightProbeContext.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Camera/LightProbeSearch.h"
#include "Runtime/Camera/RenderNode.h"
#include "Runtime/Camera/RenderNodeFill.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Camera/RendererSceneSnapshot.h"
#include "Runtime/Camera/SharedLightProbeData.h"

namespace
{
// Lighting modes that take the baked probes and those that add the extra set.
bool UsesBakedProbes(int32_t mode)
{
    return mode == 2 || mode == 4;
}

bool UsesExtraProbes(int32_t mode)
{
    // Mode 4 is in both tests, so it sums the two sets; mode 2 takes the baked set alone and mode
    // 3 the extra set alone.
    return mode == 3 || mode == 4;
}

int32_t ProbeCountOf(const LightProbeContext::Tetrahedron& tetrahedron)
{
    // A negative fourth index marks a cell of three probes; its fourth weight is then not read.
    return tetrahedron.indices[3] < 0 ? 3 : 4;
}

float ProbeLightOcclusion(const LightProbeContext::ProbeOcclusion& probe, int32_t lightIndex)
{
    // A probe lists up to four lights. A light it does not list counts as unoccluded.
    for (int32_t i = 0; i < 4; ++i)
    {
        if (probe.lightIndex[i] == lightIndex)
            return probe.occlusion[i];
    }
    return 1.0f;
}
} // namespace

LightProbeContext::LightProbeContext()
    : extraProbeWeight(0.0f), tetrahedra(nullptr), tetrahedronCount(0), probeSH(nullptr), probeCount(0),
      probeOcclusion(nullptr), extraProbeSH(nullptr), extraProbeCount(0), probeData(nullptr), flags(0)
{
    // Starts with black ambient light, and derives the shader constants from it so that the two
    // agree even before Init.
    ambientProbe.SetZero();
    ambientProbe.GetShaderConstants(ambientConstants);
}

void LightProbeContext::Init(const SphericalHarmonicsL2& ambient, bool hasLightProbes, bool hasTetrahedra)
{
    ambientProbe = ambient;
    ambientProbe.GetShaderConstants(ambientConstants);
    flags = 0;
    if (hasLightProbes)
        flags |= kHasLightProbes;
    // Tetrahedra mean nothing without probes, so their flag needs both.
    if (hasLightProbes && hasTetrahedra)
        flags |= kHasTetrahedra;
    // Without tetrahedra all data pointers and counts are dropped. With them they are left alone,
    // and the caller sets them after Init.
    if (!HasLightProbeTetrahedra())
    {
        tetrahedra = nullptr;
        probeSH = nullptr;
        probeOcclusion = nullptr;
        extraProbeSH = nullptr;
        probeData = nullptr;
        tetrahedronCount = probeCount = extraProbeCount = 0;
    }
}

void LightProbeContext::MakeProbeResult(int32_t probeIndex, LightProbeSample& out)
{
    // With index -1 this is the "no probe" sample, for which the getters answer black lighting and
    // an occlusion of 1.
    for (float& weight : out.weights)
        weight = 0.0f;
    out.index = probeIndex;
    out.interpolated = 0;
}

void LightProbeContext::GetProbeSH(int32_t probeIndex, int32_t lightingMode, SphericalHarmonicsL2& out) const
{
    out.SetZero();
    // The baked and extra sets are checked against their own counts, since an index may be valid
    // in one and not in the other.
    if (UsesBakedProbes(lightingMode) && probeSH != nullptr && probeIndex >= 0 &&
        static_cast<uint32_t>(probeIndex) < probeCount)
        out = probeSH[probeIndex];
    if (UsesExtraProbes(lightingMode) && extraProbeSH != nullptr && probeIndex >= 0 &&
        static_cast<uint32_t>(probeIndex) < extraProbeCount)
        out.AddWeighted(extraProbeSH[probeIndex], extraProbeWeight);
}

void LightProbeContext::GetInterpolatedSH(const LightProbeSample& sample, int32_t lightingMode,
                                          SphericalHarmonicsL2& out) const
{
    if (sample.interpolated == 0)
    {
        GetProbeSH(sample.index, lightingMode, out);
        return;
    }
    out.SetZero();
    // A cell index out of range gives black rather than an error.
    if (tetrahedra == nullptr || sample.index < 0 || static_cast<uint32_t>(sample.index) >= tetrahedronCount)
        return;
    const Tetrahedron& tetrahedron = tetrahedra[sample.index];
    SphericalHarmonicsL2 probe;
    for (int32_t i = 0; i < ProbeCountOf(tetrahedron); ++i)
    {
        GetProbeSH(tetrahedron.indices[i], lightingMode, probe);
        // Each corner adds its share: weights 0.5, 0.25, 0.25 and 0 give half of the first probe
        // and a quarter of the next two.
        out.AddWeighted(probe, sample.weights[i]);
    }
}

float LightProbeContext::GetLightOcclusion(const LightProbeSample& sample, int32_t lightIndex) const
{
    // A negative index names no light, so it must not be compared with the probes' entries.
    if (lightIndex < 0 || probeOcclusion == nullptr)
        return 1.0f;
    if (sample.interpolated == 0)
    {
        if (sample.index < 0 || static_cast<uint32_t>(sample.index) >= probeCount)
            return 1.0f;
        return ProbeLightOcclusion(probeOcclusion[sample.index], lightIndex);
    }
    if (tetrahedra == nullptr || sample.index < 0 || static_cast<uint32_t>(sample.index) >= tetrahedronCount)
        return 1.0f;
    const Tetrahedron& tetrahedron = tetrahedra[sample.index];
    float sum = 0.0f;
    for (int32_t i = 0; i < ProbeCountOf(tetrahedron); ++i)
    {
        const int32_t probe = tetrahedron.indices[i];
        // A corner without valid data counts as unoccluded rather than dark, so its weight still
        // contributes. Two corners weighted 0.5 with values 0.2 and 1 give 0.6.
        const float value = probe >= 0 && static_cast<uint32_t>(probe) < probeCount
                                ? ProbeLightOcclusion(probeOcclusion[probe], lightIndex)
                                : 1.0f;
        sum += sample.weights[i] * value;
    }
    return sum;
}

Vector4f LightProbeContext::GetProbesOcclusion(const LightProbeSample& sample) const
{
    Vector4f result(1.0f, 1.0f, 1.0f, 1.0f);
    if (probeOcclusion == nullptr)
        return result;
    // A single probe is treated as a blend of one corner with weight 1, so both cases share the
    // loop below.
    int32_t probes[4] = {sample.index, -1, -1, -1};
    float weights[4] = {1.0f, 0.0f, 0.0f, 0.0f};
    int32_t count = 1;
    if (sample.interpolated != 0)
    {
        if (tetrahedra == nullptr || sample.index < 0 || static_cast<uint32_t>(sample.index) >= tetrahedronCount)
            return result;
        const Tetrahedron& tetrahedron = tetrahedra[sample.index];
        count = ProbeCountOf(tetrahedron);
        for (int32_t i = 0; i < count; ++i)
        {
            probes[i] = tetrahedron.indices[i];
            weights[i] = sample.weights[i];
        }
    }
    // Tells a channel whose sum is zero because its light is blocked from one that no probe wrote,
    // which has to stay at 1.
    bool touched[4] = {false, false, false, false};
    Vector4f sum(0.0f, 0.0f, 0.0f, 0.0f);
    for (int32_t i = 0; i < count; ++i)
    {
        if (probes[i] < 0 || static_cast<uint32_t>(probes[i]) >= probeCount)
            continue;
        const ProbeOcclusion& probe = probeOcclusion[probes[i]];
        for (int32_t e = 0; e < 4; ++e)
        {
            const int32_t channel = probe.channel[e];
            // Entries outside channels 0 to 3 have no component in the result and are skipped.
            if (channel < 0 || channel > 3)
                continue;
            sum[channel] += weights[i] * probe.occlusion[e];
            touched[channel] = true;
        }
    }
    for (int32_t c = 0; c < 4; ++c)
    {
        if (touched[c])
            result[c] = sum[c];
    }
    return result;
}

namespace
{
// The context keeps only the probe indices of each cell, so a snapshot's context owns that copy;
// the coefficients are read in place from the held probe data, which outlives the context.
struct SnapshotLightProbeContext : LightProbeContext
{
    // The label passed on here makes the cell array allocate under the same label as the context
    // itself.
    explicit SnapshotLightProbeContext(MemLabelId label) : cells(label) {}
    dynamic_array<LightProbeContext::Tetrahedron> cells;
};

LightProbeContext* CreateSnapshotLightProbeContext(MemLabelId label, const SharedLightProbeData* probes)
{
    SnapshotLightProbeContext* context = VZ_NEW(SnapshotLightProbeContext, label)(label);
    SphericalHarmonicsL2 ambient;
    ambient.SetZero();
    if (const RenderSettings* renderSettings = GetRenderSettingsPtr())
        ambient = renderSettings->GetRenderingAmbientProbe();
    // A set counts as present only with both a count and an array, so the flags given to Init
    // never promise data that is null.
    const bool hasProbes = probes != nullptr && probes->probeCount > 0 && probes->coefficients != nullptr;
    const bool hasCells = hasProbes && probes->tetrahedronCount > 0 && probes->tetrahedra != nullptr;
    context->Init(ambient, hasProbes, hasCells);
    // A scene without probes still gets a context, which then supplies the ambient probe alone.
    if (!hasProbes)
        return context;
    // Has to follow Init, which clears these fields when there are no cells.
    context->probeSH = probes->coefficients;
    context->probeCount = probes->probeCount;
    if (hasCells)
    {
        context->cells.resize_uninitialized(probes->tetrahedronCount);
        for (uint32_t i = 0; i < probes->tetrahedronCount; ++i)
        {
            // The probe data's cell is the global type, and only its four indices are copied. The
            // order is kept, so a cell index found by searching the probe data also fits this
            // copy.
            const ::Tetrahedron& source = probes->tetrahedra[i];
            for (int32_t k = 0; k < 4; ++k)
                context->cells[i].indices[k] = source.indices[k];
        }
        // Points into the owned array, so the cells must not be resized from here on.
        context->tetrahedra = context->cells.data();
        context->tetrahedronCount = probes->tetrahedronCount;
        context->probeData = probes;
    }
    return context;
}

void DestroySnapshotLightProbeContext(LightProbeContext* context, MemLabelId label)
{
    // Valid only for contexts made by the create function above. Deleting as the derived type
    // frees the cell array too.
    SnapshotLightProbeContext* owned = static_cast<SnapshotLightProbeContext*>(context);
    VZ_DELETE(owned, label);
}

void SetLightProbeContextSource(bool installed)
{
    // Reads the current sources, changes two and writes them back, so that the other entries
    // survive. The hooks below are handled the same way.
    RendererSceneSnapshotSources sources = GetRendererSceneSnapshotSources();
    sources.createLightProbeContext = installed ? &CreateSnapshotLightProbeContext : nullptr;
    sources.destroyLightProbeContext = installed ? &DestroySnapshotLightProbeContext : nullptr;
    SetRendererSceneSnapshotSources(sources);
    RenderNodeLightingHooks hooks = GetRenderNodeLightingHooks();
    hooks.interpolateLightProbes = installed ? &InterpolateLightProbes : nullptr;
    SetRenderNodeLightingHooks(hooks);
}
} // namespace

bool LightProbeContext::FindTetrahedron(const Vector3f& position, int32_t& hint, LightProbeSample& out) const
{
    // Reset first, so that every early return leaves a valid "no probe" sample.
    MakeProbeResult(-1, out);
    if (!HasLightProbeTetrahedra() || probeData == nullptr)
        return false;
    const SharedLightProbeData& data = *probeData;
    if (data.positions == nullptr || data.hullRays == nullptr)
        return false;
    // The probe count is passed twice, as the length of the positions and of the hull rays.
    const LightProbeSearchView view = {data.tetrahedra, data.tetrahedronCount, data.positions,
                                       data.probeCount,  data.hullRays,         data.probeCount};
    float weights[4];
    if (!FindLightProbeTetrahedron(view, position, hint, weights))
        return false;
    for (int32_t i = 0; i < 4; ++i)
        out.weights[i] = weights[i];
    // The search leaves the found cell in the hint, which thus becomes the sample's index.
    out.index = hint;
    out.interpolated = 1;
    return true;
}

int32_t InterpolateLightProbes(const LightProbeContext* context, const Vector3f& position, int32_t hint,
                               LightProbeSample& sample)
{
    // Without a context the hint comes back unchanged, with a "no probe" sample.
    if (context == nullptr)
        LightProbeContext::MakeProbeResult(-1, sample);
    else
        context->FindTetrahedron(position, hint, sample);
    // The hint was passed by value, so the updated cell reaches the caller only through the return
    // value, ready as the start of its next search.
    return hint;
}

void InstallLightProbeContextSource()
{
    SetLightProbeContextSource(true);
}

void RemoveLightProbeContextSource()
{
    // Sets the three functions to null whatever they held before.
    SetLightProbeContextSource(false);
}
