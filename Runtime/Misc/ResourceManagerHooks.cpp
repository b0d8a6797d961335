/*
 * Holds the one process-wide hook table; setting it replaces all entries at once.
 */
#include "Runtime/Misc/ResourceManagerHooks.h"

namespace
{
ResourceManagerHooks s_Hooks = {};
}

void SetResourceManagerHooks(const ResourceManagerHooks& hooks)
{
    s_Hooks = hooks;
}

const ResourceManagerHooks& GetResourceManagerHooks()
{
    return s_Hooks;
}
