#include "Tests/Modules/Physics2D/Solver/p2TestSupport.h"
#include "Modules/Physics2D/Solver/p2CapsuleShape.h"
#include "Modules/Physics2D/Solver/p2ChainShape.h"
#include "Modules/Physics2D/Solver/p2CircleShape.h"
#include "Modules/Physics2D/Solver/p2Collision.h"
#include "Modules/Physics2D/Solver/p2Distance.h"
#include "Modules/Physics2D/Solver/p2EdgeShape.h"
#include "Modules/Physics2D/Solver/p2PolygonShape.h"
#include "Modules/Physics2D/Solver/p2TimeOfImpact.h"

namespace
{
p2Transform At(float x, float y, float angle = 0.0f)
{
    return p2Transform(p2Vec2(x, y), p2Rot(angle));
}

// Capsules reach the rounded-polygon routine as two-vertex polygons with their radius.
p2PolygonShape AsSegment(const p2CapsuleShape& capsule)
{
    p2PolygonShape segment;
    segment.SetAsSegment(capsule.m_vertex1, capsule.m_vertex2);
    segment.m_radius = capsule.m_radius;
    return segment;
}

p2WorldManifold World(const p2Manifold& m, const p2Transform& xfA, float rA, const p2Transform& xfB, float rB)
{
    p2WorldManifold wm;
    wm.Initialize(&m, xfA, rA, xfB, rB);
    return wm;
}

p2Sweep Still(float x, float y)
{
    p2Sweep sweep;
    sweep.c0.Set(x, y);
    sweep.c = sweep.c0;
    sweep.a0 = sweep.a = 0.0f;
    sweep.alpha0 = 0.0f;
    return sweep;
}
}

using p2CollisionTest = p2SolverTest;

TEST_F(p2CollisionTest, ParallelOverlappingCapsulesGiveATwoPointFaceManifold)
{
    p2CapsuleShape a, b;
    a.Set(p2Vec2(0, 0), p2Vec2(2, 0), 0.2f);
    b.Set(p2Vec2(-0.5f, 0), p2Vec2(0.5f, 0), 0.2f);
    p2PolygonShape sa = AsSegment(a), sb = AsSegment(b);
    p2Transform xfA = At(0, 0), xfB = At(1, 0.3f);
    p2Manifold m;
    p2CollideRoundedPolygons(&m, &sa, xfA, &sb, xfB);
    ASSERT_EQ(m.pointCount, 2);
    EXPECT_NE(m.type, p2Manifold::e_circles);
    p2WorldManifold wm = World(m, xfA, a.m_radius, xfB, b.m_radius);
    EXPECT_NEAR(wm.normal.x, 0.0f, 1e-6f);
    EXPECT_NEAR(wm.normal.y, 1.0f, 1e-6f);
    for (int i = 0; i < 2; ++i)
    {
        EXPECT_NEAR(wm.separations[i], 0.3f - 0.4f, 1e-5f);
        EXPECT_NEAR(wm.points[i].y, 0.15f, 1e-5f);
    }
    EXPECT_NEAR(std::fabs(wm.points[0].x - wm.points[1].x), 1.0f, 1e-5f);
    EXPECT_NE(m.points[0].id.key, m.points[1].id.key);
}

TEST_F(p2CollisionTest, CapsulesEndToEndGiveOneCirclesPoint)
{
    p2CapsuleShape a, b;
    a.Set(p2Vec2(0, 0), p2Vec2(1, 0), 0.2f);
    b.Set(p2Vec2(0, 0), p2Vec2(1, 0), 0.2f);
    p2PolygonShape sa = AsSegment(a), sb = AsSegment(b);
    p2Transform xfA = At(0, 0), xfB = At(1.3f, 0);
    p2Manifold m;
    p2CollideRoundedPolygons(&m, &sa, xfA, &sb, xfB);
    ASSERT_EQ(m.pointCount, 1);
    EXPECT_EQ(m.type, p2Manifold::e_circles);
    EXPECT_EQ(m.points[0].id.key, 0u);
    EXPECT_EQ(m.localPoint, p2Vec2(1, 0));
    EXPECT_EQ(m.points[0].localPoint, p2Vec2(0, 0));
    p2WorldManifold wm = World(m, xfA, 0.2f, xfB, 0.2f);
    EXPECT_NEAR(wm.normal.x, 1.0f, 1e-6f);
    EXPECT_NEAR(wm.points[0].x, 1.15f, 1e-5f);
    EXPECT_NEAR(wm.separations[0], -0.1f, 1e-5f);

    // Apart by more than the radii: nothing.
    p2CollideRoundedPolygons(&m, &sa, xfA, &sb, At(1.45f, 0));
    EXPECT_EQ(m.pointCount, 0);
}

