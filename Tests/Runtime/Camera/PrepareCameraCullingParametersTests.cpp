/*
 * Fills culling records from fake cameras through PrepareCameraCullingParameters and checks the
 * result: copied values, scene masks, matrices, cull planes and view axes. A test sets the fake's
 * fields, takes a record from FreshRecord and makes the call; the record starts with a junk
 * pattern, so a field that was not written shows up. The fake also logs its projection builds in
 * buildCalls, which tells a reused culling matrix from a rebuilt one. The shadow distance comes
 * through global hooks that read two file-level variables, so these must be set before the call.
 */
#include <cmath>
#include <cstring>
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Camera/CullingCamera.h"
#include "Runtime/Transform/Transform.h"
#include "Tests/Runtime/Camera/FakeCullingCamera.h"

namespace
{
constexpr float kPi = 3.14159265358979f;

// Takes degrees and halves the angle while converting to radians, as a quaternion needs: 90 gives
// pi / 4. A positive angle pitches the view down, turning +z towards -y.
Quaternionf AboutX(float degrees)
{
    const float half = degrees * kPi / 360.0f;
    return Quaternionf(std::sin(half), 0.0f, 0.0f, std::cos(half));
}
// A positive angle turns the view from +z towards +x.
Quaternionf AboutY(float degrees)
{
    const float half = degrees * kPi / 360.0f;
    return Quaternionf(0.0f, std::sin(half), 0.0f, std::cos(half));
}
Quaternionf AboutZ(float degrees)
{
    const float half = degrees * kPi / 360.0f;
    return Quaternionf(0.0f, 0.0f, std::sin(half), std::cos(half));
}

// A record as a caller hands it over: arbitrary contents, culling flags at zero.
CullingSetup FreshRecord()
{
    CullingSetup setup;
    // Filling the raw bytes also sets any padding, so whole records can be compared with memcmp.
    std::memset(&setup, 0x5A, sizeof(setup));
    // Starting from zero, the 0xC expected of the flags comes entirely from the call.
    setup.parameters.cullingFlags = 0;
    return setup;
}

// Stricter than a comparison of floats: 0 and -0 count as different. It fits matrices that are
// copied or come from the same calculation; MatrixNear serves for values worked out by hand.
bool SameBits(const Matrix4x4f& a, const Matrix4x4f& b)
{
    return std::memcmp(a.m_Data, b.m_Data, sizeof(a.m_Data)) == 0;
}

// Elements 3, 7, 11 and 15 are the bottom row of the column-major matrix and give w.
// MultiplyPoint3 leaves out the perspective divide, so it is done here; w must not be zero.
Vector3f Unproject(const Matrix4x4f& m, const Vector3f& clip)
{
    const float w = m[3] * clip.x + m[7] * clip.y + m[11] * clip.z + m[15];
    return m.MultiplyPoint3(clip) / w;
}

// The hooks are plain function pointers and cannot capture anything, so the values they return
// live at file level.
int32_t s_PipelineID = 0;
float s_ShadowDistance = 0.0f;
int32_t GetPipeline() { return s_PipelineID; }
float GetShadowDistance() { return s_ShadowDistance; }
} // namespace

TEST_F(CullingSetupTest, UnusableViewportLeavesTheRecordUntouched)
{
    FakeCullingCamera camera(NewCameraObject(Vector3f(0, 0, 0), Quaternionf::identity()));
    // A width of zero is enough to make the viewport unusable, whatever its height.
    camera.normalizedViewport.width = 0.0f;
    CullingSetup setup = FreshRecord();
    const CullingSetup before = setup;
    EXPECT_FALSE(PrepareCameraCullingParameters(camera, setup));
    // Compares the raw bytes, so even a partial write before the early return would fail.
    EXPECT_EQ(std::memcmp(&setup, &before, sizeof(setup)), 0);
}

