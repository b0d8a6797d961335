#include "Runtime/Utilities/IndexFreeList.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Utilities/Format.h"

IndexFreeList::IndexFreeList(MemLabelId label) : m_Entries(label), m_FreeHead(kNoFreeIndex)
{
    AddReservedEntry();
}

void IndexFreeList::AddReservedEntry()
{
    m_Entries.push_back(kIndexMask);
    m_FreeHead = 1;
}

uint32_t IndexFreeList::Acquire()
{
    // After Clear the list is empty: start over rather than read entry 0xFFFFFFFF.
    if (m_Entries.empty())
        AddReservedEntry();
    if (m_FreeHead == m_Entries.size())
        m_Entries.push_back(m_FreeHead + 1);

    const uint32_t index = m_FreeHead;
    uint32_t& entry = m_Entries[index];
    m_FreeHead = entry & kIndexMask;
    const uint32_t generation = ((entry >> kGenerationShift) + 1) & 0xFF;
    entry = index | generation << kGenerationShift;
    return entry;
}

bool IndexFreeList::IsInUse(uint32_t index) const
{
    // A free entry links to another index, never to itself; entry 0 links to 0xFFFFFF.
    return index != 0 && index < m_Entries.size() && (m_Entries[index] & kIndexMask) == index;
}

void IndexFreeList::Release(uint32_t index)
{
    if (!IsInUse(index))
    {
        AssertString(FormatString("Releasing index %u that is not in use", index).c_str());
        return;
    }
    uint32_t& entry = m_Entries[index];
    entry = (entry & ~kIndexMask) | (m_FreeHead & kIndexMask);
    m_FreeHead = index;
}

void IndexFreeList::Clear()
{
    m_Entries.clear_dealloc();
    m_FreeHead = kNoFreeIndex;
}
