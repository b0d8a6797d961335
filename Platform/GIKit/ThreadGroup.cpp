/*
 * Forwards a group thread's request to the phase; processor must point to a SolvePhase.
 */
#include "Platform/GIKit/ThreadGroup.h"
#include "Platform/GIKit/SolvePhase.h"

namespace Enlighten
{
bool ProcessThreadGroupTask(void* processor, uint32_t threadIndex)
{
    return static_cast<SolvePhase*>(processor)->ProcessNext(threadIndex);
}
} // namespace Enlighten
