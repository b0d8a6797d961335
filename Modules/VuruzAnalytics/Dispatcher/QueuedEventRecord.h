#pragma once
#include <atomic>
#include <cstdint>
#include "Runtime/Utilities/CoreString.h"

// One accepted event on its way to the event queue. Counted because the sending thread and the
// "CloudJob" worker both release it; the last release frees it.
struct QueuedEventRecord
{
    enum Flags : uint32_t
    {
        kCloseContainer = 1,
        kSaveAtOnce = 2,
        kAcceptWhenIdle = 4,
    };
    enum Kind : uint32_t
    {
        kKindDefault = 0,
        kKindVersionZero = 1,
        kKindFraming2 = 2,
        kKindSingle = 3,
    };

    core::string m_Type;
    core::string m_Line;
    core::string m_Url;
    uint32_t m_Flags = 0;
    void* m_Owner = nullptr;
    uint32_t m_Kind = kKindDefault;

    static QueuedEventRecord* Create();
    void Retain() { m_RefCount.fetch_add(1, std::memory_order_relaxed); }
    void Release();

private:
    QueuedEventRecord() = default;
    ~QueuedEventRecord() = default;
    std::atomic<int32_t> m_RefCount{1};
};
