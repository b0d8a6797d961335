#include <gtest/gtest.h>
#include <vector>
#include "Runtime/GI/Enlighten/Hash128SortedSet.h"
#include "Runtime/Utilities/SpookyHash.h"

namespace
{
std::vector<Hash128> ToVector(const dynamic_array<Hash128>& hashes)
{
    return std::vector<Hash128>(hashes.begin(), hashes.end());
}

TEST(Hash128SortedSet, TwoFillOrdersGiveOneDigest)
{
    const Hash128 a(1, 9), b(1, 2), c(0, ~uint64_t(0));
    Hash128SortedSet first, second;
    for (const Hash128& hash : {a, b, c})
        first.Push(hash);
    for (const Hash128& hash : {c, a, b, a})
        second.Push(hash);
    EXPECT_EQ(first.Digest(), second.Digest());
    EXPECT_EQ(3u, second.Size());
    // Chained from (0, 0) over the sorted elements.
    Hash128 expected;
    for (const Hash128& hash : {c, b, a})
        SpookyHash128(&hash, 16, expected);
    EXPECT_EQ(expected, first.Digest());
    EXPECT_EQ(Hash128(), Hash128SortedSet().Digest());
    second.Remove(a);
    EXPECT_NE(first.Digest(), second.Digest());
    EXPECT_FALSE(second.Find(a));
}

TEST(Hash128SortedSet, DiffListsEachSidesOwnInOrder)
{
    struct Row
    {
        std::vector<Hash128> self, other, onlyInOther, onlyInSelf;
    };
    const Row rows[] = {
        {{{1, 1}, {3, 0}, {2, 0}}, {{2, 0}, {4, 0}, {0, 5}}, {{0, 5}, {4, 0}}, {{1, 1}, {3, 0}}},
        {{{1, 1}}, {}, {}, {{1, 1}}},
        {{}, {{7, 7}, {6, 6}}, {{6, 6}, {7, 7}}, {}},
        {{{5, 5}, {5, 4}}, {{5, 4}, {5, 5}}, {}, {}},
    };
    for (const Row& row : rows)
    {
        Hash128SortedSet self, other;
        for (const Hash128& hash : row.self)
            self.Push(hash);
        for (const Hash128& hash : row.other)
            other.Push(hash);
        dynamic_array<Hash128> onlyInOther, onlyInSelf;
        self.Diff(other, onlyInOther, onlyInSelf);
        EXPECT_EQ(row.onlyInOther, ToVector(onlyInOther));
        EXPECT_EQ(row.onlyInSelf, ToVector(onlyInSelf));
    }
}

TEST(Hash128SortedSet, InsertRangeJoinsTheSetUnsorted)
{
    Hash128SortedSet set;
    set.Push({9, 0});
    const Hash128 more[] = {{3, 0}, {9, 0}, {1, 0}};
    set.InsertRange(0, more, 3);
    EXPECT_EQ((std::vector<Hash128>{{1, 0}, {3, 0}, {9, 0}}), ToVector(set.GetSorted()));
}
} // namespace
