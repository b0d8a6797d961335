/*
 * Turns byte ranges and zero-terminated text into 32-bit hash values. Longer ranges go through
 * four accumulators in 16-byte stripes, which are merged before the leftover words and bytes are
 * folded in; text is hashed one byte at a time up to its terminator. Results depend on the
 * arguments alone.
 */
#include "Runtime/Utilities/HashTableHashers.h"

namespace
{
const uint32_t kPrime1 = 0x9E3779B1u;
const uint32_t kPrime2 = 0x85EBCA77u;
const uint32_t kPrime3 = 0xC2B2AE3Du;
const uint32_t kPrime4 = 0x27D4EB2Fu;
const uint32_t kPrime5 = 0x165667B1u;

inline uint32_t RotateLeft(uint32_t x, int r)
{
    // The count must stay within 1 to 31, because shifting a 32-bit value by 32 is undefined.
    return (x << r) | (x >> (32 - r));
}

// Little-endian read without alignment requirements.
inline uint32_t Read32(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}

inline uint32_t Round(uint32_t acc, uint32_t lane)
{
    return RotateLeft(acc + lane * kPrime2, 13) * kPrime1;
}
} // namespace

uint32_t XXHash32(const void* data, size_t length, uint32_t seed)
{
    const uint8_t* p = static_cast<const uint8_t*>(data);
    const uint8_t* const end = p + length;
    uint32_t h;
    if (length >= 16)
    {
        uint32_t v1 = seed + kPrime1 + kPrime2;
        uint32_t v2 = seed + kPrime2;
        uint32_t v3 = seed;
        uint32_t v4 = seed - kPrime1;
        // Last position where a whole stripe still fits. For 35 bytes it is offset 19, so stripes
        // start at 0 and 16 and the tail gets 3 bytes.
        const uint8_t* const limit = end - 16;
        do
        {
            v1 = Round(v1, Read32(p));
            v2 = Round(v2, Read32(p + 4));
            v3 = Round(v3, Read32(p + 8));
            v4 = Round(v4, Read32(p + 12));
            p += 16;
        } while (p <= limit);
        h = RotateLeft(v1, 1) + RotateLeft(v2, 7) + RotateLeft(v3, 12) + RotateLeft(v4, 18);
    }
    else
        h = seed + kPrime5;

    h += static_cast<uint32_t>(length);
    for (; p + 4 <= end; p += 4)
        h = RotateLeft(h + Read32(p) * kPrime3, 17) * kPrime4;
    for (; p < end; ++p)
        h = RotateLeft(h + (*p) * kPrime5, 11) * kPrime1;

    h ^= h >> 15;
    h *= kPrime2;
    h ^= h >> 13;
    h *= kPrime3;
    h ^= h >> 16;
    return h;
}

uint32_t FNV1aHash32(const char* text)
{
    uint32_t h = 0x811C9DC5u;
    // Bytes are read unsigned, so values above 0x7F do not sign-extend into the upper bits. Empty
    // text returns the starting value.
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p != 0; ++p)
    {
        h ^= *p;
        h *= 16777619u;
    }
    return h;
}
