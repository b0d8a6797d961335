/*
 * Builds and destroys a reference-counted, self-contained copy of a scene's light-probe data.
 * Creation starts from an empty record holding one reference, then fills it with private copies of
 * the source arrays, so later changes to the source don't reach it. Each array is allocated under
 * the label stored in the record, and the last release frees them under that same label.
 */
#include "Runtime/Camera/SharedLightProbeData.h"
#include <cstring>
#include <new>
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Camera/LightProbes.h"

void SharedLightProbeData::Release()
{
    // fetch_sub returns the count before the decrement, so 1 means this caller held the last
    // reference. The acquire-release order makes other threads' earlier work on the record visible
    // before it is freed.
    if (refCount.fetch_sub(1, std::memory_order_acq_rel) != 1)
        return;
    // Copied out because the record's own members can't be read once its destructor has run.
    const MemLabelId owner = label;
    if (coefficients != nullptr)
        VZ_FREE(owner, coefficients);
    if (tetrahedra != nullptr)
        VZ_FREE(owner, tetrahedra);
    if (positions != nullptr)
        VZ_FREE(owner, positions);
    if (hullRays != nullptr)
        VZ_FREE(owner, hullRays);
    // The record was built with placement new in labelled memory, so destruction and freeing are
    // separate steps.
    this->~SharedLightProbeData();
    VZ_FREE(owner, this);
}

SharedLightProbeData* CreateDefaultLightProbeData()
{
    void* memory = VZ_MALLOC_ALIGNED(kMemDefault, sizeof(SharedLightProbeData), 8);
    SharedLightProbeData* data = new (memory) SharedLightProbeData();
    data->label = kMemDefault;
    data->refCount.store(1, std::memory_order_relaxed);
    data->formatVersion[0] = data->formatVersion[1] = 1;
    data->probeCount = 0;
    data->tetrahedronCount = 0;
    data->coefficients = nullptr;
    data->tetrahedra = nullptr;
    data->positions = nullptr;
    data->hullRays = nullptr;
    data->hintRange[0] = 0;
    data->hintRange[1] = 8;
    data->scale[0] = data->scale[1] = data->scale[2] = 1.0f;
    data->scale[3] = 0.0f;
    data->intensity = 1.0f;
    data->enabled[0] = data->enabled[1] = 1;
    return data;
}

namespace
{
template <class T> T* CopyArray(MemLabelId label, const T* source, size_t count)
{
    // An empty source yields null, which Release skips.
    if (count == 0)
        return nullptr;
    T* copy = static_cast<T*>(VZ_MALLOC_ALIGNED(label, sizeof(T) * count, 16));
    std::memcpy(static_cast<void*>(copy), source, sizeof(T) * count);
    return copy;
}
} // namespace

SharedLightProbeData* CreateLightProbeData(const LightProbes& probes)
{
    SharedLightProbeData* data = CreateDefaultLightProbeData();
    const size_t probeCount = probes.GetProbeCount();
    const SphericalHarmonicsL2* coefficients = nullptr;
    // With 10 probes, 8 realtime and 10 baked coefficients, the baked set is used.
    if (probes.GetRealtimeCoefficients() != nullptr && probes.GetRealtimeCoefficientCount() == probeCount)
        coefficients = probes.GetRealtimeCoefficients();
    else if (probes.m_BakedCoefficients.size() == probeCount)
        coefficients = probes.m_BakedCoefficients.data();
    if (coefficients == nullptr || probeCount == 0)
        return data;
    const dynamic_array<Tetrahedron>& tetrahedra = probes.m_Data.tetrahedra;
    data->coefficients = CopyArray(data->label, coefficients, probeCount);
    data->tetrahedra = CopyArray(data->label, tetrahedra.data(), tetrahedra.size());
    data->probeCount = static_cast<uint32_t>(probeCount);
    // May be zero, with a null array, while probeCount is not.
    data->tetrahedronCount = static_cast<uint32_t>(tetrahedra.size());
    // Positions and rays that do not cover every probe are left out: the walk then finds nothing.
    if (probes.m_Data.positions.size() == probeCount && probes.m_Data.hullRays.size() == probeCount)
    {
        data->positions = CopyArray(data->label, probes.m_Data.positions.data(), probeCount);
        data->hullRays = CopyArray(data->label, probes.m_Data.hullRays.data(), probeCount);
    }
    return data;
}
