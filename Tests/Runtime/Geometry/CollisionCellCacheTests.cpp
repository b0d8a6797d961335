#include "Runtime/Geometry/CollisionCellCache.h"
#include <gtest/gtest.h>
#include "Runtime/Utilities/CityHash.h"

namespace
{
const float kCell = 0.5f;

void StoreMarked(CollisionCellCache& cache, const Vector3f& p, const Vector3f& d, int32_t mark)
{
    EXPECT_TRUE(Store(cache, p, d, Vector3f(1, 2, 3), Vector3f(4, 5, 6), mark, -mark, kCell));
}

// The first integer of the record found, or 0 when there is none.
int32_t LookupMark(CollisionCellCache& cache, const Vector3f& p, const Vector3f& d)
{
    Vector3f a(0, 0, 0), b(0, 0, 0);
    int32_t i = 0, j = 0;
    return Lookup(cache, p, d, a, b, i, j, kCell) ? i : 0;
}
}

TEST(CollisionCellCache, DirectionClasses)
{
    const struct
    {
        Vector3f d;
        uint32_t cls;
    } cases[] = {{Vector3f(1, 0, 0), 0},  {Vector3f(-1, 0, 0), 1}, {Vector3f(0, 2, 1), 2}, {Vector3f(0, -2, 1), 3},
                 {Vector3f(0, 1, 2), 4},  {Vector3f(0, 1, -2), 5}, {Vector3f(1, 1, 0), 0}, {Vector3f(0, 1, 1), 2},
                 {Vector3f(1, 1, 1), 0},  {Vector3f(0, 0, 0), 1},  {Vector3f(-1, 1, 1), 1}};
    for (const auto& c : cases)
        EXPECT_EQ(c.cls, CollisionCellCache::DirectionClass(c.d)) << c.d.x << " " << c.d.y << " " << c.d.z;
}

TEST(CollisionCellCache, KeyIsCityHashOfTheCellXorDirection)
{
    const int32_t cell[3] = {-3, 1, 7};
    const Vector3f p(-1.2f, 2.5f, 3.7f); // cells x = floor(-2.4), y = floor(2.5 / 2), z = floor(7.4)
    EXPECT_EQ(CityHash64(cell, 12) ^ 4u, CollisionCellCache::MakeKey(p, Vector3f(0, 0, 1), kCell));
}

TEST(CollisionCellCache, StoreAndLookup)
{
    CollisionCellCache cache;
    EXPECT_EQ(kMemHashMap, cache.GetTable().get_memory_label());
    Vector3f a(9, 9, 9), b(9, 9, 9);
    int32_t i = 9, j = 9;
    EXPECT_FALSE(Lookup(cache, Vector3f(0, 0, 0), Vector3f(1, 0, 0), a, b, i, j, kCell));
    EXPECT_EQ(9, i) << "a miss writes nothing";

    StoreMarked(cache, Vector3f(0.1f, 0.1f, 0.1f), Vector3f(1, 0.2f, 0), 5);
    ASSERT_TRUE(Lookup(cache, Vector3f(0.1f, 0.1f, 0.1f), Vector3f(1, 0.2f, 0), a, b, i, j, kCell));
    EXPECT_EQ(Vector3f(1, 2, 3), a);
    EXPECT_EQ(Vector3f(4, 5, 6), b);
    EXPECT_EQ(5, i);
    EXPECT_EQ(-5, j);

    // Same cell, same class: one shared record, overwritten in place.
    EXPECT_EQ(5, LookupMark(cache, Vector3f(0.4f, 1.9f, 0.3f), Vector3f(3, -1, 2)));
    StoreMarked(cache, Vector3f(0.4f, 1.9f, 0.3f), Vector3f(3, -1, 2), 6);
    EXPECT_EQ(1u, cache.GetTable().size());
    EXPECT_EQ(6, LookupMark(cache, Vector3f(0.1f, 0.1f, 0.1f), Vector3f(1, 0, 0)));
    // Reversed direction: another key.
    EXPECT_EQ(0, LookupMark(cache, Vector3f(0.1f, 0.1f, 0.1f), Vector3f(-1, 0, 0)));
}

TEST(CollisionCellCache, CellsAreFourTimesTaller)
{
    CollisionCellCache cache;
    const Vector3f d(1, 0, 0);
    StoreMarked(cache, Vector3f(0.9f * kCell, 0, 0), d, 1);
    EXPECT_EQ(0, LookupMark(cache, Vector3f(1.1f * kCell, 0, 0), d));
    EXPECT_EQ(1, LookupMark(cache, Vector3f(0.9f * kCell, 1.1f * kCell, 0), d));
    EXPECT_EQ(1, LookupMark(cache, Vector3f(0.9f * kCell, 3.9f * kCell, 0), d));
    EXPECT_EQ(0, LookupMark(cache, Vector3f(0.9f * kCell, 4.1f * kCell, 0), d));
    EXPECT_EQ(0, LookupMark(cache, Vector3f(0.9f * kCell, -0.1f * kCell, 0), d));
    EXPECT_EQ(0, LookupMark(cache, Vector3f(0.9f * kCell, 0, 1.1f * kCell), d));
}

TEST(CollisionCellCache, ManyCellsSurviveRebuilds)
{
    CollisionCellCache cache;
    for (int x = 0; x < 40; ++x)
        for (int z = 0; z < 40; ++z)
            StoreMarked(cache, Vector3f(x * kCell, 0, z * kCell), Vector3f(0, 0, 1), 1 + x * 40 + z);
    EXPECT_EQ(1600u, cache.GetTable().size());
    for (int x = 0; x < 40; ++x)
        for (int z = 0; z < 40; ++z)
            ASSERT_EQ(1 + x * 40 + z, LookupMark(cache, Vector3f(x * kCell + 0.01f, 0, z * kCell), Vector3f(0, 0, 1)));
}
