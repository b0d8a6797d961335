#pragma once
#include <cstddef>
#include <cstdint>

// Who wants to hear how long each scene took to load (performance reporting): a fixed table, kept
// with the scene manager. Main thread only.
class SceneLoadTimeCallbacks
{
public:
    // Times in milliseconds: loading step, main-thread integration, time-sliced integration, total.
    typedef void (*Callback)(void* userData, int32_t buildIndex, double performMs, double integrateMainThreadMs,
                             double integrateTimeSlicedMs, double totalMs, const char* sceneName);

    static constexpr size_t kMaxCallbacks = 128;

    // False when the table is full.
    bool Register(Callback callback, void* userData);
    void Unregister(Callback callback, void* userData);
    size_t GetCount() const { return m_Count; }
    void Invoke(int32_t buildIndex, double performMs, double integrateMainThreadMs, double integrateTimeSlicedMs,
                double totalMs, const char* sceneName) const;

private:
    struct Entry
    {
        Callback callback;
        void* userData;
    };
    Entry m_Entries[kMaxCallbacks] = {};
    size_t m_Count = 0;
};
