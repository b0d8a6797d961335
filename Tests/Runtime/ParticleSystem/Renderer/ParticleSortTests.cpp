/*
 * Checks the ascending and descending particle sorts against the raw bits of their float keys.
 * Each entry's index is its starting position, so the tests can tell both that the keys are in
 * order and that no particle was lost or doubled. The inputs cover random keys of either sign,
 * keys that rise and then fall, and keys that are all equal.
 */
#include <gtest/gtest.h>
#include <algorithm>
#include <cstring>
#include <random>
#include <vector>
#include "Runtime/ParticleSystem/ParticleSystemRenderer/ParticleSort.h"

namespace
{
// As unsigned numbers, the bits of non-negative floats rise with the value, while those of
// negative floats rise with the magnitude because the sign bit is the top bit.
uint32_t Bits(float f)
{
    uint32_t b;
    std::memcpy(&b, &f, 4);
    return b;
}

std::vector<ParticleSortEntry> RandomEntries(size_t n, uint32_t seed, bool negative)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> value(0.0f, 1000.0f);
    std::vector<ParticleSortEntry> entries(n);
    for (size_t i = 0; i < n; ++i)
        entries[i] = {uint32_t(i), negative ? -value(random) : value(random)};
    // Runs of equal keys, the partition's hard case.
    for (size_t i = 0; i + 1 < n; i += 7)
        entries[i + 1].key = entries[i].key;
    return entries;
}
} // namespace

TEST(ParticleSortTest, BothOrdersSortByTheKeysBitPatternAtEverySize)
{
    for (size_t n : {size_t(0), size_t(1), size_t(2), size_t(31), size_t(32), size_t(64), size_t(65), size_t(1000),
                     size_t(20000)})
        for (bool negative : {false, true})
        {
            std::vector<ParticleSortEntry> down = RandomEntries(n, uint32_t(n), negative);
            std::vector<ParticleSortEntry> up = down;
            SortByKeyDescending(down.data(), n);
            SortByKeyAscending(up.data(), n);
            for (size_t i = 1; i < n; ++i)
            {
                ASSERT_GE(Bits(down[i - 1].key), Bits(down[i].key)) << n << " at " << i;
                ASSERT_LE(Bits(up[i - 1].key), Bits(up[i].key)) << n << " at " << i;
            }
            // A permutation: every particle once.
            std::vector<uint32_t> seen;
            for (const ParticleSortEntry& e : down)
                seen.push_back(e.index);
            std::sort(seen.begin(), seen.end());
            for (size_t i = 0; i < n; ++i)
                ASSERT_EQ(i, seen[i]);
        }
}

TEST(ParticleSortTest, DescendingPutsTheDeepestNegativeKeyFirst)
{
    // As bits, -9.5 is 0xC1180000, -5 is 0xC0A00000 and -2 is 0xC0000000, so descending order runs
    // 4, 1, 2. Entries 0 and 3 tie, so their order is left unchecked.
    ParticleSortEntry entries[] = {{0, -0.000001f}, {1, -5.0f}, {2, -2.0f}, {3, -0.000001f}, {4, -9.5f}};
    SortByKeyDescending(entries, 5);
    EXPECT_EQ(4u, entries[0].index);
    EXPECT_EQ(1u, entries[1].index);
    EXPECT_EQ(2u, entries[2].index);
}

TEST(ParticleSortTest, OrganPipeAndAllEqualKeysSort)
{
    const size_t n = 5000;
    std::vector<ParticleSortEntry> pipe(n), equal(n);
    for (size_t i = 0; i < n; ++i)
    {
        // Keys climb from 0 to 2499, then fall from 2500 to 1.
        pipe[i] = {uint32_t(i), float(i < n / 2 ? i : n - i)};
        equal[i] = {uint32_t(i), 3.0f};
    }
    SortByKeyAscending(pipe.data(), n);
    SortByKeyDescending(equal.data(), n);
    std::vector<bool> seen(n, false);
    for (size_t i = 0; i < n; ++i)
    {
        if (i > 0)
        {
            ASSERT_LE(pipe[i - 1].key, pipe[i].key);
        }
        // Equal keys say nothing about order, so the check is on indices: n entries can mark n
        // flags only if no index repeats.
        seen[equal[i].index] = true;
    }
    EXPECT_EQ(n, size_t(std::count(seen.begin(), seen.end(), true)));
}
