/*
 * Owns one aligned block that is allocated up front, deep-copied by the copy constructor and
 * enlarged by Grow. Grow changes the capacity only; the size stays with the writer.
 */
#include "Runtime/Utilities/GrowableBuffer.h"
#include <cstring>
#include "Runtime/Allocator/MemoryMacros.h"

namespace
{
uint8_t* AllocateBlock(uint64_t capacity, MemLabelId label)
{
    if (capacity == 0)
        return nullptr;
    return static_cast<uint8_t*>(
        MallocWithLabel(static_cast<size_t>(capacity), label, GrowableBuffer::kAlignment, __FILE__, __LINE__));
}
} // namespace

// The capacity is derived from m_Data, so m_Data must stay declared before it. A failed allocation
// leaves an empty buffer of capacity 0.
GrowableBuffer::GrowableBuffer(MemLabelId label, uint64_t initialCapacity, uint64_t growthStep, int32_t growthMode)
    : m_Label(label), m_Data(AllocateBlock(initialCapacity, label)), m_Capacity(m_Data != nullptr ? initialCapacity : 0),
      m_Size(0), m_GrowthStep(growthStep), m_GrowthMode(growthMode)
{
}

GrowableBuffer::GrowableBuffer(const GrowableBuffer& other)
    : m_Label(other.m_Label), m_Data(AllocateBlock(other.m_Capacity, other.m_Label)),
      m_Capacity(m_Data != nullptr ? other.m_Capacity : 0), m_Size(m_Data != nullptr ? other.m_Size : 0),
      m_GrowthStep(other.m_GrowthStep), m_GrowthMode(other.m_GrowthMode)
{
    if (m_Size != 0)
        std::memcpy(m_Data, other.m_Data, static_cast<size_t>(m_Size));
}

GrowableBuffer::~GrowableBuffer()
{
    if (m_Data != nullptr)
        VZ_FREE(m_Label, m_Data);
}

bool GrowableBuffer::Grow(uint64_t writeOffset, uint64_t writeEnd)
{
    const uint64_t writeLength = writeEnd > writeOffset ? writeEnd - writeOffset : 0;
    const uint64_t step = writeLength > m_GrowthStep ? writeLength : m_GrowthStep;
    uint64_t capacity = m_Capacity;
    // A step smaller than the write plus its alignment padding needs more than one round.
    do
    {
        // With capacity 100, step 50 and kGrowAdd, a write from 128 to 188 steps by 60: 160 is too
        // small, 220 fits.
        capacity += step;
        if (m_GrowthMode == kGrowAddThenDouble)
            capacity *= 2;
        // With no step, adding gains nothing; jumping to the write's end keeps the loop from
        // running forever.
        if (step == 0 && capacity < writeEnd)
            capacity = writeEnd;
    } while (capacity < writeEnd);

    void* data = ReallocWithLabel(m_Data, static_cast<size_t>(capacity), kAlignment, m_Label,
                                  kAllocateOptionNone, __FILE__, __LINE__);
    if (data == nullptr)
        return false;
    // Members change only after success, so a failure keeps the old block.
    m_Data = static_cast<uint8_t*>(data);
    m_Capacity = capacity;
    return true;
}
