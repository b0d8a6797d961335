/*
 * Exercises the open-addressed hash map and set through their public calls, checking results
 * together with bucket_count() and free_count(). These two counters expose the growth rule: 64
 * buckets accept 42 entries and 128 accept 85, about two thirds, and a deleted bucket still uses
 * up room until it is reused or a rebuild drops it. Tests that depend on collisions supply their
 * own hash functors, while the others use the default hash. Expected capacities are exact, so
 * changing the load limit or the first table size means recalculating them.
 */
#include "Runtime/Utilities/HashTable.h"
#include <gtest/gtest.h>
#include <cstdint>
#include <cstring>
#include <set>
#include <string>

namespace
{
// Hash = key, so tests can place keys on chosen buckets.
struct IdentityHash
{
    uint32_t operator()(uint32_t k) const { return k; }
};
struct ConstantStringHash
{
    // The same hash for all strings puts them on one probe chain, so key comparison alone tells
    // them apart. The two low bits are already zero, so clearing them changes nothing.
    uint32_t operator()(const core::string&) const { return 0x40; }
};

typedef core::hash_map<uint32_t, int, IdentityHash> IdentityMap;
} // namespace

TEST(HashTable, FirstInsertGives64BucketsAnd43rdKeyGives128)
{
    core::hash_map<int32_t, int> map;
    EXPECT_EQ(1u, map.bucket_count()); // the shared empty bucket
    EXPECT_EQ(0u, map.free_count());
    EXPECT_TRUE(map.Find(5) == map.end());

    map.Insert(0, 0);
    // The rebuild leaves 42 never-used buckets; the new key then takes one of them.
    EXPECT_EQ(64u, map.bucket_count());
    // The new table has room for 42 entries and key 0 has taken one, which leaves 41.
    EXPECT_EQ(41u, map.free_count());

    // Keys 1 to 41 join key 0, which makes 42 entries and brings the free count to exactly zero
    // without a rebuild.
    for (int32_t k = 1; k < 42; ++k)
        map.Insert(k, k);
    EXPECT_EQ(64u, map.bucket_count());
    EXPECT_EQ(0u, map.free_count());

    map.Insert(42, 42);
    EXPECT_EQ(128u, map.bucket_count());
    // 128 buckets accept 85 entries. The 42 old keys are carried over and key 42 takes one more
    // place, so 42 remain.
    EXPECT_EQ(85u - 42u - 1u, map.free_count());
    for (int32_t k = 0; k <= 42; ++k)
    {
        auto it = map.Find(k);
        ASSERT_TRUE(it != map.end()) << k;
        EXPECT_EQ(k, it->value);
    }
    EXPECT_EQ(43u, map.size());
}

TEST(HashTable, ChurnAtConstantCountRebuildsAtTheSameCapacity)
{
    // Ten live keys at any time: each new key is inserted and the oldest removed.
    const int32_t kLive = 10;
    // Live keys never exceed 11, far below 42, so a table that runs out of never-used buckets has
    // to clear out deleted ones instead of growing.
    core::hash_map<int32_t, int> map;
    int rebuilds = 0;
    uint32_t lastFree = 0;
    for (int32_t k = 0; k < 2000; ++k)
    {
        map.Insert(k, k);
        if (k >= kLive)
        {
            EXPECT_TRUE(map.Erase(k - kLive));
        }
        // Insertions use up free buckets or leave the count alone, so a rise since the last round
        // is taken as a rebuild. Round 0 is left out because the first insertion creates the table
        // and raises the count from zero.
        if (k > 0 && map.free_count() > lastFree)
            ++rebuilds;
        lastFree = map.free_count();
        ASSERT_EQ(64u, map.bucket_count()) << k;
    }
    EXPECT_GT(rebuilds, 0);
    EXPECT_EQ(static_cast<size_t>(kLive), map.size());
    for (int32_t k = 2000 - kLive; k < 2000; ++k)
        EXPECT_TRUE(map.Find(k) != map.end()) << k;
}

TEST(HashTable, ARebuildAtTheSameCapacityMovesHeapKeysAsideAndBack)
{
    // Keys long enough to live on the heap, so that moving them matters; live 0 leaves only deleted
    // buckets.
    for (const int32_t live : {0, 5, 30})
    {
        core::hash_map<core::string, int> map;
        for (int32_t k = 0; k < 40; ++k)
            map.Insert(core::string("a key that needs the heap, number ") + std::to_string(k).c_str(), k);
        for (int32_t k = live; k < 40; ++k)
            EXPECT_TRUE(map.Erase(core::string("a key that needs the heap, number ") + std::to_string(k).c_str()));
        // Forty insertions leave 2 free buckets, so asking for 3 forces a rebuild. Even with 30
        // live keys, 30 + 3 = 33 stays within 42, so the capacity must remain 64.
        ASSERT_TRUE(map.reserve(map.free_count() + 1));
        EXPECT_EQ(64u, map.bucket_count()) << live;
        // No deleted buckets survive the rebuild, so the room left is 42 minus the live keys, for
        // example 12 with 30 live.
        EXPECT_EQ(42u - live, map.free_count()) << live;
        EXPECT_EQ(static_cast<size_t>(live), map.size());
        for (int32_t k = 0; k < live; ++k)
        {
            const auto found = map.Find(core::string("a key that needs the heap, number ") + std::to_string(k).c_str());
            ASSERT_TRUE(found != map.end()) << live << " " << k;
            EXPECT_EQ(k, found->value);
        }
    }
}

