#pragma once
#include <atomic>
#include <cstdint>
#include "Runtime/Allocator/MemoryLabels.h"

// A reference-counted object shared between threads (display lists, property sheets, arguments of
// asynchronous commands). Made with VZ_NEW under the label given here; the count starts at 1 and
// the last Release destroys and frees the object on whichever thread released it.
class ThreadSharedObject
{
public:
    explicit ThreadSharedObject(MemLabelId label) : m_Label(label), m_RefCount(1) {}
    ThreadSharedObject(const ThreadSharedObject&) = delete;
    ThreadSharedObject& operator=(const ThreadSharedObject&) = delete;

    void AddRef() { m_RefCount.fetch_add(1, std::memory_order_relaxed); }
    void Release();
    // Several references at once, as many single calls would take or drop them.
    void AddRef(int32_t count) { m_RefCount.fetch_add(count, std::memory_order_relaxed); }
    void Release(int32_t count);

    // Acquire: an owner that reads 1 sees everything the other holders did before they let go.
    int32_t GetRefCount() const { return m_RefCount.load(std::memory_order_acquire); }
    MemLabelId GetMemoryLabel() const { return m_Label; }

protected:
    virtual ~ThreadSharedObject() {}

private:
    MemLabelId m_Label;
    std::atomic<int32_t> m_RefCount;
};
