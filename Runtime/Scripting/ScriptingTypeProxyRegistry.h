#pragma once
#include <cstddef>
#include "Runtime/Utilities/DynamicArray.h"

// One registered type proxy: its constant name and the two passes' functions (either may be null).
struct ScriptingTypeProxy
{
    const char* name;
    void (*initialize)();
    void (*cleanup)();
};

// The process's list of type proxies, in registration order. Entries are appended only while the
// static initialisers run and never removed. Main thread only; no lock.
// The process-wide one is reached through GetScriptingTypeProxyRegistry (ScriptingTypeProxies.h).
class ScriptingTypeProxyRegistry
{
public:
    ScriptingTypeProxyRegistry();

    size_t size() const { return m_Proxies.size(); }
    size_t capacity() const { return m_Proxies.capacity(); }
    const ScriptingTypeProxy& operator[](size_t index) const { return m_Proxies[index]; }

private:
    friend void RegisterScriptingTypeProxy(ScriptingTypeProxyRegistry*, const char*, void (*)(), void (*)());
    dynamic_array<ScriptingTypeProxy, 8> m_Proxies;
};

// Appends without a duplicate check; a null registry takes nothing.
void RegisterScriptingTypeProxy(ScriptingTypeProxyRegistry* registry, const char* name, void (*initialize)(),
                                void (*cleanup)());
// Both walk first to last (clean-up is not reversed) and skip null functions; null registry: nothing.
void InitializeScriptingTypeProxies(ScriptingTypeProxyRegistry* registry);
void CleanupScriptingTypeProxies(ScriptingTypeProxyRegistry* registry);
