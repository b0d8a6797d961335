/*
 * Lets properties be added to a sheet whose names and descriptors are grouped by kind, without
 * shifting those arrays on each addition. Adding reserves value space at once but only queues the
 * entry; merging later opens gaps in the grouped arrays and files the whole queue in one pass.
 * Values stay put during a merge, as descriptors refer to them by offset.
 */
#include "Runtime/Shaders/DynamicPropertySheet.h"
#include <cstring>
#include "Runtime/Allocator/MemoryMacros.h"

DynamicPropertySheet::DynamicPropertySheet(MemLabelId label) : ShaderPropertySheet(label), m_Pending(label) {}

// The returned space is uninitialised and lies inside m_ValueBuffer, so fill it before the next
// addition, which may reallocate the buffer. Names are not checked for duplicates: a second entry
// is queued, and FindPendingProperty returns the first.
void* DynamicPropertySheet::AddPendingProperty(FastPropertyName name, ShaderSheetPropertyKind kind, int count)
{
    if (kind < kSheetFloat || kind > kSheetMatrix || count < 1 || count > static_cast<int>(kMaxArraySize))
        return nullptr;
    const size_t offset = m_ValueBuffer.size();
    PendingProperty entry;
    entry.kind = kind;
    entry.name = name;
    entry.descriptor = static_cast<uint32_t>(offset) | (static_cast<uint32_t>(count) << kCountShift);
    m_Pending.push_back(entry);
    m_ValueBuffer.resize_uninitialized(offset + static_cast<size_t>(count) * GetElementSize(kind));
    return m_ValueBuffer.data() + offset;
}

int DynamicPropertySheet::FindPendingProperty(FastPropertyName name, ShaderSheetPropertyKind kind) const
{
    for (size_t i = 0; i < m_Pending.size(); ++i)
    {
        if (m_Pending[i].kind == kind && m_Pending[i].name.index == name.index)
            return static_cast<int>(i);
    }
    return -1;
}

void DynamicPropertySheet::MergePendingProperties()
{
    const size_t pendingCount = m_Pending.size();
    if (pendingCount == 0)
        return;

    int pending[3] = {0, 0, 0};
    for (size_t i = 0; i < pendingCount; ++i)
        ++pending[m_Pending[i].kind];

    // Shift of each kind's block: the pending entries of all lower kinds.
    int shift[kSheetKindCount + 1];
    // With one float and two matrices pending, the shifts run 0, 1, 1, 3, and every later kind
    // also moves by 3.
    shift[0] = 0;
    for (int k = 1; k <= kSheetKindCount; ++k)
        shift[k] = shift[k - 1] + (k - 1 <= kSheetMatrix ? pending[k - 1] : 0);

    const size_t oldTotal = m_Names.size();
    m_Names.resize_uninitialized(oldTotal + pendingCount);
    m_Descriptors.resize_uninitialized(oldTotal + pendingCount);

    // From the last kind down, so a block never overwrites one that has not moved yet.
    for (int k = kSheetKindCount - 1; k >= 0; --k)
    {
        // The starts must still be the old ones here, so they are advanced only after this loop.
        const int begin = m_KindStart[k];
        const int count = m_KindStart[k + 1] - begin;
        if (count == 0 || shift[k] == 0)
            continue;
        std::memmove(m_Names.data() + begin + shift[k], m_Names.data() + begin, count * sizeof(int32_t));
        std::memmove(m_Descriptors.data() + begin + shift[k], m_Descriptors.data() + begin, count * sizeof(uint32_t));
    }
    for (int k = 1; k <= kSheetKindCount; ++k)
        m_KindStart[k] += shift[k];

    // Each kind's pending entries go at the end of its grown block, in pending order.
    int cursor[3];
    // A float block that held two entries and gains one now ends at 3, so its cursor starts at 2.
    for (int k = 0; k <= kSheetMatrix; ++k)
        cursor[k] = m_KindStart[k + 1] - pending[k];
    for (size_t i = 0; i < pendingCount; ++i)
    {
        const PendingProperty& entry = m_Pending[i];
        const int index = cursor[entry.kind]++;
        m_Names[index] = entry.name.index;
        m_Descriptors[index] = entry.descriptor;
    }
    m_Pending.clear();
}

DynamicPropertySheet* CreateDynamicPropertySheet(MemLabelId label)
{
    return VZ_NEW(DynamicPropertySheet, label)(label);
}