TEST(HashTable, InsertionReusesADeletedBucketOnItsProbe)
{
    IdentityMap map;
    map.Insert(0x100, 1); // bucket 0
    map.Insert(0x200, 2); // collides, probes on to bucket 1
    auto first = map.Find(0x100);
    // The bucket's address is kept for comparison after the erase. It stays meaningful because
    // three insertions cannot trigger a rebuild of a 64-bucket table.
    HashMapBucket<uint32_t, int>* removed = &*first;
    EXPECT_TRUE(map.Erase(0x100));
    EXPECT_FALSE(map.Erase(0x100));
    const uint32_t freeBefore = map.free_count();

    // 0x300 shares its low eight bits with the two earlier keys, so its probe starts at the bucket
    // just vacated.
    auto inserted = map.Insert(0x300, 3);
    EXPECT_TRUE(inserted.second);
    EXPECT_EQ(removed, &*inserted.first);
    // A reused deleted bucket was already charged against the free count, so the count must not
    // drop again.
    EXPECT_EQ(freeBefore, map.free_count());
    // 0x200 was placed after a collision, so it can be found only if the probe continues past the
    // first bucket.
    EXPECT_EQ(2, map.Find(0x200)->value);
}

TEST(HashTable, LowHashBitsAreClearedAndKeysStayFoundAcrossRebuilds)
{
    IdentityMap map;
    map.Insert(7, 70);
    // The stored hash has its two low bits cleared: 7 is binary 111, which becomes 100, or 4.
    EXPECT_EQ(4u, map.Find(7)->hash);
    // Keys whose hashes carry low bits, many of them sharing buckets, through several rebuilds.
    for (uint32_t k = 2; k < 300; ++k)
        map.Insert(k * 4 + 3, static_cast<int>(k));
    // There are 299 keys, counting key 7. 256 buckets would accept 170 and 512 accept 341, so
    // growth stops at 512.
    EXPECT_EQ(512u, map.bucket_count());
    for (uint32_t k = 2; k < 300; ++k)
    {
        auto it = map.Find(k * 4 + 3);
        ASSERT_TRUE(it != map.end()) << k;
        EXPECT_EQ(static_cast<int>(k), it->value);
    }
    EXPECT_EQ(70, map.Find(7)->value);
}

TEST(HashTable, StringKeyLookupOfAbsentKeyEndsAtTheFirstEmptyBucket)
{
    core::hash_map<core::string, int, ConstantStringHash> map;
    for (int i = 0; i < 6; ++i)
        map.Insert(Format("a key that needs the heap %d", i), i);
    // The lookup has to pass six colliding entries and stop at the empty bucket behind them.
    EXPECT_TRUE(map.find(core::string("absent")) == map.end());
    EXPECT_EQ(3, map.find(core::string("a key that needs the heap 3"))->value);
}

TEST(HashTable, StringKeysWithTheEngineHash)
{
    core::hash_map<core::string, int> map;
    for (int i = 0; i < 100; ++i)
        map.Insert(Format("name number %d with a long tail", i), i);
    // Removes 0, 7, 14 and so on up to 98, which is 15 keys, so iteration must skip their buckets
    // and visit the other 85.
    for (int i = 0; i < 100; i += 7)
        EXPECT_TRUE(map.Erase(Format("name number %d with a long tail", i)));
    std::set<int> seen;
    for (auto& bucket : map)
        seen.insert(bucket.value);
    EXPECT_EQ(map.size(), seen.size());
    EXPECT_EQ(0u, seen.count(7));
    EXPECT_EQ(1u, seen.count(8));
    const core::string key("name number 8 with a long tail");
    EXPECT_EQ(XXHash32(key.c_str(), key.size(), kCoreStringHashSeed) & ~3u, map.Find(key)->hash);
}

TEST(HashTable, InsertKeepsExistingValueAndFindOrInsertGivesNull)
{
    core::hash_map<int32_t, const char*> map;
    EXPECT_TRUE(map.Insert(1, "one").second);
    auto again = map.Insert(1, "uno");
    EXPECT_FALSE(again.second);
    EXPECT_STREQ("one", again.first->value);

    const char** slot = map.FindOrInsertValue(2);
    ASSERT_NE(nullptr, slot);
    // A new entry made without a value must hold null, which callers can use to recognise it.
    EXPECT_EQ(nullptr, *slot);
    *slot = "two";
    EXPECT_STREQ("two", *map.FindOrInsertValue(2));
    EXPECT_EQ(2u, map.size());
}

