#include "Runtime/Allocator/HugePageAdvice.h"
#include <cstdint>
#include <sys/mman.h>

namespace
{
constexpr uintptr_t kHugePageSize = uintptr_t(2) << 20;
// Below two huge pages the aligned part is one page at most: not worth splitting the mapping for.
constexpr size_t kSmallestAdvisedSize = size_t(4) << 20;
} // namespace

void AdviseHugePages(void* block, size_t size)
{
#ifdef MADV_HUGEPAGE
    if (block == nullptr || size < kSmallestAdvisedSize)
        return;
    const uintptr_t start = reinterpret_cast<uintptr_t>(block);
    const uintptr_t begin = (start + kHugePageSize - 1) & ~(kHugePageSize - 1);
    const uintptr_t end = (start + size) & ~(kHugePageSize - 1);
    // A refusal (no transparent huge pages) leaves the block on normal pages, which is fine.
    if (end > begin)
        madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
#else
    (void)block;
    (void)size;
#endif
}
