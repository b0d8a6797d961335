#include "Runtime/Utilities/CallbackArray.h"
#include "Runtime/Logging/LogAssert.h"

void CallbackArrayBase::RegisterEntry(AnyFunction function, void* userData, bool hasUserData)
{
    if (m_Count >= kMaxCallback)
    {
        DebugStringToFile("Callback registration failed. Increase kMaxCallback.", "", 191,
                          kLogModeError | kLogModeFatal);
        return;
    }
    Entry& entry = m_Entries[m_Count];
    entry.function = function;
    entry.userData = userData;
    entry.hasUserData = hasUserData;
    ++m_Count;
}

void CallbackArrayBase::UnregisterEntry(AnyFunction function, void* userData)
{
    for (uint32_t i = 0; i < m_Count; ++i)
    {
        Entry& entry = m_Entries[i];
        if (entry.function != function || entry.userData != userData)
            continue;
        entry = Entry();
        if (IsInvoking())
        {
            // The running pass indexes the slots; compact once it is over.
            m_Dirty = true;
            return;
        }
        for (uint32_t j = i + 1; j < m_Count; ++j)
            m_Entries[j - 1] = m_Entries[j];
        --m_Count;
        m_Entries[m_Count] = Entry();
        return;
    }
}

bool CallbackArrayBase::IsRegisteredEntry(AnyFunction function, void* userData) const
{
    for (uint32_t i = 0; i < m_Count; ++i)
    {
        if (m_Entries[i].function == function && m_Entries[i].userData == userData)
            return true;
    }
    return false;
}

void CallbackArrayBase::EndInvoke()
{
    // Only the last pass to finish compacts: another may still be indexing the slots.
    if (m_InvokeDepth.fetch_sub(1, std::memory_order_acq_rel) == 1 && m_Dirty.load(std::memory_order_relaxed))
    {
        uint32_t kept = 0;
        for (uint32_t i = 0; i < m_Count; ++i)
        {
            if (m_Entries[i].function != nullptr)
                m_Entries[kept++] = m_Entries[i];
        }
        for (uint32_t i = kept; i < m_Count; ++i)
            m_Entries[i] = Entry();
        m_Count = kept;
        m_Dirty.store(false, std::memory_order_relaxed);
    }
}
