#include "Runtime/Allocator/AllocatorThreadIndex.h"
#include <pthread.h>
#include "Runtime/Allocator/AllocatorSpinLock.h"

namespace AllocatorThreadIndex
{
__thread int t_IndexPlusOne = 0;

namespace
{
constexpr int kMaxCallbacks = 64;

struct Callback
{
    ThreadExitCallback function;
    void* context;
};

// Zero-initialised statics only: this runs from the first allocation of the process on.
AllocatorSpinLock gLock;
int gFreeIndexes[kMaxThreads];
int gFreeCount = 0;
int gNextIndex = 0;
Callback gCallbacks[kMaxCallbacks];
pthread_key_t gKey;
pthread_once_t gKeyOnce = PTHREAD_ONCE_INIT;
bool gKeyCreated = false;

void ReleaseIndex(void* value)
{
    const int index = static_cast<int>(reinterpret_cast<intptr_t>(value)) - 1;
    if (index < 0)
        return;
    AllocatorSpinLock::AutoLock lock(gLock);
    // The callbacks run under the lock so that an owner cannot unregister and vanish meanwhile.
    for (const Callback& callback : gCallbacks)
        if (callback.function != nullptr)
            callback.function(callback.context, index);
    gFreeIndexes[gFreeCount++] = index;
    t_IndexPlusOne = 0;
}

void CreateKey()
{
    gKeyCreated = pthread_key_create(&gKey, &ReleaseIndex) == 0;
}
} // namespace

int Claim()
{
    pthread_once(&gKeyOnce, &CreateKey);
    int index = -1;
    {
        AllocatorSpinLock::AutoLock lock(gLock);
        if (gFreeCount > 0)
            index = gFreeIndexes[--gFreeCount];
        else if (gNextIndex < kMaxThreads)
            index = gNextIndex++;
    }
    // Without the key an index could never come back; such a thread takes the shared path instead.
    if (index >= 0 && (!gKeyCreated || pthread_setspecific(gKey, reinterpret_cast<void*>(intptr_t(index) + 1)) != 0))
    {
        AllocatorSpinLock::AutoLock lock(gLock);
        gFreeIndexes[gFreeCount++] = index;
        index = -1;
    }
    t_IndexPlusOne = index + 1 > 0 ? index + 1 : -1;
    return index;
}

bool RegisterThreadExitCallback(ThreadExitCallback callback, void* context)
{
    AllocatorSpinLock::AutoLock lock(gLock);
    for (Callback& slot : gCallbacks)
        if (slot.function == nullptr)
        {
            slot = Callback{callback, context};
            return true;
        }
    return false;
}

void UnregisterThreadExitCallback(ThreadExitCallback callback, void* context)
{
    AllocatorSpinLock::AutoLock lock(gLock);
    for (Callback& slot : gCallbacks)
        if (slot.function == callback && slot.context == context)
            slot = Callback{nullptr, nullptr};
}
} // namespace AllocatorThreadIndex
