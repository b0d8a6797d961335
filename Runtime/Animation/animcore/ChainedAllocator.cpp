/*
 * Carves allocations out of a linked chain of heap blocks by moving a cursor forward through the
 * newest one. Allocate serves a request from the current block when it fits and otherwise appends
 * a block big enough for it. Reserve appends a block ahead of time, and Reset, which the
 * destructor also runs, frees the chain, so pointers handed out earlier end there.
 */
#include "Runtime/Animation/animcore/ChainedAllocator.h"
#include <algorithm>
#include "Runtime/Allocator/MemoryMacros.h"

namespace animcore
{
namespace memory
{
namespace
{
uintptr_t AlignUp(uintptr_t value, uintptr_t alignment)
{
    // Works by masking low bits, so alignment must be a power of two: 24 at alignment 16 becomes
    // (24 + 15) & ~15 = 32.
    return (value + alignment - 1) & ~(alignment - 1);
}
} // namespace

ChainedAllocator::ChainedAllocator(size_t blockSize, MemLabelId label)
    : m_FirstBlock(nullptr), m_CurrentBlock(nullptr), m_Cursor(0), m_BlockSize(blockSize), m_Label(label)
{
}

ChainedAllocator::~ChainedAllocator()
{
    Reset();
}

ChainedAllocator::Block* ChainedAllocator::NewBlock(size_t capacity, size_t alignment)
{
    const size_t blockAlignment = std::max<size_t>(alignment, 16);
    const size_t header = AlignUp(sizeof(Block), blockAlignment);
    const size_t body = AlignUp(capacity, blockAlignment);
    // Rounding or adding the header can wrap around for huge sizes; a wrapped sum comes out
    // smaller than its operand and is turned into null.
    if (body < capacity || header + body < body)
        return nullptr;
    // Taken at the larger alignment: a 16-aligned block whose data start is rounded up further
    // would end past its allocation by up to the difference.
    void* memory = MallocWithLabelAndOptions(header + body, blockAlignment, m_Label,
                                             kAllocateOptionReturnNullIfOutOfMemory, __FILE__, __LINE__);
    if (memory == nullptr)
        return nullptr;
    Block* block = static_cast<Block*>(memory);
    block->next = nullptr;
    block->capacity = capacity;
    block->dataStart = AlignUp(reinterpret_cast<uintptr_t>(memory) + sizeof(Block), blockAlignment);
    return block;
}

void ChainedAllocator::Append(Block* block)
{
    if (m_FirstBlock == nullptr)
        m_FirstBlock = block;
    else
        m_CurrentBlock->next = block;
    m_CurrentBlock = block;
    m_Cursor = block->dataStart;
}

void* ChainedAllocator::Allocate(size_t size, size_t alignment)
{
    if (alignment == 0)
        alignment = 1;
    if (m_FirstBlock != nullptr)
    {
        const uintptr_t candidate = AlignUp(m_Cursor, alignment);
        const uintptr_t end = m_CurrentBlock->dataStart + m_CurrentBlock->capacity;
        // Comparing with the space left, rather than adding size to candidate, keeps a huge size
        // from overflowing. The first test is needed because alignment alone may push candidate
        // past the end, where the unsigned subtraction would wrap.
        if (candidate <= end && size <= end - candidate)
        {
            m_Cursor = candidate + size;
            return reinterpret_cast<void*>(candidate);
        }
    }
    // The tail of the old block stays unused from here on, since only the newest block is
    // searched.
    Block* block = NewBlock(std::max(m_BlockSize, size), alignment);
    if (block == nullptr)
        return nullptr;
    Append(block);
    m_Cursor = block->dataStart + size;
    return reinterpret_cast<void*>(block->dataStart);
}

void ChainedAllocator::Reserve(size_t size)
{
    if (size == 0)
        return;
    Block* block = NewBlock(m_FirstBlock == nullptr ? size : std::max(m_BlockSize, size), 16);
    if (block != nullptr)
        Append(block);
}

void ChainedAllocator::Reset()
{
    Block* block = m_FirstBlock;
    while (block != nullptr)
    {
        // The link lives inside the block, so it must be read before the block is freed.
        Block* next = block->next;
        FreeWithLabel(block, m_Label);
        block = next;
    }
    m_FirstBlock = nullptr;
    m_CurrentBlock = nullptr;
    m_Cursor = 0;
}

size_t ChainedAllocator::GetBlockCount() const
{
    size_t count = 0;
    for (const Block* block = m_FirstBlock; block != nullptr; block = block->next)
        ++count;
    return count;
}

size_t ChainedAllocator::GetCurrentBlockCapacity() const
{
    return m_CurrentBlock != nullptr ? m_CurrentBlock->capacity : 0;
}
} // namespace memory
} // namespace animcore
