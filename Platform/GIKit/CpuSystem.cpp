/*
 * Holds one system's inputs for the solve and publishes its finished output through the solution
 * space it points to.
 */
#include "Platform/GIKit/CpuSystem.h"
#include "Platform/GIKit/KitMaterialFunctions.h"
#include "Platform/GIKit/SystemSolutionSpace.h"

namespace Enlighten
{
CpuSystem::CpuSystem(int32_t flags) : m_Flags(flags)
{
}

CpuSystem::~CpuSystem()
{
    // A space not marked as owned is left alone, and its owner must release it.
    if (m_OwnsSolutionSpace)
        delete m_SolutionSpace;
}

bool CpuSystem::CommitOutputs()
{
    // A system without a space has nothing to publish, which counts as no frame waiting.
    if (m_SolutionSpace == nullptr || !m_SolutionSpace->HasOutputWaiting())
        return false;
    m_SolutionSpace->PublishOutputs();
    return true;
}

void CpuSystem::SetEnvironmentGuid(Geo::GeoGuid environment)
{
    if (!(m_EnvironmentGuid == environment))
        m_EnvironmentGuid = environment;
}

void CpuSystem::SetAlbedoData(SystemAlbedoData data)
{
    // The stand-in's solve multiplies by the albedo's mean colour.
    GetAlbedoBufferMean(data.albedoBuffer, m_AlbedoAverage);
    m_AlbedoChanged = true;
}
} // namespace Enlighten
