/*
 * Keeps a file's content in a table of equally sized blocks, where a null slot stands for zeros.
 * Reads and writes split a position into slot and offset by division and remainder and work block
 * by block. One mutex guards the table and the size; LockData keeps it held until UnlockData, so a
 * successful lock needs exactly one unlock. Bytes past the end in an allocated block are kept
 * zero, which lets the file grow without clearing old blocks.
 */
#include "Runtime/VirtualFileSystem/MultiBlocksMemoryFileData.h"
#include <algorithm>
#include <cstring>
#include "Runtime/Allocator/MemoryMacros.h"

namespace
{
const size_t kInitialBlockSlots = 64;
} // namespace

MultiBlocksMemoryFileData::MultiBlocksMemoryFileData(MemLabelId label, uint64_t blockSize)
    : MemoryFileData(label), m_BlockSize(blockSize != 0 ? blockSize : kDefaultBlockSize), m_Blocks(label), m_Size(0)
{
    m_Blocks.reserve(kInitialBlockSlots);
}

MultiBlocksMemoryFileData::~MultiBlocksMemoryFileData()
{
    FreeBlocksFrom(0);
}

// Asks for null when memory runs out and leaves the bytes uninitialised: the caller must clear or
// overwrite the whole block.
uint8_t* MultiBlocksMemoryFileData::AllocateBlock()
{
    return static_cast<uint8_t*>(MallocWithLabelAndOptions(static_cast<size_t>(m_BlockSize), 16, GetMemoryLabel(),
                                                           kAllocateOptionReturnNullIfOutOfMemory, __FILE__, __LINE__));
}

// The freed slots stay in the table as null; SetDataSize cuts them off afterwards.
void MultiBlocksMemoryFileData::FreeBlocksFrom(size_t first)
{
    for (size_t i = first; i < m_Blocks.size(); ++i)
    {
        FreeWithLabel(m_Blocks[i], GetMemoryLabel());
        m_Blocks[i] = nullptr;
    }
}

bool MultiBlocksMemoryFileData::LockData(void*& data)
{
    m_Mutex.Lock();
    data = nullptr;
    if (m_Size == 0)
        return true;
    // The first block serves only when it exists: a size set without writes has no blocks.
    if (m_Size <= m_BlockSize && !m_Blocks.empty() && m_Blocks[0] != nullptr)
    {
        data = m_Blocks[0];
        return true;
    }
    // Content spread over several blocks, or lying in a block never written, is gathered into a
    // flat copy. Changes made through that copy are dropped at unlock.
    void* copy = MallocWithLabelAndOptions(static_cast<size_t>(m_Size), 16, GetMemoryLabel(),
                                           kAllocateOptionReturnNullIfOutOfMemory, __FILE__, __LINE__);
    if (copy == nullptr)
    {
        // No UnlockData follows a failed lock, so the mutex is released here.
        m_Mutex.Unlock();
        return false;
    }
    // ReadData takes m_Mutex again on this thread, so the mutex has to be recursive.
    ReadData(0, m_Size, copy);
    data = copy;
    return true;
}

void MultiBlocksMemoryFileData::UnlockData(void* data)
{
    // The first block's address tells the two cases of LockData apart: that block belongs to the
    // file, while another non-null pointer is the temporary copy. The test reads the table, so it
    // comes before the mutex is released.
    if (data != nullptr && (m_Blocks.empty() || data != m_Blocks[0]))
        FreeWithLabel(data, GetMemoryLabel());
    m_Mutex.Unlock();
}

uint64_t MultiBlocksMemoryFileData::ReadData(uint64_t position, uint64_t size, void* destination)
{
    Mutex::AutoLock lock(m_Mutex);
    if (position >= m_Size)
        return 0;
    const uint64_t total = std::min(size, m_Size - position);
    uint8_t* out = static_cast<uint8_t*>(destination);
    uint64_t done = 0;
    while (done < total)
    {
        const uint64_t at = position + done;
        const size_t index = static_cast<size_t>(at / m_BlockSize);
        const uint64_t offset = at % m_BlockSize;
        const size_t count = static_cast<size_t>(std::min(total - done, m_BlockSize - offset));
        const uint8_t* block = index < m_Blocks.size() ? m_Blocks[index] : nullptr;
        if (block != nullptr)
            std::memcpy(out + done, block + offset, count);
        else
            std::memset(out + done, 0, count);
        done += count;
    }
    return total;
}

