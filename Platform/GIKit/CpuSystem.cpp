#include "Platform/GIKit/CpuSystem.h"
#include "Platform/GIKit/SystemSolutionSpace.h"

namespace Enlighten
{
CpuSystem::CpuSystem(int32_t flags) : m_Flags(flags)
{
}

CpuSystem::~CpuSystem()
{
    if (m_OwnsSolutionSpace)
        delete m_SolutionSpace;
}

bool CpuSystem::CommitOutputs()
{
    if (m_SolutionSpace == nullptr || !m_SolutionSpace->HasOutputWaiting())
        return false;
    m_SolutionSpace->PublishOutputs();
    return true;
}
} // namespace Enlighten
