#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include "Platform/GIKit/GeoGuid.h"

namespace Enlighten
{
struct RadProbeSetCore;

// A probe set: its solve writes 27 floats per probe (the ambient term into the first three) into
// memory the runtime owns, and counts the frames it wrote.
class BaseProbeSet
{
public:
    static constexpr size_t kProbeRecordBytes = 27 * sizeof(float);

    BaseProbeSet(const RadProbeSetCore* core, float* output, size_t outputBytes);

    void Solve(const float environmentAverage[3]);
    int32_t GetOutputVersion() const { return m_OutputVersion.load(std::memory_order_acquire); }
    // A set-parameter target, run on the kit's worker.
    void SetEnvironmentGuid(Geo::GeoGuid environment) { m_EnvironmentGuid = environment; }

    Geo::GeoGuid m_Guid;
    Geo::GeoGuid m_EnvironmentGuid;
    const RadProbeSetCore* m_Core;
    float* m_Output;
    size_t m_ProbeCount;

private:
    std::atomic<int32_t> m_OutputVersion{0};
};
} // namespace Enlighten
