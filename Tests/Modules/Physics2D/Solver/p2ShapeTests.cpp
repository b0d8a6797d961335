/*
 * Checks the collision shapes on their own, without a world: hull building, bounds, ray casts,
 * point tests, mass, cloning and the edges of a chain. Shapes are set up by hand, queried with a
 * transform, and compared with values that follow from plain geometry. A recurring theme is the
 * skin, a thin radius of 0.01 by default: a polygon or edge with a larger radius counts as solid
 * only for the part beyond it. The small helpers at the top build rays and transforms and
 * recognise the box that replaces an unusable hull.
 */
#include "Tests/Modules/Physics2D/Solver/p2TestSupport.h"
#include "Modules/Physics2D/Solver/p2BlockAllocator.h"
#include "Modules/Physics2D/Solver/p2CapsuleShape.h"
#include "Modules/Physics2D/Solver/p2ChainShape.h"
#include "Modules/Physics2D/Solver/p2CircleShape.h"
#include "Modules/Physics2D/Solver/p2EdgeShape.h"
#include "Modules/Physics2D/Solver/p2PolygonShape.h"

namespace
{
// The fallback has half-extents of 1 and runs counter-clockwise from the lower left, and normal i
// belongs to the edge from vertex i to the next. A failed ASSERT leaves just this helper, not the
// calling test.
void ExpectUnitBoxFallback(const p2PolygonShape& polygon)
{
    ASSERT_EQ(polygon.m_count, 4);
    const p2Vec2 vertices[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    const p2Vec2 normals[4] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ(polygon.m_vertices[i], vertices[i]) << i;
        EXPECT_EQ(polygon.m_normals[i], normals[i]) << i;
    }
    EXPECT_EQ(polygon.m_centroid, p2Vec2(0, 0));
}

// Hits are reported as a fraction of the way from p1 to p2, and maxFraction cuts the ray short on
// the same scale.
p2RayCastInput Ray(p2Vec2 p1, p2Vec2 p2, float maxFraction = 1.0f)
{
    p2RayCastInput input;
    input.p1 = p1;
    input.p2 = p2;
    input.maxFraction = maxFraction;
    return input;
}

p2Transform Identity()
{
    p2Transform xf;
    xf.SetIdentity();
    return xf;
}
}

using p2ShapeTest = p2SolverTest;

// Input that encloses no area must still leave a usable polygon, so Set replaces it with a fixed
// box instead of keeping the points.
TEST_F(p2ShapeTest, HullOfDegenerateInputIsTheUnitBox)
{
    p2PolygonShape two;
    const p2Vec2 pair[2] = {{3, 3}, {5, 4}};
    two.Set(pair, 2);
    ExpectUnitBoxFallback(two);

    p2PolygonShape welded;
    // The last two points are about 0.0014 apart and are merged into one, which leaves two points
    // and no area.
    const p2Vec2 close[3] = {{0, 0}, {2, 0}, {2.001f, 0.001f}};
    welded.Set(close, 3);
    ExpectUnitBoxFallback(welded);

    p2PolygonShape collinear;
    // A hull of points on one line keeps at most the two ends, again too few for a polygon.
    const p2Vec2 line[4] = {{0, 0}, {1, 0}, {2, 0}, {3, 0}};
    collinear.Set(line, 4);
    ExpectUnitBoxFallback(collinear);
}

