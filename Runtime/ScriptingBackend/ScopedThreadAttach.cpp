/*
 * Attaches the calling thread to a scripting domain when it needs it.
 */
#include "Runtime/ScriptingBackend/ScopedThreadAttach.h"
#include "Runtime/Threads/Thread.h"

ScopedThreadAttach::ScopedThreadAttach(ScriptingDomain* domain) : m_Attached(false)
{
    if (CurrentThreadIsMainThread() || scripting_thread_is_attached())
        return;
    // Stays false when attaching fails, too.
    m_Attached = scripting_thread_attach(domain) != nullptr;
}
