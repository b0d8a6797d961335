#include <gtest/gtest.h>
#include "Runtime/Camera/FrustumUtility.h"

namespace
{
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
    const float h = 0.70710678f;
    struct Case
    {
        const char* name;
        Matrix4x4f matrix;
        float planes[kPlaneFrustumCount][4];
    };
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
    const Case cases[] = {
        {2, 0, 0.0f, false}, {2, 0, 0.1f, true}, {2, 1, -0.2f, true}, {2, 3, 5.0f, false}, {0, 2, 0.3f, false},
    };
    for (const Case& c : cases)
    {
        Matrix4x4f projection;
        projection.SetPerspective(60, 1.5f, 0.3f, 1000);
        projection.Get(c.row, c.column) = c.value;
        EXPECT_EQ(IsObliqueProjection(projection), c.oblique) << c.row << "," << c.column << " = " << c.value;
    }
}
