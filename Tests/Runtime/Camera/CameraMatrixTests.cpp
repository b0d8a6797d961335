/*
 * Checks the matrices, rectangles and point conversions a Camera derives from its settings,
 * against numbers worked out by hand. Each fixture test makes a new camera, changes a few settings
 * through setters and reads the result back through getters, so whatever a test leaves unset is
 * taken from the camera's defaults. Matrices are compared either as sixteen flat elements or by
 * picking single entries with Get(row, column). The later tests go on from matrices to pixel
 * rectangles on a target texture, the conditions for rendering, and the trip from screen to world
 * and back.
 */
#include <cmath>
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Transform/Transform.h"
#include "Tests/Runtime/Camera/CameraTestFixture.h"

namespace
{
// The expected array is laid out column by column, so elements 12 to 14 hold the translation
// column and element 11 is the -1 that makes w the view depth in a perspective matrix.
void ExpectMatrixNear(const float (&expected)[16], const Matrix4x4f& actual)
{
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(expected[i], actual[i], 1e-5f) << "element " << i;
}
} // namespace

// The aspect of 1.5 equals the sensor's 36 / 24, so the gate fit crops nothing and the vertical
// angle comes straight from half the sensor height over the focal length: 2 * atan(12 / 50) =
// 26.99 degrees.
TEST_F(CameraTest, PhysicalLensGivesTheSensorFieldOfView)
{
    Camera& camera = NewCamera("Cam");
    camera.SetSensorSize(Vector2f(36.0f, 24.0f));
    camera.SetFocalLength(50.0f);
    camera.SetGateFitMode(Camera::kGateFitHorizontal);
    camera.SetAspect(1.5f);
    camera.SetUsePhysicalProperties(true);
    const float expected = 2.0f * std::atan(12.0f / 50.0f) * 180.0f / 3.14159265f;
    EXPECT_NEAR(26.9915f, expected, 1e-3f);
    EXPECT_NEAR(expected, camera.GetFov(), 1e-3f);
    EXPECT_NEAR(expected, camera.GetPhysicalFieldOfView(), 1e-3f);
    // cot(fov / 2) = 50 / 12.
    const Matrix4x4f projection = camera.GetProjectionMatrix();
    EXPECT_NEAR(50.0f / 12.0f, projection.Get(1, 1), 1e-4f);
    EXPECT_NEAR(50.0f / 12.0f / 1.5f, projection.Get(0, 0), 1e-4f);
}

// Sensor size, focal length and gate fit are not set here, so the numbers depend on defaults of 36
// by 24, 50 and a horizontal fit. Changing those defaults breaks this test.
TEST_F(CameraTest, PhysicalLensShiftAndHorizontalFit)
{
    Camera& camera = NewCamera("Cam");
    camera.SetAspect(2.0f); // wider than the 1.5 sensor: g = 24 * 2 / 36
    camera.SetLensShift(Vector2f(0.1f, 0.2f));
    camera.SetUsePhysicalProperties(true);
    const float g = 24.0f * 2.0f / 36.0f;
    const Matrix4x4f projection = camera.GetProjectionMatrix();
    // A lens shift is a fraction of the sensor, while clip space is two units wide, hence the
    // factor 2. Vertically the view shows only part of the sensor, so the shift grows by g =
    // 1.333: 2 * 0.2 * 1.333 = 0.533.
    EXPECT_NEAR(0.2f, projection.Get(0, 2), 1e-6f);
    EXPECT_NEAR(2.0f * 0.2f * g, projection.Get(1, 2), 1e-6f);
    // Horizontal fit: the width of the sensor spans the view.
    const float fov = 2.0f * std::atan((36.0f / 2.0f) * 0.5f / 50.0f);
    // The visible sensor height is 36 / 2 = 18, so the entry is 50 / 9 = 5.556.
    EXPECT_NEAR(1.0f / std::tan(fov / 2.0f), projection.Get(1, 1), 1e-4f);
}