TEST_F(CullingSetupTest, CameraValuesLandInTheirFields)
{
    FakeCullingCamera camera(NewCameraObject(Vector3f(1, 2, 3), Quaternionf::identity()));
    camera.pixelRect = {10.0f, 20.0f, 300.0f, 200.0f};
    camera.nearClip = 0.5f;
    camera.farClip = 500.0f;
    camera.projectionNear = 0.5f;
    camera.projectionFar = 500.0f;
    camera.aspect = 1.25f;
    camera.farPlaneWorldWidth = 123.5f;
    camera.cullingMask = 0x00FF00F0u;
    camera.stereoState = 2;
    camera.velocity = Vector3f(4, 5, 6);
    camera.instanceID = 4242;
    camera.layerCullSpherical = true;
    // Every third layer gets 0 and the rest ten times their number, so layer 4 has 40 and layer 6
    // has 0. The differing values reveal a shifted or partial copy.
    for (int i = 0; i < kNumLayers; ++i)
        camera.layerCullDistances[i] = (i % 3 == 0) ? 0.0f : 10.0f * i;
    // Different scales let the first matrix element alone tell the two eyes apart.
    camera.eyeWorldToClip[0].SetScale(Vector3f(2, 2, 2));
    camera.eyeWorldToClip[1].SetScale(Vector3f(3, 3, 3));

    CullingSetup setup = FreshRecord();
    ASSERT_TRUE(PrepareCameraCullingParameters(camera, setup));

    EXPECT_EQ(setup.parameters.farDistance, 500.0f);
    EXPECT_EQ(setup.parameters.cullingFlags, 0xCu);
    EXPECT_EQ(setup.parameters.cullingReserved, 0u);
    EXPECT_EQ(setup.parameters.cullingMask, 0x00FF00F0u);
    // The camera has no scene of its own here, so the default mask applies, with only the top bit
    // set.
    EXPECT_EQ(setup.parameters.sceneCullingMask, 0x8000000000000000ull);
    EXPECT_EQ(setup.parameters.position, Vector3f(1, 2, 3));
    EXPECT_EQ(setup.screenRect.x, 10.0f);
    EXPECT_EQ(setup.screenRect.y, 20.0f);
    EXPECT_EQ(setup.screenRect.width, 300.0f);
    EXPECT_EQ(setup.screenRect.height, 200.0f);
    EXPECT_EQ(setup.projectionNear, 0.5f);
    EXPECT_EQ(setup.projectionFar, 500.0f);
    EXPECT_EQ(setup.cameraNear, 0.5f);
    EXPECT_EQ(setup.cameraFar, 500.0f);
    EXPECT_EQ(setup.cameraAspect, 1.25f);
    EXPECT_EQ(setup.farPlaneWorldWidth, 123.5f);
    EXPECT_EQ(setup.velocity, Vector3f(4, 5, 6));
    EXPECT_EQ(setup.cullingMask, 0x00FF00F0u);
    EXPECT_EQ(setup.cameraInstanceID, 4242);
    EXPECT_EQ(setup.reserved, 0u);
    EXPECT_EQ(setup.stereoState, 2);
    EXPECT_EQ(setup.layerCullSpherical, 1);
    EXPECT_EQ(setup.lastReserved, -1.0f);
    EXPECT_EQ(std::memcmp(setup.layerCullDistances, camera.layerCullDistances, sizeof(setup.layerCullDistances)), 0);
    EXPECT_EQ(setup.eyeWorldToClip[0][0], 2.0f);
    EXPECT_EQ(setup.eyeWorldToClip[1][0], 3.0f);
    EXPECT_EQ(setup.isObliqueProjection, 0);
    // The byte count is that of shadowCullPlanes, so cameraCullPlanes must be at least as large.
    EXPECT_EQ(std::memcmp(setup.cameraCullPlanes, setup.shadowCullPlanes, sizeof(setup.shadowCullPlanes)), 0);
}

TEST_F(CullingSetupTest, OwnSceneReplacesTheDefaultSceneMask)
{
    // Without an own scene the camera's mask is ignored, so 0x5 gives the default. With one it is
    // taken as it is, and 0 stays 0 instead of falling back to the default.
    struct Case
    {
        bool hasScene;
        uint64_t sceneMask;
        uint64_t expected;
    };
    const Case cases[] = {
        {false, 0x5ull, 0x8000000000000000ull},
        {true, 0x0000000100000002ull, 0x0000000100000002ull},
        {true, 0ull, 0ull},
    };
    FakeCullingCamera camera(NewCameraObject(Vector3f(0, 0, 0), Quaternionf::identity()));
    for (const Case& c : cases)
    {
        camera.hasScene = c.hasScene;
        camera.sceneCullingMask = c.sceneMask;
        CullingSetup setup = FreshRecord();
        ASSERT_TRUE(PrepareCameraCullingParameters(camera, setup));
        EXPECT_EQ(setup.parameters.sceneCullingMask, c.expected) << c.sceneMask;
    }
}