TEST_F(p2ShapeTest, HullUsesOnlyTheFirstEightPoints)
{
    // Eight points around a unit square, then two far outside it.
    const p2Vec2 points[10] = {{-1, -1}, {0, -1.2f}, {1, -1}, {1.2f, 0}, {1, 1}, {0, 1.2f}, {-1, 1}, {-1.2f, 0},
                               {50, 50}, {-60, 10}};
    p2PolygonShape polygon;
    polygon.Set(points, 10);
    ASSERT_EQ(polygon.m_count, 8);
    for (int i = 0; i < polygon.m_count; ++i)
    {
        // Had either far point been used, the hull would reach out to 50 or -60 and break these
        // bounds.
        EXPECT_LE(std::fabs(polygon.m_vertices[i].x), 1.2f);
        EXPECT_LE(std::fabs(polygon.m_vertices[i].y), 1.2f);
    }
    // Counter-clockwise from the rightmost point, unit outward normals.
    EXPECT_EQ(polygon.m_vertices[0], p2Vec2(1.2f, 0));
    for (int i = 0; i < polygon.m_count; ++i)
    {
        p2Vec2 e = polygon.m_vertices[(i + 1) % 8] - polygon.m_vertices[i];
        // A positive cross product means the next vertex lies to the left of this edge, so the
        // outline is strictly convex and counter-clockwise. The modulo relies on the count of 8
        // asserted above.
        EXPECT_GT(p2Cross(e, polygon.m_vertices[(i + 2) % 8] - polygon.m_vertices[i]), 0.0f);
        EXPECT_NEAR(polygon.m_normals[i].Length(), 1.0f, 1e-6f);
        EXPECT_NEAR(p2Dot(polygon.m_normals[i], e), 0.0f, 1e-6f);
    }
    EXPECT_NEAR(polygon.m_centroid.x, 0.0f, 1e-6f);
    EXPECT_NEAR(polygon.m_centroid.y, 0.0f, 1e-6f);
}

TEST_F(p2ShapeTest, HullDropsInteriorPointsAndFindsTheCentroid)
{
    // The point (1, 1) lies inside the 4 by 2 rectangle. The centroid must come from the area, at
    // x = 2, whereas averaging the five points would give 1.8.
    const p2Vec2 points[5] = {{0, 0}, {4, 0}, {1, 1}, {4, 2}, {0, 2}};
    p2PolygonShape polygon;
    polygon.Set(points, 5);
    ASSERT_EQ(polygon.m_count, 4);
    EXPECT_NEAR(polygon.m_centroid.x, 2.0f, 1e-5f);
    EXPECT_NEAR(polygon.m_centroid.y, 1.0f, 1e-5f);
}

TEST_F(p2ShapeTest, BoxOfAPolygonIncludesOnlyItsSolidRadius)
{
    struct Case
    {
        float radius;
        // How far the bounds grow on each side. A radius up to the skin of 0.01 counts in full, a
        // larger one loses the skin: 0.51 gives 0.5, so the left bound moves from 9 to 8.5.
        float margin;
    } cases[] = {{0.01f, 0.01f}, {0.51f, 0.5f}, {0.0f, 0.0f}};
    for (const Case& c : cases)
    {
        p2PolygonShape polygon;
        polygon.SetAsBox(1.0f, 2.0f);
        polygon.m_radius = c.radius;
        p2AABB aabb;
        p2Transform xf(p2Vec2(10, 20), p2Rot(0.0f));
        polygon.ComputeAABB(&aabb, xf, 0);
        EXPECT_NEAR(aabb.lowerBound.x, 9.0f - c.margin, 1e-5f) << c.radius;
        EXPECT_NEAR(aabb.lowerBound.y, 18.0f - c.margin, 1e-5f) << c.radius;
        EXPECT_NEAR(aabb.upperBound.x, 11.0f + c.margin, 1e-5f) << c.radius;
        EXPECT_NEAR(aabb.upperBound.y, 22.0f + c.margin, 1e-5f) << c.radius;
    }
}

TEST_F(p2ShapeTest, SolidRadiusOfSkinnedShapes)
{
    p2PolygonShape polygon;
    EXPECT_EQ(polygon.m_radius, 0.01f);
    EXPECT_EQ(polygon.GetSolidRadius(), 0.01f);
    // Just above the skin the solid part is the remainder: 0.02 - 0.01 = 0.01, the same as for the
    // bare skin.
    polygon.m_radius = 0.02f;
    EXPECT_FLOAT_EQ(polygon.GetSolidRadius(), 0.01f);
    p2EdgeShape edge;
    edge.m_radius = 0.3f;
    EXPECT_FLOAT_EQ(edge.GetSolidRadius(), 0.29f);

    // New shapes take the skin current at their construction.
    p2_polygonRadius = 0.05f;
    // Must be constructed after the assignment, since the constructor reads the global. A
    // capsule's radius is solid in full, with no skin taken off, and a circle starts at zero
    // whatever the skin.
    p2CapsuleShape capsule;
    EXPECT_EQ(capsule.m_radius, 0.05f);
    EXPECT_EQ(capsule.GetSolidRadius(), 0.05f);
    p2CircleShape circle;
    EXPECT_EQ(circle.m_radius, 0.0f);
}

