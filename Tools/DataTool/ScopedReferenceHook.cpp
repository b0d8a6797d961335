/*
 * Changes one entry in a copy of the current hooks, so the others stay as they were while it is in
 * place.
 */
#include "Tools/DataTool/ScopedReferenceHook.h"

ScopedReferenceHook::ScopedReferenceHook(Hook hook) : m_Saved(GetPersistentManagerHooks())
{
    PersistentManagerHooks hooks = m_Saved;
    hooks.instanceIDToLocalIdentifier = hook;
    SetPersistentManagerHooks(hooks);
}

ScopedReferenceHook::~ScopedReferenceHook()
{
    SetPersistentManagerHooks(m_Saved);
}
