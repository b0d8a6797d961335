#pragma once
#include <cstddef>
#include <cstdint>
#include "Runtime/Allocator/MemoryLabels.h"

// A flat, 64-byte-aligned byte buffer that grows in large steps. Writers append at the end: they
// compute the write range, call Grow when it ends past the capacity, then set the size.
class GrowableBuffer
{
public:
    static constexpr size_t kAlignment = 64;
    enum GrowthMode : int32_t
    {
        kGrowAdd = 0,
        kGrowAddThenDouble = 1,
    };

    GrowableBuffer(MemLabelId label, uint64_t initialCapacity, uint64_t growthStep, int32_t growthMode);
    GrowableBuffer(const GrowableBuffer& other);
    ~GrowableBuffer();
    GrowableBuffer& operator=(const GrowableBuffer&) = delete;

    // Grows until the capacity covers writeEnd. False when the block could not be reallocated;
    // the buffer is then unchanged.
    bool Grow(uint64_t writeOffset, uint64_t writeEnd);

    uint8_t* GetData() { return m_Data; }
    const uint8_t* GetData() const { return m_Data; }
    uint64_t GetCapacity() const { return m_Capacity; }
    uint64_t GetSize() const { return m_Size; }
    void SetSize(uint64_t size) { m_Size = size; }
    uint64_t GetGrowthStep() const { return m_GrowthStep; }
    int32_t GetGrowthMode() const { return m_GrowthMode; }
    MemLabelId GetMemoryLabel() const { return m_Label; }

private:
    MemLabelId m_Label;
    uint8_t* m_Data;
    uint64_t m_Capacity;
    uint64_t m_Size;
    uint64_t m_GrowthStep;
    int32_t m_GrowthMode;
};
