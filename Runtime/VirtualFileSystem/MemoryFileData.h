#pragma once
#include <atomic>
#include <cstdint>
#include "Runtime/Allocator/MemoryLabels.h"

// Reference-counted bytes behind memory files: a node of the memory file system, every MemoryFile
// open on it and any caller may hold one reference. The last release destroys the object under the
// label it was allocated with, on whichever thread that happens.
class MemoryFileData
{
public:
    explicit MemoryFileData(MemLabelId label) : m_Label(label), m_RefCount(1) {}
    MemoryFileData(const MemoryFileData&) = delete;
    MemoryFileData& operator=(const MemoryFileData&) = delete;

    void Retain() { m_RefCount.fetch_add(1, std::memory_order_relaxed); }
    void Release();
    int32_t GetRefCount() const { return m_RefCount.load(std::memory_order_acquire); }
    MemLabelId GetMemoryLabel() const { return m_Label; }

    // The whole content as one block, valid until UnlockData. A true answer must be paired with
    // UnlockData: the data stays locked against other readers and writers until then.
    virtual bool LockData(void*& data) = 0;
    virtual void UnlockData(void* data) = 0;
    // Bytes copied.
    virtual uint64_t ReadData(uint64_t position, uint64_t size, void* destination) = 0;
    // Bytes stored.
    virtual uint64_t WriteData(uint64_t position, uint64_t size, const void* source) = 0;
    virtual void SetDataSize(uint64_t size) = 0;
    virtual uint64_t GetDataSize() = 0;
    // An independent copy with reference count 1, or null for kinds that cannot be copied.
    virtual MemoryFileData* Clone() = 0;

protected:
    // Only Release destroys: the object may be shared with other threads.
    virtual ~MemoryFileData() {}

private:
    MemLabelId m_Label;
    std::atomic<int32_t> m_RefCount;
};
