#pragma once
#include "Platform/VO2ROD/ScriptingAPI.h"

// For engine code that calls managed code from a thread of its own (audio callbacks, asynchronous
// readers): attaches the calling thread to the domain unless it is the main thread or attached
// already. Threads are never detached; the end of the scope does nothing to the attachment.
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
};
