#pragma once
#include <cstdint>
#include <cstdio>
#include <sys/resource.h>
#include <unistd.h>

// What reading the corrupt data of a test may map at most: far below what it claims, far above what
// reading it needs.
constexpr uint64_t kAddressSpaceHeadroom = 128u << 20;
// How the engine's allocator reports a request that failed.
constexpr const char* kOutOfMemoryMessage = "Could not allocate memory";

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define VURUZ_TEST_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define VURUZ_TEST_SANITIZED 1
#endif
#endif

// For its lifetime the process cannot map more than the headroom beyond what it has mapped now: a
// larger request fails, and the engine's allocator reports it ("Could not allocate memory"), as on
// a machine without that memory. Sanitizer builds reserve their shadow memory up front and cannot
// run under such a cap; there the cap does nothing, and the sanitizer's allocator limit does the
// same job (ASAN_OPTIONS=max_allocation_size_mb=...).
class ScopedAddressSpaceCap
{
public:
    explicit ScopedAddressSpaceCap(uint64_t headroom = kAddressSpaceHeadroom)
    {
#ifndef VURUZ_TEST_SANITIZED
        unsigned long long pages = 0;
        FILE* statm = std::fopen("/proc/self/statm", "r");
        const bool known = statm != nullptr && std::fscanf(statm, "%llu", &pages) == 1;
        if (statm != nullptr)
            std::fclose(statm);
        if (!known || getrlimit(RLIMIT_AS, &m_Saved) != 0)
            return;
        rlimit capped = m_Saved;
        const uint64_t cap = uint64_t(pages) * uint64_t(sysconf(_SC_PAGESIZE)) + headroom;
        if (capped.rlim_cur != RLIM_INFINITY && capped.rlim_cur <= cap)
            return;
        capped.rlim_cur = rlim_t(cap);
        m_Active = setrlimit(RLIMIT_AS, &capped) == 0;
#else
        (void)headroom;
#endif
    }
    ~ScopedAddressSpaceCap()
    {
        if (m_Active)
            setrlimit(RLIMIT_AS, &m_Saved);
    }
    ScopedAddressSpaceCap(const ScopedAddressSpaceCap&) = delete;
    ScopedAddressSpaceCap& operator=(const ScopedAddressSpaceCap&) = delete;

    // False in sanitizer builds, or where the limit could not be set.
    bool IsActive() const { return m_Active; }

private:
    rlimit m_Saved{};
    bool m_Active = false;
};
