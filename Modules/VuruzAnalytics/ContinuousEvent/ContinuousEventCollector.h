#pragma once
#include <atomic>
#include <cstdint>

namespace VuruzEngine
{
namespace Analytics
{
namespace ContinuousEvent
{
// Counted with atomic adds; the last release destroys the object.
class RefCount
{
public:
    virtual ~RefCount() = default;
    void Retain() { m_Count.fetch_add(1, std::memory_order_relaxed); }
    void Release()
    {
        if (m_Count.fetch_sub(1, std::memory_order_acq_rel) == 1)
            delete this;
    }
    int32_t GetRefCount() const { return m_Count.load(std::memory_order_acquire); }

private:
    std::atomic<int32_t> m_Count{1};
};

// What an event samples: one value each time it is asked.
class Collector : public RefCount
{
};

template <typename T> class CollectorT : public Collector
{
public:
    virtual T Collect() = 0;
};

// A native collector: a plain function.
template <typename T> class CollectorFunctorT : public CollectorT<T>
{
public:
    typedef T (*Function)();
    explicit CollectorFunctorT(Function function) : m_Function(function) {}
    T Collect() override { return m_Function(); }

private:
    Function m_Function;
};
} // namespace ContinuousEvent
} // namespace Analytics
} // namespace VuruzEngine
