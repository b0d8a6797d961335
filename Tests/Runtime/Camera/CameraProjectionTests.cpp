/*
 * Exercises the free functions that project a world point to the screen and unproject it again,
 * without any Camera object. Matrices and viewports are built by hand, so the expected coordinates
 * can be computed on paper.
 */
#include <gtest/gtest.h>
#include "Runtime/Camera/CameraProjection.h"

// For the point (1, 0.5, -2), w is 2, so the normalized position is (0.5, 0.25). On the viewport
// that is 10 + 200 * 0.75 = 160 and 20 + 100 * 0.625 = 82.5. Behind the camera w is -2, which
// flips both signs.
TEST(CameraProjection, WorldToScreenDividesByWAndMeasuresDepthAlongTheView)
{
    // A camera at the origin looking down -z, 90 degrees, on the viewport (10, 20, 200, 100).
    Matrix4x4f viewProjection;
    viewProjection.SetPerspective(90.0f, 1.0f, 1.0f, 100.0f);
    const Rectf viewport = {10, 20, 200, 100};
    struct Case
    {
        const char* name;
        Vector3f point;
        bool projected;
        Vector3f screen;
    };
    const Case cases[] = {
        {"ahead", Vector3f(1, 0.5f, -2), true, Vector3f(160, 82.5f, 2)},
        {"centre", Vector3f(0, 0, -7), true, Vector3f(110, 70, 7)},
        // Mirrored through the camera, with a negative depth.
        {"behind", Vector3f(1, 0.5f, 2), true, Vector3f(60, 57.5f, -2)},
        {"on the camera plane", Vector3f(3, 0, 0), false, Vector3f(0, 0, 0)},
    };
    for (const Case& c : cases)
    {
        // The nines show that a refused point still has its output overwritten with zeros.
        Vector3f screen(9, 9, 9);
        EXPECT_EQ(c.projected, ProjectWorldToScreen(c.point, Matrix4x4f::identity, viewProjection, viewport, screen))
            << c.name;
        EXPECT_FLOAT_EQ(c.screen.x, screen.x) << c.name;
        EXPECT_FLOAT_EQ(c.screen.y, screen.y) << c.name;
        EXPECT_FLOAT_EQ(c.screen.z, screen.z) << c.name;
    }
}

TEST(CameraProjection, ScreenToWorldLandsAtTheRequestedDepth)
{
    Matrix4x4f cameraToWorld;
    cameraToWorld.SetTranslate(Vector3f(0, 0, 3));
    Matrix4x4f worldToCamera;
    worldToCamera.SetTranslate(Vector3f(0, 0, -3));
    const RectInt viewport = {0, 0, 100, 50};
    for (const bool orthographic : {true, false})
    {
        Matrix4x4f projection;
        if (orthographic)
            projection.SetOrtho(-5, 5, -5, 5, 0.1f, 100.0f);
        else
            projection.SetPerspective(60.0f, 2.0f, 0.1f, 100.0f);
        // The product replaces projection, which from here on maps world to clip space. Both the
        // inverse and the projection back at the end need that combined matrix.
        MultiplyMatrices4x4(projection, worldToCamera);
        Matrix4x4f clipToWorld;
        InvertMatrix4x4Full(projection, clipToWorld);
        Vector3f world;
        ASSERT_TRUE(UnprojectScreenToWorld(Vector3f(80, 10, 7), cameraToWorld, clipToWorld, viewport, world));
        // The depth along the view (down -z from z = 3) is the requested one; in orthographic views
        // exactly, the point moved straight along the view.
        if (orthographic)
        {
            EXPECT_EQ(-4.0f, world.z);
            // Pixel (80, 10) on 100 by 50 is (0.6, -0.6) in normalized coordinates, times the half
            // extent of 5.
            EXPECT_FLOAT_EQ(3.0f, world.x);
            EXPECT_FLOAT_EQ(-3.0f, world.y);
        }
        else
            EXPECT_FLOAT_EQ(-4.0f, world.z);
        Vector3f back;
        ASSERT_TRUE(ProjectWorldToScreen(world, cameraToWorld, projection, Rectf{0, 0, 100, 50}, back));
        EXPECT_NEAR(80.0f, back.x, 1e-3f) << orthographic;
        EXPECT_NEAR(10.0f, back.y, 1e-3f) << orthographic;
        EXPECT_NEAR(7.0f, back.z, 1e-4f) << orthographic;
    }
}