// A ray that starts inside a shape reports no hit, even though it leaves through the surface. The
// start (0.1, 0.1) lies inside all three shapes.
TEST_F(p2ShapeTest, RaysStartingInsideMiss)
{
    p2CircleShape circle;
    circle.m_radius = 1.0f;
    p2CapsuleShape capsule;
    capsule.Set(p2Vec2(-1, 0), p2Vec2(1, 0), 0.5f);
    p2PolygonShape polygon;
    polygon.SetAsBox(1.0f, 1.0f);
    const p2Shape* shapes[3] = {&circle, &capsule, &polygon};
    for (const p2Shape* shape : shapes)
    {
        p2RayCastOutput output;
        EXPECT_FALSE(shape->RayCast(&output, Ray(p2Vec2(0.1f, 0.1f), p2Vec2(5, 0.1f)), Identity(), 0))
            << shape->m_type;
        // The same line from outside hits.
        ASSERT_TRUE(shape->RayCast(&output, Ray(p2Vec2(-5, 0.1f), p2Vec2(5, 0.1f)), Identity(), 0)) << shape->m_type;
        // The ray runs at y = 0.1, so on the round shapes it hits slightly off the axis: about
        // -0.995 for the circle and -0.98 for the capsule's end.
        EXPECT_LT(output.normal.x, -0.9f) << shape->m_type;
    }
}

TEST_F(p2ShapeTest, RayCastFractionsAndNormals)
{
    p2Transform xf(p2Vec2(2, 0), p2Rot(0.0f));
    p2CircleShape circle;
    circle.m_radius = 1.0f;
    p2RayCastOutput output;
    // The circle's near side is at x = 1, which is 3 units along a ray 8 units long, hence 3/8.
    // The shorter ray below stops at 0.3 and does not reach it.
    ASSERT_TRUE(circle.RayCast(&output, Ray(p2Vec2(-2, 0), p2Vec2(6, 0)), xf, 0));
    EXPECT_NEAR(output.fraction, 3.0f / 8.0f, 1e-6f);
    EXPECT_NEAR(output.normal.x, -1.0f, 1e-6f);
    // Beyond maxFraction: miss.
    EXPECT_FALSE(circle.RayCast(&output, Ray(p2Vec2(-2, 0), p2Vec2(6, 0), 0.3f), xf, 0));

    // Capsule from above hits its flat side.
    p2CapsuleShape capsule;
    capsule.Set(p2Vec2(-1, 0), p2Vec2(1, 0), 0.5f);
    // The flat top is at y = 0.5, so the ray from y = 2 travels 1.5 of its 4 units.
    ASSERT_TRUE(capsule.RayCast(&output, Ray(p2Vec2(0.5f, 2), p2Vec2(0.5f, -2)), p2Transform(), 0));
    EXPECT_NEAR(output.fraction, 1.5f / 4.0f, 1e-6f);
    EXPECT_NEAR(output.normal.y, 1.0f, 1e-6f);
    // Capsule end cap from the side.
    ASSERT_TRUE(capsule.RayCast(&output, Ray(p2Vec2(4, 0), p2Vec2(0, 0)), p2Transform(), 0));
    EXPECT_NEAR(output.fraction, 2.5f / 4.0f, 1e-6f);
    EXPECT_NEAR(output.normal.x, 1.0f, 1e-6f);

    // Thin edge: hits from either side with the normal towards the ray's start.
    p2EdgeShape edge;
    edge.Set(p2Vec2(-1, 0), p2Vec2(1, 0));
    ASSERT_TRUE(edge.RayCast(&output, Ray(p2Vec2(0, -1), p2Vec2(0, 3)), p2Transform(), 0));
    EXPECT_NEAR(output.fraction, 0.25f, 1e-6f);
    EXPECT_NEAR(output.normal.y, -1.0f, 1e-6f);
    // At x = 2 the ray crosses the edge's line beyond its end at x = 1, which must not count as a
    // hit.
    EXPECT_FALSE(edge.RayCast(&output, Ray(p2Vec2(2, -1), p2Vec2(2, 3)), p2Transform(), 0));

    // Rounded polygon: the rounding extends the surface.
    p2PolygonShape polygon;
    polygon.SetAsBox(1.0f, 1.0f);
    // Less the skin of 0.01 this rounds the box by 0.25, so its left side is met at x = -1.25,
    // after 3.75 of 10 units.
    polygon.m_radius = 0.26f;
    ASSERT_TRUE(polygon.RayCast(&output, Ray(p2Vec2(-5, 0), p2Vec2(5, 0)), p2Transform(), 0));
    EXPECT_NEAR(output.fraction, (5.0f - 1.25f) / 10.0f, 1e-6f);
    EXPECT_NEAR(output.normal.x, -1.0f, 1e-6f);
}

