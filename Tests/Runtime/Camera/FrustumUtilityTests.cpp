/*
 * Checks the frustum helpers against values worked out by hand: planes and corners taken from a
 * matrix, the oblique test, the far plane for extreme inputs, spot light corners and the bounds of
 * clipped polygons. Most tests walk a table of cases and put the case name or values in the
 * failure text. Together they pin down the conventions callers rely on, such as plane order,
 * inward normals, corner order and what comes back for degenerate input.
 */
#include <gtest/gtest.h>
#include "Runtime/Camera/FrustumUtility.h"

namespace
{
// The checks are EXPECTs, so one wrong component doesn't hide the others, and name and index tell
// which table row failed.
void ExpectPlane(const Plane& actual, float nx, float ny, float nz, float d, const char* name, int index)
{
    EXPECT_FLOAT_EQ(actual.normal.x, nx) << name << " plane " << index;
    EXPECT_FLOAT_EQ(actual.normal.y, ny) << name << " plane " << index;
    EXPECT_FLOAT_EQ(actual.normal.z, nz) << name << " plane " << index;
    EXPECT_FLOAT_EQ(actual.distance, d) << name << " plane " << index;
}
} // namespace

TEST(FrustumUtility, PlanesComeLeftRightBottomTopNearFarAndNormalised)
{
    // One over the square root of two: at 90 degrees the side planes stand 45 degrees off the view
    // axis.
    const float h = 0.70710678f;
    struct Case
    {
        const char* name;
        Matrix4x4f matrix;
        float planes[kPlaneFrustumCount][4];
    };
    // Normals point into the volume, so a point is inside a plane when dot(normal, point) +
    // distance >= 0. The box's left plane (1, 0, 0, 2) gives 0 at x = -2, and its far plane (0, 0,
    // 1, 11) gives 0 at z = -11. The matrices start empty and are set below, which is why the
    // table isn't const.
    Case cases[2] = {
        {"ortho box x -2..4, y -1..3, depth 1..11", {}, {{1, 0, 0, 2}, {-1, 0, 0, 4}, {0, 1, 0, 1}, {0, -1, 0, 3},
                                                        {0, 0, -1, -1}, {0, 0, 1, 11}}},
        {"perspective 90 degrees, depth 1..3", {}, {{h, 0, -h, 0}, {-h, 0, -h, 0}, {0, h, -h, 0}, {0, -h, -h, 0},
                                                    {0, 0, -1, -1}, {0, 0, 1, 3}}},
    };
    cases[0].matrix.SetOrtho(-2, 4, -1, 3, 1, 11);
    cases[1].matrix.SetPerspective(90, 1, 1, 3);
    for (const Case& c : cases)
    {
        Plane planes[kPlaneFrustumCount];
        ExtractFrustumPlanes(c.matrix, planes);
        for (int i = 0; i < kPlaneFrustumCount; ++i)
            ExpectPlane(planes[i], c.planes[i][0], c.planes[i][1], c.planes[i][2], c.planes[i][3], c.name, i);
    }
}

TEST(FrustumUtility, CornersComeNearFaceFirstAndDivideByW)
{
    struct Case
    {
        const char* name;
        Matrix4x4f clipToWorld;
        float corners[8][3];
    };
    // The identity case shows the order: around the near face from (-1, -1), then the far face the
    // same way. Matrix arguments run column by column, so the last four are the translation. In
    // the third case corner 0 has w = -1 - 2 = -3 and -1 / -3 = 1/3: a negative w is still divided
    // through.
    const Case cases[] = {
        {"identity",
         Matrix4x4f::identity,
         {{-1, -1, -1}, {1, -1, -1}, {1, 1, -1}, {-1, 1, -1}, {-1, -1, 1}, {1, -1, 1}, {1, 1, 1}, {-1, 1, 1}}},
        // x = 3cx + 1, y = 2cy + 1, z = -(5cz + 6): the box x -2..4, y -1..3, z -1..-11.
        {"ortho box inverse",
         Matrix4x4f(3, 0, 0, 0, 0, 2, 0, 0, 0, 0, -5, 0, 1, 1, -6, 1),
         {{-2, -1, -1}, {4, -1, -1}, {4, 3, -1}, {-2, 3, -1}, {-2, -1, -11}, {4, -1, -11}, {4, 3, -11}, {-2, 3, -11}}},
        // w = (x + y) / 2 + 2z, negative on the near face.
        {"w from x, y and z",
         Matrix4x4f(1, 0, 0, 0.5f, 0, 1, 0, 0.5f, 0, 0, 1, 2, 0, 0, 0, 0),
         {{1.0f / 3, 1.0f / 3, 1.0f / 3}, {-0.5f, 0.5f, 0.5f}, {-1, -1, 1}, {0.5f, -0.5f, 0.5f}, {-1, -1, 1},
          {0.5f, -0.5f, 0.5f}, {1.0f / 3, 1.0f / 3, 1.0f / 3}, {-0.5f, 0.5f, 0.5f}}},
        // w = (x + y) / 2 is zero at corners 1, 3, 5 and 7.
        {"w zero at four corners",
         Matrix4x4f(1, 0, 0, 0.5f, 0, 1, 0, 0.5f, 0, 0, 1, 0, 0, 0, 0, 0),
         {{1, 1, 1}, {0, 0, 0}, {1, 1, -1}, {0, 0, 0}, {1, 1, -1}, {0, 0, 0}, {1, 1, 1}, {0, 0, 0}}},
        {"w at the limit", Matrix4x4f(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1e-7f), {}},
    };
    for (const Case& c : cases)
    {
        Vector3f corners[8];
        GetFrustumCorners(c.clipToWorld, corners);
        for (int i = 0; i < 8; ++i)
        {
            // With w at zero or as small as 1e-7 the expected corner is the origin, not an
            // infinite or huge point.
            EXPECT_FLOAT_EQ(corners[i].x, c.corners[i][0]) << c.name << " corner " << i;
            EXPECT_FLOAT_EQ(corners[i].y, c.corners[i][1]) << c.name << " corner " << i;
            EXPECT_FLOAT_EQ(corners[i].z, c.corners[i][2]) << c.name << " corner " << i;
        }
    }
}

