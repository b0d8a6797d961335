#include "Runtime/Allocator/StackAllocator.h"
#include <cstdlib>
#include <cstring>
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Allocator/MemoryManager.h"

// Block header, the 16 bytes before the user pointer: the previous top, then (size << 1) | freed.
namespace
{
constexpr size_t kHeaderSize = 16;
constexpr uint64_t kMaxBlockSize = (uint64_t(1) << 31) - 1;

uint32_t SizeWord(const void* ptr)
{
    uint32_t word;
    std::memcpy(&word, static_cast<const char*>(ptr) - 8, sizeof(word));
    return word;
}

void SetSizeWord(void* ptr, uint32_t word)
{
    std::memcpy(static_cast<char*>(ptr) - 8, &word, sizeof(word));
}

uintptr_t AlignUp(uintptr_t value, size_t alignment)
{
    return (value + alignment - 1) & ~(uintptr_t(alignment) - 1);
}

size_t EffectiveAlignment(size_t alignment)
{
    return ((alignment - 1) | 15) + 1;
}
} // namespace

StackAllocator::StackAllocator(size_t size, MemLabelId fallbackLabel, const char* name, MemoryManager* manager)
    : BaseAllocator(name), m_ConfiguredSize(size), m_FallbackLabel(fallbackLabel), m_Manager(manager)
{
    // The system heap, not the manager: this buffer is what the manager's TempAlloc is made of.
    m_Buffer = static_cast<char*>(std::malloc(size));
    m_Capacity = m_Buffer != nullptr ? size : 0;
}

StackAllocator::~StackAllocator()
{
    std::free(m_Buffer);
}

MemoryManager& StackAllocator::Manager() const
{
    return m_Manager != nullptr ? *m_Manager : GetMemoryManager();
}

