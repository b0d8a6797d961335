/*
 * Times two ways of handing fixed-size events from writers to a reader, first with producer
 * threads and then on one thread. A threaded iteration builds a fresh queue, starts the producers,
 * drains on the calling thread until the expected count has arrived, and then joins. The
 * main-thread pair instead keeps one queue for the whole run and empties it after 1,000 events.
 * The four functions take their event from MakeEvent, so size and content match.
 */
#include <benchmark/benchmark.h>
#include <atomic>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>
#include "Runtime/Input/NativeInputSystem.h"

// Queueing 60-byte touch events: the new input system's buffers against a mutex-guarded std::deque,
// with producer threads and the main thread reading everything out as it comes.
namespace
{
constexpr int kEventsPerProducer = 200000;
constexpr uint16_t kEventSize = 60;

struct Event60
{
    uint8_t bytes[kEventSize];
};

Event60 MakeEvent()
{
    // The header is copied over the front of the buffer, so it must fit in the 60 bytes; the bytes
    // behind it keep the zeros set here.
    Event60 event = {};
    InputEvent header = {};
    header.type = kInputEventState;
    header.sizeInBytes = kEventSize;
    header.deviceId = 1;
    std::memcpy(event.bytes, &header, sizeof(header));
    return event;
}

// The void pointer is what the caller gave ReadEvents, and it has to be the address of an int64_t:
// the increment writes eight bytes.
void CountEvent(const InputEvent&, void* count)
{
    ++*static_cast<int64_t*>(count);
}

void BM_QueueInputEventFromThreads(benchmark::State& state)
{
    const int producers = static_cast<int>(state.range(0));
    const Event60 event = MakeEvent();
    for (auto _ : state)
    {
        NativeInputSystem system;
        system.RegisterDevice("{}", nullptr);
        std::vector<std::thread> threads;
        for (int p = 0; p < producers; ++p)
            threads.emplace_back([&system, &event] {
                // A refused event is offered again after a yield. Dropping it would leave read
                // short of total, and the drain loop below would never end.
                for (int i = 0; i < kEventsPerProducer; ++i)
                    while (!system.QueueEvent(*reinterpret_cast<const InputEvent*>(event.bytes)))
                        std::this_thread::yield();
            });
        int64_t read = 0;
        // Widened to 64 bits before multiplying; two producers give 2 * 200,000 = 400,000 events
        // to wait for.
        const int64_t total = static_cast<int64_t>(producers) * kEventsPerProducer;
        while (read < total)
            system.ReadEvents(&CountEvent, &read);
        // The lambdas hold system and event by reference, so the threads must be joined before
        // system is destroyed at the end of the iteration.
        for (std::thread& thread : threads)
            thread.join();
        benchmark::DoNotOptimize(read);
    }
    state.SetItemsProcessed(state.iterations() * producers * kEventsPerProducer);
}
// Wall-clock time, because the CPU time measured by default is the main thread's and would leave
// out the producers.
BENCHMARK(BM_QueueInputEventFromThreads)->Arg(1)->Arg(2)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_MutexDequeFromThreads(benchmark::State& state)
{
    const int producers = static_cast<int>(state.range(0));
    const Event60 event = MakeEvent();
    for (auto _ : state)
    {
        std::mutex mutex;
        std::deque<Event60> queue;
        std::vector<std::thread> threads;
        for (int p = 0; p < producers; ++p)
            threads.emplace_back([&mutex, &queue, &event] {
                for (int i = 0; i < kEventsPerProducer; ++i)
                {
                    std::lock_guard<std::mutex> lock(mutex);
                    queue.push_back(event);
                }
            });
        int64_t read = 0;
        const int64_t total = static_cast<int64_t>(producers) * kEventsPerProducer;
        while (read < total)
        {
            // Held until the queue is empty: producers wait out the whole drain, and one
            // acquisition can serve many events.
            std::lock_guard<std::mutex> lock(mutex);
            while (!queue.empty())
            {
                benchmark::DoNotOptimize(queue.front().bytes[0]);
                queue.pop_front();
                ++read;
            }
        }
        for (std::thread& thread : threads)
            thread.join();
    }
    state.SetItemsProcessed(state.iterations() * producers * kEventsPerProducer);
}
BENCHMARK(BM_MutexDequeFromThreads)->Arg(1)->Arg(2)->UseRealTime()->Unit(benchmark::kMillisecond);

// The main thread's own events go to the growable buffer; read out once a frame's worth is queued.
void BM_QueueInputEventOnMainThread(benchmark::State& state)
{
    NativeInputSystem system;
    system.RegisterDevice("{}", nullptr);
    const Event60 event = MakeEvent();
    int64_t read = 0;
    int pending = 0;
    for (auto _ : state)
    {
        system.QueueEvent(*reinterpret_cast<const InputEvent*>(event.bytes));
        if (++pending == 1000)
        {
            system.ReadEvents(&CountEvent, &read);
            pending = 0;
        }
    }
    benchmark::DoNotOptimize(read);
    // One event per iteration, drained or not: 2,500 iterations drain twice and leave 500 events
    // queued at the end.
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_QueueInputEventOnMainThread);

void BM_MutexDequeOnMainThread(benchmark::State& state)
{
    std::mutex mutex;
    std::deque<Event60> queue;
    const Event60 event = MakeEvent();
    int pending = 0;
    for (auto _ : state)
    {
        {
            std::lock_guard<std::mutex> lock(mutex);
            queue.push_back(event);
        }
        if (++pending == 1000)
        {
            std::lock_guard<std::mutex> lock(mutex);
            queue.clear();
            pending = 0;
        }
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_MutexDequeOnMainThread);
} // namespace
