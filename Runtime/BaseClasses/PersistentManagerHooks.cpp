/*
 * Keeps one process-wide copy of the hook table, all null until set.
 */
#include "Runtime/BaseClasses/PersistentManagerHooks.h"

namespace
{
PersistentManagerHooks s_Hooks = {};
}

void SetPersistentManagerHooks(const PersistentManagerHooks& hooks)
{
    s_Hooks = hooks;
}

const PersistentManagerHooks& GetPersistentManagerHooks()
{
    return s_Hooks;
}
