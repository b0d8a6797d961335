/*
 * Computes a 128-bit non-cryptographic hash, with the two seeds passed in and the two result
 * halves returned through the same variables. Messages under 192 bytes use a four-word state and
 * are taken 32 bytes at a time; longer ones use a twelve-word state and 96-byte blocks. Both paths
 * mix the message length into the final step. Words are loaded in the machine's byte order, so
 * results depend on it, and changing a rotation, the constant or the order of steps changes the
 * hashes.
 */
#include "Runtime/Utilities/SpookyHash.h"
#include <cstring>

namespace
{
const size_t kNumVars = 12;
// 12 words of 8 bytes make 96 bytes, which puts the start of the long path at 192.
const size_t kBlockSize = kNumVars * 8;
// Messages below two blocks take the short path, which is faster for them.
const size_t kBufferSize = 2 * kBlockSize;
// Odd, with irregular bits; anything not zero would do.
const uint64_t kSpookyConstant = 0xdeadbeefdeadbeefULL;

// k must lie in 1..63: with 0 the right shift would be by 64, which is undefined for a 64-bit
// value.
inline uint64_t Rot64(uint64_t x, int k)
{
    return (x << k) | (x >> (64 - k));
}

// Input is read through memcpy: callers hash arbitrary unaligned byte ranges.
inline uint64_t Load64(const uint8_t* p)
{
    uint64_t v;
    std::memcpy(&v, p, sizeof(v));
    return v;
}

inline uint32_t Load32(const uint8_t* p)
{
    uint32_t v;
    std::memcpy(&v, p, sizeof(v));
    return v;
}

// One round per line, as published, so the rotation constants can be checked by eye.
// clang-format off
inline void ShortMix(uint64_t& h0, uint64_t& h1, uint64_t& h2, uint64_t& h3)
{
    // Each step rotates one word, adds its neighbour and folds the sum into a third word. All
    // three operations can be undone, so mixing loses no state.
    h2 = Rot64(h2, 50); h2 += h3; h0 ^= h2;
    h3 = Rot64(h3, 52); h3 += h0; h1 ^= h3;
    h0 = Rot64(h0, 30); h0 += h1; h2 ^= h0;
    h1 = Rot64(h1, 41); h1 += h2; h3 ^= h1;
    h2 = Rot64(h2, 54); h2 += h3; h0 ^= h2;
    h3 = Rot64(h3, 48); h3 += h0; h1 ^= h3;
    h0 = Rot64(h0, 38); h0 += h1; h2 ^= h0;
    h1 = Rot64(h1, 37); h1 += h2; h3 ^= h1;
    h2 = Rot64(h2, 62); h2 += h3; h0 ^= h2;
    h3 = Rot64(h3, 34); h3 += h0; h1 ^= h3;
    h0 = Rot64(h0, 5);  h0 += h1; h2 ^= h0;
    h1 = Rot64(h1, 36); h1 += h2; h3 ^= h1;
}

// Runs once after the last input, to spread the final bytes and the length over the two words that
// are returned.
inline void ShortEnd(uint64_t& h0, uint64_t& h1, uint64_t& h2, uint64_t& h3)
{
    h3 ^= h2; h2 = Rot64(h2, 15); h3 += h2;
    h0 ^= h3; h3 = Rot64(h3, 52); h0 += h3;
    h1 ^= h0; h0 = Rot64(h0, 26); h1 += h0;
    h2 ^= h1; h1 = Rot64(h1, 51); h2 += h1;
    h3 ^= h2; h2 = Rot64(h2, 28); h3 += h2;
    h0 ^= h3; h3 = Rot64(h3, 9);  h0 += h3;
    h1 ^= h0; h0 = Rot64(h0, 47); h1 += h0;
    h2 ^= h1; h1 = Rot64(h1, 54); h2 += h1;
    h3 ^= h2; h2 = Rot64(h2, 32); h3 += h2;
    h0 ^= h3; h3 = Rot64(h3, 25); h0 += h3;
    h1 ^= h0; h0 = Rot64(h0, 63); h1 += h0;
}

// clang-format on

void SpookyShort(const uint8_t* p, size_t length, uint64_t* hash1, uint64_t* hash2)
{
    // For 50 bytes the remainder is 18: the loop takes 32, the 16-byte step takes 16, and the
    // switch gets the last 2.
    size_t remainder = length % 32;
    uint64_t a = *hash1;
    uint64_t b = *hash2;
    uint64_t c = kSpookyConstant;
    uint64_t d = kSpookyConstant;

    if (length > 15)
    {
        // For lengths 16 to 31 this equals p, so the loop is skipped and the 16-byte step below
        // does the work.
        const uint8_t* end = p + (length / 32) * 32;
        for (; p < end; p += 32)
        {
            c += Load64(p);
            d += Load64(p + 8);
            ShortMix(a, b, c, d);
            // The second half goes in after the mix, so it is stirred by the next round or by
            // ShortEnd.
            a += Load64(p + 16);
            b += Load64(p + 24);
        }
        if (remainder >= 16)
        {
            c += Load64(p);
            d += Load64(p + 8);
            ShortMix(a, b, c, d);
            p += 16;
            remainder -= 16;
        }
    }

    // The last 0..15 bytes and the length.
    d += static_cast<uint64_t>(length) << 56;
    // Tail bytes 0..7 go into c and 8..14 into d. Byte 14 is shifted by 48, so the top byte of d
    // is left to the length, which is below 192 here and fits in 8 bits.
    switch (remainder)
    {
    case 15:
        d += static_cast<uint64_t>(p[14]) << 48; // fall through
    case 14:
        d += static_cast<uint64_t>(p[13]) << 40; // fall through
    case 13:
        d += static_cast<uint64_t>(p[12]) << 32; // fall through
    case 12:
        // Covers bytes 8 to 11 in one load. Cases 13 to 15 have already added the bytes above it
        // and fall into this.
        d += Load32(p + 8);
        c += Load64(p);
        break;
    case 11:
        d += static_cast<uint64_t>(p[10]) << 16; // fall through
    case 10:
        d += static_cast<uint64_t>(p[9]) << 8; // fall through
    case 9:
        d += static_cast<uint64_t>(p[8]); // fall through
    case 8:
        c += Load64(p);
        break;
    case 7:
        c += static_cast<uint64_t>(p[6]) << 48; // fall through
    case 6:
        c += static_cast<uint64_t>(p[5]) << 40; // fall through
    case 5:
        c += static_cast<uint64_t>(p[4]) << 32; // fall through
    case 4:
        c += Load32(p);
        break;
    case 3:
        c += static_cast<uint64_t>(p[2]) << 16; // fall through
    case 2:
        c += static_cast<uint64_t>(p[1]) << 8; // fall through
    case 1:
        c += static_cast<uint64_t>(p[0]);
        break;
    // Reached when the length is a multiple of 16, zero included; no input byte is read, so empty
    // input still gets a full final mix.
    case 0:
        c += kSpookyConstant;
        d += kSpookyConstant;
        break;
    }
    ShortEnd(a, b, c, d);
    *hash1 = a;
    *hash2 = b;
}

// clang-format off
inline void Mix(const uint8_t* data, uint64_t* s)
{
    uint64_t d[kNumVars];
    // The copy gives aligned words from input at any address.
    std::memcpy(d, data, sizeof(d));
    // Row i adds input word i and then stirs state words i, i + 2 and i + 11, counted modulo 12,
    // so each row builds on the results of those before it.
    s[0] += d[0];   s[2] ^= s[10];  s[11] ^= s[0];  s[0] = Rot64(s[0], 11);   s[11] += s[1];
    s[1] += d[1];   s[3] ^= s[11];  s[0] ^= s[1];   s[1] = Rot64(s[1], 32);   s[0] += s[2];
    s[2] += d[2];   s[4] ^= s[0];   s[1] ^= s[2];   s[2] = Rot64(s[2], 43);   s[1] += s[3];
    s[3] += d[3];   s[5] ^= s[1];   s[2] ^= s[3];   s[3] = Rot64(s[3], 31);   s[2] += s[4];
    s[4] += d[4];   s[6] ^= s[2];   s[3] ^= s[4];   s[4] = Rot64(s[4], 17);   s[3] += s[5];
    s[5] += d[5];   s[7] ^= s[3];   s[4] ^= s[5];   s[5] = Rot64(s[5], 28);   s[4] += s[6];
    s[6] += d[6];   s[8] ^= s[4];   s[5] ^= s[6];   s[6] = Rot64(s[6], 39);   s[5] += s[7];
    s[7] += d[7];   s[9] ^= s[5];   s[6] ^= s[7];   s[7] = Rot64(s[7], 57);   s[6] += s[8];
    s[8] += d[8];   s[10] ^= s[6];  s[7] ^= s[8];   s[8] = Rot64(s[8], 55);   s[7] += s[9];
    s[9] += d[9];   s[11] ^= s[7];  s[8] ^= s[9];   s[9] = Rot64(s[9], 54);   s[8] += s[10];
    s[10] += d[10]; s[0] ^= s[8];   s[9] ^= s[10];  s[10] = Rot64(s[10], 22); s[9] += s[11];
    s[11] += d[11]; s[1] ^= s[9];   s[10] ^= s[11]; s[11] = Rot64(s[11], 46); s[10] += s[0];
}

inline void EndPartial(uint64_t* h)
{
    // The same wrap-around pattern as in Mix but without input: row i changes words i + 11, i + 2
    // and i + 1, modulo 12.
    h[11] += h[1]; h[2] ^= h[11]; h[1] = Rot64(h[1], 44);
    h[0] += h[2];  h[3] ^= h[0];  h[2] = Rot64(h[2], 15);
    h[1] += h[3];  h[4] ^= h[1];  h[3] = Rot64(h[3], 34);
    h[2] += h[4];  h[5] ^= h[2];  h[4] = Rot64(h[4], 21);
    h[3] += h[5];  h[6] ^= h[3];  h[5] = Rot64(h[5], 38);
    h[4] += h[6];  h[7] ^= h[4];  h[6] = Rot64(h[6], 33);
    h[5] += h[7];  h[8] ^= h[5];  h[7] = Rot64(h[7], 10);
    h[6] += h[8];  h[9] ^= h[6];  h[8] = Rot64(h[8], 13);
    h[7] += h[9];  h[10] ^= h[7]; h[9] = Rot64(h[9], 38);
    h[8] += h[10]; h[11] ^= h[8]; h[10] = Rot64(h[10], 53);
    h[9] += h[11]; h[0] ^= h[9];  h[11] = Rot64(h[11], 42);
    h[10] += h[0]; h[1] ^= h[10]; h[0] = Rot64(h[0], 54);
}

// clang-format on

inline void End(const uint8_t* data, uint64_t* h)
{
    uint64_t d[kNumVars];
    std::memcpy(d, data, sizeof(d));
    for (size_t i = 0; i < kNumVars; ++i)
        h[i] += d[i];
    // Only h[0] and h[1] are returned, so several passes are needed to let every state word reach
    // them.
    EndPartial(h);
    EndPartial(h);
    EndPartial(h);
}
} // namespace

