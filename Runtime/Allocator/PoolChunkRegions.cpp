#include "Runtime/Allocator/PoolChunkRegions.h"
#include <sys/mman.h>
#include <cstdint>
#include "Runtime/Allocator/AllocatorSpinLock.h"
#include "Runtime/Allocator/LowLevelAllocator.h"

namespace
{
constexpr size_t kRegionSize = size_t(256) << 20;
constexpr int kPagesPerRegion = static_cast<int>(kRegionSize / PoolChunkRegions::kPageSize);
constexpr int kMaxRegions = 64;
constexpr int kChunksPerPage = static_cast<int>(PoolChunkRegions::kPageSize / PoolChunkRegions::kChunkSize);
static_assert(kChunksPerPage == 64, "a page's chunks are the bits of one word");

// Plain data, so that it is ready before any allocator is made and needs no destructor: chunks of
// pools that outlive it would otherwise come back to a destroyed record.
struct Regions
{
    AllocatorSpinLock lock;
    char* bases[kMaxRegions] = {};
    int count = 0;
    // Pages below this one (counted over all regions in order) have been carved from; the rest of
    // the last region is untouched address space.
    int carvedPages = 0;
    // No page below this one has a free chunk.
    int firstFree = 0;
    bool exhausted = false;
    uint64_t used[kMaxRegions][kPagesPerRegion] = {}; // a bit per chunk in use
};
Regions g_Regions;

char* PageAt(int page)
{
    return g_Regions.bases[page / kPagesPerRegion] + size_t(page % kPagesPerRegion) * PoolChunkRegions::kPageSize;
}

uint64_t& UsedOf(int page)
{
    return g_Regions.used[page / kPagesPerRegion][page % kPagesPerRegion];
}

// Index of the page holding the chunk, or -1 when no region holds it.
int PageOf(const void* ptr)
{
    const uintptr_t address = reinterpret_cast<uintptr_t>(ptr);
    const int count = __atomic_load_n(&g_Regions.count, __ATOMIC_ACQUIRE);
    for (int r = 0; r < count; ++r)
    {
        const uintptr_t base = reinterpret_cast<uintptr_t>(g_Regions.bases[r]);
        if (address - base < kRegionSize)
            return r * kPagesPerRegion + static_cast<int>((address - base) / PoolChunkRegions::kPageSize);
    }
    return -1;
}

// Reserves a region aligned to its size, so that every page in it is a whole huge page. Under the
// lock.
bool AddRegion()
{
    if (g_Regions.count == kMaxRegions)
        return false;
    const size_t span = kRegionSize * 2;
    void* memory = mmap(nullptr, span, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (memory == MAP_FAILED)
        return false;
    const uintptr_t start = reinterpret_cast<uintptr_t>(memory);
    const uintptr_t base = (start + kRegionSize - 1) & ~(kRegionSize - 1);
    if (base > start)
        munmap(memory, base - start);
    if (start + span > base + kRegionSize)
        munmap(reinterpret_cast<void*>(base + kRegionSize), start + span - base - kRegionSize);
    char* region = reinterpret_cast<char*>(base);
#ifdef MADV_HUGEPAGE
    // A refusal (no transparent huge pages) leaves the region on normal pages, which is fine.
    const size_t skipped = g_Regions.count == 0 ? PoolChunkRegions::kPageSize : 0;
    madvise(region + skipped, kRegionSize - skipped, MADV_HUGEPAGE);
#endif
    g_Regions.bases[g_Regions.count] = region;
    __atomic_store_n(&g_Regions.count, g_Regions.count + 1, __ATOMIC_RELEASE);
    return true;
}

void* TakeChunk()
{
    AllocatorSpinLock::AutoLock lock(g_Regions.lock);
    int page = g_Regions.firstFree;
    while (page < g_Regions.carvedPages && UsedOf(page) == ~uint64_t(0))
        ++page;
    g_Regions.firstFree = page;
    if (page == g_Regions.carvedPages)
    {
        if (g_Regions.exhausted)
            return nullptr;
        if (page == g_Regions.count * kPagesPerRegion && !AddRegion())
        {
            g_Regions.exhausted = true;
            return nullptr;
        }
        ++g_Regions.carvedPages;
    }
    uint64_t& used = UsedOf(page);
    const int chunk = __builtin_ctzll(~used);
    used |= uint64_t(1) << chunk;
    return PageAt(page) + size_t(chunk) * PoolChunkRegions::kChunkSize;
}
} // namespace

void* PoolChunkRegions::Malloc(size_t size)
{
    if (size == kChunkSize)
        if (void* chunk = TakeChunk())
            return chunk;
    return LowLevelAllocator::Malloc(size);
}

void PoolChunkRegions::Free(void* ptr, size_t size)
{
    const int page = PageOf(ptr);
    if (page < 0)
    {
        LowLevelAllocator::Free(ptr, size);
        return;
    }
    char* pageStart = PageAt(page);
    const int chunk = static_cast<int>((static_cast<char*>(ptr) - pageStart) / kChunkSize);
    AllocatorSpinLock::AutoLock lock(g_Regions.lock);
    uint64_t& used = UsedOf(page);
    used &= ~(uint64_t(1) << chunk);
    // A page whose chunks are all free goes back whole; it is backed anew when carved again.
    if (used == 0)
        madvise(pageStart, kPageSize, MADV_DONTNEED);
    if (page < g_Regions.firstFree)
        g_Regions.firstFree = page;
}

bool PoolChunkRegions::Owns(const void* ptr)
{
    return PageOf(ptr) >= 0;
}
