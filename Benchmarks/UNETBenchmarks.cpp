// The networking layer's message queue against a plain two-index ring of the same capacity, both
// pushing a batch and popping it again on one thread, then streaming between two threads.
#include <benchmark/benchmark.h>
#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>
#include "Modules/UNET/UNETMessageQueue.h"

namespace
{
const uintptr_t kBatch = 64;
const uintptr_t kStream = 1 << 16;
const uintptr_t kInFlight = 1024;

// Single producer, single consumer: each index written by one side only.
class TwoIndexRing
{
public:
    bool Push(void* value)
    {
        const size_t head = m_Head.load(std::memory_order_relaxed);
        if (head - m_Tail.load(std::memory_order_acquire) == kCapacity)
            return false;
        m_Slots[head % kCapacity] = value;
        m_Head.store(head + 1, std::memory_order_release);
        return true;
    }
    void* Pop()
    {
        const size_t tail = m_Tail.load(std::memory_order_relaxed);
        if (tail == m_Head.load(std::memory_order_acquire))
            return nullptr;
        void* value = m_Slots[tail % kCapacity];
        m_Tail.store(tail + 1, std::memory_order_release);
        return value;
    }

private:
    static const size_t kCapacity = kInFlight;
    void* m_Slots[kCapacity] = {};
    alignas(64) std::atomic<size_t> m_Head{0};
    alignas(64) std::atomic<size_t> m_Tail{0};
};

template <typename Queue>
void Batches(benchmark::State& state)
{
    Queue queue;
    for (auto _ : state)
    {
        for (uintptr_t i = 1; i <= kBatch; ++i)
            queue.Push(reinterpret_cast<void*>(i));
        for (uintptr_t i = 1; i <= kBatch; ++i)
            benchmark::DoNotOptimize(queue.Pop());
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kBatch));
}

bool Full(UNETMessageQueue& queue)
{
    return queue.GetCount() >= static_cast<int32_t>(kInFlight);
}

bool Full(TwoIndexRing&)
{
    return false;
}

// At most kInFlight values on their way, as the ring's capacity allows, so neither side allocates.
template <typename Queue>
void Streams(benchmark::State& state)
{
    Queue* queue = new Queue;
    for (auto _ : state)
    {
        std::thread producer([queue] {
            for (uintptr_t i = 1; i <= kStream; ++i)
                while (Full(*queue) || !queue->Push(reinterpret_cast<void*>(i)))
                {
                }
        });
        for (uintptr_t got = 0; got < kStream;)
            if (queue->Pop() != nullptr)
                ++got;
        producer.join();
    }
    delete queue;
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kStream));
}

void QueueBatches(benchmark::State& state) { Batches<UNETMessageQueue>(state); }
void RingBatches(benchmark::State& state) { Batches<TwoIndexRing>(state); }
void QueueStreams(benchmark::State& state) { Streams<UNETMessageQueue>(state); }
void RingStreams(benchmark::State& state) { Streams<TwoIndexRing>(state); }
} // namespace

BENCHMARK(QueueBatches);
BENCHMARK(RingBatches);
BENCHMARK(QueueStreams)->UseRealTime();
BENCHMARK(RingStreams)->UseRealTime();