TEST_F(p2ShapeTest, PointTests)
{
    p2PolygonShape box;
    box.SetAsBox(1.0f, 1.0f);
    p2Transform xf(p2Vec2(5, 0), p2Rot(0.0f));
    EXPECT_TRUE(box.TestPoint(xf, p2Vec2(5.9f, 0.9f)));
    EXPECT_FALSE(box.TestPoint(xf, p2Vec2(6.1f, 0)));

    // Rounded by 0.25: the side band is inside, the corner beyond the rounding is not.
    box.m_radius = 0.26f;
    EXPECT_TRUE(box.TestPoint(xf, p2Vec2(6.2f, 0)));
    EXPECT_FALSE(box.TestPoint(xf, p2Vec2(6.3f, 0)));
    // The corner of the box is at (6, 1). The point is 0.2 away along each axis, about 0.283 in
    // all and so beyond 0.25, although each axis alone would pass.
    EXPECT_FALSE(box.TestPoint(xf, p2Vec2(6.2f, 1.2f)));

    // A capsule with coincident vertices measures from vertex 1.
    p2CapsuleShape dot;
    dot.Set(p2Vec2(1, 1), p2Vec2(1, 1), 0.5f);
    EXPECT_TRUE(dot.TestPoint(p2Transform(), p2Vec2(1.4f, 1)));
    EXPECT_FALSE(dot.TestPoint(p2Transform(), p2Vec2(1.6f, 1)));

    // An edge has no area, so a point counts as inside when it lies within the edge's thin radius:
    // 0.005 does, 0.02 does not.
    p2EdgeShape edge;
    edge.Set(p2Vec2(0, 0), p2Vec2(2, 0));
    EXPECT_TRUE(edge.TestPoint(p2Transform(), p2Vec2(1, 0.005f)));
    EXPECT_FALSE(edge.TestPoint(p2Transform(), p2Vec2(1, 0.02f)));
}

