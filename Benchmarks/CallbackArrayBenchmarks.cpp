#include <benchmark/benchmark.h>
#include <atomic>
#include <cstdint>
#include "Runtime/Utilities/CallbackArray.h"

namespace
{
// The array as it was before passes on several threads were made safe: a plain count, slots
// compacted by the last pass to end. Kept here as the reference for the cost of a pass.
class PlainCountCallbackArray
{
public:
    typedef void (*Callback)(int);
    typedef void (*CallbackWithUserData)(void* userData, int);
    typedef void (*AnyFunction)();

    uint32_t GetCount() const { return m_Count; }
    void Register(Callback callback) { Append(reinterpret_cast<AnyFunction>(callback), nullptr, false); }
    void Register(CallbackWithUserData callback, void* userData)
    {
        Append(reinterpret_cast<AnyFunction>(callback), userData, true);
    }

    void Invoke(int value)
    {
        m_InvokeDepth.fetch_add(1, std::memory_order_acq_rel);
        for (uint32_t i = 0; i < m_Count; ++i)
        {
            const Entry entry = m_Entries[i];
            if (entry.function == nullptr)
                continue;
            if (entry.hasUserData)
                reinterpret_cast<CallbackWithUserData>(entry.function)(entry.userData, value);
            else
                reinterpret_cast<Callback>(entry.function)(value);
        }
        EndInvoke();
    }

private:
    struct Entry
    {
        AnyFunction function = nullptr;
        void* userData = nullptr;
        bool hasUserData = false;
    };

    void Append(AnyFunction function, void* userData, bool hasUserData)
    {
        m_Entries[m_Count] = Entry{function, userData, hasUserData};
        ++m_Count;
    }

    // Out of line, as it was in its own unit.
    __attribute__((noinline)) void EndInvoke()
    {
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

    Entry m_Entries[CallbackArrayBase::kMaxCallback] = {};
    uint32_t m_Count = 0;
    std::atomic<int> m_InvokeDepth{0};
    std::atomic<bool> m_Dirty{false};
};

int64_t s_Sum = 0;

void Add(int value)
{
    s_Sum += value;
}
void AddTwice(int value)
{
    s_Sum += 2 * value;
}
void AddTo(void* userData, int value)
{
    *static_cast<int64_t*>(userData) += value;
}

// Four entries, two of them with user data, as the log's array holds in a game.
template <typename Array> void InvokeFour(benchmark::State& state)
{
    static Array array;
    static int64_t target = 0;
    if (array.GetCount() == 0)
    {
        array.Register(&Add);
        array.Register(&AddTo, &target);
        array.Register(&AddTwice);
        array.Register(&AddTo, &target);
    }
    for (auto _ : state)
        array.Invoke(1);
    benchmark::DoNotOptimize(target + s_Sum);
}

void BM_InvokeFourCallbacks(benchmark::State& state)
{
    InvokeFour<CallbackArray<int>>(state);
}

void BM_InvokeFourCallbacksPlainCount(benchmark::State& state)
{
    InvokeFour<PlainCountCallbackArray>(state);
}
} // namespace

BENCHMARK(BM_InvokeFourCallbacksPlainCount);
BENCHMARK(BM_InvokeFourCallbacks);