TEST(FrustumUtility, ObliqueWhenDepthDependsOnXOrY)
{
    struct Case
    {
        int row, column;
        float value;
        bool oblique;
    };
    // Entries 0 and 1 of row 2 make depth depend on x or y. A plain depth offset (2, 3) or a
    // sideways shift of the view (0, 2) must not count as oblique.
    const Case cases[] = {
        {2, 0, 0.0f, false}, {2, 0, 0.1f, true}, {2, 1, -0.2f, true}, {2, 3, 5.0f, false}, {0, 2, 0.3f, false},
    };
    for (const Case& c : cases)
    {
        Matrix4x4f projection;
        projection.SetPerspective(60, 1.5f, 0.3f, 1000);
        // Overwrites one entry of an ordinary perspective matrix, so the result hangs on that
        // entry alone.
        projection.Get(c.row, c.column) = c.value;
        EXPECT_EQ(IsObliqueProjection(projection), c.oblique) << c.row << "," << c.column << " = " << c.value;
    }
}

TEST(FrustumUtility, RobustFarPlaneSurvivesHugeTinyAndZeroNormals)
{
    struct Case
    {
        const char* name;
        Matrix4x4f matrix;
        Vector3f normal;
        float distance;
    };
    // Rows 0 and 1 are the identity's; the far plane is row 3 - row 2, row 3 = (0, 0, 0, 1).
    const Case cases[] = {
        {"plain", Matrix4x4f(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1), Vector3f(0, 0, -1), 1.0f},
        // Its plain length overflows: a plain normalisation would leave a zero normal.
        {"huge", Matrix4x4f(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -3e20f, 0, 0, 0, 0, 1), Vector3f(0, 0, 1), 1.0f / 3e20f},
        {"tiny component", Matrix4x4f(1, 0, 0, 0, 0, 1, 0, 0, -1e-17f, 0, -2, 0, 0, 0, 0, 1), Vector3f(0, 0, 1), 0.5f},
        // Row 2 = (0, 0, 1, 1), row 3 = (0, 0, 1, 0): the far normal vanishes.
        {"zero", Matrix4x4f(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 1, 0, 0, 1, 0), Vector3f(0, 1, 0), 0.0f},
    };
    for (const Case& c : cases)
    {
        Plane plain[kPlaneFrustumCount], robust[kPlaneFrustumCount];
        ExtractFrustumPlanes(c.matrix, plain);
        ExtractFrustumPlanesRobustFar(c.matrix, robust);
        // The far plane is the one that may differ; the five before it must equal the plain
        // extraction.
        for (int i = 0; i < kPlaneFrustumFar; ++i)
            ExpectPlane(robust[i], plain[i].normal.x, plain[i].normal.y, plain[i].normal.z, plain[i].distance, c.name, i);
        // For the huge case the squared length, 9e40, exceeds the float range, yet a unit normal
        // and distance 1 / 3e20 are expected. A vanished normal falls back to (0, 1, 0) with
        // distance 0.
        ExpectPlane(robust[kPlaneFrustumFar], c.normal.x, c.normal.y, c.normal.z, c.distance, c.name, kPlaneFrustumFar);
    }
}

