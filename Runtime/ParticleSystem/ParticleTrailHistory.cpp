/*
 * Keeps a ring of four-float trail entries for each particle row, all rows in one block. start
 * marks a row's oldest entry, head its newest, and entryCount how many are in use. Resize repacks
 * the rings when the block's shape changes.
 */
#include "Runtime/ParticleSystem/ParticleTrailHistory.h"
#include <algorithm>
#include <cstring>

ParticleTrailHistory::ParticleTrailHistory(MemLabelId label)
    : head(label), start(label), entryCount(label), m_Entries(label), m_RowCapacity(0), m_MaxEntries(kMinEntries)
{
}

void ParticleTrailHistory::Resize(size_t rows, int64_t entries)
{
    // Zero entries keeps the current ring length, but not below kMinEntries.
    const int64_t m = entries == 0 ? std::max(m_MaxEntries, kMinEntries) : entries;
    if (head.size() < rows)
    {
        head.resize_with_value(rows, m - 1, true);
        start.resize_with_value(rows, 0, true);
        entryCount.resize_with_value(rows, 0, true);
    }
    if (m_RowCapacity >= rows && m == m_MaxEntries)
        return;
    dynamic_array<float, 16> entriesBlock(rows * m * 4, m_Entries.get_memory_label());
    for (size_t i = 0; i < rows; ++i)
    {
        const int64_t count = i < m_RowCapacity ? entryCount[i] : 0;
        // The ring wraps at most once: two runs, oldest first.
        if (count > 0)
        {
            // With 8 slots, start 6 and count 5, two entries come from slots 6 and 7 and three
            // from slot 0 on; head becomes 4.
            const int64_t first = std::min(count, m_MaxEntries - start[i]);
            float* to = &entriesBlock[i * m * 4];
            std::memcpy(to, Entry(i, start[i]), size_t(first) * 4 * sizeof(float));
            std::memcpy(to + first * 4, Entry(i, 0), size_t(count - first) * 4 * sizeof(float));
        }
        entryCount[i] = count;
        start[i] = 0;
        head[i] = count > 0 ? count - 1 : m - 1;
    }
    m_Entries.swap(entriesBlock);
    m_RowCapacity = rows;
    m_MaxEntries = m;
}

void ParticleTrailHistory::ResetRows(size_t first, size_t last)
{
    for (size_t i = first; i < last; ++i)
    {
        // An empty row's head sits on the last slot, so the slot after it wraps to 0.
        head[i] = m_MaxEntries - 1;
        start[i] = 0;
        entryCount[i] = 0;
    }
}

void ParticleTrailHistory::CopyRow(size_t dst, size_t src)
{
    head[dst] = head[src];
    start[dst] = start[src];
    entryCount[dst] = entryCount[src];
    if (dst == src)
        return;
    // Entries keep their slots, so the copied head and start stay valid.
    for (int64_t j = 0; j < entryCount[src]; ++j)
    {
        const int64_t position = (start[src] + j) % m_MaxEntries;
        std::memcpy(Entry(dst, position), Entry(src, position), 4 * sizeof(float));
    }
}
