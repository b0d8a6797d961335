/*
 * Fills each probe's record with the environment's average colour in its first three floats and
 * zeros in the rest.
 */
#include "Platform/GIKit/BaseProbeSet.h"
#include <cstring>

namespace Enlighten
{
BaseProbeSet::BaseProbeSet(const RadProbeSetCore* core, float* output, size_t outputBytes)
    : m_Guid(Geo::GeoGuid::FromBytes(core)), m_Core(core), m_Output(output),
      m_ProbeCount(outputBytes / kProbeRecordBytes)
{
}

void BaseProbeSet::Solve(const float environmentAverage[3])
{
    for (size_t probe = 0; probe < m_ProbeCount; ++probe)
    {
        float* record = m_Output + probe * 27;
        std::memset(record, 0, kProbeRecordBytes);
        std::memcpy(record, environmentAverage, 3 * sizeof(float));
    }
    // Raised after the writes, so a reader that acquires the new version also sees its records.
    m_OutputVersion.fetch_add(1, std::memory_order_acq_rel);
}
} // namespace Enlighten
