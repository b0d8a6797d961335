#pragma once
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Runtime/Allocator/ManagedTempMemScope.h"

// For engine code that calls managed code from a thread of its own (audio callbacks, asynchronous
// readers): attaches the calling thread to the domain unless it is the main thread or attached
// already, and opens a scratch-memory scope for the managed code it runs. Threads are never detached;
// the end of the scope closes the scratch scope and leaves the attachment.
class ScopedThreadAttach
{
public:
    explicit ScopedThreadAttach(ScriptingDomain* domain);
    ~ScopedThreadAttach() = default;
    ScopedThreadAttach(const ScopedThreadAttach&) = delete;
    ScopedThreadAttach& operator=(const ScopedThreadAttach&) = delete;

    // Whether this scope attached the thread.
    bool DidAttach() const { return m_Attached; }

private:
    bool m_Attached;
    ManagedTempMemScope m_TempMem;
};
