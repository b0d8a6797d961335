/*
 * Backs the kit's stream interfaces with one memory block, either borrowed for reading or owned
 * and grown by writes. Writing advances m_Length and reading advances m_ReadPosition,
 * independently of each other. Over a borrowed block m_Length stays 0, and its size is held in the
 * capacity.
 */
#include "Modules/Physics/MemoryStream.h"
#include <cstring>
#include "Runtime/Allocator/MemoryMacros.h"

namespace
{
constexpr uint32_t kGrowth = 4096;
constexpr size_t kAlignment = 16;
} // namespace

MemoryStream::MemoryStream(uint8_t* buffer, uint32_t size, MemLabelId label)
    : m_OwnsBuffer(buffer == nullptr), m_Label(label), m_Capacity(static_cast<int32_t>(size)), m_Buffer(buffer)
{
    if (m_OwnsBuffer && size > 0)
        m_Buffer = static_cast<uint8_t*>(VZ_MALLOC_ALIGNED(label, size, kAlignment));
}

MemoryStream::~MemoryStream()
{
    if (m_OwnsBuffer && m_Buffer != nullptr)
        VZ_FREE(m_Label, m_Buffer);
}

uint32_t MemoryStream::write(const void* source, uint32_t count)
{
    // Caller memory is read-only to the stream.
    if (!m_OwnsBuffer)
        return 0;
    // The test is `>=`, so an exact fit grows too: 4000 bytes held plus 96 more in a capacity of
    // 4096 moves to 8192. A write above 4096 bytes adds twice its own size instead.
    if (static_cast<uint64_t>(m_Length) + count >= static_cast<uint64_t>(m_Capacity))
    {
        const uint32_t growth = count <= kGrowth ? kGrowth : 2 * count;
        const uint32_t capacity = static_cast<uint32_t>(m_Capacity) + growth;
        uint8_t* grown = static_cast<uint8_t*>(VZ_MALLOC_ALIGNED(m_Label, capacity, kAlignment));
        if (m_Length > 0)
            std::memcpy(grown, m_Buffer, m_Length);
        if (m_Buffer != nullptr)
            VZ_FREE(m_Label, m_Buffer);
        m_Buffer = grown;
        m_Capacity = static_cast<int32_t>(capacity);
    }
    if (count > 0)
        std::memcpy(m_Buffer + m_Length, source, count);
    m_Length += count;
    return count;
}

uint32_t MemoryStream::read(void* destination, uint32_t count)
{
    const uint32_t available =
        m_Capacity > 0 && m_ReadPosition < static_cast<uint32_t>(m_Capacity) ? m_Capacity - m_ReadPosition : 0;
    // A request past the end is cut short, and the return value tells the kit how many bytes it
    // got, down to 0.
    if (count > available)
        count = available;
    if (count > 0)
        std::memcpy(destination, m_Buffer + m_ReadPosition, count);
    m_ReadPosition += count;
    return count;
}