void StackAllocator::AddBlockStatistics(uint64_t size)
{
    const uint64_t allocated = m_AllocatedBytes.load(std::memory_order_relaxed) + size;
    m_AllocatedBytes.store(allocated, std::memory_order_relaxed);
    if (allocated > m_PeakAllocatedBytes.load(std::memory_order_relaxed))
        m_PeakAllocatedBytes.store(allocated, std::memory_order_relaxed);
    m_LiveBlocks.store(m_LiveBlocks.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
}

void StackAllocator::RemoveBlockStatistics(uint64_t size)
{
    m_AllocatedBytes.store(m_AllocatedBytes.load(std::memory_order_relaxed) - size, std::memory_order_relaxed);
    m_LiveBlocks.store(m_LiveBlocks.load(std::memory_order_relaxed) - 1, std::memory_order_relaxed);
}

size_t StackAllocator::GetBlockSize(const void* ptr)
{
    return SizeWord(ptr) >> 1;
}

bool StackAllocator::IsFreed(const void* ptr)
{
    return (SizeWord(ptr) & 1) != 0;
}

char* StackAllocator::PreviousTop(const void* ptr)
{
    uint64_t previous;
    std::memcpy(&previous, static_cast<const char*>(ptr) - kHeaderSize, sizeof(previous));
    return reinterpret_cast<char*>(static_cast<uintptr_t>(previous));
}

char* StackAllocator::FreeStart(size_t alignment) const
{
    const uintptr_t start = m_Top != nullptr ? reinterpret_cast<uintptr_t>(m_Top) + GetBlockSize(m_Top)
                                             : reinterpret_cast<uintptr_t>(m_Buffer);
    return reinterpret_cast<char*>(AlignUp(start, alignment));
}

void* StackAllocator::Allocate(size_t size, size_t alignment)
{
    if (size <= kMaxBlockSize)
    {
        char* start = FreeStart(alignment);
        char* end = m_Buffer + m_Capacity;
        const size_t headerSize = (alignment - 1 + kHeaderSize) & ~(alignment - 1);
        const size_t needed = (size + alignment - 1 + headerSize) & ~(alignment - 1);
        if (start < end && static_cast<size_t>(end - start) >= needed)
        {
            char* ptr = start + headerSize;
            const uint64_t previous = reinterpret_cast<uintptr_t>(m_Top);
            std::memcpy(ptr - kHeaderSize, &previous, sizeof(previous));
            SetSizeWord(ptr, static_cast<uint32_t>(size << 1));
            m_Top = ptr;
            AddBlockStatistics(size);
            return ptr;
        }
    }
    // Accepting null here: the manager retries under TempOverflow and reports only if that fails too.
    return Manager().Allocate(size, EffectiveAlignment(alignment), m_FallbackLabel,
                              kAllocateOptionReturnNullIfOutOfMemory, __FILE__, __LINE__);
}

void StackAllocator::Deallocate(void* ptr)
{
    TryDeallocate(ptr);
}

bool StackAllocator::TryDeallocate(void* ptr)
{
    if (ptr == nullptr)
        return true;
    if (!InBuffer(ptr))
    {
        Manager().Deallocate(ptr, m_FallbackLabel);
        return true;
    }
    const uint32_t word = SizeWord(ptr);
    RemoveBlockStatistics(word >> 1);
    SetSizeWord(ptr, word | 1);
    if (ptr == m_Top)
    {
        // Reclaim this block and every block below it that was freed out of order.
        do
            m_Top = PreviousTop(m_Top);
        while (m_Top != nullptr && IsFreed(m_Top));
    }
    return true;
}

void* StackAllocator::Reallocate(void* ptr, size_t size, size_t alignment)
{
    if (ptr == nullptr)
        return Allocate(size, alignment);
    if (!InBuffer(ptr))
        return Manager().Reallocate(ptr, size, EffectiveAlignment(alignment), m_FallbackLabel,
                                    kAllocateOptionReturnNullIfOutOfMemory, __FILE__, __LINE__);

    const size_t oldSize = GetBlockSize(ptr);
    char* freeStart = FreeStart(alignment);
    char* end = m_Buffer + m_Capacity;
    const size_t freeSpace = freeStart < end ? static_cast<size_t>(end - freeStart) : 0;
    const bool aligned = (reinterpret_cast<uintptr_t>(ptr) & (alignment - 1)) == 0;
    if ((ptr == m_Top || size <= oldSize) && aligned && oldSize + freeSpace > size && size <= kMaxBlockSize)
    {
        SetSizeWord(ptr, static_cast<uint32_t>(size << 1) | (SizeWord(ptr) & 1));
        RemoveBlockStatistics(oldSize);
        AddBlockStatistics(size);
        return ptr;
    }

    void* newPtr = Allocate(size, alignment);
    if (newPtr == nullptr)
        return nullptr;
    std::memcpy(newPtr, ptr, oldSize < size ? oldSize : size);
    TryDeallocate(ptr);
    return newPtr;
}

bool StackAllocator::Contains(const void* ptr) const
{
    if (ptr != nullptr && ptr == m_Top)
        return true;
    if (m_Top != nullptr && InBuffer(ptr))
        return true;
    BaseAllocator* fallback = Manager().GetAllocator(m_FallbackLabel);
    return fallback != nullptr && fallback->Contains(ptr);
}

size_t StackAllocator::GetPtrSize(const void* ptr) const
{
    if (InBuffer(ptr))
        return GetBlockSize(ptr);
    // A block the fallback served has no stack header.
    BaseAllocator* fallback = Manager().GetAllocator(m_FallbackLabel);
    return fallback != nullptr ? fallback->GetPtrSize(ptr) : 0;
}

void StackAllocator::FrameMaintenance(bool)
{
    if (m_Top != nullptr || m_Capacity == m_ConfiguredSize)
        return;
    char* buffer = static_cast<char*>(std::realloc(m_Buffer, m_ConfiguredSize));
    if (buffer == nullptr)
        return;
    m_Buffer = buffer;
    m_Capacity = m_ConfiguredSize;
}

void StackAllocator::FreeAllAllocations()
{
    for (char* block = m_Top; block != nullptr; block = PreviousTop(block))
    {
        const uint32_t word = SizeWord(block);
        if ((word & 1) != 0)
            continue;
        RemoveBlockStatistics(word >> 1);
        SetSizeWord(block, word | 1);
    }
    m_Top = nullptr;
}
