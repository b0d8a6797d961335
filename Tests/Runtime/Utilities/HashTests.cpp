/*
 * Checks CityHash64, SpookyHash128 and the Hash128 helpers against fixed values and against a
 * second SpookyHash implementation kept here. MakeCityTestData supplies repeatable input, which
 * the tests slice by offset and length to reach different branches and alignments. SpookyHash128
 * reads its two seeds from the variables that receive the result, so the tests set them again
 * before each independent hash and leave them alone when chaining. The text and word tests expect
 * little-endian memory order.
 */
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>
#include "Runtime/Utilities/CityHash.h"
#include "Runtime/Utilities/GUIDString.h"
#include "Runtime/Utilities/Hash128.h"
#include "Runtime/Utilities/SpookyHash.h"

namespace
{
// The pseudo-random byte stream of CityHash's own test program.
std::vector<uint8_t> MakeCityTestData(size_t size)
{
    const uint64_t k0 = 0xc3a5c85c97cb3127ULL;
    std::vector<uint8_t> data(size);
    uint64_t a = 9;
    uint64_t b = 777;
    // The requested size does not influence the sequence, so a shorter buffer equals the start of
    // a longer one. Changing any step here invalidates the stored CityHash values.
    for (size_t i = 0; i < size; ++i)
    {
        a += b;
        b += a;
        a = (a ^ (a >> 41)) * k0;
        b = (b ^ (b >> 41)) * k0 + i;
        data[i] = static_cast<uint8_t>(b >> 37);
    }
    return data;
}

// SpookyHash V2 again, written from the same description in table form (rotation lists, byte-assembled
// words, zero-padded tail) so that a slip in the unrolled production code cannot repeat here.
struct ReferenceSpooky
{
    // k must lie between 1 and 63, because 0 would shift right by the full 64 bits, which is
    // undefined. The rotation tables stay within 5 to 63.
    static uint64_t Rot(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

    // Reads eight bytes as a little-endian word, starting from p[7], which ends up on top. Working
    // byte by byte makes the result independent of alignment and of the machine's byte order.
    static uint64_t Word(const uint8_t* p)
    {
        uint64_t v = 0;
        for (int i = 7; i >= 0; --i)
            v = (v << 8) | p[i];
        return v;
    }

    // Twelve steps walk round the four words. Step 0 has k = 2: h[2] is rotated by 50, h[3] is
    // added to it, and the result is XORed into h[0]. Each step uses values changed by the one
    // before, so the order is part of the hash.
    static void ShortMix(uint64_t* h)
    {
        static const int r[12] = {50, 52, 30, 41, 54, 48, 38, 37, 62, 34, 5, 36};
        for (int j = 0; j < 12; ++j)
        {
            const int k = (j + 2) % 4;
            h[k] = Rot(h[k], r[j]);
            h[k] += h[(k + 1) % 4];
            h[(k + 2) % 4] ^= h[k];
        }
    }

    // Eleven steps, each pairing a word with the one before it. In step 0, k = 3 and s = 2: h[3]
    // takes the XOR of h[2], h[2] is rotated by 15, and the rotated value is added to h[3].
    static void ShortEnd(uint64_t* h)
    {
        static const int r[11] = {15, 52, 26, 51, 28, 9, 47, 54, 32, 25, 63};
        for (int j = 0; j < 11; ++j)
        {
            const int k = (j + 3) % 4;
            const int s = (k + 3) % 4;
            h[k] ^= h[s];
            h[s] = Rot(h[s], r[j]);
            h[k] += h[s];
        }
    }

    // Absorbs one 96-byte block, a word per step. In step 0, s[0] takes the first word, s[2] is
    // XORed with s[10] and s[11] with s[0], then s[0] is rotated by 11 and s[1] is added to s[11].
    // The index arithmetic wraps at 12.
    static void Mix(const uint8_t* data, uint64_t* s)
    {
        static const int r[12] = {11, 32, 43, 31, 17, 28, 39, 57, 55, 54, 22, 46};
        for (int i = 0; i < 12; ++i)
        {
            s[i] += Word(data + 8 * i);
            s[(i + 2) % 12] ^= s[(i + 10) % 12];
            s[(i + 11) % 12] ^= s[i];
            s[i] = Rot(s[i], r[i]);
            s[(i + 11) % 12] += s[(i + 1) % 12];
        }
    }

    // Mixes the twelve words without input. Step 0 adds h[1] to h[11], XORs h[11] into h[2] and
    // rotates h[1] by 44.
    static void EndPartial(uint64_t* h)
    {
        static const int r[12] = {44, 15, 34, 21, 38, 33, 10, 13, 38, 53, 42, 54};
        for (int i = 0; i < 12; ++i)
        {
            h[(i + 11) % 12] += h[(i + 1) % 12];
            h[(i + 2) % 12] ^= h[(i + 11) % 12];
            h[(i + 1) % 12] = Rot(h[(i + 1) % 12], r[i]);
        }
    }

    // seed1 and seed2 are both input and output: they start the state and receive the 128-bit
    // result. Inputs below 192 bytes use the four-word state, longer ones the twelve-word state.
    static void Hash(const uint8_t* p, size_t length, uint64_t& seed1, uint64_t& seed2)
    {
        const uint64_t sc = 0xdeadbeefdeadbeefULL;
        if (length < 192)
        {
            uint64_t h[4] = {seed1, seed2, sc, sc};
            size_t left = length;
            // A length of 50 takes one 32-byte round here, then the 16-byte step below, and leaves
            // 2 tail bytes.
            while (left >= 32)
            {
                h[2] += Word(p);
                h[3] += Word(p + 8);
                ShortMix(h);
                h[0] += Word(p + 16);
                h[1] += Word(p + 24);
                p += 32;
                left -= 32;
            }
            if (left >= 16)
            {
                h[2] += Word(p);
                h[3] += Word(p + 8);
                ShortMix(h);
                p += 16;
                left -= 16;
            }
            // The length is below 192, so it fits the top byte of h[3]. The tail has at most 15
            // bytes, so its own contribution to that byte is zero.
            h[3] += static_cast<uint64_t>(length) << 56;
            // An empty tail adds the constant to both words instead of adding zeros.
            if (left == 0)
            {
                h[2] += sc;
                h[3] += sc;
            }
            else
            {
                uint8_t tail[16] = {};
                std::memcpy(tail, p, left);
                h[2] += Word(tail);
                h[3] += Word(tail + 8);
            }
            ShortEnd(h);
            seed1 = h[0];
            seed2 = h[1];
            return;
        }

        uint64_t h[12];
        // Fills the state with seed1, seed2 and the constant, repeated four times.
        for (int i = 0; i < 12; ++i)
            h[i] = i % 3 == 0 ? seed1 : (i % 3 == 1 ? seed2 : sc);
        size_t left = length;
        for (; left >= 96; left -= 96, p += 96)
            Mix(p, h);
        uint8_t last[96] = {};
        std::memcpy(last, p, left);
        // At most 95 bytes remain after the block loop, so the last byte is free to hold their
        // count. For length 200, two blocks use 192 bytes and this byte becomes 8.
        last[95] = static_cast<uint8_t>(left);
        for (int i = 0; i < 12; ++i)
            h[i] += Word(last + 8 * i);
        EndPartial(h);
        EndPartial(h);
        EndPartial(h);
        seed1 = h[0];
        seed2 = h[1];
    }
};
} // namespace

TEST(CityHashTest, EmptyInputIsThePublishedConstant)
{
    EXPECT_EQ(0x9AE16A3B2F90404FULL, CityHash64("", 0));
}

// Regression values of this implementation, one or more per length branch, over CityHash's test stream.
TEST(CityHashTest, EveryLengthBranchKeepsItsValue)
{
    const std::vector<uint8_t> data = MakeCityTestData(1 << 20);
    const struct
    {
        // Offsets are the square of the length, such as 400 for 20, except in the last row, which
        // hashes the whole buffer from its start.
        size_t offset;
        size_t length;
        uint64_t hash;
    } cases[] = {
        {1, 1, 0x541150e87f415e96ULL},          {4, 2, 0x0f3786a4b25827c1ULL},
        {9, 3, 0xef923a7a1af78eabULL},          {16, 4, 0x11df592596f41d88ULL},
        {49, 7, 0x1b5a063fb4c7f9f1ULL},         {64, 8, 0xa0f10149a0e538d6ULL},
        {400, 20, 0x4182832b52d63735ULL},       {1600, 40, 0x4ec0b54cf1566affULL},
        {6400, 80, 0x58d943503bb6748fULL},      {40000, 200, 0x07fc98006e25cac9ULL},
        {1000000, 1000, 0x10d71445d6484202ULL}, {0, 1 << 20, 0x5fb5e48ac7b7fa4fULL},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.hash, CityHash64(data.data() + c.offset, c.length)) << c.length;
}

TEST(CityHashTest, AlignmentDoesNotChangeTheValue)
{
    const std::vector<uint8_t> data = MakeCityTestData(300);
    for (size_t length : {3u, 12u, 16u, 31u, 64u, 65u, 129u, 200u})
    {
        // One extra byte lets the copy start at an odd address while its contents stay the same.
        std::vector<uint8_t> shifted(length + 1);
        std::memcpy(shifted.data() + 1, data.data(), length);
        EXPECT_EQ(CityHash64(data.data(), length), CityHash64(shifted.data() + 1, length)) << length;
    }
}

// Published SpookyHash V2 test results: Hash32 (low word of the first half, both seeds 0) of
// bytes 128, 129, ... for lengths 0 to 5.
TEST(SpookyHashTest, MatchesPublishedShortResults)
{
    const uint32_t expected[] = {0x6bf50919, 0x70de1d26, 0xa2b37298, 0x35bc5fbf, 0x8223b279, 0x5bcb315e};
    uint8_t buffer[8];
    for (int i = 0; i < 8; ++i)
        buffer[i] = static_cast<uint8_t>(i + 128);
    for (size_t length = 0; length < 6; ++length)
    {
        // The call overwrites both seeds with its result, so they must return to zero for each
        // length.
        uint64_t h1 = 0;
        uint64_t h2 = 0;
        SpookyHash128(buffer, length, &h1, &h2);
        EXPECT_EQ(expected[length], static_cast<uint32_t>(h1)) << length;
    }
}

TEST(SpookyHashTest, AgreesWithReferenceOnBothPathsSeedsAndAlignments)
{
    const std::vector<uint8_t> data = MakeCityTestData(700);
    const uint64_t seeds[][2] = {{0, 0}, {1, 0}, {0x0123456789abcdefULL, 0xfedcba9876543210ULL}};
    // The range crosses the switch at 192 bytes, and includes lengths that leave no tail as well
    // as ones that do.
    for (size_t length = 0; length <= 600; ++length)
    {
        for (const auto& seed : seeds)
        {
            // Offset 3 gives an unaligned start. The largest read ends at 603, inside the 700
            // bytes.
            for (size_t offset : {0u, 3u})
            {
                uint64_t e1 = seed[0], e2 = seed[1];
                ReferenceSpooky::Hash(data.data() + offset, length, e1, e2);
                uint64_t h1 = seed[0], h2 = seed[1];
                SpookyHash128(data.data() + offset, length, &h1, &h2);
                ASSERT_EQ(e1, h1) << "length " << length << " offset " << offset;
                ASSERT_EQ(e2, h2) << "length " << length << " offset " << offset;
            }
        }
    }
}

TEST(SpookyHashTest, FreshHash128StartsFromZeroSeedsAndChains)
{
    const char first[] = "first piece";
    const char second[] = "second piece";

    Hash128 chained;
    SpookyHash128(first, sizeof(first), chained);
    // The object still holds the first result, which now serves as the seeds. Both sizes include
    // the terminating zero of the string.
    SpookyHash128(second, sizeof(second), chained);

    uint64_t h1 = 0, h2 = 0;
    SpookyHash128(first, sizeof(first), &h1, &h2);
    SpookyHash128(second, sizeof(second), &h1, &h2);
    EXPECT_EQ(Hash128(h1, h2), chained);

    Hash128 alone;
    SpookyHash128(second, sizeof(second), alone);
    EXPECT_NE(alone, chained);
}

TEST(Hash128Test, TextIsBytesInMemoryOrderWhileGUIDTextIsWordOrder)
{
    Hash128 hash;
    uint8_t bytes[16];
    // Distinct bytes reveal any reordering, and 0xAB at the end checks that letters come out in
    // lower case.
    for (int i = 0; i < 16; ++i)
        bytes[i] = static_cast<uint8_t>(i == 15 ? 0xAB : i);
    std::memcpy(hash.u64, bytes, 16);
    EXPECT_STREQ("000102030405060708090a0b0c0d0eab", Hash128ToString(hash).c_str());

    uint32_t words[4];
    std::memcpy(words, bytes, 16);
    // The first four bytes 00 01 02 03 load as the word 0x03020100, which is printed from its most
    // significant digit.
    EXPECT_STREQ("03020100070605040b0a0908ab0e0d0c", GUIDToCoreString(words).c_str());
}

TEST(Hash128Test, FoldsWordsAndHalves)
{
    const Hash128 hash(0x1111111122222222ULL, 0x4444444488888888ULL);
    // The four words XOR to 0xFFFFFFFF, and the two halves below to 0x55555555AAAAAAAA.
    EXPECT_EQ(0x11111111u ^ 0x22222222u ^ 0x44444444u ^ 0x88888888u, hash.FoldWords());
    EXPECT_EQ(0x1111111122222222ULL ^ 0x4444444488888888ULL, hash.FoldHalves());
    // Word 0 is the low half of the first 64-bit value and word 3 the high half of the second.
    EXPECT_EQ(0x22222222u, hash.GetWord(0));
    EXPECT_EQ(0x44444444u, hash.GetWord(3));
}
