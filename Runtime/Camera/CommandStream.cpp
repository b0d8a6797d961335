/*
 * Packs commands into one aligned block that is replaced by a larger one when full. Offsets are
 * rounded up from the block's start, so a reader must apply the same rounding to find a payload.
 * Growing or copying into a stream frees its old block, which ends the life of pointers taken from
 * it.
 */
#include "Runtime/Camera/CommandStream.h"
#include <algorithm>
#include <cstring>
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Camera/RenderCommandLayouts.h"

CommandStream::CommandStream(MemLabelId label)
    : m_Label(label), m_Data(nullptr), m_Capacity(kInitialCapacity), m_Used(0), m_GrowthStep(kGrowthStep),
      m_GrowthMode(0)
{
    m_Data = static_cast<uint8_t*>(VZ_MALLOC_ALIGNED(m_Label, m_Capacity, kBlockAlignment));
}

CommandStream::~CommandStream()
{
    VZ_FREE(m_Label, m_Data);
}

void CommandStream::CopyFrom(const CommandStream& other)
{
    // The new block is filled before the old one is freed, so copying a stream onto itself works.
    // The free must also come before the label changes, since the old block belongs to the old
    // label.
    uint8_t* data = static_cast<uint8_t*>(VZ_MALLOC_ALIGNED(other.m_Label, other.m_Capacity, kBlockAlignment));
    std::memcpy(data, other.m_Data, other.m_Used);
    VZ_FREE(m_Label, m_Data);
    m_Label = other.m_Label;
    m_Data = data;
    m_Capacity = other.m_Capacity;
    m_Used = other.m_Used;
    m_GrowthStep = other.m_GrowthStep;
    m_GrowthMode = other.m_GrowthMode;
}

void CommandStream::WriteCommand(int32_t id, const void* payload, uint32_t payloadSize)
{
    Append(&id, sizeof(id), 4);
    // No padding is written for an empty payload, so the next id follows directly.
    if (payloadSize == 0)
        return;
    // Ids outside the table are only written by tests of the reader; they get 4-byte alignment.
    const uint32_t alignment = id >= 0 && id < kRenderCommandCount ? GetRenderCommandLayout(id).alignment : 4;
    Append(payload, payloadSize, alignment);
}

void CommandStream::Append(const void* bytes, uint32_t size, uint32_t alignment)
{
    // Rounds up to the alignment, which must be a power of two. With 20 bytes used and alignment
    // 8, offset is (20 + 7) & ~7 = 24, leaving a gap of 4 bytes.
    const uint32_t offset = (m_Used + alignment - 1) & ~(alignment - 1);
    const uint32_t end = offset + size;
    // Grow counts the item but not the gap, so a second pass can be needed.
    while (m_Capacity < end)
        Grow(size);
    // The alignment gap may follow earlier bytes of another command: keep it zeroed for copies.
    std::memset(m_Data + m_Used, 0, offset - m_Used);
    std::memcpy(m_Data + offset, bytes, size);
    m_Used = end;
}

void CommandStream::Grow(uint32_t itemSize)
{
    // From 256 bytes, a 100-byte item gives 256 + 8192 = 8448, or 16896 in mode 1.
    uint32_t capacity = m_Capacity + std::max(m_GrowthStep, itemSize);
    if (m_GrowthMode == 1)
        capacity *= 2;
    uint8_t* data = static_cast<uint8_t*>(VZ_MALLOC_ALIGNED(m_Label, capacity, kBlockAlignment));
    std::memcpy(data, m_Data, m_Used);
    VZ_FREE(m_Label, m_Data);
    m_Data = data;
    m_Capacity = capacity;
}
