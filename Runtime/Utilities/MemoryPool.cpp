/*
 * Serves fixed-size elements from large blocks and keeps a process-wide list of registered pools.
 * Free elements form a linked list stored in their own memory: allocation pops the head, release
 * pushes onto it, and a new block is threaded in only when the list is empty. The list of pools is
 * created by the static initialisers or by the first registration, whichever comes first.
 */
#include "Runtime/Utilities/MemoryPool.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Utilities/Format.h"
#include "Runtime/Utilities/RegisterStaticInitialization.h"

namespace
{
// Constant-initialised, so it is already null when static constructors in other files register
// pools.
dynamic_array<MemoryPool*>* s_MemoryPools = nullptr;

void CreateMemoryPoolList(void*)
{
    // Without this check the static initialiser would replace a list that early pools had already
    // joined.
    if (s_MemoryPools == nullptr)
        s_MemoryPools = VZ_NEW(dynamic_array<MemoryPool*>, kMemPoolAlloc)(kMemPoolAlloc);
}

void DestroyMemoryPoolList(void*)
{
    VZ_DELETE(s_MemoryPools, kMemPoolAlloc);
    s_MemoryPools = nullptr;
}

StaticInitRegistration s_MemoryPoolListRegistration(&CreateMemoryPoolList, &DestroyMemoryPoolList);

void PostPoolError(const char* message, int line)
{
    DebugStringToFile(message, __FILE__, line, kLogModeError);
}
} // namespace

void RegisterMemoryPool(MemoryPool* pool)
{
    // A pool made before start-up has run the initialisers still gets listed.
    CreateMemoryPoolList(nullptr);
    s_MemoryPools->push_back(pool);
}

const dynamic_array<MemoryPool*>* GetRegisteredMemoryPools()
{
    return s_MemoryPools;
}

// No block is allocated until the first request. Element size is raised to hold a link and block
// size is rounded up to the granularity: 5000 becomes 8192, which gives 170 elements of 48 bytes
// and 32 unused bytes. The count is computed from the adjusted members, so they must stay declared
// before it.
MemoryPool::MemoryPool(MemLabelId label, bool, const char*, uint32_t elementSize, uint32_t blockSize,
                       uint32_t alignment)
    : m_ElementSize(elementSize < kMinElementSize ? kMinElementSize : elementSize),
      m_BlockSize((blockSize + kBlockGranularity - 1) / kBlockGranularity * kBlockGranularity),
      m_ElementsPerBlock(m_BlockSize / m_ElementSize), m_Blocks(label), m_FreeList(nullptr), m_CanGrow(true),
      m_Alignment(alignment), m_Label(label)
{
}

MemoryPool::~MemoryPool()
{
    // Frees raw memory without running element destructors; pointers handed out earlier become
    // invalid.
    for (void* block : m_Blocks)
        VZ_FREE(m_Label, block);
    m_Blocks.clear_dealloc();
}

void* MemoryPool::Allocate(size_t size)
{
    if (size > m_ElementSize)
    {
        PostPoolError(FormatString("requested larger amount than block size! requested: %d, blocksize: %d",
                                   static_cast<int>(size), static_cast<int>(m_ElementSize))
                          .c_str(),
                      147);
        return nullptr;
    }
    // A block that cannot hold one element would thread nothing and leave the head on raw memory.
    if (m_ElementsPerBlock == 0)
    {
        PostPoolError(FormatString("requested larger amount than block size! requested: %d, blocksize: %d",
                                   static_cast<int>(m_ElementSize), static_cast<int>(m_BlockSize))
                          .c_str(),
                      147);
        return nullptr;
    }
    if (m_FreeList == nullptr && !AddBlock())
        return nullptr;

    // The element still contains its old link, so callers must initialise the memory themselves.
    FreeElement* element = m_FreeList;
    m_FreeList = element->next;
    return element;
}

void MemoryPool::Deallocate(void* element)
{
    if (element == nullptr)
        return;
    FreeElement* freed = static_cast<FreeElement*>(element);
    // The link overwrites the element's first bytes. The element must come from this pool and not
    // be free already, or the list would loop and hand it out twice.
    freed->next = m_FreeList;
    m_FreeList = freed;
}

bool MemoryPool::AddBlock()
{
    if (!m_CanGrow)
        return false;
    char* block = static_cast<char*>(MallocWithLabelAndOptions(
        m_BlockSize, m_Alignment, m_Label, kAllocateOptionReturnNullIfOutOfMemory, __FILE__, __LINE__));
    if (block == nullptr)
    {
        PostPoolError("out of memory!", 123);
        return false;
    }
    m_Blocks.push_back(block);

    // Thread back to front so the block's first element ends up at the head.
    FreeElement* head = m_FreeList;
    // With four 1024-byte elements this visits offsets 3072, 2048, 1024 and 0, so a new block is
    // handed out in ascending order. Counting down to 1 keeps the unsigned index from wrapping.
    for (uint32_t i = m_ElementsPerBlock; i > 0; --i)
    {
        FreeElement* element = reinterpret_cast<FreeElement*>(block + static_cast<size_t>(i - 1) * m_ElementSize);
        element->next = head;
        head = element;
    }
    m_FreeList = head;
    return true;
}
