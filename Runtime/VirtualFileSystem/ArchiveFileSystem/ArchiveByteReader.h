#pragma once
#include <cstddef>
#include <cstdint>
#include "Runtime/Utilities/CoreString.h"

class FileAccessor;

// Reads the big-endian fields of archive headers, block lists and directories, from an open file
// or from memory, never past a limit. Counts read from the bytes are checked against Remaining()
// before anything is reserved for them.
class ArchiveByteReader
{
public:
    // From the file's current position up to the absolute file position `limit`.
    ArchiveByteReader(FileAccessor& file, uint64_t limit);
    ArchiveByteReader(const void* data, size_t size);
    ArchiveByteReader(const ArchiveByteReader&) = delete;
    ArchiveByteReader& operator=(const ArchiveByteReader&) = delete;

    // Each fails when fewer bytes remain or the file read fails.
    bool ReadBytes(void* buffer, size_t size);
    bool ReadU16(uint16_t& value);
    bool ReadU32(uint32_t& value);
    bool ReadU64(uint64_t& value);
    bool Skip(uint64_t size);
    // To a position as Position() counts them; false past the limit or when the file cannot seek.
    bool SeekTo(uint64_t position);
    // Up to a zero byte, which is consumed. A text cut by the end of the bytes is taken as it is,
    // provided at least one byte was there.
    bool ReadText(core::string& text);

    // File readers: the absolute file position; memory readers: the offset into the bytes.
    uint64_t Position() const { return m_Position; }
    uint64_t Remaining() const { return m_Limit > m_Position ? m_Limit - m_Position : 0; }

private:
    bool ReadRaw(void* buffer, size_t size, size_t& got);

    FileAccessor* m_File;
    const uint8_t* m_Data;
    uint64_t m_Position;
    uint64_t m_Limit;
};
