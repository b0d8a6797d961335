/*
 * Serves the kit's reads and writes at a running position through one 4096-byte window, and turns
 * to direct file calls for requests the window cannot take. m_WindowStart and m_WindowFill say
 * which file bytes the window holds, and reads and writes share it. Written bytes may stay in the
 * window until a later Write needs room or Flush is called; the destructor does not flush. A
 * failed transfer clears m_Ok, which nothing here sets again.
 */
#include "Runtime/GI/Enlighten/VuruzGeoStream.h"
#include <algorithm>
#include <cstring>
#include "Runtime/VirtualFileSystem/FileAccessor.h"

namespace
{
// Keeps each file call well inside what every I/O layer takes in one go.
constexpr uint64_t kMaxPiece = uint64_t(1) << 29;

// Moves total bytes between the file at position and memory in pieces; false when a piece moves
// nothing, whatever the file layer answered: past the end a layer may report success with zero bytes,
// and retrying would never finish.
template <class Byte, class Transfer>
bool TransferDirectly(uint64_t& position, Byte* memory, uint64_t total, Transfer transfer)
{
    while (total > 0)
    {
        const uint64_t piece = std::min(total, kMaxPiece);
        uint64_t moved = 0;
        transfer(position, piece, memory, moved);
        if (moved == 0 || moved > piece)
            return false;
        position += moved;
        memory += moved;
        total -= moved;
    }
    return true;
}

} // namespace

bool VuruzGeoStream::RequestedBytes(size_t elementSize, size_t count, uint64_t& total)
{
    total = uint64_t(elementSize) * uint64_t(count);
    // Dividing back exposes a wrap: 8 * 2^61 comes out as 0, and 0 / 8 is not 2^61.
    if (elementSize != 0 && total / elementSize != count)
    {
        // A size that wraps names no real range of the file.
        m_Ok = false;
        return false;
    }
    return total != 0;
}

VuruzGeoStream::VuruzGeoStream(FileAccessor& accessor)
    : m_Accessor(&accessor), m_Ok(true), m_Eof(false), m_Position(0), m_WindowStart(0), m_WindowFill(0),
      m_FileSize(accessor.GetSize())
{
}

bool VuruzGeoStream::WindowHolds(uint64_t total) const
{
    // The two range tests come first because the subtractions are unsigned and would wrap for a
    // position outside the window.
    return m_Position >= m_WindowStart && m_Position - m_WindowStart <= m_WindowFill &&
           total <= m_WindowFill - (m_Position - m_WindowStart);
}

bool VuruzGeoStream::WindowTakes(uint64_t total) const
{
    // Measured against the window's capacity, not its fill, so a write may extend the fill but
    // cannot leave a gap behind it.
    return m_Position >= m_WindowStart && m_Position - m_WindowStart <= m_WindowFill &&
           total <= kWindowSize - (m_Position - m_WindowStart);
}

size_t VuruzGeoStream::Read(void* destination, size_t elementSize, size_t count)
{
    uint64_t total = 0;
    if (!RequestedBytes(elementSize, count, total))
        return 0;
    if (!WindowHolds(total))
    {
        const uint64_t aligned = m_Position & ~uint64_t(kWindowSize - 1);
        // The refill starts on a 4096 boundary and is used when the request ends within that
        // block: at position 5000 the block is 4096 to 8192, so 100 bytes go through it and 4000
        // bytes, ending at 9000, do not.
        if (m_Position + total <= aligned + kWindowSize)
        {
            uint64_t bytesRead = 0;
            if (!m_Accessor->ReadAt(aligned, kWindowSize, m_Window, bytesRead))
            {
                m_WindowFill = 0;
                m_Ok = false;
                return 0;
            }
            m_WindowStart = aligned;
            m_WindowFill = std::min<uint64_t>(bytesRead, kWindowSize);
        }
    }
    // Tested again because a refill near the end of the file can come back short; such a request
    // goes on to the direct path.
    if (WindowHolds(total))
    {
        std::memcpy(destination, m_Window + (m_Position - m_WindowStart), size_t(total));
        m_Position += total;
        return count;
    }
    FileAccessor& accessor = *m_Accessor;
    if (!TransferDirectly(m_Position, static_cast<uint8_t*>(destination), total,
                          [&](uint64_t at, uint64_t size, uint8_t* memory, uint64_t& moved) {
                              accessor.ReadAt(at, size, memory, moved);
                          }))
    {
        m_Ok = false;
        return 0;
    }
    m_Eof = true;
    return count;
}

bool VuruzGeoStream::Seek(int64_t position)
{
    m_Position = static_cast<uint64_t>(position);
    return true;
}

int64_t VuruzGeoStream::BytesLeft()
{
    return m_Position >= m_FileSize ? 0 : static_cast<int64_t>(m_FileSize - m_Position);
}

bool VuruzGeoStream::Flush()
{
    if (m_WindowFill == 0)
        return true;
    uint64_t written = 0;
    const bool ok = m_Accessor->WriteAt(m_WindowStart, m_WindowFill, m_Window, written) && written == m_WindowFill;
    // The window is emptied whether or not the write succeeded, so failed bytes are not sent
    // again.
    m_WindowStart += m_WindowFill;
    m_WindowFill = 0;
    return ok;
}

size_t VuruzGeoStream::Write(const void* source, size_t elementSize, size_t count)
{
    uint64_t total = 0;
    if (!RequestedBytes(elementSize, count, total))
        return 0;
    if (!WindowTakes(total))
    {
        if (!Flush())
        {
            m_Ok = false;
            return 0;
        }
        // After the flush the window starts at the position, so up to 4096 bytes fit. Larger
        // writes go straight to the file, behind the pending bytes just sent.
        m_WindowStart = m_Position;
    }
    if (WindowTakes(total))
    {
        const uint64_t offset = m_Position - m_WindowStart;
        std::memcpy(m_Window + offset, source, size_t(total));
        // A write after seeking back inside the window may end before the current fill, which must
        // not shrink.
        m_WindowFill = std::max(m_WindowFill, offset + total);
        m_Position += total;
        if (m_Position > m_FileSize)
            m_FileSize = m_Position;
        return count;
    }
    FileAccessor& accessor = *m_Accessor;
    if (!TransferDirectly(m_Position, static_cast<const uint8_t*>(source), total,
                          [&](uint64_t at, uint64_t size, const uint8_t* memory, uint64_t& moved) {
                              accessor.WriteAt(at, size, memory, moved);
                          }))
    {
        m_Ok = false;
        return 0;
    }
    m_WindowStart = m_Position;
    if (m_Position > m_FileSize)
        m_FileSize = m_Position;
    return count;
}
