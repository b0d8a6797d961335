#pragma once
#include <cstddef>
#include <cstdint>

namespace Geo
{
// The kit reads and writes through these. Slot order is fixed: destructor, Read, ReadAll, Tell,
// Seek, IsEof, IsOk, Write, then BytesLeft, which our readers use to refuse lengths a file cannot hold.
class IGeoStream
{
public:
    virtual ~IGeoStream() {}
    // Elements read; 0 on failure.
    virtual size_t Read(void* destination, size_t elementSize, size_t count) = 0;
    // True when all count elements arrived.
    virtual bool ReadAll(void* destination, size_t elementSize, size_t count)
    {
        return count == 0 || Read(destination, elementSize, count) == count;
    }
    virtual int64_t Tell() = 0;
    virtual bool Seek(int64_t position) = 0;
    virtual bool IsEof() = 0;
    virtual bool IsOk() = 0;
    virtual size_t Write(const void* source, size_t elementSize, size_t count) = 0;
    // Bytes between the position and the end; -1 when the stream cannot tell.
    virtual int64_t BytesLeft() { return -1; }
};

class IGeoInputStream : public IGeoStream
{
};

// A stream over bytes in memory, for the kit's own tests and tools.
class MemoryInputStream : public IGeoInputStream
{
public:
    MemoryInputStream(const void* data, size_t size) : m_Data(static_cast<const uint8_t*>(data)), m_Size(size) {}

    size_t Read(void* destination, size_t elementSize, size_t count) override;
    int64_t Tell() override { return static_cast<int64_t>(m_Position); }
    bool Seek(int64_t position) override;
    bool IsEof() override { return m_Position >= m_Size; }
    bool IsOk() override { return m_Ok; }
    size_t Write(const void*, size_t, size_t) override { return 0; }
    int64_t BytesLeft() override { return m_Position >= m_Size ? 0 : static_cast<int64_t>(m_Size - m_Position); }

private:
    const uint8_t* m_Data;
    size_t m_Size;
    size_t m_Position = 0;
    bool m_Ok = true;
};

// Whether length more bytes can still come from the stream; an unknown remainder lets them try.
inline bool StreamHolds(IGeoStream& stream, uint64_t length)
{
    const int64_t left = stream.BytesLeft();
    return left < 0 || length <= static_cast<uint64_t>(left);
}
} // namespace Geo