TEST_F(CameraTest, ImplicitProjectionsMatchHandComputedMatrices)
{
    Camera& camera = NewCamera("Cam");
    camera.SetAspect(2.0f);
    camera.SetNear(1.0f);
    camera.SetFar(11.0f);
    camera.SetFov(90.0f);
    // At 90 degrees cot(45) = 1, halved to 0.5 in x by the aspect. With near 1 and far 11 the
    // depth entries are -(11 + 1) / 10 = -1.2 and -2 * 11 * 1 / 10 = -2.2.
    const float perspective[16] = {0.5f, 0, 0, 0, 0, 1, 0, 0, 0, 0, -1.2f, -1, 0, 0, -2.2f, 0};
    ExpectMatrixNear(perspective, camera.GetProjectionMatrix());

    camera.SetOrthographic(true);
    camera.SetOrthographicSize(2.0f);
    // The orthographic size is half the view height: 1 / 2 = 0.5 in y and 1 / (2 * 2) = 0.25 in x.
    // Depth gives -2 / 10 = -0.2 and -12 / 10 = -1.2.
    const float orthographic[16] = {0.25f, 0, 0, 0, 0, 0.5f, 0, 0, 0, 0, -0.2f, 0, 0, 0, -1.2f, 1};
    ExpectMatrixNear(orthographic, camera.GetProjectionMatrix());
}

TEST_F(CameraTest, ViewMatrixLooksDownNegativeZFromTheTransform)
{
    Camera& camera = NewCamera("Cam");
    camera.GetGameObject().QueryComponent<Transform>()->SetPosition(Vector3f(1.0f, 2.0f, 3.0f));
    const Matrix4x4f view = camera.GetWorldToCameraMatrix();
    // The point lies 10 units along world +z from the camera. View space looks down -z, so it must
    // come out at -10.
    const Vector3f p = view.MultiplyPoint3(Vector3f(1.0f, 2.0f, 13.0f));
    EXPECT_NEAR(0.0f, p.x, 1e-5f);
    EXPECT_NEAR(0.0f, p.y, 1e-5f);
    EXPECT_NEAR(-10.0f, p.z, 1e-5f);
}

// A non-zero entry at row 2, column 0 tilts the near plane. Such a matrix must not replace the
// culling projection, whereas an ordinary perspective matrix set afterwards must.
TEST_F(CameraTest, ObliqueProjectionLeavesTheCullingProjectionAlone)
{
    Camera& camera = NewCamera("Cam");
    const Matrix4x4f before = camera.GetCullingProjectionMatrix();
    Matrix4x4f oblique = before;
    oblique.Get(2, 0) = 0.5f;
    camera.SetProjectionMatrix(oblique);
    ExpectMatrixNear(before.m_Data, camera.GetCullingProjectionMatrix());
    Matrix4x4f plain;
    plain.SetPerspective(30.0f, 1.0f, 0.5f, 50.0f);
    camera.SetProjectionMatrix(plain);
    ExpectMatrixNear(plain.m_Data, camera.GetCullingProjectionMatrix());
    // Near and far are recovered from the matrix that was set: with entries -1.0202 and -1.0101,
    // near is 1.0101 / 2.0202 = 0.5 and far is 1.0101 / 0.0202 = 50. The far plane divides by a
    // small difference, so it gets the wider tolerance.
    EXPECT_NEAR(0.5f, camera.GetProjectionNear(), 1e-4f);
    EXPECT_NEAR(50.0f, camera.GetProjectionFar(), 1e-2f);
}

