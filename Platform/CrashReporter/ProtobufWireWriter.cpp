/*
 * Encodes protobuf fields as varint keys, lengths and raw bytes. The field writers build on
 * WriteFieldKey and WriteVarint, and their output ends in WriteRawBytes, where the descriptor is
 * tested and written to. The returned sizes come from the encoding rather than from what reached
 * the file, so a measuring pass and a writing pass over the same values agree.
 */
#include "Platform/CrashReporter/ProtobufWireWriter.h"
#include <cerrno>
#include <cstring>
#include <unistd.h>

size_t WriteRawBytes(int fd, const void* bytes, size_t size)
{
    if (fd < 0)
        return size;
    const char* cursor = static_cast<const char*>(bytes);
    size_t left = size;
    while (left > 0)
    {
        const ssize_t written = write(fd, cursor, left);
        // The cursor has not moved on an interrupted write, so the retry neither skips nor repeats
        // bytes.
        if (written < 0 && errno == EINTR)
            continue;
        // A full disk loses the rest; the count stays what the layout says, so lengths never drift.
        if (written <= 0)
            break;
        cursor += written;
        left -= static_cast<size_t>(written);
    }
    return size;
}

size_t WriteVarint(int fd, uint64_t value)
{
    // Seven bits go in each byte, so 64 bits need at most ten; 300 becomes 0xAC 0x02.
    uint8_t bytes[10];
    size_t count = 0;
    do
    {
        uint8_t group = static_cast<uint8_t>(value & 0x7F);
        value >>= 7;
        if (value != 0)
            group |= 0x80;
        bytes[count++] = group;
    } while (value != 0);
    return WriteRawBytes(fd, bytes, count);
}

size_t WriteFieldKey(int fd, uint32_t field, ProtobufWireType wireType)
{
    // Field 2, length-delimited, gives (2 << 3) | 2 = 18. Widening first keeps the top bits of a
    // large field number.
    return WriteVarint(fd, (static_cast<uint64_t>(field) << 3) | wireType);
}

size_t WriteStringField(int fd, uint32_t field, const char* text, size_t length)
{
    if (text == nullptr)
        length = 0;
    size_t count = WriteFieldKey(fd, field, kProtobufWireLengthDelimited);
    count += WriteVarint(fd, length);
    if (length > 0)
        count += WriteRawBytes(fd, text, length);
    return count;
}

size_t WriteStringField(int fd, uint32_t field, const char* text)
{
    return WriteStringField(fd, field, text, text != nullptr ? strlen(text) : 0);
}

size_t WriteVarintField(int fd, uint32_t field, uint64_t value)
{
    return WriteFieldKey(fd, field, kProtobufWireVarint) + WriteVarint(fd, value);
}

size_t WriteMessageHeader(int fd, uint32_t field, size_t bodySize)
{
    return WriteFieldKey(fd, field, kProtobufWireLengthDelimited) + WriteVarint(fd, bodySize);
}
