/*
 * Callback and user-data pairs sit packed at the front of a fixed array, with m_Count marking its
 * end, and Invoke passes one scene's times to each pair in registration order.
 */
#include "Runtime/PreloadManager/SceneLoadTimeCallbacks.h"

bool SceneLoadTimeCallbacks::Register(Callback callback, void* userData)
{
    // Pairs are not checked for duplicates: one registered twice takes two slots and is called
    // twice.
    if (callback == nullptr || m_Count == kMaxCallbacks)
        return false;
    m_Entries[m_Count++] = Entry{callback, userData};
    return true;
}

void SceneLoadTimeCallbacks::Unregister(Callback callback, void* userData)
{
    for (size_t i = 0; i < m_Count; ++i)
    {
        // Both halves must match, and only the first match is removed.
        if (m_Entries[i].callback != callback || m_Entries[i].userData != userData)
            continue;
        // Later entries move up so that the remaining ones keep their order.
        for (size_t j = i + 1; j < m_Count; ++j)
            m_Entries[j - 1] = m_Entries[j];
        --m_Count;
        m_Entries[m_Count] = Entry{nullptr, nullptr};
        return;
    }
}

void SceneLoadTimeCallbacks::Invoke(int32_t buildIndex, double performMs, double integrateMainThreadMs,
                                    double integrateTimeSlicedMs, double totalMs, const char* sceneName) const
{
    for (size_t i = 0; i < m_Count; ++i)
        m_Entries[i].callback(m_Entries[i].userData, buildIndex, performMs, integrateMainThreadMs,
                              integrateTimeSlicedMs, totalMs, sceneName);
}
