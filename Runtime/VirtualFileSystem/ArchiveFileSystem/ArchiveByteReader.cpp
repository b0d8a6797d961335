/*
 * Keeps a position and a limit over either a file or a block of memory and builds typed big-endian
 * reads on top of them. Reads go through ReadRaw, which clamps to the limit and advances the
 * position by what it really got. For a file, the position mirrors the file's own, so nothing else
 * may move the file while a reader is in use.
 */
#include "Runtime/VirtualFileSystem/ArchiveFileSystem/ArchiveByteReader.h"
#include <cstring>
#include "Runtime/VirtualFileSystem/FileAccessor.h"

namespace
{
constexpr size_t kTextReadStep = 64;
}

ArchiveByteReader::ArchiveByteReader(FileAccessor& file, uint64_t limit)
    : m_File(&file), m_Data(nullptr), m_Position(file.Position()), m_Limit(limit)
{
}

// The bytes are not copied: they must outlive the reader.
ArchiveByteReader::ArchiveByteReader(const void* data, size_t size)
    : m_File(nullptr), m_Data(static_cast<const uint8_t*>(data)), m_Position(0), m_Limit(size)
{
}

// Reports a short read through both the result and `got`; ReadText needs the count, the other
// callers the result. A request for zero bytes succeeds even at the limit.
bool ArchiveByteReader::ReadRaw(void* buffer, size_t size, size_t& got)
{
    got = 0;
    const uint64_t wanted = size < Remaining() ? size : Remaining();
    if (wanted == 0)
        return size == 0;
    if (m_File == nullptr)
    {
        std::memcpy(buffer, m_Data + m_Position, static_cast<size_t>(wanted));
        got = static_cast<size_t>(wanted);
    }
    else
    {
        // Short reads are legal for some handlers: keep going until the bytes or the file run out.
        while (got < wanted)
        {
            uint64_t chunk = 0;
            if (!m_File->Read(wanted - got, static_cast<uint8_t*>(buffer) + got, chunk) || chunk == 0)
                break;
            got += static_cast<size_t>(chunk);
        }
    }
    m_Position += got;
    return got == size;
}

bool ArchiveByteReader::ReadBytes(void* buffer, size_t size)
{
    size_t got = 0;
    return ReadRaw(buffer, size, got);
}

bool ArchiveByteReader::ReadU16(uint16_t& value)
{
    uint8_t bytes[2];
    if (!ReadBytes(bytes, sizeof(bytes)))
        return false;
    value = static_cast<uint16_t>((bytes[0] << 8) | bytes[1]);
    return true;
}

bool ArchiveByteReader::ReadU32(uint32_t& value)
{
    uint8_t bytes[4];
    if (!ReadBytes(bytes, sizeof(bytes)))
        return false;
    // The casts come before the shifts because a byte of 0x80 or more, shifted by 24 as an int,
    // would reach the sign bit.
    value = (uint32_t(bytes[0]) << 24) | (uint32_t(bytes[1]) << 16) | (uint32_t(bytes[2]) << 8) | bytes[3];
    return true;
}

bool ArchiveByteReader::ReadU64(uint64_t& value)
{
    uint32_t high = 0;
    uint32_t low = 0;
    if (!ReadU32(high) || !ReadU32(low))
        return false;
    value = (uint64_t(high) << 32) | low;
    return true;
}

bool ArchiveByteReader::Skip(uint64_t size)
{
    // Comparing with Remaining() first also keeps the sum below from wrapping.
    if (size > Remaining())
        return false;
    if (m_File != nullptr && !m_File->Seek(static_cast<int64_t>(m_Position + size), kFileSeekBegin))
        return false;
    m_Position += size;
    return true;
}

bool ArchiveByteReader::SeekTo(uint64_t position)
{
    if (position > m_Limit)
        return false;
    if (m_File != nullptr && !m_File->Seek(static_cast<int64_t>(position), kFileSeekBegin))
        return false;
    m_Position = position;
    return true;
}

bool ArchiveByteReader::ReadText(core::string& text)
{
    text.clear();
    bool anyByte = false;
    char chunk[kTextReadStep];
    for (;;)
    {
        const uint64_t start = m_Position;
        size_t got = 0;
        // The result is ignored on purpose: the last chunk of the data is usually shorter than 64
        // bytes, and `got` tells how much of it counts.
        ReadRaw(chunk, sizeof(chunk), got);
        if (got == 0)
            return anyByte;
        anyByte = true;
        const void* zero = std::memchr(chunk, 0, got);
        if (zero == nullptr)
        {
            text.append(chunk, got);
            continue;
        }
        // Example: a chunk read at 100 with its zero byte at index 5 gives five characters, and
        // the next field starts at 106.
        const size_t length = static_cast<size_t>(static_cast<const char*>(zero) - chunk);
        text.append(chunk, length);
        // The chunk read beyond the zero byte: the next field starts right after it.
        m_Position = start + length + 1;
        return m_File == nullptr || m_File->Seek(static_cast<int64_t>(m_Position), kFileSeekBegin);
    }
}