TEST_F(CameraTest, PixelRectOfAViewportOnItsTarget)
{
    Object& texture = NewTexture(1000, 500);
    Camera& camera = NewCamera("Cam");
    camera.SetTargetTexture(&texture);
    camera.SetNormalizedViewportRect(Rectf{0.5f, 0.0f, 0.5f, 1.0f});
    const RectInt r = camera.GetScreenViewportRectInt(false);
    EXPECT_EQ(500, r.x);
    EXPECT_EQ(0, r.y);
    EXPECT_EQ(500, r.width);
    EXPECT_EQ(500, r.height);
    EXPECT_FLOAT_EQ(1.0f, camera.GetAspect());
    // Cut at the target's edge.
    camera.SetNormalizedViewportRect(Rectf{0.75f, -0.5f, 0.5f, 1.0f});
    const Rectf cut = camera.GetScreenViewportRect(false);
    EXPECT_FLOAT_EQ(750.0f, cut.x);
    EXPECT_FLOAT_EQ(0.0f, cut.y);
    EXPECT_FLOAT_EQ(250.0f, cut.width);
    EXPECT_FLOAT_EQ(250.0f, cut.height);
}

// Edges are rounded and the size is their difference, so neighbouring rectangles share an edge.
// From 10.4 to 109.8 gives 10 to 110, a width of 100 although 99.4 alone would round to 99. Halves
// round up, and in the last case the far edge of -3 is taken as 0, giving 5.
TEST_F(CameraTest, RectRoundingFollowsTheEdges)
{
    const struct
    {
        Rectf in;
        RectInt out;
    } cases[] = {
        {{10.4f, 0.0f, 99.4f, 10.0f}, {10, 0, 100, 10}},
        {{0.5f, 0.5f, 1.0f, 1.0f}, {1, 1, 1, 1}},
        {{-5.0f, -5.0f, 2.0f, 2.0f}, {-5, -5, 5, 5}},
    };
    for (const auto& c : cases)
    {
        const RectInt r = RectfToRectInt(c.in);
        EXPECT_EQ(c.out.x, r.x);
        EXPECT_EQ(c.out.y, r.y);
        EXPECT_EQ(c.out.width, r.width) << c.in.x << " " << c.in.width;
        EXPECT_EQ(c.out.height, r.height);
    }
}

TEST_F(CameraTest, ValidToRenderNeedsAViewportAndClipRange)
{
    Camera& camera = NewCamera("Cam");
    EXPECT_TRUE(camera.IsValidToRender());
    camera.SetNormalizedViewportRect(Rectf{0.0f, 0.0f, 0.0f, 1.0f});
    EXPECT_FALSE(camera.IsValidToRender());
    camera.SetNormalizedViewportRect(Rectf{0.0f, 0.0f, 1.0f, 1.0f});
    camera.SetNear(10.0f);
    camera.SetFar(10.0f);
    EXPECT_FALSE(camera.IsValidToRender());
    // A near plane of zero is refused for perspective but accepted once the camera is
    // orthographic, with the same clip range.
    camera.SetNear(0.0f);
    camera.SetFar(10.0f);
    EXPECT_FALSE(camera.IsValidToRender());
    camera.SetOrthographic(true);
    EXPECT_TRUE(camera.IsValidToRender());
}

TEST_F(CameraTest, ScreenAndWorldPointsRoundTrip)
{
    Object& texture = NewTexture(200, 100);
    Camera& camera = NewCamera("Cam");
    camera.SetTargetTexture(&texture);
    for (bool orthographic : {false, true})
    {
        camera.SetOrthographic(orthographic);
        // The third component is a distance along the view, not a depth buffer value, in both
        // projections.
        const Vector3f world = camera.ScreenToWorldPoint(Vector3f(150.0f, 25.0f, 7.0f));
        const Vector3f screen = camera.WorldToScreenPoint(world);
        EXPECT_NEAR(150.0f, screen.x, 1e-2f) << orthographic;
        EXPECT_NEAR(25.0f, screen.y, 1e-2f);
        EXPECT_NEAR(7.0f, screen.z, 1e-3f);
        // The camera sits at the origin looking down +z of the world.
        EXPECT_NEAR(7.0f, world.z, 1e-3f);
    }
}
