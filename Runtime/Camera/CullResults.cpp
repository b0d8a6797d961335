#include "Runtime/Camera/CullResults.h"
#include "Runtime/Allocator/MemoryMacros.h"

CullResults::~CullResults() = default;

void DeleteCullResults(CullResults* results)
{
    // The scriptable render context allocates its results per frame under the job label.
    VZ_DELETE(results, kMemTempJobAlloc);
}
