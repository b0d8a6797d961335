/*
 * Reads a stream from a table of memory blocks, such as the one BlockMemoryCacheWriter builds.
 * LockCacheBlock points straight into a block without copying, and DirectRead copies across blocks
 * by locking them in turn.
 */
#include "Runtime/File/MemoryCacherReadBlocks.h"
#include <algorithm>
#include <cstring>

MemoryCacherReadBlocks::MemoryCacherReadBlocks(uint8_t** blockTable, int32_t length, uint64_t cacheSize)
    : m_Blocks(blockTable), m_Length(length), m_CacheSize(cacheSize)
{
}

bool MemoryCacherReadBlocks::LockCacheBlock(int32_t block, uint8_t** begin, uint8_t** end)
{
    const int64_t start = static_cast<int64_t>(block) * static_cast<int64_t>(m_CacheSize);
    if (block < 0 || start >= m_Length)
    {
        // Past the last block: the table has no entry to touch, so hand out an empty block at the
        // stream's end. The cursor's range checks refuse any read there.
        static uint8_t s_Empty;
        *begin = *end = &s_Empty;
        return true;
    }
    *begin = m_Blocks[block];
    // With length 600 and 256-byte blocks, block 2 starts at 512 and offers 88 bytes.
    const int32_t available =
        std::min(static_cast<int32_t>(m_CacheSize), static_cast<int32_t>(m_Length - start));
    *end = *begin + available;
    return true;
}

bool MemoryCacherReadBlocks::DirectRead(void* buffer, uint64_t position, uint64_t size)
{
    // Without this, position + size - 1 would wrap around at position 0.
    if (size == 0)
        return true;
    uint8_t* out = static_cast<uint8_t*>(buffer);
    uint64_t remaining = size;
    uint64_t offset = position % m_CacheSize;
    const int32_t last = static_cast<int32_t>((position + size - 1) / m_CacheSize);
    // Position 200 and size 400 in 256-byte blocks copy 56, 256 and 88 bytes from blocks 0 to 2.
    for (int32_t i = static_cast<int32_t>(position / m_CacheSize); i <= last && remaining > 0; ++i)
    {
        uint8_t* begin;
        uint8_t* end;
        LockCacheBlock(i, &begin, &end);
        const uint64_t inBlock = static_cast<uint64_t>(end - begin);
        // The comparison keeps the unsigned subtraction from wrapping when the block ends before
        // the offset.
        const uint64_t count = inBlock > offset ? std::min(remaining, inBlock - offset) : 0;
        std::memcpy(out, begin + offset, count);
        UnlockCacheBlock(i);
        out += count;
        remaining -= count;
        offset = 0;
    }
    // Bytes past the stream's end are never copied, so such a request leaves a remainder and
    // fails.
    return remaining == 0;
}

core::string MemoryCacherReadBlocks::GetPathName() const
{
    return core::string("none");
}

void* MemoryCacherReadBlocks::GetAddressOfMemory()
{
    return m_Blocks[0];
}