TEST_F(p2ShapeTest, MassOfEachShape)
{
    p2MassData md;
    p2PolygonShape box;
    box.SetAsBox(1.0f, 0.5f);
    box.m_radius = 0.3f; // the rounding never adds mass
    box.ComputeMass(&md, 2.0f);
    EXPECT_NEAR(md.area, 2.0f, 1e-6f);
    EXPECT_NEAR(md.mass, 4.0f, 1e-6f);
    // Solid rectangle of 2 by 1 with mass 4: 4 * (4 + 1) / 12, about 1.67.
    EXPECT_NEAR(md.I, 4.0f * (4.0f + 1.0f) / 12.0f, 1e-5f);
    EXPECT_NEAR(md.center.x, 0.0f, 1e-6f);

    p2CircleShape circle;
    circle.m_radius = 0.5f;
    circle.m_p.Set(1, 0);
    circle.ComputeMass(&md, 1.0f);
    EXPECT_NEAR(md.mass, 3.1415927f * 0.25f, 1e-6f);
    // The inertia is taken about the body's origin, not the circle's centre: r * r / 2 = 0.125 for
    // the disc itself plus 1 for its distance of 1.
    EXPECT_NEAR(md.I, md.mass * (0.125f + 1.0f), 1e-6f);

    p2CapsuleShape capsule;
    // With both ends in one place the capsule is a plain disc, and a length of zero must not lead
    // to a division by zero.
    capsule.Set(p2Vec2(1, 1), p2Vec2(1, 1), 0.5f);
    capsule.ComputeMass(&md, 1.0f);
    EXPECT_NEAR(md.mass, 3.1415927f * 0.25f, 1e-6f);
    EXPECT_EQ(md.center, p2Vec2(1, 1));

    capsule.Set(p2Vec2(-1, 0), p2Vec2(1, 0), 0.5f);
    capsule.ComputeMass(&md, 1.0f);
    // The straight part is 2 long and 1 wide, and the two half-round ends together make one full
    // disc.
    float rect = 2.0f, disc = 3.1415927f * 0.25f;
    EXPECT_NEAR(md.mass, rect + disc, 1e-6f);
    EXPECT_NEAR(md.I, rect * (4.0f + 0.25f) / 12.0f + disc * (1.0f + 0.125f), 1e-5f);

    p2EdgeShape edge;
    edge.Set(p2Vec2(0, 0), p2Vec2(2, 2));
    edge.ComputeMass(&md, 5.0f);
    // An edge encloses nothing, so the density of 5 has no effect, but the centre is still set to
    // the midpoint.
    EXPECT_EQ(md.mass, 0.0f);
    EXPECT_EQ(md.center, p2Vec2(1, 1));
}

TEST_F(p2ShapeTest, CloneCopiesKindRadiusAndGeometry)
{
    p2BlockAllocator allocator(kMemPhysics2D);
    p2PolygonShape polygon;
    polygon.SetAsBox(2.0f, 3.0f);
    polygon.m_radius = 0.2f;
    p2Shape* clone = polygon.Clone(&allocator);
    ASSERT_EQ(clone->m_type, p2Shape::e_polygon);
    const p2PolygonShape* copy = static_cast<const p2PolygonShape*>(clone);
    EXPECT_EQ(copy->m_radius, 0.2f);
    EXPECT_EQ(copy->m_count, 4);
    // Vertex 2 is the upper right corner, so it holds both half-extents.
    EXPECT_EQ(copy->m_vertices[2], p2Vec2(2, 3));
    // The clone lives in the allocator's memory, so it is destroyed by hand first and its block
    // handed back after. The size passed must be that of the concrete type, because the block
    // allocator picks its list by size.
    clone->~p2Shape();
    allocator.Free(clone, sizeof(p2PolygonShape));
}

TEST_F(p2ShapeTest, ChainChildEdgesCarryTheirGhosts)
{
    p2Vec2 vertices[4] = {{0, 0}, {1, 0}, {2, 0}, {3, 1}};
    p2ChainShape chain;
    chain.m_vertices = vertices;
    chain.m_count = 4;
    chain.m_hasPrevVertex = false;
    chain.m_hasNextVertex = true;
    chain.m_nextVertex.Set(4, 4);

    p2EdgeShape edge;
    // Four vertices make three edges, 0 to 2. The first runs from vertex 0 to 1, has nothing
    // before it, and takes vertex 2 as the neighbour after it.
    chain.GetChildEdge(&edge, 0);
    EXPECT_FALSE(edge.m_hasVertex0);
    EXPECT_TRUE(edge.m_hasVertex3);
    EXPECT_EQ(edge.m_vertex3, p2Vec2(2, 0));
    // The last edge takes the chain's own vertex 1 as the neighbour before it, but the one after
    // it comes from m_nextVertex, since the chain ends there.
    chain.GetChildEdge(&edge, 2);
    EXPECT_TRUE(edge.m_hasVertex0);
    EXPECT_EQ(edge.m_vertex0, p2Vec2(1, 0));
    EXPECT_EQ(edge.m_vertex1, p2Vec2(2, 0));
    EXPECT_EQ(edge.m_vertex2, p2Vec2(3, 1));
    EXPECT_TRUE(edge.m_hasVertex3);
    EXPECT_EQ(edge.m_vertex3, p2Vec2(4, 4));
}
