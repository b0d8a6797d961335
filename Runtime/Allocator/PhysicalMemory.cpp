/*
 * Reports the device's memory in megabytes: a pinned override wins, then the cached figure, then a
 * query through sysconf with /proc/meminfo as fallback.
 */
#include "Runtime/Allocator/PhysicalMemory.h"
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace
{
// Negative means unset in both; 0 counts as a value, so a failed query is cached as 0 and not
// retried.
std::atomic<int32_t> s_CachedMB{-1};
std::atomic<int32_t> s_OverrideMB{-1};

int64_t ReadMemTotalKB()
{
    // Plain descriptors: this may run while the heap is being set up.
    const int fd = open("/proc/meminfo", O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return 0;
    char text[512];
    const ssize_t n = read(fd, text, sizeof(text) - 1);
    close(fd);
    if (n <= 0)
        return 0;
    text[n] = '\0';
    const char* field = std::strstr(text, "MemTotal:");
    // The 9 skips the characters of "MemTotal:"; strtoll then passes over the padding spaces.
    return field != nullptr ? std::strtoll(field + 9, nullptr, 10) : 0;
}

int32_t QueryPhysicalMemoryMB()
{
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    // Widened before multiplying, as 1048576 pages of 4096 bytes (4096 MB) would overflow a 32-bit
    // long.
    if (pages > 0 && pageSize > 0)
        return static_cast<int32_t>(static_cast<int64_t>(pages) * pageSize / (1024 * 1024));
    return static_cast<int32_t>(ReadMemTotalKB() / 1024);
}
} // namespace

int32_t GetPhysicalMemoryMB()
{
    const int32_t pinned = s_OverrideMB.load(std::memory_order_relaxed);
    if (pinned >= 0)
        return pinned;
    int32_t megabytes = s_CachedMB.load(std::memory_order_relaxed);
    if (megabytes < 0)
    {
        megabytes = QueryPhysicalMemoryMB();
        s_CachedMB.store(megabytes, std::memory_order_relaxed);
    }
    return megabytes;
}

// A negative argument removes the pin, while 0 pins zero.
void SetPhysicalMemoryMBOverride(int32_t megabytes) { s_OverrideMB.store(megabytes < 0 ? -1 : megabytes); }
