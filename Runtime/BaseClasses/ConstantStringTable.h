#pragma once
#include <cstddef>
#include <cstdint>
#include "Runtime/Allocator/MemoryLabels.h"
#include "Runtime/Utilities/DynamicArray.h"

// Finds the copy of a text inside the common type-tree strings, so that constant strings equal to a
// built-in type or field name share it instead of allocating. Filled once, read-only afterwards:
// look-ups need no lock.
class ConstantStringTable
{
public:
    static constexpr size_t kBucketCount = 21;

    struct Entry
    {
        uint32_t hash;
        const char* text;
    };

    // Enters every text of the common block, the final empty one included.
    explicit ConstantStringTable(MemLabelId label);
    ConstantStringTable(const ConstantStringTable&) = delete;
    ConstantStringTable& operator=(const ConstantStringTable&) = delete;

    // The static copy of the text, or null. A pointer into the block is its own copy.
    const char* Find(const char* text) const;
    // The same for the first length bytes of text, which need not be NUL-ended there.
    const char* Find(const char* text, size_t length) const;

    MemLabelId GetMemoryLabel() const { return m_Label; }
    const dynamic_array<Entry>& GetBucket(size_t index) const { return m_Buckets[index]; }

    // 32-bit FNV-1a.
    static uint32_t Hash(const char* text, size_t length);

private:
    MemLabelId m_Label;
    dynamic_array<Entry> m_Buckets[kBucketCount];
};

// Created by static initialisation (order -1) and destroyed by its clean-up; null outside that span.
ConstantStringTable* GetConstantStringTable();
