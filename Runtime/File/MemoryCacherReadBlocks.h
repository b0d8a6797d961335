/*
 * Answers the cache reader interface from blocks that are already in memory, so unlocking a block
 * has nothing to do.
 */
#pragma once
#include "Runtime/File/CacheReaderBase.h"

// A stream already in memory as a table of equal blocks. Owns nothing.
class MemoryCacherReadBlocks : public CacheReaderBase
{
public:
    MemoryCacherReadBlocks(uint8_t** blockTable, int32_t length, uint64_t cacheSize);

    bool DirectRead(void* buffer, uint64_t position, uint64_t size) override;
    bool LockCacheBlock(int32_t block, uint8_t** begin, uint8_t** end) override;
    void UnlockCacheBlock(int32_t) override {}
    uint64_t GetCacheSize() const override { return m_CacheSize; }
    core::string GetPathName() const override;
    uint64_t GetFileLength() const override { return static_cast<uint64_t>(m_Length); }
    void* GetAddressOfMemory() override;

private:
    // Borrowed, so the table must outlive this reader.
    uint8_t** m_Blocks;
    // Must not be negative: GetFileLength casts it to unsigned.
    int64_t m_Length;
    uint64_t m_CacheSize;
};
