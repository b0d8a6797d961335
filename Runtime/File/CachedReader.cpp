#include "Runtime/File/CachedReader.h"
#include <algorithm>
#include "Runtime/File/FileLoadFailure.h"
#include "Runtime/Logging/LogAssert.h"

CachedReader::CachedReader()
    : m_Current(nullptr), m_Begin(nullptr), m_End(nullptr), m_Cacher(nullptr), m_Block(-1), m_CacheSize(0),
      m_RangeStart(0), m_RangeEnd(0), m_OutOfBounds(0), m_ResourceImages{}
{
}

void CachedReader::Reset()
{
    m_Cacher = nullptr;
    m_Block = -1;
    m_OutOfBounds = 0;
    for (ResourceImage*& image : m_ResourceImages)
        image = nullptr;
}

void CachedReader::Init(CacheReaderBase* cacher, uint64_t position, uint64_t size)
{
    m_Cacher = cacher;
    m_CacheSize = cacher->GetCacheSize();
    m_Block = static_cast<int32_t>(position / m_CacheSize);
    m_RangeStart = position;
    m_RangeEnd = position + size;
    const bool valid = m_Cacher->LockCacheBlock(m_Block, &m_Begin, &m_End);
    // Only this first block is clamped to the range end; the range checks guard the others.
    const uint64_t blockStart = static_cast<uint64_t>(m_Block) * m_CacheSize;
    if (m_RangeEnd >= blockStart)
        m_End = std::min(m_End, m_Begin + (m_RangeEnd - blockStart));
    m_Current = m_Begin + (position - blockStart);
    // A reader that was not Reset keeps its flag; it must not read the new block either.
    if (m_OutOfBounds)
        m_End = m_Begin;
    else if (!valid)
        RaiseOutOfBounds();
    LockBlockAt(position);
}

uint64_t CachedReader::End()
{
    const uint64_t position = GetPosition();
    CheckRange(position, 0);
    m_Cacher->UnlockCacheBlock(m_Block);
    m_Block = -1;
    return position;
}

void CachedReader::RaiseOutOfBounds()
{
    DebugStringToFile(("The file '" + m_Cacher->GetPathName() +
                       "' is corrupted! Remove it and launch vuruz again!\n[Position out of bounds!]")
                          .c_str(),
                      "", 0, kLogModeError);
    ReportFileLoadFailed(m_Cacher->GetPathName().c_str());
    m_OutOfBounds = 1;
    // An empty window sends every later read, ReadAt included, to the slow path, which yields zeros;
    // current is kept so that the position stays what it was.
    m_End = m_Begin;
}

size_t CachedReader::AcceptStoredCount(int32_t count, uint64_t position, uint64_t elementSize)
{
    if (count <= 0)
        return 0;
    const uint64_t remaining = GetRemainingBytes(position);
    if (static_cast<uint64_t>(count) * elementSize <= remaining)
        return static_cast<size_t>(count);
    // One past what is left: the corrupted-file message, and zeros from now on.
    CheckRange(position, remaining + 1);
    return 0;
}

void CachedReader::CheckRange(uint64_t position, uint64_t size)
{
    if (m_OutOfBounds)
        return;
    const uint64_t end = position + size;
    // Each broken rule reports on its own, as the callers' logs expect.
    if (end > m_Cacher->GetFileLength())
        RaiseOutOfBounds();
    if (end > m_RangeEnd)
        RaiseOutOfBounds();
    if (position < m_RangeStart)
        RaiseOutOfBounds();
}

bool CachedReader::LockBlock(int32_t block)
{
    m_Cacher->UnlockCacheBlock(m_Block);
    m_Block = block;
    return m_Cacher->LockCacheBlock(block, &m_Begin, &m_End);
}

void CachedReader::LockBlockAt(uint64_t position)
{
    CheckRange(position, 0);
    if (m_OutOfBounds)
        return;
    const int32_t block = static_cast<int32_t>(position / m_CacheSize);
    bool valid = true;
    if (block != m_Block)
        valid = LockBlock(block);
    m_Current = m_Begin + (position - static_cast<uint64_t>(block) * m_CacheSize);
    // A block whose bytes could not be read is never served as data.
    if (!valid)
        RaiseOutOfBounds();
}