TEST_F(p2CollisionTest, RoundedCornersMeetVertexToVertexUnroundedBoxesFaceToFace)
{
    p2PolygonShape a, b;
    a.SetAsBox(0.5f, 0.5f);
    b.SetAsBox(0.5f, 0.5f);
    // Corner to corner along the diagonal, 0.1 apart per axis.
    p2Transform xfA = At(0, 0), xfB = At(1.1f, 1.1f);
    a.m_radius = b.m_radius = 0.2f;
    p2Manifold m;
    p2CollideRoundedPolygons(&m, &a, xfA, &b, xfB);
    ASSERT_EQ(m.pointCount, 1);
    EXPECT_EQ(m.type, p2Manifold::e_circles);
    EXPECT_EQ(m.localPoint, p2Vec2(0.5f, 0.5f));
    EXPECT_EQ(m.points[0].localPoint, p2Vec2(-0.5f, -0.5f));

    // Unrounded boxes overlapping a little: face manifold with two points.
    a.m_radius = b.m_radius = 0.01f;
    p2Transform xfC = At(0.5f, 0.99f);
    p2CollidePolygons(&m, &a, xfA, &b, xfC);
    ASSERT_EQ(m.pointCount, 2);
    EXPECT_NE(m.type, p2Manifold::e_circles);
    p2WorldManifold wm = World(m, xfA, 0.01f, xfC, 0.01f);
    EXPECT_NEAR(wm.normal.y, 1.0f, 1e-6f);
    EXPECT_NEAR(wm.separations[0], -0.01f - 0.02f, 1e-5f);
    EXPECT_NEAR(wm.separations[1], -0.01f - 0.02f, 1e-5f);
}

TEST_F(p2CollisionTest, EqualSeparationsKeepAAsReference)
{
    p2PolygonShape a, b;
    a.SetAsBox(0.5f, 0.5f);
    b.SetAsBox(0.5f, 0.5f);
    p2Manifold m;
    p2CollidePolygons(&m, &a, At(0, 0), &b, At(0, 0.995f));
    ASSERT_EQ(m.pointCount, 2);
    EXPECT_EQ(m.type, p2Manifold::e_faceA);

    // B clearly better (rotated A faces B with a corner): B becomes the reference.
    p2CollidePolygons(&m, &a, At(0, 0, 0.785398f), &b, At(0, 1.2f));
    ASSERT_GE(m.pointCount, 1);
    EXPECT_EQ(m.type, p2Manifold::e_faceB);
}

TEST_F(p2CollisionTest, PolygonAndCircle)
{
    p2PolygonShape box;
    box.SetAsBox(1.0f, 1.0f);
    p2CircleShape circle;
    circle.m_radius = 0.5f;
    p2Manifold m;
    // Above the top face.
    p2CollidePolygonAndCircle(&m, &box, At(0, 0), &circle, At(0.3f, 1.4f));
    ASSERT_EQ(m.pointCount, 1);
    EXPECT_EQ(m.type, p2Manifold::e_faceA);
    EXPECT_EQ(m.localNormal, p2Vec2(0, 1));
    // Near a corner: normal from the corner.
    p2CollidePolygonAndCircle(&m, &box, At(0, 0), &circle, At(1.3f, 1.3f));
    ASSERT_EQ(m.pointCount, 1);
    EXPECT_EQ(m.localPoint, p2Vec2(1, 1));
    EXPECT_NEAR(m.localNormal.x, 0.70710677f, 1e-6f);
    // Too far off the corner.
    p2CollidePolygonAndCircle(&m, &box, At(0, 0), &circle, At(1.4f, 1.4f));
    EXPECT_EQ(m.pointCount, 0);
}

TEST_F(p2CollisionTest, CircleOnAChainJunctionTouchesOnlyTheSegmentHoldingIt)
{
    p2Vec2 vertices[3] = {{-2, 0}, {0, 0}, {2, 0}};
    p2ChainShape chain;
    chain.m_vertices = vertices;
    chain.m_count = 3;
    p2CircleShape circle;
    circle.m_radius = 0.5f;
    p2Transform ground = At(0, 0);

    // Centre just right of the junction: only the second segment's face region holds it.
    p2Transform xfCircle = At(0.05f, 0.45f);
    p2EdgeShape edge;
    p2Manifold m;
    chain.GetChildEdge(&edge, 0);
    p2CollideEdgeAndCircle(&m, &edge, ground, &circle, xfCircle);
    EXPECT_EQ(m.pointCount, 0);
    chain.GetChildEdge(&edge, 1);
    p2CollideEdgeAndCircle(&m, &edge, ground, &circle, xfCircle);
    ASSERT_EQ(m.pointCount, 1);
    EXPECT_EQ(m.type, p2Manifold::e_faceA);

    // Without the ghost the first segment's end claims it too.
    chain.GetChildEdge(&edge, 0);
    edge.m_hasVertex3 = false;
    p2CollideEdgeAndCircle(&m, &edge, ground, &circle, xfCircle);
    EXPECT_EQ(m.pointCount, 1);
    EXPECT_EQ(m.type, p2Manifold::e_circles);
}

