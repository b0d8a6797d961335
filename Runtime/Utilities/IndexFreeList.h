#pragma once
#include <cstdint>
#include "Runtime/Allocator/MemoryLabels.h"
#include "Runtime/Utilities/DynamicArray.h"

// 24-bit indices with an 8-bit generation: a handle is index | generation << 24, so a stale handle to
// a reused index can be told apart. Index 0 is reserved; the first index handed out is 1.
// Not locked: the owner serialises access.
class IndexFreeList
{
public:
    static constexpr uint32_t kIndexMask = 0x00FFFFFF;
    static constexpr uint32_t kGenerationShift = 24;
    static constexpr uint32_t kNoFreeIndex = 0xFFFFFFFF;

    explicit IndexFreeList(MemLabelId label);

    uint32_t Acquire();
    uint32_t AcquireIndex() { return Acquire() & kIndexMask; }
    // An index that is not in use is ignored, with an assertion: releasing twice would hand it out twice.
    void Release(uint32_t index);
    void Clear();

    bool IsInUse(uint32_t index) const;
    static uint32_t GetIndex(uint32_t handle) { return handle & kIndexMask; }
    static uint32_t GetGeneration(uint32_t handle) { return handle >> kGenerationShift; }

private:
    void AddReservedEntry();

    dynamic_array<uint32_t> m_Entries;
    uint32_t m_FreeHead;
};
