#pragma once
#include "Runtime/Threads/Mutex.h"
#include "Runtime/VirtualFileSystem/MemoryFileData.h"

// One contiguous buffer; it can present caller memory as a file without copying it.
class SingleBlockMemoryFileData : public MemoryFileData
{
public:
    // With data and a size the bytes are used in place; takeOwnership hands them over (they must
    // come from the label) and they are freed with this object. Without data, capacity for size
    // bytes is reserved and the content starts empty.
    SingleBlockMemoryFileData(MemLabelId label, void* data, uint64_t size, bool takeOwnership);

    bool LockData(void*& data) override;
    void UnlockData(void* data) override;
    uint64_t ReadData(uint64_t position, uint64_t size, void* destination) override;
    // Over borrowed memory a write is cut at its capacity instead of reallocating memory we do
    // not own.
    uint64_t WriteData(uint64_t position, uint64_t size, const void* source) override;
    void SetDataSize(uint64_t size) override;
    uint64_t GetDataSize() override;
    MemoryFileData* Clone() override;

    uint64_t GetCapacity() const { return m_Capacity; }
    bool OwnsData() const { return m_OwnsData; }

protected:
    ~SingleBlockMemoryFileData() override;

private:
    // Exact when asked, else at least doubling. False when the memory could not be had.
    bool Reserve(uint64_t capacity, bool exact);
    // Bytes between the old end and a new one were never written: they read as zeros.
    void ExtendSize(uint64_t newSize);

    uint8_t* m_Data;
    uint64_t m_Size;
    uint64_t m_Capacity;
    bool m_OwnsData;
    Mutex m_Mutex;
};