TEST(HashTable, WhenAFullTableRebuildsDependsOnThePolicy)
{
    core::hash_map<int32_t, int> before;
    core::hash_map<int32_t, int, DefaultHashTableHash<int32_t>, DefaultHashTableEqual<int32_t>, kRebuildWhenAbsent>
        absent;
    for (int32_t k = 0; k < 42; ++k)
    {
        before.Insert(k, k);
        absent.Insert(k, k);
    }
    ASSERT_EQ(0u, before.free_count());
    ASSERT_EQ(0u, absent.free_count());

    // Key 5 is already present, yet the default policy grows the full table. The other policy
    // looks the key up first and rebuilds only when it is absent.
    before.Insert(5, 0);
    absent.Insert(5, 0);
    EXPECT_EQ(128u, before.bucket_count());
    EXPECT_EQ(64u, absent.bucket_count());

    absent.Insert(100, 0);
    EXPECT_EQ(128u, absent.bucket_count());
    EXPECT_EQ(43u, absent.size());
}

TEST(HashTable, SetsOfPointersAndTypeNames)
{
    int objects[10];
    core::hash_set<int*> set;
    for (int& o : objects)
        EXPECT_TRUE(set.Insert(&o).second);
    EXPECT_FALSE(set.Insert(&objects[3]).second);
    EXPECT_TRUE(set.contains(&objects[9]));
    EXPECT_EQ(10u, set.size());

    core::hash_set<const char*, ConstCharPtrHash, ConstCharPtrEqualTo> names;
    names.Insert("Transform");
    std::string other = "Transform"; // equal bytes at another address
    EXPECT_TRUE(names.contains(other.c_str()));
    EXPECT_FALSE(names.contains("GameObject"));
}

TEST(HashTableHashers, KnownValues)
{
    EXPECT_EQ(0x02CC5D05u, XXHash32("", 0, 0));
    EXPECT_EQ(0x32D153FFu, XXHash32("abc", 3, 0));
    const char* long_text = "Nobody inspects the spammish repetition";
    EXPECT_EQ(0xE2293B2Fu, XXHash32(long_text, std::strlen(long_text), 0));
    EXPECT_EQ(0x811C9DC5u, FNV1aHash32(""));
    EXPECT_EQ(0xE40C292Cu, FNV1aHash32("a"));
    EXPECT_EQ(0xBF9CF968u, FNV1aHash32("foobar"));
    // The address needs more than 32 bits, so the expected value covers pointers whose upper half
    // is not zero.
    EXPECT_EQ(0x5497FDB5u, HashPointer(reinterpret_cast<void*>(static_cast<uintptr_t>(0x100000001ull))));
}

TEST(HashTable, ReserveRebuildsOnceToTheSizeTheInsertionsWouldReachAndKeepsTheEntries)
{
    // Live entries plus the extra ones decide the size: 30 + 12 = 42 fits 64 buckets, while 30 +
    // 13 = 43 needs 128. After 20 removals from 40, 20 + 30 = 50 also needs 128. Reserving nothing
    // on a new map keeps the shared empty bucket.
    const struct
    {
        int32_t live;    // entries inserted first
        int32_t removed; // of those, removed again (deleted buckets)
        size_t extra;
        size_t buckets;  // after the reserve
    } cases[] = {
        {0, 0, 0, 1},        {0, 0, 1, 64},       {0, 0, 42, 64},     {0, 0, 43, 128},
        {0, 0, 100000, 262144}, {30, 0, 12, 64},  {30, 0, 13, 128},   {40, 20, 30, 128},
    };
    for (const auto& c : cases)
    {
        core::hash_map<int32_t, int> map;
        for (int32_t k = 0; k < c.live; ++k)
            map.Insert(k, k * 3);
        for (int32_t k = 0; k < c.removed; ++k)
            map.Erase(k);
        ASSERT_TRUE(map.reserve(c.extra));
        EXPECT_EQ(c.buckets, map.bucket_count()) << c.live << " " << c.extra;
        for (int32_t k = c.removed; k < c.live; ++k)
        {
            ASSERT_TRUE(map.Find(k) != map.end()) << k;
            EXPECT_EQ(k * 3, map.Find(k)->value);
        }
        // The reserved insertions fit without another rebuild.
        const size_t buckets = map.bucket_count();
        // Keys from 1000 upwards cannot match the earlier ones, which stay below 40, so each
        // insertion adds an entry.
        for (size_t i = 0; i < c.extra; ++i)
            map.Insert(static_cast<int32_t>(1000 + i), 0);
        EXPECT_EQ(buckets, map.bucket_count()) << c.live << " " << c.extra;
        EXPECT_EQ(static_cast<size_t>(c.live - c.removed) + c.extra, map.size());
    }
}
