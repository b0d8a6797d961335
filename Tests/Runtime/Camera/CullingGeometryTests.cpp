#include <gtest/gtest.h>
#include "Runtime/Camera/CullingGeometry.h"
#include "Runtime/Transform/TransformType.h"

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

namespace
{
MinMaxAABB MinMax(float x0, float y0, float z0, float x1, float y1, float z1)
{
    return MinMaxAABB{Vector3f(x0, y0, z0), Vector3f(x1, y1, z1)};
}
} // namespace

TEST(CullingGeometry, MinMaxBoxesThatTouchIntersectAndTheirOverlapIsTheSharedFace)
{
    const MinMaxAABB a = MinMax(0, 0, 0, 2, 2, 2);
    MinMaxAABB out = MinMax(9, 9, 9, 9, 9, 9);
    EXPECT_TRUE(IntersectionMinMaxAABB(a, MinMax(2, 1, -1, 4, 5, 1), out));
    EXPECT_EQ(Vector3f(2, 1, 0), out.minimum);
    EXPECT_EQ(Vector3f(2, 2, 1), out.maximum);
    // Apart on one axis: no overlap, and the out box is left as it was.
    const MinMaxAABB untouched = out;
    EXPECT_FALSE(IntersectMinMaxAABB(a, MinMax(0, 2.01f, 0, 1, 3, 1)));
    EXPECT_FALSE(IntersectionMinMaxAABB(a, MinMax(0, 2.01f, 0, 1, 3, 1), out));
    EXPECT_EQ(untouched.minimum, out.minimum);
    EXPECT_EQ(untouched.maximum, out.maximum);
}

