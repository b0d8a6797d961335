/*
 * Declares the in-memory target a CachedWriter writes to; once CompleteWriting has set the length,
 * the block table can be read back.
 */
#pragma once
#include "Runtime/Allocator/MemoryLabels.h"
#include "Runtime/File/CacheWriterBase.h"
#include "Runtime/Utilities/DynamicArray.h"

// An output stream in memory: 256-byte blocks, owned, allocated under the label.
class BlockMemoryCacheWriter : public CacheWriterBase
{
public:
    // CompleteWriting divides by this with a shift of 8, so the two must change together.
    static constexpr uint64_t kBlockSize = 256;

    explicit BlockMemoryCacheWriter(MemLabelId label);
    ~BlockMemoryCacheWriter() override;
    // A copy would free the same blocks a second time.
    BlockMemoryCacheWriter(const BlockMemoryCacheWriter&) = delete;
    BlockMemoryCacheWriter& operator=(const BlockMemoryCacheWriter&) = delete;

    bool CompleteWriting(uint64_t size) override;
    void LockCacheBlock(int32_t block, uint8_t** begin, uint8_t** end) override;
    void UnlockCacheBlock(int32_t) override { --m_LockCount; }
    uint64_t GetCacheSize() const override { return kBlockSize; }
    core::string GetPathName() const override;
    // Stays 0 until CompleteWriting, however many blocks were locked before.
    uint64_t GetFileLength() const override { return m_Length; }

    // The block table, for a MemoryCacherReadBlocks over what was written.
    uint8_t** GetCacheBlocks() { return m_Blocks.data(); }
    // May count one block more than the data fills, when the length is a multiple of 256.
    size_t GetCacheBlockCount() const { return m_Blocks.size(); }

private:
    uint64_t m_Length;
    int32_t m_LockCount;
    MemLabelId m_Label;
    dynamic_array<uint8_t*> m_Blocks;
};
