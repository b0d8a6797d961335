#include "Runtime/Allocator/RingBufferAllocator.h"
#include "Runtime/Allocator/MemoryMacros.h"

static_assert(sizeof(uint32_t) == 4, "block sizes are 32-bit");

RingBufferAllocator::RingBufferAllocator(uint32_t size, MemLabelId label)
    : m_Capacity((size + 3) & ~uint32_t(3)), m_Label(label)
{
    m_Buffer =
        static_cast<char*>(MallocWithLabelAndOptions(m_Capacity, 16, label, kAllocateOptionNone, __FILE__, __LINE__));
    if (m_Buffer == nullptr)
        m_Capacity = 0; // nothing fits; every request gives null
}

RingBufferAllocator::~RingBufferAllocator()
{
    Collect(false);
    FreeWithLabel(m_Buffer, m_Label);
}

void RingBufferAllocator::Collect(bool force)
{
    while (m_Oldest != nullptr)
    {
        BlockHeader* oldest = Header(m_Oldest);
        if (!oldest->freed && !force)
            return;
        if (m_Oldest == m_Newest)
        {
            m_Oldest = m_Newest = nullptr;
            return;
        }
        m_Oldest = oldest->wrap ? m_Buffer : m_Oldest + oldest->size;
    }
}

void* RingBufferAllocator::Allocate(size_t size)
{
    Collect(false);
    if (size > m_Capacity)
        return nullptr;
    const uint32_t blockSize = (static_cast<uint32_t>(size) + kHeaderSize + 3) & ~uint32_t(3);
    if (blockSize > m_Capacity)
        return nullptr;

    char* block = nullptr;
    if (m_Oldest == nullptr)
    {
        block = m_Buffer;
    }
    else
    {
        char* afterNewest = m_Newest + Header(m_Newest)->size;
        const size_t beforeOldest = static_cast<size_t>(m_Oldest - m_Buffer);
        if (m_Newest < m_Oldest)
        {
            // Wrapped: the only room lies between the newest and the oldest.
            if (afterNewest + blockSize <= m_Oldest)
                block = afterNewest;
        }
        else if (static_cast<size_t>(m_Buffer + m_Capacity - afterNewest) >= blockSize)
        {
            block = afterNewest;
        }
        else if (beforeOldest >= blockSize)
        {
            block = m_Buffer;
        }
        if (block == nullptr)
            return nullptr;
        Header(m_Newest)->wrap = block == m_Buffer ? 1 : 0;
    }

    BlockHeader* header = Header(block);
    header->magic = kMagic;
    header->freed = 0;
    header->wrap = 0;
    header->size = blockSize;
    if (m_Oldest == nullptr)
        m_Oldest = block;
    m_Newest = block;
    return block + kHeaderSize;
}

void RingBufferAllocator::Free(void* ptr)
{
    if (ptr == nullptr)
        return;
    Header(static_cast<char*>(ptr) - kHeaderSize)->freed = 1;
}

bool RingBufferAllocator::IsEmpty()
{
    Collect(false);
    return m_Oldest == nullptr;
}
