#pragma once

const int p2_stackSize = 100 * 1024;
const int p2_maxStackEntries = 32;

struct p2StackEntry
{
    char* data;
    int size;
    bool usedHeap;
};

// Scratch memory of one step, freed in the reverse order of allocation. Requests beyond the buffer,
// and any beyond the 32 recorded entries, come from the heap under "TempAlloc".
class p2StackAllocator
{
public:
    p2StackAllocator();
    ~p2StackAllocator();
    p2StackAllocator(const p2StackAllocator&) = delete;
    p2StackAllocator& operator=(const p2StackAllocator&) = delete;

    void* Allocate(int size);
    void Free(void* p);

    int GetIndex() const { return m_index; }
    int GetEntryCount() const { return m_entryCount; }
    int GetOverflowCount() const { return m_overflowCount; }
    bool IsInBuffer(const void* p) const
    {
        return p >= static_cast<const void*>(m_data) && p < static_cast<const void*>(m_data + p2_stackSize);
    }

private:
    alignas(8) char m_data[p2_stackSize];
    int m_index;
    p2StackEntry m_entries[p2_maxStackEntries];
    int m_entryCount;
    // Allocations made while all 32 entries are live: a heap chain, newest first, each block headed by
    // the link to the one before it.
    void* m_overflow;
    int m_overflowCount;
};
