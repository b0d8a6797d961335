/*
 * Keeps released buffers in one stack per size class, each under its own spin lock, while
 * s_PooledCount totals all classes and decides whether the trim timer runs. A release that brings
 * the total to one starts the timer. An acquire leaves the timer alone, so the next trim finds the
 * total at zero and stops it. Class locks are let go before s_TimerLock is taken, so the two kinds
 * are never held together.
 */
#include "PlatformDependent/iPhonePlayer/VideoReadBufferPool.h"
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include "PlatformDependent/iPhonePlayer/VideoReadBufferTimerQueue.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Threads/ReadWriteSpinLock.h"
#include "Runtime/Threads/SimpleLock.h"
#include "Runtime/Utilities/DynamicArray.h"
#include "Runtime/Utilities/LazyStaticObject.h"

namespace
{
constexpr uint64_t kTrimIntervalNanoseconds = 1000000000ull;
constexpr uint64_t kTrimLeewayNanoseconds = 1000000000ull;
constexpr int32_t kTrimAgeLimit = 10;

struct PooledBuffer
{
    void* buffer;
    // Number of trims the buffer has sat through since its release.
    int32_t age;
};

struct SizeClass
{
    explicit SizeClass(MemLabelId label) : entries(label) {}
    // Oldest first, as the buffers came back.
    dynamic_array<PooledBuffer> entries;
    ReadWriteSpinLock lock;
};

struct ReadBufferPool
{
    // SizeClass has no default constructor, so this list needs exactly one entry per class;
    // changing kVideoReadBufferClassCount alone does not compile.
    explicit ReadBufferPool(MemLabelId label)
        : classes{SizeClass(label), SizeClass(label), SizeClass(label), SizeClass(label),
                  SizeClass(label), SizeClass(label), SizeClass(label), SizeClass(label)}
    {
    }
    // Frees pooled buffers only; those still handed out belong to their holders.
    ~ReadBufferPool()
    {
        for (SizeClass& sizeClass : classes)
            for (const PooledBuffer& entry : sizeClass.entries)
                VZ_FREE(kMemVideo, entry.buffer);
    }
    SizeClass classes[kVideoReadBufferClassCount];
};

LazyStatic<ReadBufferPool> s_Pool(kMemVideo, "VideoReadBufferPool", "Video");
// Changed outside the class locks on acquire and release, so it can briefly differ from the real
// number of entries.
std::atomic<int32_t> s_PooledCount{0};
// A plain tally: no decision in the pool depends on it, hence the relaxed updates.
std::atomic<int32_t> s_HandedOutCount{0};
// Serialises starting and stopping the timer; the handle is read only under it.
SimpleLock s_TimerLock;
VideoReadBufferTimerQueue::TimerHandle s_Timer = nullptr;
VideoReadBufferTimerQueue* s_TimerQueue = nullptr;

// The low-priority global queue's timer: a thread per timer that fires at once, then once an interval.
class GlobalQueueTimers : public VideoReadBufferTimerQueue
{
public:
    TimerHandle StartTimer(uint64_t intervalNanoseconds, uint64_t, Handler handler) override
    {
        // The handle is a heap-allocated shared_ptr and the thread holds a copy of its own, so
        // State outlives CancelTimer until the thread has left its loop.
        std::shared_ptr<State>* timer = new std::shared_ptr<State>(std::make_shared<State>());
        std::shared_ptr<State> state = *timer;
        // Detached: a handler that cancels its own timer must not wait for its own thread.
        std::thread([state, intervalNanoseconds, handler] {
            std::unique_lock<std::mutex> lock(state->mutex);
            while (!state->cancelled)
            {
                // The handler runs unlocked because it may cancel this very timer, and CancelTimer
                // takes the same mutex.
                lock.unlock();
                handler();
                lock.lock();
                // The predicate ends the wait early on cancellation and ignores spurious wakes,
                // which would otherwise fire the handler too soon.
                state->wake.wait_for(lock, std::chrono::nanoseconds(intervalNanoseconds),
                                     [&state] { return state->cancelled; });
            }
        }).detach();
        return timer;
    }
    void CancelTimer(TimerHandle timer) override
    {
        std::shared_ptr<State>* state = static_cast<std::shared_ptr<State>*>(timer);
        {
            std::lock_guard<std::mutex> lock((*state)->mutex);
            (*state)->cancelled = true;
        }
        (*state)->wake.notify_all();
        delete state;
    }

private:
    struct State
    {
        std::mutex mutex;
        std::condition_variable wake;
        bool cancelled = false;
    };
};

// Call with s_TimerLock held, since it guards s_TimerQueue.
VideoReadBufferTimerQueue& TimerQueue()
{
    static GlobalQueueTimers globalQueue;
    return s_TimerQueue != nullptr ? *s_TimerQueue : globalQueue;
}
} // namespace

void SetVideoReadBufferTimerQueue(VideoReadBufferTimerQueue* queue)
{
    SimpleLock::AutoLock lock(s_TimerLock);
    // A handle is cancelled on whichever queue is current, so swapping queues under a running
    // timer would hand it to one that did not make it.
    s_TimerQueue = queue;
}

