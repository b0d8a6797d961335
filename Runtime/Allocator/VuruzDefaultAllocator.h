#pragma once
#include <cstdint>
#include "Runtime/Allocator/BaseAllocator.h"
#include "Runtime/Allocator/SystemHeapBlockSet.h"
#include "Runtime/Threads/Mutex.h"

// The normal heap ("ALLOC_DEFAULT", "ALLOC_GAMEOBJECT", "ALLOC_GFX"): blocks from the low-level
// allocator with an 8-byte size header, and a bitmap of live user pointers so that Contains can
// answer for any address without touching the memory behind it.
// Instantiated for LowLevelAllocator only; the definitions live in the .cpp.
template <class LowLevel> class VuruzDefaultAllocator : public BaseAllocator
{
public:
    // Bookkeeping counted per block: the worst-case padding plus the header.
    static constexpr uint64_t kBlockOverhead = 23;
    // One slot serves addresses below 4 GB; the others each cover one 4 GB region of the address space.
    static constexpr int kRegionSlots = 16;

    explicit VuruzDefaultAllocator(const char* name);
    ~VuruzDefaultAllocator() override;

    void* Allocate(size_t size, size_t alignment) override;
    void* Reallocate(void* ptr, size_t size, size_t alignment) override;
    void Deallocate(void* ptr) override;
    bool TryDeallocate(void* ptr) override;
    bool Contains(const void* ptr) const override;
    size_t GetPtrSize(const void* ptr) const override;

private:
    struct RootNode;
    struct RegionSlot
    {
        uint32_t highWord;
        RootNode* root;
    };

    RegionSlot* FindRegion(uintptr_t address, bool claim);
    bool RegisterPointer(const void* ptr);
    bool UnregisterPointer(const void* ptr);
    bool IsRegistered(const void* ptr) const;
    void InitializeBlock(char* raw, size_t size, size_t alignment, size_t pad);

    mutable Mutex m_Mutex;
    RegionSlot m_Regions[kRegionSlots];
    // Pointers of regions beyond the slots. 64-bit Linux spreads heap and mappings over many 4 GB
    // regions, so a fixed slot count alone would lose track of blocks.
    mutable SystemHeapBlockSet m_OtherRegionPointers;
    size_t m_OtherRegionCount = 0;
};

class LowLevelAllocator;
extern template class VuruzDefaultAllocator<LowLevelAllocator>;
