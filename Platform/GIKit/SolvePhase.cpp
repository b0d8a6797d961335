/*
 * Solves a list of systems in parallel: threads claim indices from one shared counter, and the
 * claimed system's texel and pending count are updated.
 */
#include "Platform/GIKit/SolvePhase.h"
#include "Platform/GIKit/CpuSystem.h"
#include "Platform/GIKit/SystemSolutionSpace.h"

namespace Enlighten
{
SolvePhase::SolvePhase(std::vector<CpuSystem*>& systems, const float environment[3])
    : m_Systems(systems), m_Environment{environment[0], environment[1], environment[2]}
{
}

bool SolvePhase::ProcessNext(uint32_t)
{
    // The atomic increment gives an index to one thread, so no system is solved twice in a phase.
    const size_t index = m_Next.fetch_add(1);
    if (index >= m_Systems.size())
        return false;
    CpuSystem& system = *m_Systems[index];
    const float texel[4] = {m_Environment[0] * system.m_AlbedoAverage[0], m_Environment[1] * system.m_AlbedoAverage[1],
                            m_Environment[2] * system.m_AlbedoAverage[2], 1.0f};
    system.m_SolutionSpace->SetSolvedTexel(texel);
    int32_t pending = system.m_PendingUpdates.load();
    // Counts down from positive values only: 2 becomes 1, while 0 and -1 stay. The exchange
    // retries if another thread stored a new count meanwhile.
    while (pending > 0 && !system.m_PendingUpdates.compare_exchange_weak(pending, pending - 1))
    {
    }
    return index + 1 < m_Systems.size();
}
} // namespace Enlighten