uint64_t MultiBlocksMemoryFileData::WriteData(uint64_t position, uint64_t size, const void* source)
{
    Mutex::AutoLock lock(m_Mutex);
    if (size == 0 || position > UINT64_MAX - size)
        return 0;
    // With 8192-byte blocks, 400 bytes at position 8000 need 8400 / 8192 + 1 = 2 slots: the loop
    // copies 192 bytes into slot 0, then 208 into slot 1. An end exactly on a block boundary gets
    // one spare null slot.
    const uint64_t slots = (position + size) / m_BlockSize + 1;
    if (slots > SIZE_MAX / sizeof(uint8_t*))
        return 0;
    if (slots > m_Blocks.size())
        m_Blocks.resize_with_value(static_cast<size_t>(slots), nullptr);
    if (m_Blocks.size() < slots)
        return 0;

    const uint8_t* in = static_cast<const uint8_t*>(source);
    uint64_t done = 0;
    while (done < size)
    {
        const uint64_t at = position + done;
        const size_t index = static_cast<size_t>(at / m_BlockSize);
        const uint64_t offset = at % m_BlockSize;
        const size_t count = static_cast<size_t>(std::min(size - done, m_BlockSize - offset));
        if (m_Blocks[index] == nullptr)
        {
            m_Blocks[index] = AllocateBlock();
            if (m_Blocks[index] == nullptr)
                break;
            // Unwritten bytes read as zeros; a block this write fills needs no clearing first.
            if (count != m_BlockSize)
                std::memset(m_Blocks[index], 0, static_cast<size_t>(m_BlockSize));
        }
        std::memcpy(m_Blocks[index] + offset, in + done, count);
        done += count;
    }
    // When an allocation fails midway, the size covers just the bytes stored; a write that stored
    // none leaves it alone.
    if (done != 0)
        m_Size = std::max(m_Size, position + done);
    return done;
}

void MultiBlocksMemoryFileData::SetDataSize(uint64_t size)
{
    Mutex::AutoLock lock(m_Mutex);
    const size_t slots = static_cast<size_t>(size / m_BlockSize + 1);
    if (slots < m_Blocks.size())
    {
        // Free first: shortening the table only drops the pointers.
        FreeBlocksFrom(slots);
        m_Blocks.resize_uninitialized(slots);
    }
    else
    {
        m_Blocks.resize_with_value(slots, nullptr);
    }
    // A shrink keeps the last block: clear what lies past the new end, or a later growth would
    // bring the old bytes back instead of zeros.
    uint8_t* last = m_Blocks[slots - 1];
    // Shrinking to 10000 with 8192-byte blocks leaves 2 slots and keep = 1808, so the last 6384
    // bytes of slot 1 are cleared.
    const uint64_t keep = size % m_BlockSize;
    if (size < m_Size && last != nullptr)
        std::memset(last + keep, 0, static_cast<size_t>(m_BlockSize - keep));
    m_Size = size;
}

uint64_t MultiBlocksMemoryFileData::GetDataSize()
{
    Mutex::AutoLock lock(m_Mutex);
    return m_Size;
}

MemoryFileData* MultiBlocksMemoryFileData::Clone()
{
    Mutex::AutoLock lock(m_Mutex);
    MultiBlocksMemoryFileData* copy = VZ_NEW(MultiBlocksMemoryFileData, kMemFile)(kMemFile, m_BlockSize);
    // Slots never written stay null, so the copy is as sparse as its source.
    copy->m_Blocks.resize_with_value(m_Blocks.size(), nullptr);
    for (size_t i = 0; i < m_Blocks.size(); ++i)
    {
        if (m_Blocks[i] == nullptr)
            continue;
        copy->m_Blocks[i] = copy->AllocateBlock();
        if (copy->m_Blocks[i] == nullptr)
        {
            copy->Release();
            return nullptr;
        }
        std::memcpy(copy->m_Blocks[i], m_Blocks[i], static_cast<size_t>(m_BlockSize));
    }
    copy->m_Size = m_Size;
    return copy;
}

size_t MultiBlocksMemoryFileData::CountAllocatedBlocks()
{
    Mutex::AutoLock lock(m_Mutex);
    return static_cast<size_t>(
        std::count_if(m_Blocks.begin(), m_Blocks.end(), [](const uint8_t* block) { return block != nullptr; }));
}
