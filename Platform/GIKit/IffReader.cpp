/*
 * Steps through chunks using only the stream's own position, so a caller must consume or skip each
 * payload before reading the next header.
 */
#include "Platform/GIKit/IffReader.h"
#include "Platform/GIKit/GeoStream.h"

namespace Geo
{
bool IffReader::ReadChunkHeader(uint32_t& id, uint32_t& size)
{
    uint32_t words[2];
    if (!m_Stream.ReadAll(words, 4, 2))
        return false;
    id = words[0];
    size = words[1];
    return StreamHolds(m_Stream, size);
}

bool IffReader::ReadWord(uint32_t& value)
{
    return m_Stream.ReadAll(&value, 4, 1);
}

bool IffReader::SkipBytes(uint32_t size)
{
    // Checked here because a stream's Seek may accept a target past its end.
    if (!StreamHolds(m_Stream, size))
        return false;
    return m_Stream.Seek(m_Stream.Tell() + size);
}

int64_t IffReader::Tell() const
{
    return m_Stream.Tell();
}
} // namespace Geo
