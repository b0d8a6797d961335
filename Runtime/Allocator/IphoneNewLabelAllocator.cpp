#include "Runtime/Allocator/IphoneNewLabelAllocator.h"
#include <cstdlib>
#include <cstring>
#include <malloc.h>
#include "Runtime/Allocator/MemoryManager.h"

IphoneNewLabelAllocator::IphoneNewLabelAllocator(const char* name) : BaseAllocator(name) {}

void* IphoneNewLabelAllocator::Allocate(size_t size, size_t alignment)
{
    void* ptr = nullptr;
    if (alignment > 8)
    {
        if (posix_memalign(&ptr, alignment, size) != 0)
            return nullptr;
    }
    else
    {
        ptr = std::malloc(size);
    }
    if (ptr != nullptr && !m_Blocks.Insert(ptr))
    {
        std::free(ptr);
        return nullptr;
    }
    return ptr;
}

void* IphoneNewLabelAllocator::Reallocate(void* ptr, size_t size, size_t alignment)
{
    if (ptr == nullptr)
        return Allocate(size, alignment);
    if (!m_Blocks.Contains(ptr))
        return nullptr;

    if (size != 0 && alignment > 8)
    {
        // realloc keeps only malloc's alignment, so larger alignments move to a fresh aligned block.
        void* newPtr = Allocate(size, alignment);
        if (newPtr == nullptr)
            return nullptr;
        const size_t oldSize = malloc_usable_size(ptr);
        std::memcpy(newPtr, ptr, oldSize < size ? oldSize : size);
        m_Blocks.Erase(ptr);
        std::free(ptr);
        return newPtr;
    }

    // Unrecord first: once realloc releases the old address another thread may be handed it.
    m_Blocks.Erase(ptr);
    void* newPtr = std::realloc(ptr, size);
    if (newPtr == nullptr)
    {
        if (size != 0)
            m_Blocks.Insert(ptr); // the old block is still live
        return nullptr;
    }
    if (!m_Blocks.Insert(newPtr))
    {
        std::free(newPtr);
        return nullptr;
    }
    return newPtr;
}

void IphoneNewLabelAllocator::Deallocate(void* ptr)
{
    if (ptr == nullptr)
        return;
    // Unrecord before free: after free the address may be handed out again on another thread.
    if (m_Blocks.Erase(ptr))
        std::free(ptr);
    else
        MemoryManager::ReportFreeOfUnownedPointer(ptr);
}

bool IphoneNewLabelAllocator::TryDeallocate(void* ptr)
{
    // One look-up instead of Contains then Deallocate: this runs on every operator delete.
    if (!m_Blocks.Erase(ptr))
        return false;
    std::free(ptr);
    return true;
}

bool IphoneNewLabelAllocator::Contains(const void* ptr) const { return m_Blocks.Contains(ptr); }

size_t IphoneNewLabelAllocator::GetPtrSize(const void* ptr) const
{
    // malloc_usable_size is only safe on pointers known to be glibc blocks.
    return m_Blocks.Contains(ptr) ? malloc_usable_size(const_cast<void*>(ptr)) : 0;
}
