#pragma once
#include <cstddef>
#include <cstdint>
#include "Runtime/Allocator/MemoryLabels.h"
#include "Runtime/Utilities/DynamicArray.h"

// Per particle slot a ring of trail entries of four floats (position and one value of the trail
// module). Entry j of particle i, counted from the oldest, is at row position (start + j) mod
// maxEntries.
class ParticleTrailHistory
{
public:
    static constexpr int64_t kMinEntries = 4;

    explicit ParticleTrailHistory(MemLabelId label);

    // rows slots of entries each; entries 0 keeps the current count. Rows keep their history.
    void Resize(size_t rows, int64_t entries = 0);
    // Empty history for slots first to last - 1.
    void ResetRows(size_t first, size_t last);
    void CopyRow(size_t dst, size_t src);

    float* Entry(size_t row, int64_t position) { return &m_Entries[(row * m_MaxEntries + position) * 4]; }
    const float* Entry(size_t row, int64_t position) const { return &m_Entries[(row * m_MaxEntries + position) * 4]; }

    dynamic_array<int64_t> head;
    dynamic_array<int64_t> start;
    dynamic_array<int64_t> entryCount;

    size_t GetRowCapacity() const { return m_RowCapacity; }
    int64_t GetMaxEntries() const { return m_MaxEntries; }

private:
    dynamic_array<float, 16> m_Entries;
    size_t m_RowCapacity;
    int64_t m_MaxEntries;
};
