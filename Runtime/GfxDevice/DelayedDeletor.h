#pragma once
#include <cstdint>

// Frees a replaced table of a concurrent cache once no reader can still hold it: at the second
// end-of-frame trigger after the replacement. Runs once, then deletes itself.
class DelayedDeletor
{
public:
    typedef void (*FreeFunction)(void* table);

    DelayedDeletor(const DelayedDeletor&) = delete;
    DelayedDeletor& operator=(const DelayedDeletor&) = delete;

    // Queues a deletor for the table through the installed end-of-frame queue; answers false
    // (queuing nothing) when none is installed, and the caller keeps the table.
    static bool Queue(void* table, FreeFunction free);
    // Deletors queued whose tables are not freed yet: what a shutdown must have drained.
    static int32_t GetPendingCount();

private:
    DelayedDeletor(void* table, FreeFunction free) : m_Table(table), m_Free(free) {}
    ~DelayedDeletor() {}
    static void Run(void* deletor);

    void* m_Table;
    FreeFunction m_Free;
};

// The player loop's end-of-frame queue: callback(userData) runs at the trigger after the coming one
// when nextFrame is set. The player loop installs it; tests install a fake.
typedef void (*GfxEndOfFrameQueueFunction)(void (*callback)(void*), void* userData, bool nextFrame);
void SetGfxEndOfFrameQueue(GfxEndOfFrameQueueFunction queue);
GfxEndOfFrameQueueFunction GetGfxEndOfFrameQueue();