TEST_F(CullingSetupTest, ViewDirectionAndInverseMatricesFollowTheCamera)
{
    // Turned 90 degrees about y: it looks along +x.
    FakeCullingCamera camera(NewCameraObject(Vector3f(1, 2, 3), AboutY(90.0f)));
    CullingSetup setup = FreshRecord();
    ASSERT_TRUE(PrepareCameraCullingParameters(camera, setup));
    EXPECT_TRUE(VectorNear(setup.viewDirection, Vector3f(1, 0, 0), 1e-6f));
    EXPECT_TRUE(VectorNear(setup.cameraToWorld.GetPosition(), Vector3f(1, 2, 3), 1e-5f));
    // The centre of the clip cube's near face lies at the near clip in front of the camera.
    EXPECT_TRUE(VectorNear(Unproject(setup.clipToWorld, Vector3f(0, 0, -1)), Vector3f(1.3f, 2, 3), 1e-4f));
}

TEST_F(CullingSetupTest, PerspectiveCameraKeepsItsWorldToClipForCulling)
{
    // The pitch is applied first, then the turn. A view off the axes keeps the matrices from being
    // trivially equal.
    FakeCullingCamera camera(NewCameraObject(Vector3f(1, 2, 3), AboutY(30.0f) * AboutX(20.0f)));
    CullingSetup setup = FreshRecord();
    ASSERT_TRUE(PrepareCameraCullingParameters(camera, setup));
    // Equal bits, together with the single logged build, show that the culling matrix is taken
    // over and not computed again.
    EXPECT_TRUE(SameBits(setup.cullingWorldToClip, setup.worldToClip));
    EXPECT_TRUE(SameBits(setup.worldToClip, camera.GetWorldToClipMatrix()));
    // Only the implicit projection was built, with the projection's clip distances.
    ASSERT_EQ(camera.buildCalls.size(), 1u);
    EXPECT_EQ(camera.buildCalls[0].zNear, 0.3f);
    EXPECT_EQ(camera.buildCalls[0].zFar, 1000.0f);
    EXPECT_EQ(camera.buildCalls[0].fieldOfView, 60.0f);
    EXPECT_EQ(camera.buildCalls[0].aspect, 1.5f);
    Matrix4x4f perspective;
    perspective.SetPerspective(60.0f, 1.5f, 0.3f, 1000.0f);
    EXPECT_TRUE(SameBits(setup.implicitProjection, perspective));
}

TEST_F(CullingSetupTest, OrthographicCameraRebuildsItsCullingMatrix)
{
    FakeCullingCamera camera(NewCameraObject(Vector3f(0, 0, 0), Quaternionf::identity()));
    camera.orthographic = true;
    // The size is half the height, so the half width is 5 * 2 = 10. The expected scales follow as
    // 1 / 10 = 0.1 and 1 / 5 = 0.2, and the depth scale is 2 / (1000 - 0.3).
    camera.orthoSize = 5.0f;
    camera.aspect = 2.0f;
    CullingSetup setup = FreshRecord();
    ASSERT_TRUE(PrepareCameraCullingParameters(camera, setup));

    // The box x in [-10, 10], y in [-5, 5], depth 0.3 to 1000, with camera space's z flipped.
    const Matrix4x4f expected(0.1f, 0, 0, 0, 0, 0.2f, 0, 0, 0, 0, 2.0f / 999.7f, 0, 0, 0, -1000.3f / 999.7f, 1);
    EXPECT_TRUE(MatrixNear(setup.cullingWorldToClip, expected, 1e-7f));
    // One build more than for a perspective camera: the culling projection comes first, ahead of
    // the implicit one.
    ASSERT_EQ(camera.buildCalls.size(), 2u);
    EXPECT_EQ(camera.buildCalls[0].zNear, 0.3f); // camera near and far first
    EXPECT_EQ(camera.buildCalls[0].zFar, 1000.0f);
    // The far upper right corner of the clip cube must return to the box corner. The tolerance is
    // wider because floats near 1000 are spaced about 0.00006 apart.
    EXPECT_TRUE(VectorNear(Unproject(setup.clipToWorld, Vector3f(1, 1, 1)), Vector3f(10, 5, 1000), 1e-3f));
}

