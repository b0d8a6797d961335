#include "Runtime/File/CachedWriter.h"
#include <algorithm>

CachedWriter::CachedWriter() : m_Current(nullptr), m_Begin(nullptr), m_End(nullptr), m_Block(-1), m_Cacher(nullptr)
{
}

void CachedWriter::InitWrite(CacheWriterBase* cacher)
{
    m_Cacher = cacher;
    m_Block = 0;
    m_Cacher->LockCacheBlock(0, &m_Begin, &m_End);
    m_Current = m_Begin;
}

void CachedWriter::Write(const void* data, uint64_t size)
{
    const uint8_t* in = static_cast<const uint8_t*>(data);
    const uint64_t position = GetPosition();
    const uint64_t fits = m_End > m_Current ? std::min<uint64_t>(size, static_cast<uint64_t>(m_End - m_Current)) : 0;
    std::memcpy(m_Current, in, fits);
    if (fits < size)
    {
        // The rest starts the next block, even when it fills that block exactly: the block of
        // position + size would then be one too far.
        SwitchBlock(position + fits);
        std::memcpy(m_Current, in + fits, size - fits);
    }
    // A write that ends on a border moves on to the next block, as the fast path expects.
    SwitchBlock(position + size);
}

void CachedWriter::SwitchBlock(uint64_t position)
{
    const uint64_t cacheSize = m_Cacher->GetCacheSize();
    const int32_t block = static_cast<int32_t>(position / cacheSize);
    if (block != m_Block)
    {
        m_Cacher->UnlockCacheBlock(m_Block);
        m_Block = block;
        m_Cacher->LockCacheBlock(block, &m_Begin, &m_End);
    }
    m_Current = m_Begin + (position - static_cast<uint64_t>(block) * cacheSize);
}

void CachedWriter::WriteRange(const void* data, uint64_t size)
{
    if (m_Current + size < m_End)
    {
        std::memcpy(m_Current, data, size);
        m_Current += size;
        return;
    }
    const uint8_t* in = static_cast<const uint8_t*>(data);
    const uint64_t cacheSize = m_Cacher->GetCacheSize();
    while (size > 0)
    {
        const uint64_t chunk = std::min(cacheSize, size);
        Write(in, chunk);
        in += chunk;
        size -= chunk;
    }
}

void CachedWriter::Align4()
{
    const uint32_t offset = static_cast<uint32_t>(m_Current - m_Begin);
    const uint32_t pad = ((offset + 3) & ~3u) - offset;
    const uint8_t zero = 0;
    for (uint32_t i = 0; i < pad; ++i)
        Write(zero);
}

bool CachedWriter::CompleteWriting()
{
    m_Cacher->UnlockCacheBlock(m_Block);
    return m_Cacher->CompleteWriting(GetPosition());
}
