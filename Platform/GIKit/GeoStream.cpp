/*
 * Copies from a memory block, all or nothing: a read that does not fit copies no bytes and clears
 * m_Ok, which stays cleared.
 */
#include "Platform/GIKit/GeoStream.h"
#include <cstring>

namespace Geo
{
size_t MemoryInputStream::Read(void* destination, size_t elementSize, size_t count)
{
    const size_t total = elementSize * count;
    if (total == 0)
        return 0;
    if (elementSize != 0 && total / elementSize != count)
    {
        m_Ok = false;
        return 0;
    }
    // Seek accepts positions past the end; testing that first keeps the subtraction from wrapping.
    if (m_Position > m_Size || total > m_Size - m_Position)
    {
        m_Position = m_Size;
        m_Ok = false;
        return 0;
    }
    std::memcpy(destination, m_Data + m_Position, total);
    m_Position += total;
    return count;
}

bool MemoryInputStream::Seek(int64_t position)
{
    if (position < 0)
        return false;
    m_Position = static_cast<size_t>(position);
    return true;
}
} // namespace Geo