uint32_t VideoReadBufferSizeClass(uint64_t size)
{
    // 131072 bytes stay at shift 17, class 0; 131073 move to class 1; 4 MiB stop at shift 22,
    // class 5. The loop bound caps the result at class 7.
    uint32_t shift = kVideoReadBufferSmallestShift;
    while (shift < kVideoReadBufferSmallestShift + kVideoReadBufferClassCount - 1 && (uint64_t(1) << shift) < size)
        ++shift;
    return shift - kVideoReadBufferSmallestShift;
}

uint64_t VideoReadBufferClassSize(uint32_t sizeClass)
{
    return uint64_t(1) << (sizeClass + kVideoReadBufferSmallestShift);
}

void* AcquireVideoReadBuffer(uint32_t size)
{
    const uint32_t index = VideoReadBufferSizeClass(size);
    SizeClass& sizeClass = s_Pool->classes[index];
    s_HandedOutCount.fetch_add(1, std::memory_order_relaxed);
    sizeClass.lock.WriteLock();
    if (!sizeClass.entries.empty())
    {
        // Taking the newest entry lets the oldest ones at the front go on ageing until the trim
        // frees them.
        void* buffer = sizeClass.entries.back().buffer;
        sizeClass.entries.pop_back();
        sizeClass.lock.WriteUnlock();
        s_PooledCount.fetch_sub(1, std::memory_order_acq_rel);
        return buffer;
    }
    sizeClass.lock.WriteUnlock();
    // Allocates the full class size, not the requested one, so that the buffer can later serve any
    // request of its class.
    return VZ_MALLOC_ALIGNED(kMemVideo, VideoReadBufferClassSize(index), 16);
}

void ReleaseVideoReadBuffer(void* buffer, uint32_t size)
{
    if (buffer == nullptr)
        return;
    s_HandedOutCount.fetch_sub(1, std::memory_order_relaxed);
    SizeClass& sizeClass = s_Pool->classes[VideoReadBufferSizeClass(size)];
    sizeClass.lock.WriteLock();
    sizeClass.entries.push_back(PooledBuffer{buffer, 0});
    sizeClass.lock.WriteUnlock();
    // Only the step from 0 to 1 needs the timer lock. If another thread pops the buffer before
    // this add, the total dips to -1 and comes back to 0, and no timer is started.
    if (s_PooledCount.fetch_add(1, std::memory_order_acq_rel) + 1 == 1)
        UpdateVideoReadBufferTrimTimer();
}

void UpdateVideoReadBufferTrimTimer()
{
    SimpleLock::AutoLock lock(s_TimerLock);
    // Read again under the lock, since the total may have changed since the caller looked; a dip
    // below zero counts as empty.
    if (s_PooledCount.load(std::memory_order_acquire) <= 0)
    {
        if (s_Timer != nullptr)
            TimerQueue().CancelTimer(s_Timer);
        s_Timer = nullptr;
    }
    else if (s_Timer == nullptr)
    {
        s_Timer = TimerQueue().StartTimer(kTrimIntervalNanoseconds, kTrimLeewayNanoseconds, &TrimVideoReadBuffers);
    }
}

void TrimVideoReadBuffers()
{
    ReadBufferPool& pool = *s_Pool;
    // Stale buffers are collected here and freed after the class locks are released, to keep the
    // time under a spin lock short.
    dynamic_array<void*> stale(kMemVideo);
    for (SizeClass& sizeClass : pool.classes)
    {
        sizeClass.lock.WriteLock();
        const int32_t count = static_cast<int32_t>(sizeClass.entries.size());
        // The fuller the class, the younger its oldest entries go; each newer entry needs a higher
        // age than the one before it.
        int32_t removed = 0;
        // With 4 entries the oldest goes once its age is above 6, the next needs more than 7. With
        // 12 the limit for the oldest is 1. A lone buffer needs an age above 9, so it goes at its
        // eleventh trim.
        while (removed < count &&
               sizeClass.entries[removed].age > std::max(kTrimAgeLimit - count + removed, 1))
        {
            stale.push_back(sizeClass.entries[removed].buffer);
            s_PooledCount.fetch_sub(1, std::memory_order_acq_rel);
            ++removed;
        }
        sizeClass.entries.erase(sizeClass.entries.begin(), sizeClass.entries.begin() + removed);
        // Ageing follows the removal, so a buffer is first tested with age 0.
        for (PooledBuffer& entry : sizeClass.entries)
            ++entry.age;
        sizeClass.lock.WriteUnlock();
    }
    for (void* buffer : stale)
        VZ_FREE(kMemVideo, buffer);
    if (s_PooledCount.load(std::memory_order_acquire) == 0)
        UpdateVideoReadBufferTrimTimer();
}

int32_t GetPooledVideoReadBufferCount()
{
    return s_PooledCount.load(std::memory_order_acquire);
}

int32_t GetHandedOutVideoReadBufferCount()
{
    return s_HandedOutCount.load(std::memory_order_relaxed);
}

uint32_t GetPooledVideoReadBufferCountInClass(uint32_t sizeClass)
{
    if (sizeClass >= kVideoReadBufferClassCount)
        return 0;
    SizeClass& entries = s_Pool->classes[sizeClass];
    entries.lock.WriteLock();
    const uint32_t count = static_cast<uint32_t>(entries.entries.size());
    entries.lock.WriteUnlock();
    return count;
}

bool IsVideoReadBufferTrimTimerRunning()
{
    SimpleLock::AutoLock lock(s_TimerLock);
    return s_Timer != nullptr;
}
