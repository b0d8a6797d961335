/*
 * Grows a table of separately allocated blocks as they are locked and trims it once the final size
 * is known.
 */
#include "Runtime/File/BlockMemoryCacheWriter.h"
#include "Runtime/Allocator/MemoryMacros.h"

BlockMemoryCacheWriter::BlockMemoryCacheWriter(MemLabelId label)
    : m_Length(0), m_LockCount(0), m_Label(label), m_Blocks(label)
{
    m_Blocks.reserve(256);
}

BlockMemoryCacheWriter::~BlockMemoryCacheWriter()
{
    for (uint8_t* block : m_Blocks)
        FreeWithLabel(block, m_Label);
}

void BlockMemoryCacheWriter::LockCacheBlock(int32_t block, uint8_t** begin, uint8_t** end)
{
    // Fills the table up to the requested index. Growth may move the table but not the blocks, so
    // block pointers handed out earlier stay valid.
    while (m_Blocks.size() < static_cast<size_t>(block) + 1)
        m_Blocks.push_back(static_cast<uint8_t*>(MallocWithLabel(kBlockSize, m_Label, 16, __FILE__, __LINE__)));
    *begin = m_Blocks[block];
    *end = *begin + kBlockSize;
    ++m_LockCount;
}

bool BlockMemoryCacheWriter::CompleteWriting(uint64_t size)
{
    m_Length = size;
    // Size 600 keeps 2 + 1 = 3 blocks; size 512 also keeps 3, the last one empty.
    const size_t keep = static_cast<size_t>(size >> 8) + 1;
    while (m_Blocks.size() > keep)
    {
        FreeWithLabel(m_Blocks.back(), m_Label);
        m_Blocks.pop_back();
    }
    return true;
}

core::string BlockMemoryCacheWriter::GetPathName() const
{
    return core::string("MemoryStream");
}