void CachedReader::Read(void* buffer, uint64_t size)
{
    uint8_t* out = static_cast<uint8_t*>(buffer);
    const uint64_t position = GetPosition();
    CheckRange(position, size);
    if (!m_OutOfBounds)
    {
        LockBlockAt(position);
        const uint64_t head =
            m_End > m_Current ? std::min(size, static_cast<uint64_t>(m_End - m_Current)) : 0;
        if (!m_OutOfBounds)
        {
            std::memcpy(out, m_Current, head);
            if (head == size)
            {
                m_Current += size;
                return;
            }
            // The tail's block is the one after the head's, also when the value ends exactly on its
            // end: the block of position + size would then be one too far.
            const uint64_t tailStart = position + head;
            LockBlockAt(tailStart);
            const uint64_t tail = size - head;
            // The tail must continue exactly where the first block's bytes ended; a block shorter
            // than the stream claims is treated like any broken read.
            const bool joins = tailStart == static_cast<uint64_t>(m_Block) * m_CacheSize &&
                               static_cast<uint64_t>(m_End - m_Begin) >= tail;
            if (!m_OutOfBounds && joins)
            {
                std::memcpy(out + head, m_Begin, tail);
                m_Current = m_Begin + tail;
                return;
            }
            if (!m_OutOfBounds)
                RaiseOutOfBounds();
        }
    }
    std::memset(out, 0, size);
}

void CachedReader::ReadAtSlow(void* buffer, uint64_t size, uint64_t position)
{
    CheckRange(position, size);
    if (m_OutOfBounds)
    {
        std::memset(buffer, 0, size);
        return;
    }
    LockBlockAt(position);
    Read(buffer, size);
}

void CachedReader::ReadRange(void* buffer, uint64_t size)
{
    uint8_t* out = static_cast<uint8_t*>(buffer);
    if (m_Current + size <= m_End)
    {
        std::memcpy(out, m_Current, size);
        m_Current += size;
        return;
    }
    uint64_t position = GetPosition();
    CheckRange(position, size);
    if (m_OutOfBounds)
    {
        std::memset(out, 0, size);
        return;
    }
    uint8_t* const start = out;
    const uint64_t total = size;
    if (position % m_CacheSize != 0)
    {
        const uint64_t head = std::min(m_CacheSize * (position / m_CacheSize + 1) - position, size);
        Read(out, head);
        out += head;
        position += head;
        size -= head;
    }
    const uint64_t blocks = (std::min(m_Cacher->GetFileLength(), position + size) - position) / m_CacheSize;
    if (blocks > 0 && !m_OutOfBounds)
    {
        const uint64_t bytes = blocks * m_CacheSize;
        if (!m_Cacher->DirectRead(out, position, bytes))
            RaiseOutOfBounds();
        // Current may now lie beyond the locked block; the next access re-locks through the slow path.
        m_Current += bytes;
        out += bytes;
        size -= bytes;
    }
    while (size > 0 && !m_OutOfBounds)
    {
        const uint64_t chunk = std::min(m_CacheSize, size);
        Read(out, chunk);
        out += chunk;
        size -= chunk;
    }
    if (m_OutOfBounds)
        std::memset(start, 0, total);
}

void CachedReader::Skip(uint64_t size)
{
    if (m_Current + size <= m_End)
        m_Current += size;
    else if (m_OutOfBounds)
        m_Current += size;
    else
        LockBlockAt(GetPosition() + size);
}

void CachedReader::Align4()
{
    const uint32_t offset = static_cast<uint32_t>(m_Current - m_Begin);
    const uint32_t aligned = (offset + 3) & ~3u;
    // Padding cut off at the range's end is no error, but the position stays inside the range.
    const uint64_t room = m_RangeEnd > GetPosition() ? m_RangeEnd - GetPosition() : 0;
    m_Current += std::min<uint64_t>(aligned - offset, room);
}

void CachedReader::SetResourceImages(ResourceImage* const* images)
{
    for (int i = 0; i < kResourceImageCount; ++i)
        m_ResourceImages[i] = images != nullptr ? images[i] : nullptr;
}