void SpookyHash128(const void* data, size_t length, uint64_t* inOutSeed1, uint64_t* inOutSeed2)
{
    const uint8_t* p = static_cast<const uint8_t*>(data);
    if (length < kBufferSize)
    {
        SpookyShort(p, length, inOutSeed1, inOutSeed2);
        return;
    }

    uint64_t h[kNumVars];
    // The two seeds and the constant repeat through the twelve words, so each seed starts in four
    // of them.
    h[0] = h[3] = h[6] = h[9] = *inOutSeed1;
    h[1] = h[4] = h[7] = h[10] = *inOutSeed2;
    h[2] = h[5] = h[8] = h[11] = kSpookyConstant;

    // For 200 bytes this lies 192 bytes in: two blocks go through Mix and 8 bytes remain.
    const uint8_t* end = p + (length / kBlockSize) * kBlockSize;
    for (; p < end; p += kBlockSize)
        Mix(p, h);

    // The last partial block, zero padded, with its length in the final byte.
    const size_t remainder = length - (length / kBlockSize) * kBlockSize;
    uint8_t last[kBlockSize];
    std::memcpy(last, end, remainder);
    std::memset(last + remainder, 0, kBlockSize - remainder);
    // The remainder is at most 95, so this byte never holds message data. With 8 bytes left, bytes
    // 8 to 94 are zero and byte 95 is 8; with none left, an all-zero block still goes through End.
    last[kBlockSize - 1] = static_cast<uint8_t>(remainder);

    End(last, h);
    *inOutSeed1 = h[0];
    *inOutSeed2 = h[1];
}