TEST_F(p2CollisionTest, BoxRestingOnAnEdge)
{
    p2EdgeShape edge;
    edge.Set(p2Vec2(-5, 0), p2Vec2(5, 0));
    p2PolygonShape box;
    box.SetAsBox(0.5f, 0.5f);
    p2Transform xfA = At(0, 0), xfB = At(1, 0.51f);
    p2Manifold m;
    p2CollideEdgeAndPolygon(&m, &edge, xfA, &box, xfB);
    ASSERT_EQ(m.pointCount, 2);
    EXPECT_EQ(m.type, p2Manifold::e_faceA);
    p2WorldManifold wm = World(m, xfA, edge.m_radius, xfB, box.m_radius);
    EXPECT_NEAR(wm.normal.y, 1.0f, 1e-6f);
    EXPECT_NEAR(wm.separations[0], 0.01f - 0.02f, 1e-5f);
    EXPECT_NE(m.points[0].id.key, m.points[1].id.key);

    // Below a one-sided edge with no ghosts the back normal is used.
    p2CollideEdgeAndPolygon(&m, &edge, xfA, &box, At(1, -0.51f));
    ASSERT_EQ(m.pointCount, 2);
    wm = World(m, xfA, edge.m_radius, At(1, -0.51f), box.m_radius);
    EXPECT_NEAR(wm.normal.y, -1.0f, 1e-6f);

    p2CollideEdgeAndPolygon(&m, &edge, xfA, &box, At(1, 0.6f));
    EXPECT_EQ(m.pointCount, 0);
}

TEST_F(p2CollisionTest, ClipSegmentToLineKeepsInsidePointsAndAddsTheCrossing)
{
    p2ClipVertex in[2];
    in[0].v.Set(-1, 0);
    in[0].id.key = 0;
    in[0].id.cf.indexB = 7;
    in[1].v.Set(3, 0);
    in[1].id.key = 0;
    p2ClipVertex out[2];
    int count = p2ClipSegmentToLine(out, in, p2Vec2(1, 0), 1.0f, 5);
    ASSERT_EQ(count, 2);
    EXPECT_EQ(out[0].v, p2Vec2(-1, 0));
    EXPECT_EQ(out[1].v, p2Vec2(1, 0));
    EXPECT_EQ(out[1].id.cf.indexA, 5);
    EXPECT_EQ(out[1].id.cf.indexB, 7);
    EXPECT_EQ(out[1].id.cf.typeA, p2ContactFeature::e_vertex);
    EXPECT_EQ(out[1].id.cf.typeB, p2ContactFeature::e_face);
    EXPECT_EQ(p2ClipSegmentToLine(out, in, p2Vec2(1, 0), -2.0f, 0), 0);
}

TEST_F(p2CollisionTest, DistanceBetweenBoxesAndWarmStartCache)
{
    p2PolygonShape a, b;
    a.SetAsBox(1.0f, 1.0f);
    b.SetAsBox(1.0f, 1.0f);
    p2DistanceInput input;
    input.proxyA.Set(&a, 0);
    input.proxyB.Set(&b, 0);
    input.transformA = At(0, 0);
    input.transformB = At(5, 0, 0.3f);
    input.useRadii = false;
    p2SimplexCache cache;
    cache.count = 0;
    p2DistanceOutput output;
    p2Distance(&output, &cache, &input);
    // B's leftmost corner faces A's right side.
    float best = 5.0f - 1.0f - (std::cos(0.3f) + std::sin(0.3f));
    EXPECT_NEAR(output.distance, best, 1e-5f);
    EXPECT_GT(cache.count, 0);

    // The same query warm-started ends with no more iterations.
    p2DistanceOutput again;
    p2Distance(&again, &cache, &input);
    EXPECT_NEAR(again.distance, output.distance, 1e-6f);
    EXPECT_LE(again.iterations, output.iterations);

    input.useRadii = true;
    a.m_radius = b.m_radius = 0.25f;
    input.proxyA.Set(&a, 0);
    input.proxyB.Set(&b, 0);
    cache.count = 0;
    p2Distance(&output, &cache, &input);
    EXPECT_NEAR(output.distance, best - 0.5f, 1e-5f);
}

