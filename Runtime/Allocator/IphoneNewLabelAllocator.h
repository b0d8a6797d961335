#pragma once
#include "Runtime/Allocator/BaseAllocator.h"
#include "Runtime/Allocator/SystemHeapBlockSet.h"

// The plain system heap ("IOS new_delete"): the boot allocator that serves every label until start-up
// has chosen the real allocators, and the allocator of NewDelete afterwards. Keeps no statistics.
// Ownership comes from its own record of the blocks it handed out, so a pointer from anywhere else
// (another allocator, the middle of a block) is never mistaken for one of its blocks.
class IphoneNewLabelAllocator : public BaseAllocator
{
public:
    explicit IphoneNewLabelAllocator(const char* name);

    void* Allocate(size_t size, size_t alignment) override;
    // A pointer this allocator does not own gives null and stays untouched: it cannot know its size.
    void* Reallocate(void* ptr, size_t size, size_t alignment) override;
    void Deallocate(void* ptr) override;
    bool TryDeallocate(void* ptr) override;
    bool Contains(const void* ptr) const override;
    size_t GetPtrSize(const void* ptr) const override;

private:
    SystemHeapBlockSet m_Blocks;
};
