#include "Modules/Physics2D/Solver/p2StackAllocator.h"
#include "Modules/Physics2D/Solver/p2Alloc.h"

namespace
{
// Keeps the caller's memory 16-byte aligned behind the link word.
const int kOverflowHeader = 16;
const int kBlockAlignment = 8;
} // namespace

p2StackAllocator::p2StackAllocator() : m_index(0), m_entryCount(0), m_overflow(nullptr), m_overflowCount(0)
{
}

p2StackAllocator::~p2StackAllocator()
{
    // Callers free everything; this only covers a step abandoned half-way.
    while (m_overflowCount > 0 || m_entryCount > 0)
        Free(nullptr);
}

void* p2StackAllocator::Allocate(int size)
{
    if (m_entryCount == p2_maxStackEntries)
    {
        // A 33rd live allocation would write past the entry table: it gets a heap record of its own.
        char* block = static_cast<char*>(p2Alloc(size + kOverflowHeader, kMemTempAlloc));
        *reinterpret_cast<void**>(block) = m_overflow;
        m_overflow = block;
        ++m_overflowCount;
        return block + kOverflowHeader;
    }

    p2StackEntry* entry = m_entries + m_entryCount;
    entry->size = size;
    if (m_index + size > p2_stackSize)
    {
        entry->data = static_cast<char*>(p2Alloc(size, kMemTempAlloc));
        entry->usedHeap = true;
    }
    else
    {
        entry->data = m_data + m_index;
        entry->usedHeap = false;
        // Rounded so the next block is aligned for the solver's records (pointers, floats); the
        // buffer's size is a multiple of it, so rounding never turns a fit into a heap block.
        entry->size = (size + kBlockAlignment - 1) & ~(kBlockAlignment - 1);
        m_index += entry->size;
    }
    ++m_entryCount;
    return entry->data;
}

void p2StackAllocator::Free(void*)
{
    // Frees come in reverse order, so the newest allocation is the one released.
    if (m_overflowCount > 0)
    {
        void* block = m_overflow;
        m_overflow = *reinterpret_cast<void**>(block);
        --m_overflowCount;
        p2Free(block, kMemTempAlloc);
        return;
    }
    if (m_entryCount == 0)
        return;
    p2StackEntry* entry = m_entries + m_entryCount - 1;
    if (entry->usedHeap)
        p2Free(entry->data, kMemTempAlloc);
    else
        m_index -= entry->size;
    --m_entryCount;
}
