#pragma once
#include <cstdint>

namespace Geo
{
class IGeoStream;

// Four ASCII characters as they lie in the file, read as a little-endian word.
constexpr uint32_t IffId(const char (&text)[5])
{
    return uint32_t(uint8_t(text[0])) | uint32_t(uint8_t(text[1])) << 8 | uint32_t(uint8_t(text[2])) << 16 |
           uint32_t(uint8_t(text[3])) << 24;
}

// Chunks of {identifier, size, payload}, read in file order from the kit's stream.
class IffReader
{
public:
    explicit IffReader(IGeoStream& stream) : m_Stream(stream) {}

    // False on a short read or a size the stream cannot hold.
    bool ReadChunkHeader(uint32_t& id, uint32_t& size);
    bool ReadWord(uint32_t& value);
    bool SkipBytes(uint32_t size);
    // The stream position, for payload ends.
    int64_t Tell() const;
    IGeoStream& GetStream() { return m_Stream; }

private:
    IGeoStream& m_Stream;
};
} // namespace Geo