TEST(FrustumUtility, SpotPyramidCornersRunAroundTheFarFace)
{
    Matrix4x4f light;
    // Looking down -x, with its y axis along world z.
    light.SetBasisAndPosition(Vector3f(1, 2, 3), Vector3f(0, 1, 0), Vector3f(0, 0, 1), Vector3f(-1, 0, 0));
    Vector3f corners[5];
    GetSpotPyramidCorners(light, 4.0f, 2.0f, corners);
    // Corner 0 is the apex. Four units along -x the far face is centred on (-3, 2, 3), and its
    // corners lie two units to either side in y and z.
    const Vector3f expected[5] = {Vector3f(1, 2, 3), Vector3f(-3, 0, 1), Vector3f(-3, 4, 1), Vector3f(-3, 4, 5),
                                  Vector3f(-3, 0, 5)};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(expected[i], corners[i]) << i;
}

namespace
{
// The six faces of a box as quads.
int32_t BoxFaces(const Vector3f& lo, const Vector3f& hi, Vector3f* points, uint8_t* counts)
{
    // Bits 0, 1 and 2 of a vertex number choose the high x, y and z, so 5 is (hi.x, lo.y, hi.z).
    // Neighbours in a face differ in one bit, which walks the quad's outline; another order could
    // make its edges cross.
    static const int kFaces[6][4] = {{0, 1, 3, 2}, {4, 6, 7, 5}, {0, 4, 5, 1}, {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 5, 7, 3}};
    for (int f = 0; f < 6; ++f)
    {
        for (int k = 0; k < 4; ++k)
        {
            const int v = kFaces[f][k];
            points[4 * f + k] = Vector3f((v & 1) ? hi.x : lo.x, (v & 2) ? hi.y : lo.y, (v & 4) ? hi.z : lo.z);
        }
        counts[f] = 4;
    }
    return 6;
}
} // namespace

TEST(FrustumUtility, ClippedPolygonBoundsAreClampedAndEmptyOffScreen)
{
    // A camera at the origin looking down -z, 90 degrees, depths 1 to 100.
    Matrix4x4f toClip;
    toClip.SetPerspective(90.0f, 1.0f, 1.0f, 100.0f);
    Vector3f points[24];
    uint8_t counts[6];
    MinMaxAABB bounds;

    // BoxFaces fills points and counts while the arguments are evaluated. Both are passed as
    // pointers, so the callee sees the finished box whatever the evaluation order.
    ComputeClippedPolygonBounds(points, counts, BoxFaces(Vector3f(-1, -1, 1), Vector3f(1, 1, 3), points, counts),
                                toClip, bounds);
    EXPECT_TRUE(IsEmptyMinMaxAABB(bounds)) << "behind the camera";

    // This box encloses the whole view and reaches behind the camera, so the result must be the
    // clip cube itself.
    ComputeClippedPolygonBounds(points, counts,
                                BoxFaces(Vector3f(-1000, -1000, -200), Vector3f(1000, 1000, 5), points, counts), toClip,
                                bounds);
    // The near clip leaves depth -1 only up to rounding; beyond the far plane it clamps to 1.
    EXPECT_EQ(-1.0f, bounds.minimum.x);
    EXPECT_EQ(-1.0f, bounds.minimum.y);
    EXPECT_NEAR(-1.0f, bounds.minimum.z, 1e-5f);
    EXPECT_EQ(Vector3f(1, 1, 1), bounds.maximum);

    // At 90 degrees the view is as wide to each side as it is deep, at most 20 here, so x from 500
    // lies outside. The bounds still hold the previous result, which the call has to replace with
    // an empty box.
    ComputeClippedPolygonBounds(points, counts,
                                BoxFaces(Vector3f(500, -1, -20), Vector3f(600, 1, -10), points, counts), toClip, bounds);
    EXPECT_TRUE(IsEmptyMinMaxAABB(bounds)) << "off to the side";

    // One quad at depth 2 over x and y 0..1: half way to the edge of the view.
    const Vector3f quad[4] = {Vector3f(0, 0, -2), Vector3f(1, 0, -2), Vector3f(1, 1, -2), Vector3f(0, 1, -2)};
    const uint8_t four = 4;
    // At depth 2 the view reaches x = 2, so x = 1 lands on 0.5. A single depth gives equal z
    // limits, and depth 2 lies beyond the near plane at 1, hence z above -1.
    ComputeClippedPolygonBounds(quad, &four, 1, toClip, bounds);
    EXPECT_FLOAT_EQ(0.0f, bounds.minimum.x);
    EXPECT_FLOAT_EQ(0.0f, bounds.minimum.y);
    EXPECT_FLOAT_EQ(0.5f, bounds.maximum.x);
    EXPECT_FLOAT_EQ(0.5f, bounds.maximum.y);
    EXPECT_FLOAT_EQ(bounds.minimum.z, bounds.maximum.z);
    EXPECT_GT(bounds.minimum.z, -1.0f);
}
