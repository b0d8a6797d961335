/*
 * Takes, resolves and frees a runtime handle through the hooks; handle -1 means nothing is held.
 */
#include "Runtime/BaseClasses/ScriptingGCHandle.h"

void ScriptingGCHandle::Acquire(ScriptingObjectPtr object, ScriptingGCHandleWeakness weakness)
{
    // Overwrites the fields without freeing, so call Release first if a handle is held.
    m_Handle = -1;
    m_Weakness = kGCHandleNone;
    m_Object = nullptr;
    const ScriptingRuntimeHooks& hooks = GetScriptingRuntimeHooks();
    if (object == nullptr || hooks.newHandle == nullptr)
        return;
    m_Handle = hooks.newHandle(object, weakness);
    if (m_Handle == -1)
        return;
    m_Weakness = weakness;
    // Only a strong handle keeps its target alive, so only then can the pointer be cached and
    // later returned without asking the runtime.
    if (weakness == kGCHandleStrong)
        m_Object = object;
}

void ScriptingGCHandle::Release()
{
    if (m_Handle != -1)
    {
        const ScriptingRuntimeHooks& hooks = GetScriptingRuntimeHooks();
        if (hooks.freeHandle != nullptr)
            hooks.freeHandle(m_Handle);
    }
    m_Handle = -1;
    m_Weakness = kGCHandleNone;
    m_Object = nullptr;
}

ScriptingObjectPtr ScriptingGCHandle::Resolve() const
{
    if (m_Handle == -1)
        return nullptr;
    if (m_Weakness == kGCHandleStrong)
        return m_Object;
    const ScriptingRuntimeHooks& hooks = GetScriptingRuntimeHooks();
    return hooks.getHandleTarget != nullptr ? hooks.getHandleTarget(m_Handle) : nullptr;
}