TEST_F(p2CollisionTest, OverlapTestCountsExactTouching)
{
    p2CircleShape a, b;
    a.m_radius = 0.5f;
    b.m_radius = 0.5f;
    EXPECT_TRUE(p2TestOverlap(&a, 0, &b, 0, At(0, 0), At(1.0f, 0)));
    EXPECT_TRUE(p2TestOverlap(&a, 0, &b, 0, At(0, 0), At(0.5f, 0)));
    EXPECT_FALSE(p2TestOverlap(&a, 0, &b, 0, At(0, 0), At(1.01f, 0)));

    p2CapsuleShape capsule;
    capsule.Set(p2Vec2(-1, 0), p2Vec2(1, 0), 0.25f);
    p2PolygonShape box;
    box.SetAsBox(0.5f, 0.5f);
    EXPECT_TRUE(p2TestOverlap(&capsule, 0, &box, 0, At(0, 0), At(0.5f, 0.7f)));
    EXPECT_FALSE(p2TestOverlap(&capsule, 0, &box, 0, At(0, 0), At(0.5f, 0.8f)));
}

TEST_F(p2CollisionTest, TimeOfImpactOverlappedAtStart)
{
    p2PolygonShape a, b;
    a.SetAsBox(0.5f, 0.5f);
    b.SetAsBox(0.5f, 0.5f);
    p2TOIInput input;
    input.proxyA.Set(&a, 0);
    input.proxyB.Set(&b, 0);
    input.sweepA = Still(0, 0);
    input.sweepB = Still(0.5f, 0);
    input.sweepB.c.Set(3, 0);
    input.tMax = 1.0f;
    p2TOIOutput output;
    p2TimeOfImpact(&output, &input);
    EXPECT_EQ(output.state, p2TOIOutput::e_overlapped);
    EXPECT_EQ(output.t, 0.0f);
}

TEST_F(p2CollisionTest, TimeOfImpactOfAFastCircleAgainstAWall)
{
    p2CircleShape circle;
    circle.m_radius = 0.25f;
    p2PolygonShape wall;
    wall.SetAsBox(0.05f, 5.0f);
    p2TOIInput input;
    input.proxyA.Set(&wall, 0);
    input.proxyB.Set(&circle, 0);
    input.sweepA = Still(10.05f, 0);
    input.sweepB = Still(0, 0);
    input.sweepB.c.Set(20, 0);
    input.tMax = 1.0f;
    p2TOIOutput output;
    p2TimeOfImpact(&output, &input);
    ASSERT_EQ(output.state, p2TOIOutput::e_touching);
    // Stops when the gap is the target (radii less three slops) within the tolerance.
    float target = 0.25f + 0.01f - 0.015f;
    float x = 20.0f * output.t;
    float gap = 10.0f - x;
    EXPECT_NEAR(gap, target, 0.00125f + 1e-4f);

    // Moving away: separated at tMax.
    input.sweepB.c.Set(-20, 0);
    p2TimeOfImpact(&output, &input);
    EXPECT_EQ(output.state, p2TOIOutput::e_separated);
    EXPECT_EQ(output.t, 1.0f);
}

TEST_F(p2CollisionTest, TimeOfImpactWithRotation)
{
    // A spinning bar sweeping into a box reports a time at which they are just apart.
    p2PolygonShape bar, box;
    bar.SetAsBox(2.0f, 0.1f);
    box.SetAsBox(0.5f, 0.5f);
    p2TOIInput input;
    input.proxyA.Set(&box, 0);
    input.proxyB.Set(&bar, 0);
    input.sweepA = Still(0, 1.5f);
    input.sweepB = Still(0, 0);
    input.sweepB.a = 1.3f;
    input.tMax = 1.0f;
    p2TOIOutput output;
    p2TimeOfImpact(&output, &input);
    ASSERT_EQ(output.state, p2TOIOutput::e_touching);
    EXPECT_GT(output.t, 0.0f);
    EXPECT_LT(output.t, 1.0f);

    p2Transform xfA, xfB;
    input.sweepA.GetTransform(&xfA, output.t);
    input.sweepB.GetTransform(&xfB, output.t);
    p2DistanceInput distanceInput;
    distanceInput.proxyA = input.proxyA;
    distanceInput.proxyB = input.proxyB;
    distanceInput.transformA = xfA;
    distanceInput.transformB = xfB;
    distanceInput.useRadii = false;
    p2SimplexCache cache;
    cache.count = 0;
    p2DistanceOutput distance;
    p2Distance(&distance, &cache, &distanceInput);
    // The target gap is the skins less three slops, at least one slop.
    EXPECT_NEAR(distance.distance, 0.005f, 0.00125f + 1e-4f);
}
