/*
 * Keeps a flat list of type proxies and runs their start-up and clean-up functions.
 * RegisterScriptingTypeProxy appends to the list, and the two passes later walk it by index from
 * the first entry. The constructor only reserves room, so a new registry is empty.
 */
#include "Runtime/Scripting/ScriptingTypeProxyRegistry.h"

namespace
{
// Room for the first block of registrations; the generated list grows it twice.
constexpr size_t kInitialProxyCapacity = 128;
} // namespace

ScriptingTypeProxyRegistry::ScriptingTypeProxyRegistry() : m_Proxies(kMemDynamicArray)
{
    m_Proxies.reserve(kInitialProxyCapacity);
}

void RegisterScriptingTypeProxy(ScriptingTypeProxyRegistry* registry, const char* name, void (*initialize)(),
                                void (*cleanup)())
{
    if (registry == nullptr)
        return;
    registry->m_Proxies.push_back(ScriptingTypeProxy{name, initialize, cleanup});
}

void InitializeScriptingTypeProxies(ScriptingTypeProxyRegistry* registry)
{
    if (registry == nullptr)
        return;
    // The size and the entry are read afresh on each step, so an entry that an initialize function
    // appends is run in this same pass.
    for (size_t i = 0; i < registry->size(); ++i)
        if ((*registry)[i].initialize != nullptr)
            (*registry)[i].initialize();
}

void CleanupScriptingTypeProxies(ScriptingTypeProxyRegistry* registry)
{
    if (registry == nullptr)
        return;
    for (size_t i = 0; i < registry->size(); ++i)
        if ((*registry)[i].cleanup != nullptr)
            (*registry)[i].cleanup();
}