TEST(CullingGeometry, SphereJustTouchingABoxDoesNotIntersectIt)
{
    const AABB box(Vector3f(1, 2, 3), Vector3f(1, 1, 1));
    struct Case
    {
        Vector3f center;
        float radius;
        bool intersects;
    };
    // Face, edge and corner distances from the box: 2, sqrt(2) and sqrt(3) (exact in floats for 2).
    const Case cases[] = {
        {Vector3f(4, 2, 3), 2.0f, false},     {Vector3f(4, 2, 3), 2.001f, true},
        {Vector3f(3, 4, 3), 1.414f, false},   {Vector3f(3, 4, 3), 1.415f, true},
        {Vector3f(3, 4, 5), 1.732f, false},   {Vector3f(3, 4, 5), 1.733f, true},
        {Vector3f(1.5f, 2, 3), 0.01f, true},  {Vector3f(1, 2, 3), 0.0f, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.intersects, IntersectAABBSphere(box, c.center, c.radius))
            << c.center.x << " " << c.center.y << " " << c.center.z << " r " << c.radius;
}

TEST(CullingGeometry, TransformedBoxAgainstSphereFollowsTheBoxUnderItsMatrix)
{
    // A unit box rotated 90 degrees about z and moved to (10, 0, 0); its local x runs along world y.
    const Vector3f at(10, 0, 0);
    Matrix4x4f rotated, uniform, stretched, sheared;
    rotated.SetBasisAndPosition(at, Vector3f(0, 1, 0), Vector3f(-1, 0, 0), Vector3f(0, 0, 1));
    uniform.SetBasisAndPosition(at, Vector3f(0, 2, 0), Vector3f(-2, 0, 0), Vector3f(0, 0, 2));
    // Stretched 4 times along its local x, which stays orthogonal to the other axes.
    stretched.SetBasisAndPosition(at, Vector3f(0, 4, 0), Vector3f(-1, 0, 0), Vector3f(0, 0, 1));
    // Sheared: local y leans along x, so the box's faces are not orthogonal; its top face is y = 1.
    sheared.SetBasisAndPosition(at, Vector3f(2, 0, 0), Vector3f(1, 1, 0), Vector3f(0, 0, 1));
    const AABB local(Vector3f(0, 0, 0), Vector3f(1, 1, 1));
    struct Case
    {
        const char* name;
        const Matrix4x4f* matrix;
        uint32_t type;
        Vector3f center;
        float radius;
        bool intersects;
    };
    const Case cases[] = {
        // The rotated box spans world y -1..1, x 9..11: touching its face is not enough.
        {"rotated face", &rotated, kNoScaleTransform, Vector3f(13, 0, 0), 2.0f, false},
        {"rotated inside reach", &rotated, kNoScaleTransform, Vector3f(13, 0, 0), 2.01f, true},
        {"uniform face", &uniform, kUniformScaleTransform, Vector3f(10, 4, 0), 2.0f, false},
        {"uniform inside reach", &uniform, kUniformScaleTransform, Vector3f(10, 4, 0), 2.01f, true},
        // Stretched along world y to +-4: a sphere at y = 6 reaches it only beyond radius 2.
        {"stretched long side", &stretched, kNonUniformScaleTransform, Vector3f(10, 6, 0), 2.0f, false},
        {"stretched long side reached", &stretched, kNonUniformScaleTransform, Vector3f(10, 6, 0), 2.01f, true},
        {"stretched centre inside", &stretched, kNonUniformScaleTransform, Vector3f(10, 3.5f, 0), 0.1f, true},
        // A sphere above the sheared box's top face at y = 3 needs a radius beyond 2.
        {"sheared top face", &sheared, kNonUniformScaleTransform, Vector3f(10, 3, 0), 1.99f, false},
        {"sheared top reached", &sheared, kNonUniformScaleTransform, Vector3f(10, 3, 0), 2.01f, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.intersects, IntersectTransformedAABBSphere(local, *c.matrix, c.type, c.center, c.radius)) << c.name;
}

TEST(CullingGeometry, SweptSphereSphereAndTriangleArea)
{
    // Inside when the radius beats the sweep radius and the distance of both ends together.
    EXPECT_TRUE(IsSweptSphereInsideSphere(Vector3f(1, 0, 0), Vector3f(-1, 0, 0), 1.0f, Vector3f(0, 0, 0), 1.5f));
    EXPECT_FALSE(IsSweptSphereInsideSphere(Vector3f(1, 0, 0), Vector3f(-2, 0, 0), 1.0f, Vector3f(0, 0, 0), 1.5f));
    EXPECT_FALSE(IsSweptSphereInsideSphere(Vector3f(0, 0, 0), Vector3f(0, 0, 0), 1.0f, Vector3f(0, 0, 0), 1.0f));
    EXPECT_FLOAT_EQ(6.0f, TriangleArea(Vector3f(0, 0, 0), Vector3f(4, 0, 0), Vector3f(0, 3, 0)));
    EXPECT_FLOAT_EQ(0.0f, TriangleArea(Vector3f(0, 0, 0), Vector3f(1, 1, 1), Vector3f(2, 2, 2)));
}

TEST(CullingGeometry, PlaneMaskTestsOnlyTheChosenPlanes)
{
    // x >= 0, x <= 1, y >= 5 (a box at the origin lies wholly behind the third).
    const Plane planes[3] = {{Vector3f(1, 0, 0), 0}, {Vector3f(-1, 0, 0), 1}, {Vector3f(0, 1, 0), -5}};
    const AABB box(Vector3f(0.5f, 0, 0), Vector3f(0.25f, 0.25f, 0.25f));
    EXPECT_TRUE(IntersectAABBPlaneMask(box, planes, 0));
    EXPECT_TRUE(IntersectAABBPlaneMask(box, planes, 3));
    EXPECT_FALSE(IntersectAABBPlaneMask(box, planes, 4));
    EXPECT_FALSE(IntersectAABBPlaneMask(box, planes, 7));
    EXPECT_FALSE(IntersectAABBPlanes(box, planes, 3));
}

TEST(CullingGeometry, SmallestPenetrationIsThePlaneNearestBehindThePoint)
{
    const Plane planes[3] = {{Vector3f(1, 0, 0), 0}, {Vector3f(0, 1, 0), 0}, {Vector3f(0, 0, 1), 0}};
    struct Case
    {
        Vector3f point;
        float penetration;
    };
    const Case cases[] = {
        {Vector3f(1, 1, 1), 0.0f},     {Vector3f(-3, 1, 1), 3.0f},  {Vector3f(-3, -0.5f, 1), 0.5f},
        {Vector3f(-3, -2, -7), 2.0f},  {Vector3f(0, 0, 0), 0.0f},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(c.penetration, ComputeSmallestPlanePenetration(c.point, planes, 3));
    EXPECT_FLOAT_EQ(0.0f, ComputeSmallestPlanePenetration(Vector3f(-1, -1, -1), planes, 0));
}
