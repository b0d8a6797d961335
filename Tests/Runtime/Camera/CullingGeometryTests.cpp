#include <gtest/gtest.h>
#include "Runtime/Camera/CullingGeometry.h"

TEST(CullingGeometry, TransposingSixPlanesRepeatsTheLastInTheSecondGroup)
{
    Plane planes[6];
    for (int i = 0; i < 6; ++i)
        planes[i] = Plane{Vector3f(float(i), float(i) + 0.25f, float(i) + 0.5f), float(i) + 0.75f};
    PlaneGroup groups[2];
    EXPECT_EQ(8, TransposePlanes(planes, 6, groups));
    const float expectedX[4] = {4.0f, 5.0f, 5.0f, 5.0f};
    for (int k = 0; k < 4; ++k)
    {
        EXPECT_EQ(float(k), groups[0].x[k]);
        EXPECT_EQ(expectedX[k], groups[1].x[k]);
        EXPECT_EQ(expectedX[k] + 0.25f, groups[1].y[k]);
        EXPECT_EQ(expectedX[k] + 0.5f, groups[1].z[k]);
        EXPECT_EQ(expectedX[k] + 0.75f, groups[1].d[k]);
    }
    EXPECT_EQ(0, TransposePlanes(planes, 0, groups));
}

TEST(CullingGeometry, TouchingBoxesIntersectOnlyInclusively)
{
    const AABB a(Vector3f(0.0f, 0.0f, 0.0f), Vector3f(1.0f, 1.0f, 1.0f));
    const AABB b(Vector3f(2.0f, 0.5f, 0.0f), Vector3f(1.0f, 1.0f, 1.0f));
    EXPECT_FALSE(IntersectAABBAABB(a, b));
    EXPECT_TRUE(IntersectAABBAABBInclusive(a, b));
    const AABB apart(Vector3f(2.5f, 0.0f, 0.0f), Vector3f(1.0f, 1.0f, 1.0f));
    EXPECT_FALSE(IntersectAABBAABBInclusive(a, apart));
}

TEST(CullingGeometry, PlaneGroupsAgreeWithPlaneByPlaneTests)
{
    // Planes that keep x >= -1, x <= 1, y >= -1, y <= 1, z >= -1: a box straddling no plane is kept
    // by both forms, one wholly outside any plane by neither.
    const Plane planes[5] = {{Vector3f(1, 0, 0), 1}, {Vector3f(-1, 0, 0), 1}, {Vector3f(0, 1, 0), 1},
                             {Vector3f(0, -1, 0), 1}, {Vector3f(0, 0, 1), 1}};
    PlaneGroup groups[2];
    TransposePlanes(planes, 5, groups);
    const AABB boxes[] = {AABB(Vector3f(0, 0, 0), Vector3f(0.5f, 0.5f, 0.5f)),
                          AABB(Vector3f(1.4f, 0, 0), Vector3f(0.5f, 0.5f, 0.5f)),
                          AABB(Vector3f(1.6f, 0, 0), Vector3f(0.5f, 0.5f, 0.5f)),
                          AABB(Vector3f(0, 0, -1.6f), Vector3f(0.5f, 0.5f, 0.5f))};
    const bool kept[] = {true, true, false, false};
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ(kept[i], IntersectAABBPlanes(boxes[i], planes, 5)) << i;
        EXPECT_EQ(kept[i], IntersectAABBPlaneGroups(boxes[i], groups, 5)) << i;
    }
    EXPECT_TRUE(IntersectAABBPlanes(boxes[2], planes, 0));
}
