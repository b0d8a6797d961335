/*
 * Gives each allocation its own memory mapping and pushes the block up against a last page that
 * the guard modes protect, so that an overrun into it faults at the access itself. Mapping hints
 * only move upwards, which keeps addresses of freed blocks from being reused soon. A 16-byte
 * header before the user pointer records the size and the region's geometry, and freeing and size
 * queries work from it without a table.
 */
#include "Runtime/Allocator/DebugAllocator.h"
#include <cstring>
#include <sys/mman.h>
#include <unistd.h>
#include "Runtime/Allocator/MemoryManager.h"

namespace
{
// Laid out in the 16 bytes before the user pointer.
struct DebugBlockHeader
{
    uint64_t size;
    uint16_t distanceFromRegionStart;
    uint16_t regionSlack; // region length minus size
    uint32_t magic;
};
static_assert(sizeof(DebugBlockHeader) == 16, "the header fills the 16 bytes before the block");

// The 16 bytes before ptr must be readable.
const DebugBlockHeader* HeaderOf(const void* ptr)
{
    return reinterpret_cast<const DebugBlockHeader*>(static_cast<const char*>(ptr) - sizeof(DebugBlockHeader));
}

uintptr_t RoundUp(uintptr_t value, uintptr_t multiple)
{
    return (value + multiple - 1) / multiple * multiple;
}
} // namespace

DebugAllocator::DebugAllocator(const char* name) : BaseAllocator(name)
{
    const long page = sysconf(_SC_PAGESIZE);
    m_PageSize = page > 0 ? static_cast<size_t>(page) : 4096;
    m_Granularity = m_PageSize;
    // Start the upward-moving hint just above where the system places mappings now.
    void* probe = mmap(nullptr, m_PageSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (probe != MAP_FAILED)
    {
        munmap(probe, m_PageSize);
        m_NextAddress.store(reinterpret_cast<uintptr_t>(probe) + m_PageSize);
    }
}

void* DebugAllocator::MapRegion(size_t regionLength)
{
    for (int k = 0; k <= 32; ++k)
    {
        // Attempt k advances the hint by the region's length plus 2^k - 1 pages: for a 3-page
        // region, 3 pages at k = 0 and 10 at k = 3. The atomic add hands concurrent callers
        // different ranges without a lock.
        const uintptr_t advance = RoundUp(regionLength - m_PageSize + (uintptr_t(m_PageSize) << k), m_Granularity);
        const uintptr_t hint = m_NextAddress.fetch_add(advance);
        void* region = mmap(reinterpret_cast<void*>(hint), regionLength, PROT_READ | PROT_WRITE,
                            MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (region == MAP_FAILED)
            continue;
        // The system may ignore the hint. A region above it, or at most one granule below, is
        // accepted.
        if (reinterpret_cast<uintptr_t>(region) + m_Granularity >= hint)
        {
            char* guard = static_cast<char*>(region) + regionLength - m_PageSize;
            if (m_GuardMode == kGuardNoAccess)
            {
                // The guard page holds no data, so its memory may be given back as well.
                mprotect(guard, m_PageSize, PROT_NONE);
                madvise(guard, m_PageSize, MADV_DONTNEED);
            }
            else if (m_GuardMode == kGuardReadOnly)
            {
                mprotect(guard, m_PageSize, PROT_READ);
            }
            return region;
        }
        // Placed below the hint: it could sit where a freed block lived. Skip further ahead.
        munmap(region, regionLength);
    }
    return nullptr;
}

void* DebugAllocator::Allocate(size_t size, size_t alignment)
{
    // Whole pages for the block, its alignment padding, the header and the guard page. With
    // 4096-byte pages, size 100 and alignment 16 give 8323 / 4096 = 2 pages, or 8192 bytes.
    const size_t regionLength = (size + alignment + 2 * m_PageSize + 15) / m_PageSize * m_PageSize;
    // The header's two 16-bit fields bound the padding; larger alignments cannot be described.
    if (regionLength - size > 0xFFFF)
        return nullptr;
    char* region = static_cast<char*>(MapRegion(regionLength));
    if (region == nullptr)
        return nullptr;

    const uintptr_t end = reinterpret_cast<uintptr_t>(region) + regionLength;
    // Steps back from the guard page by the size, then down to the alignment. In the 8192-byte
    // example that is 4096 - 100 = 3996, rounded down to 3984, so the block ends at 4084, 12 bytes
    // before the guard. The rounding in regionLength leaves at least 16 bytes in front for the
    // header.
    const uintptr_t user = (end / m_PageSize * m_PageSize - m_PageSize - size) & ~(uintptr_t(alignment) - 1);
    DebugBlockHeader header;
    header.size = size;
    header.distanceFromRegionStart = static_cast<uint16_t>(user - reinterpret_cast<uintptr_t>(region));
    header.regionSlack = static_cast<uint16_t>(regionLength - size);
    header.magic = kMagic;
    std::memcpy(reinterpret_cast<char*>(user) - sizeof(header), &header, sizeof(header));
    {
        Mutex::AutoLock lock(m_Mutex);
        RegisterAllocationData(size, regionLength - size);
    }
    return reinterpret_cast<void*>(user);
}

void DebugAllocator::Deallocate(void* ptr)
{
    if (ptr == nullptr)
        return;
    const DebugBlockHeader header = *HeaderOf(ptr);
    if (header.magic != kMagic)
    {
        // Unmapping from a foreign header would tear pages out from under someone else.
        MemoryManager::ReportFreeOfUnownedPointer(ptr);
        return;
    }
    // Undoes the split made in Allocate: 100 + 8092 = 8192. The stored distance then leads from
    // the user pointer back to the start of the mapping, which munmap needs.
    const size_t regionLength = static_cast<size_t>(header.size) + header.regionSlack;
    {
        Mutex::AutoLock lock(m_Mutex);
        RegisterDeallocationData(header.size, regionLength - header.size);
    }
    munmap(static_cast<char*>(ptr) - header.distanceFromRegionStart, regionLength);
}

void* DebugAllocator::Reallocate(void* ptr, size_t size, size_t alignment)
{
    if (ptr == nullptr)
        return Allocate(size, alignment);
    // The block moves even when it shrinks, because its end must lie against the guard page again.
    // If the new mapping fails, the old block stays valid and still belongs to the caller.
    void* newPtr = Allocate(size, alignment);
    if (newPtr == nullptr)
        return nullptr;
    const size_t oldSize = GetPtrSize(ptr);
    std::memcpy(newPtr, ptr, oldSize < size ? oldSize : size);
    Deallocate(ptr);
    return newPtr;
}

bool DebugAllocator::Contains(const void* ptr) const
{
    return ptr != nullptr && HeaderOf(ptr)->magic == kMagic;
}

size_t DebugAllocator::GetPtrSize(const void* ptr) const
{
    return ptr != nullptr ? static_cast<size_t>(HeaderOf(ptr)->size) : 0;
}
