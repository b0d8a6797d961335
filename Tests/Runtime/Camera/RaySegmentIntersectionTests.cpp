#include <gtest/gtest.h>
#include "Runtime/Camera/RaySegmentIntersection.h"

namespace
{
// The plane z = 2, facing +z.
const Plane kFloor = {Vector3f(0, 0, 1), -2.0f};
} // namespace

TEST(RaySegmentIntersection, RayAgainstPlane)
{
    struct Case
    {
        const char* name;
        Vector3f origin, direction;
        bool hit, frontHit;
        float t;
    };
    const Case cases[] = {
        // t is in units of the direction, which need not be of unit length.
        {"down onto the front", Vector3f(0, 0, 10), Vector3f(0, 0, -2), true, true, 4.0f},
        {"up onto the back", Vector3f(1, 1, -2), Vector3f(0, 0, 1), true, false, 4.0f},
        {"away from it", Vector3f(0, 0, 10), Vector3f(0, 1, 1), false, false, -8.0f},
        {"starting on it", Vector3f(0, 0, 2), Vector3f(0, 0, -1), false, false, 0.0f},
    };
    for (const Case& c : cases)
    {
        float t = 99.0f;
        EXPECT_EQ(c.hit, IntersectRayPlane(c.origin, c.direction, kFloor, t)) << c.name;
        EXPECT_FLOAT_EQ(c.t, t) << c.name;
        float front = 99.0f;
        EXPECT_EQ(c.frontHit, IntersectRayPlaneFrontFace(c.origin, c.direction, kFloor, front)) << c.name;
    }
    // Parallel within 1e-6: no hit, and t is left alone.
    float t = 99.0f;
    EXPECT_FALSE(IntersectRayPlane(Vector3f(0, 0, 10), Vector3f(1, 0, 1e-7f), kFloor, t));
    EXPECT_EQ(99.0f, t);
}

TEST(RaySegmentIntersection, NearestPlaneIsTheClosestFrontFacingOne)
{
    // Three planes facing the ray at z = 2 (twice) and z = 5, and one behind facing away.
    const Plane planes[4] = {{Vector3f(0, 0, 1), -2.0f}, {Vector3f(0, 0, 1), -5.0f}, {Vector3f(0, 0, -1), 8.0f},
                             {Vector3f(0, 0, 1), -5.0f}};
    int32_t index = 7;
    EXPECT_FLOAT_EQ(5.0f, RaycastNearestPlane(Vector3f(0, 0, 10), Vector3f(0, 0, -1), planes, 4, index));
    // Planes 1 and 3 tie: the first wins. Plane 2 would be nearer but faces away from the ray.
    EXPECT_EQ(1, index);
    EXPECT_FLOAT_EQ(-1.0f, RaycastNearestPlane(Vector3f(0, 0, 10), Vector3f(0, 0, 1), planes, 4, index));
    EXPECT_EQ(-1, index);
    EXPECT_FLOAT_EQ(-1.0f, RaycastNearestPlane(Vector3f(0, 0, 10), Vector3f(0, 0, -1), planes, 0, index));
    EXPECT_EQ(-1, index);
}

TEST(RaySegmentIntersection, SegmentAgainstPlaneIncludesItsEnds)
{
    struct Case
    {
        Vector3f a, b;
        bool hit;
        Vector3f point;
    };
    const Case cases[] = {
        {Vector3f(0, 0, 0), Vector3f(0, 0, 4), true, Vector3f(0, 0, 2)},
        {Vector3f(1, 0, 2), Vector3f(1, 5, 6), true, Vector3f(1, 0, 2)},
        {Vector3f(0, 0, 3), Vector3f(0, 0, 6), false, Vector3f(9, 9, 9)},
        {Vector3f(0, 0, 0), Vector3f(5, 0, 0), false, Vector3f(9, 9, 9)},
    };
    for (const Case& c : cases)
    {
        Vector3f point(9, 9, 9);
        EXPECT_EQ(c.hit, IntersectSegmentPlane(c.a, c.b, kFloor, point));
        EXPECT_EQ(c.point, point);
    }
}

TEST(RaySegmentIntersection, Segments2DBoundOnlyTheFirstSegmentWithSlack)
{
    // The first segment runs from x = 0 to x = 1 on y = 0; the line through q crosses y = 0 at x = t.
    const Vector2f p0(0, 0), p1(1, 0);
    struct Case
    {
        float crossing;
        bool hit;
    };
    const Case cases[] = {{0.5f, true}, {1.000005f, true}, {1.0001f, false}, {-0.000005f, true}, {-0.0001f, false}};
    for (const Case& c : cases)
    {
        Vector2f point(9, 9);
        // A short q segment that ends well before y = 0: only the first segment is bounded.
        EXPECT_EQ(c.hit, IntersectSegments2D(p0, p1, Vector2f(c.crossing, 5), Vector2f(c.crossing, 4), point))
            << c.crossing;
        if (c.hit)
        {
            EXPECT_NEAR(c.crossing, point.x, 1e-6f);
            EXPECT_EQ(0.0f, point.y);
        }
    }
    Vector2f point;
    EXPECT_FALSE(IntersectSegments2D(p0, p1, Vector2f(0, 1), Vector2f(1, 1), point));
}

TEST(RaySegmentIntersection, RayAgainstTriangle)
{
    const Vector3f v0(0, 0, 0), v1(4, 0, 0), v2(0, 4, 0);
    struct Case
    {
        const char* name;
        Vector3f origin, direction;
        bool hit;
        float t;
    };
    const Case cases[] = {
        {"through the middle", Vector3f(1, 1, 5), Vector3f(0, 0, -1), true, 5.0f},
        {"from the back", Vector3f(1, 1, -2), Vector3f(0, 0, 0.5f), true, 4.0f},
        {"on an edge", Vector3f(2, 0, 3), Vector3f(0, 0, -1), true, 3.0f},
        {"beside the long edge", Vector3f(2.1f, 2.1f, 3), Vector3f(0, 0, -1), false, 0.0f},
        {"left of it", Vector3f(-0.1f, 1, 3), Vector3f(0, 0, -1), false, 0.0f},
        {"behind the origin", Vector3f(1, 1, 5), Vector3f(0, 0, 1), false, 0.0f},
        {"in its plane", Vector3f(-5, 1, 0), Vector3f(1, 0, 0), false, 0.0f},
    };
    for (const Case& c : cases)
    {
        float t = 0.0f;
        EXPECT_EQ(c.hit, IntersectRayTriangle(c.origin, c.direction, v0, v1, v2, t)) << c.name;
        EXPECT_EQ(c.hit, IntersectRayTriangle(c.origin, c.direction, v0, v1, v2)) << c.name;
        if (c.hit)
        {
            EXPECT_FLOAT_EQ(c.t, t) << c.name;
        }
    }
}
