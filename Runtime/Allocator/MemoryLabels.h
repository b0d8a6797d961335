#pragma once
#include <cstdint>

// The memory label carried by every allocation: selects the allocator and the accounting bucket.
// Values 0..149 are the fixed labels (MemoryLabels.inc); 150 + n names custom-allocator slot n.
enum MemLabelIdentifier : int32_t
{
#define DO_LABEL(name, text) name##Id,
#include "Runtime/Allocator/MemoryLabels.inc"
#undef DO_LABEL
    kMemLabelCount
};

static_assert(kMemLabelCount == 150, "the fixed label table has 150 entries");

struct MemLabelId
{
    int32_t identifier;

    constexpr MemLabelId() : identifier(DefaultId) {}
    constexpr explicit MemLabelId(int32_t id) : identifier(id) {}
    constexpr MemLabelId(MemLabelIdentifier id) : identifier(id) {}

    constexpr bool operator==(MemLabelId o) const { return identifier == o.identifier; }
    constexpr bool operator!=(MemLabelId o) const { return identifier != o.identifier; }
};

constexpr int32_t kFirstCustomMemLabel = 150;

// kMemTempAlloc, kMemString, ...: one constant per fixed label.
#define DO_LABEL(name, text) constexpr MemLabelId kMem##name{name##Id};
#include "Runtime/Allocator/MemoryLabels.inc"
#undef DO_LABEL

// Display name of a label: the table's name, or "Custom" above 149.
const char* GetMemLabelName(MemLabelId label);
