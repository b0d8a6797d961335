/*
 * Computes a running aligned layout as sub-blocks are added, then takes one block for all of them
 * and writes each address where it was asked for. Offsets are final once an entry is added, so
 * Commit can find a child's pointer through its parent's index.
 */
#include "Runtime/Allocator/BatchAllocator.h"
#include <cstring>
#include "Runtime/Allocator/MemoryMacros.h"

BatchAllocator::BatchAllocator() : m_TotalSize(0), m_LargestAlignment(4), m_Entries(kMemTempAlloc) {}

int32_t BatchAllocator::Add(void** location, int32_t parent, size_t count, size_t elementSize, size_t alignment)
{
    return AddEntry(reinterpret_cast<uintptr_t>(location), parent, count, elementSize, alignment);
}

int32_t BatchAllocator::AddAtOffset(size_t offsetInParent, int32_t parent, size_t count, size_t elementSize,
                                    size_t alignment)
{
    return AddEntry(static_cast<uintptr_t>(offsetInParent), parent, count, elementSize, alignment);
}

int32_t BatchAllocator::AddEntry(uintptr_t location, int32_t parent, size_t count, size_t elementSize,
                                 size_t alignment)
{
    // An alignment of 0 would turn the mask below into 0 and place the entry at offset 0, over
    // earlier ones.
    if (alignment == 0)
        alignment = 1;
    Entry entry;
    entry.location = location;
    entry.parent = parent;
    // Rounds up to a power-of-two alignment: a total of 10 at alignment 8 gives (10 + 7) & ~7 =
    // 16, and three 4-byte elements then make the total 28.
    entry.offset = (m_TotalSize + alignment - 1) & ~(alignment - 1);
    entry.bytesToCopy = 0;
    m_TotalSize = entry.offset + count * elementSize;
    // For powers of two this is the maximum: 4 and 16 give (3 | 15) + 1 = 16.
    m_LargestAlignment = ((m_LargestAlignment - 1) | (alignment - 1)) + 1;
    m_Entries.push_back(entry);
    return static_cast<int32_t>(m_Entries.size() - 1);
}

void* BatchAllocator::Commit(MemLabelId label)
{
    char* block = static_cast<char*>(
        MallocWithLabelAndOptions(m_TotalSize, m_LargestAlignment, label, kAllocateOptionNone, __FILE__, __LINE__));
    if (block == nullptr)
        return nullptr;
    for (const Entry& entry : m_Entries)
    {
        // A root's location is the address of the caller's pointer; a child's is an offset inside
        // its parent's sub-block.
        char* where = entry.parent < 0 ? reinterpret_cast<char*>(entry.location)
                                       : block + m_Entries[entry.parent].offset + entry.location;
        char* subBlock = block + entry.offset;
        if (entry.bytesToCopy != 0)
        {
            const void* source;
            std::memcpy(&source, where, sizeof(source));
            std::memcpy(subBlock, source, entry.bytesToCopy);
        }
        std::memcpy(where, &subBlock, sizeof(subBlock));
    }
    return block;
}