TEST_F(CullingSetupTest, OrthographicCameraWithZeroNearStillRebuilds)
{
    // far / near is infinite and the edge test meets NaN: the edge fails.
    FakeCullingCamera camera(NewCameraObject(Vector3f(0, 0, 0), Quaternionf::identity()));
    camera.orthographic = true;
    camera.nearClip = camera.projectionNear = 0.0f;
    CullingSetup setup = FreshRecord();
    ASSERT_TRUE(PrepareCameraCullingParameters(camera, setup));
    // The second build is the sign that the culling matrix was rebuilt despite the failed
    // comparison.
    ASSERT_EQ(camera.buildCalls.size(), 2u);
    EXPECT_EQ(camera.buildCalls[0].zNear, 0.0f);
}

TEST_F(CullingSetupTest, ObliqueProjectionSetsTheFlagAndCullsWithThePlainFrustum)
{
    FakeCullingCamera camera(NewCameraObject(Vector3f(0, 0, 0), Quaternionf::identity()));
    camera.hasCustomProjection = true;
    camera.customProjection.SetPerspective(60.0f, 1.5f, 0.3f, 1000.0f);
    // A term in the depth row that depends on x tilts the clip planes, which makes an otherwise
    // ordinary perspective matrix oblique.
    camera.customProjection.Get(2, 0) = 0.5f;
    CullingSetup setup = FreshRecord();
    ASSERT_TRUE(PrepareCameraCullingParameters(camera, setup));

    EXPECT_EQ(setup.isObliqueProjection, 1);
    // Perspective (60, 1.5, 0.3, 1000) with camera space's z flipped.
    const Matrix4x4f expected(1.1547005f, 0, 0, 0, 0, 1.7320508f, 0, 0, 0, 0, 1.0006002f, 1.0f, 0, 0, -0.6001801f, 0);
    // The tilt must be gone from the culling matrix: 1 / tan(30 degrees) = 1.7320508 scales y, and
    // divided by the aspect of 1.5 it gives 1.1547005 for x.
    EXPECT_TRUE(MatrixNear(setup.cullingWorldToClip, expected, 1e-6f));
    EXPECT_EQ(setup.implicitProjection.Get(2, 0), 0.0f);
    Matrix4x4f inverse;
    ASSERT_TRUE(InvertMatrix4x4Full(setup.cullingWorldToClip, inverse));
    // clipToWorld is the inverse of the plain culling matrix, not of the tilted projection.
    EXPECT_TRUE(SameBits(setup.clipToWorld, inverse));
}

