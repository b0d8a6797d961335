/*
 * Helpers for math tests: two buffers that expose out-of-range memory access, and random data
 * drawn from a generator the caller owns. A fixed seed and the same order of calls therefore
 * repeat the same data.
 */
#pragma once
#include <sys/mman.h>
#include <unistd.h>
#include <cstdint>
#include <cstring>
#include <random>
#include "Runtime/Math/Matrix4x4.h"

namespace mathtest
{
// size bytes that end exactly at an inaccessible page: reading one byte past the end faults.
class PageEndBuffer
{
public:
    explicit PageEndBuffer(size_t size) : m_Size(size)
    {
        const size_t page = (size_t)sysconf(_SC_PAGESIZE);
        // Rounds up to whole pages and adds one for the barrier. With 4096-byte pages, size 100
        // maps 8192 bytes and the data starts at 3996, ending at 4096. The start is therefore
        // aligned only as far as the size allows.
        m_MapSize = ((size + page - 1) / page + 1) * page;
        m_Map = static_cast<uint8_t*>(mmap(nullptr, m_MapSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
        mprotect(m_Map + m_MapSize - page, page, PROT_NONE);
        m_Data = m_Map + m_MapSize - page - size;
    }
    ~PageEndBuffer() { munmap(m_Map, m_MapSize); }
    PageEndBuffer(const PageEndBuffer&) = delete;
    PageEndBuffer& operator=(const PageEndBuffer&) = delete;

    uint8_t* data() { return m_Data; }
    size_t size() const { return m_Size; }

private:
    uint8_t* m_Map;
    uint8_t* m_Data;
    size_t m_MapSize;
    size_t m_Size;
};

// A destination with guard bytes on both sides, to catch writes outside [data, data + size).
class GuardedDestination
{
public:
    static const uint8_t kGuard = 0xCD;
    static const size_t kGuardSize = 64;

    explicit GuardedDestination(size_t size) : m_Size(size), m_Bytes(new uint8_t[size + 2 * kGuardSize])
    {
        // Fills the payload too, so bytes never written still read as 0xCD.
        std::memset(m_Bytes, kGuard, size + 2 * kGuardSize);
    }
    ~GuardedDestination() { delete[] m_Bytes; }
    GuardedDestination(const GuardedDestination&) = delete;
    GuardedDestination& operator=(const GuardedDestination&) = delete;

    uint8_t* data() { return m_Bytes + kGuardSize; }
    bool GuardsIntact() const
    {
        // For size 100 this compares bytes 0 to 63 and 164 to 227.
        for (size_t i = 0; i < kGuardSize; ++i)
        {
            if (m_Bytes[i] != kGuard || m_Bytes[kGuardSize + m_Size + i] != kGuard)
                return false;
        }
        return true;
    }

private:
    size_t m_Size;
    uint8_t* m_Bytes;
};

inline float RandomFloat(std::mt19937& rng, float lo, float hi)
{
    return std::uniform_real_distribution<float>(lo, hi)(rng);
}

// Entries lie between -2 and 2 and nothing forces an inverse to exist, so callers that invert the
// result must check for failure.
inline Matrix4x4f RandomAffine(std::mt19937& rng)
{
    Matrix4x4f m;
    for (int i = 0; i < 16; ++i)
        m[i] = RandomFloat(rng, -2.0f, 2.0f);
    m.Get(3, 0) = 0.0f;
    m.Get(3, 1) = 0.0f;
    m.Get(3, 2) = 0.0f;
    m.Get(3, 3) = 1.0f;
    return m;
}

// Whole floats only: 10 bytes fill two and leave the last two bytes untouched.
inline void FillRandomFloats(std::mt19937& rng, void* p, size_t bytes)
{
    float* f = static_cast<float*>(p);
    for (size_t i = 0; i < bytes / 4; ++i)
        f[i] = RandomFloat(rng, -10.0f, 10.0f);
}
}