TEST_F(CullingSetupTest, ShadowCullingFarPlaneLiesAtTheShadowDistance)
{
    // Any object with an instance ID that resolves can stand as the pipeline; here it is another
    // camera object.
    GameObject& pipeline = NewCameraObject(Vector3f(0, 0, 0), Quaternionf::identity());
    struct Case
    {
        const char* name;
        bool hooks;
        int32_t pipelineID;
        float shadowDistance;
        float expectedDistance;
    };
    // The smaller of shadow distance and far clip wins, so 5000 is cut to 1000. A pipeline that
    // resolves switches the quality distance off and leaves 1000, while an ID without an object
    // counts as no pipeline and keeps 150.
    const Case cases[] = {
        {"quality distance below far", true, 0, 150.0f, 150.0f},
        {"quality distance beyond far", true, 0, 5000.0f, 1000.0f},
        {"custom pipeline", true, pipeline.GetInstanceID(), 150.0f, 1000.0f},
        {"pipeline that does not resolve", true, 987654, 150.0f, 150.0f},
        {"no settings", false, 0, 0.0f, 1000.0f},
    };
    // At z = 10 looking along +z.
    FakeCullingCamera camera(NewCameraObject(Vector3f(0, 0, 10), Quaternionf::identity()));
    for (const Case& c : cases)
    {
        s_PipelineID = c.pipelineID;
        s_ShadowDistance = c.shadowDistance;
        // The hooks are global and set anew for each case. The last case installs empty ones, so
        // none stay behind when the loop ends.
        SetCullingSettingsHooks(c.hooks ? CullingSettingsHooks{&GetPipeline, &GetShadowDistance} : CullingSettingsHooks{});
        CullingSetup setup = FreshRecord();
        ASSERT_TRUE(PrepareCameraCullingParameters(camera, setup));
        const Plane& farPlane = setup.shadowCullPlanes[kPlaneFrustumFar];
        EXPECT_EQ(farPlane.normal, Vector3f(0, 0, -1)) << c.name;
        // The plane faces back to the camera, and a point lies on it where -z + distance = 0. From
        // z = 10 with a shadow distance of 150 that is z = 160, so the camera's own 10 is part of
        // the distance.
        EXPECT_FLOAT_EQ(farPlane.distance, 10.0f + c.expectedDistance) << c.name;
        EXPECT_EQ(setup.farPlaneBaseTerm, 10.0f) << c.name;
        // The far distance stays at the camera's 1000 even where the far plane moves in, and the
        // camera planes below carry the same shortened far plane as the shadow planes.
        EXPECT_EQ(setup.parameters.farDistance, 1000.0f) << c.name;
        EXPECT_EQ(std::memcmp(setup.cameraCullPlanes, setup.shadowCullPlanes, sizeof(setup.shadowCullPlanes)), 0)
            << c.name;
    }
}

TEST_F(CullingSetupTest, AxesKeepWorldUpInTheCameraPlane)
{
    // Sine and cosine of 45 degrees.
    const float h = 0.70710678f;
    // Up is world up with its part along the view removed, then scaled to length 1. Pitched down
    // 45 degrees, (0, 1, 0) leaves (0, 0.5, 0.5), which becomes (0, h, h). Right is perpendicular
    // to both up and forward, so it vanishes together with up.
    struct Case
    {
        const char* name;
        Quaternionf rotation;
        Vector3f up, right, forward;
        bool checkEuler;
        Vector3f euler;
    };
    const Case cases[] = {
        {"level", Quaternionf::identity(), {0, 1, 0}, {1, 0, 0}, {0, 0, 1}, true, {0, 0, 0}},
        {"pitched 45 down", AboutX(45.0f), {0, h, h}, {1, 0, 0}, {0, -h, h}, true, {kPi / 4, 0, 0}},
        // World up has no component in the camera's x-y plane.
        {"pitched 90 down", AboutX(90.0f), {0, 0, 0}, {0, 0, 0}, {0, -1, 0}, false, {0, 0, 0}},
        // Rolling keeps the horizon level.
        {"rolled 30", AboutZ(30.0f), {0, 1, 0}, {1, 0, 0}, {0, 0, 1}, true, {0, 0, kPi / 6}},
        {"turned 90", AboutY(90.0f), {0, 1, 0}, {0, 0, -1}, {1, 0, 0}, true, {0, kPi / 2, 0}},
    };
    for (const Case& c : cases)
    {
        FakeCullingCamera camera(NewCameraObject(Vector3f(0, 0, 0), c.rotation));
        CullingSetup setup = FreshRecord();
        ASSERT_TRUE(PrepareCameraCullingParameters(camera, setup)) << c.name;
        EXPECT_TRUE(VectorNear(setup.up, c.up, 1e-6f)) << c.name;
        EXPECT_TRUE(VectorNear(setup.right, c.right, 1e-6f)) << c.name;
        EXPECT_TRUE(VectorNear(setup.forward, c.forward, 1e-6f)) << c.name;
        // Skipped for the view straight down, where turn and roll act about the same axis and the
        // angles are not unique. The expected angles are in radians.
        if (c.checkEuler)
        {
            EXPECT_TRUE(VectorNear(setup.eulerAngles, c.euler, 1e-6f)) << c.name;
        }
    }
}
