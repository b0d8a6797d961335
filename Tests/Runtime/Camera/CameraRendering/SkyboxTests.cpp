/*
 * Tests the skybox from its geometry to the device state around it. Draws are captured to tell the
 * cube path from the sphere path, and the generated sphere is checked point by point. The
 * orthographic test compares the projection used for the sky and the matrices left afterwards. The
 * sun tests fill built-in shader values with stale numbers and check what the setup replaces.
 */
#include <gtest/gtest.h>
#include <cmath>
#include <vector>
#include "Runtime/Camera/Skybox.h"
#include "Runtime/GfxDevice/DeviceBuiltinValues.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ShaderKeywordRegistry.h"
#include "Tests/Runtime/Camera/CameraRendering/CameraRenderingTestSupport.h"

namespace
{
// Builds a sphere just to learn its vertex count, so the draw test does not depend on a fixed
// number. The builder allocates the points and the caller has to free them.
int32_t SphereVertexCount()
{
    SkyboxSpherePoint* points = nullptr;
    int32_t count = 0;
    BuildSkyboxSphere(points, count);
    FreeSkyboxSphere(points);
    return count;
}
} // namespace

// Exactly six passes select the cube; 5 and 7 are the neighbours on either side. Each cube pass
// draws one face of 6 vertices, so pass 2 starts at vertex 12, while each sphere pass draws the
// whole sphere from vertex 0.
TEST_F(CameraRenderingTest, SixPassSkyboxDrawsTheCubeFacesFiveAndSevenTheSphere)
{
    Camera& camera = NewCamera("Cam");
    for (int passes : {6, 5, 7})
    {
        SCOPED_TRACE(passes);
        Material& material = NewMaterial(MakeShader("Sky", passes));
        // Leaves only this material's draws, so the list index is also the pass index.
        device.draws.clear();
        DrawSkybox(&material, camera);
        ASSERT_EQ(static_cast<size_t>(passes), device.draws.size());
        for (size_t i = 0; i < device.draws.size(); ++i)
        {
            const DrawCapturingDevice::Draw& draw = device.draws[i];
            EXPECT_FALSE(draw.indexed);
            if (passes == 6)
            {
                EXPECT_EQ(24u, draw.stride);
                EXPECT_EQ(6u * i, draw.firstVertex);
                EXPECT_EQ(6u, draw.vertexCount);
            }
            else
            {
                EXPECT_EQ(28u, draw.stride);
                EXPECT_EQ(0u, draw.firstVertex);
                EXPECT_EQ(static_cast<uint32_t>(SphereVertexCount()), draw.vertexCount);
            }
        }
    }
}

// The points form a plain triangle list without indices, hence a count divisible by 3. The uniform
// passes alone give 8 x 64 x 3 = 1536 vertices, so any larger count means that adaptive splits
// took place.
TEST_F(CameraRenderingTest, SkyboxSphereIsOnTheUnitSphereAndRefinedOnlyNearTheHorizon)
{
    SkyboxSpherePoint* points = nullptr;
    int32_t count = 0;
    BuildSkyboxSphere(points, count);
    ASSERT_EQ(0, count % 3);
    // 8 x 4^3 triangles after the uniform passes; each adaptive split turns one triangle into three.
    EXPECT_GT(count, 8 * 64 * 3);
    int32_t nearHorizon = 0;
    for (int32_t i = 0; i < count; ++i)
    {
        const SkyboxSpherePoint& p = points[i];
        EXPECT_NEAR(1.0f, std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z), 1e-5f);
        nearHorizon += std::fabs(p.y) <= 0.25f ? 1 : 0;
    }
    // The band around the horizon holds more than its share of the sphere's area (a quarter).
    EXPECT_GT(nearHorizon * 3, count);
    FreeSkyboxSphere(points);
}

TEST_F(CameraRenderingTest, OrthographicSkyGetsTheInfiniteDepthRowAndMatricesComeBack)
{
    Camera& camera = NewCamera("Cam");
    camera.SetOrthographic(true);
    Material& material = NewMaterial(MakeShader("Sky", 6));
    // A translation is easy to recognise afterwards: its z value, 6, sits at element 14 of the
    // column-major matrix.
    Matrix4x4f before;
    before.SetTranslate(Vector3f(4.0f, 5.0f, 6.0f));
    device.SetProjectionMatrix(before);
    device.SetWorldMatrix(before);
    // Setting the matrix above may itself have been recorded; after this, entry 0 is the sky's
    // projection and entry 1 the restored one.
    device.projections.clear();
    DrawSkybox(&material, camera);
    ASSERT_EQ(2u, device.projections.size());
    const Matrix4x4f& sky = device.projections[0];
    // The near distance used for the sky is a hundredth of 0.3, so 0.003. The depth row then ends
    // in about -0.999999 and -0.006.
    const float nearPlane = 0.3f * 0.01f;
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
        {
            float expected = row == column ? 1.0f : 0.0f;
            if (row == 2 && column == 2)
                expected = 1e-6f - 1.0f;
            else if (row == 2 && column == 3)
                expected = nearPlane * (1e-6f - 2.0f);
            else if (row == 3 && column == 2)
                expected = -1.0f;
            else if (row == 3 && column == 3)
                expected = 1.0f;
            EXPECT_FLOAT_EQ(expected, sky.Get(row, column)) << row << "," << column;
        }
    EXPECT_EQ(6.0f, device.GetProjectionMatrix()[14]);
    EXPECT_EQ(6.0f, device.GetWorldMatrix()[14]);
}

TEST_F(CameraRenderingTest, ReflectionProbeRenderSeesTheSunDirectionButNoColour)
{
    // Without a sun the defaults: no colour, pointing down the negative z axis.
    Camera& camera = NewCamera("Cam");
    // A stale colour, so that the zeros below must have been written by the call.
    device.GetBuiltinValuesForUpdate().GetVector(kShaderVecMainLightColor) = Vector4f(9.0f, 9.0f, 9.0f, 9.0f);
    SetupSkyboxSun(camera, device);
    const Vector4f color = device.GetBuiltinValues().vectors[kShaderVecMainLightColor];
    const Vector4f direction = device.GetBuiltinValues().vectors[kShaderVecWorldSpaceLightPos0];
    EXPECT_EQ(0.0f, color.x);
    EXPECT_EQ(0.0f, color.w);
    EXPECT_EQ(-1.0f, direction.z);
    EXPECT_EQ(0.0f, direction.w);
}

// Values left by the last drawn object must not light the sky. Every slot starts with stale
// numbers; afterwards the eight lights have no colour and the default position (0, 0, 1, 0), and
// the seven probe vectors are zero.
TEST_F(CameraRenderingTest, SkySunClearsTheVertexLightsAndTheLightProbeOfTheLastObject)
{
    Camera& camera = NewCamera("Cam");
    DeviceBuiltinValues& builtins = device.GetBuiltinValuesForUpdate();
    const Vector4f stale(3.0f, 4.0f, 5.0f, 6.0f);
    for (int i = 0; i < 8; ++i)
    {
        builtins.GetVector(static_cast<BuiltinShaderVector>(kShaderVecLightColor0 + i)) = stale;
        builtins.GetVector(static_cast<BuiltinShaderVector>(kShaderVecLightPosition0 + i)) = stale;
    }
    builtins.GetVector(kShaderVecVertexLightParams) = stale;
    for (int i = 0; i < 7; ++i)
        builtins.GetVector(static_cast<BuiltinShaderVector>(kShaderVecSHAr + i)) = stale;
    const int probeKeyword = GetShaderKeywordIndex("LIGHTPROBE_SH");
    // SetupSkyboxSun is given no pass context, so the keyword is enabled and checked in the
    // default one.
    GetDefaultPassContext().keywords.Enable(probeKeyword);
    // Reset after the stale writes, so a set flag afterwards comes from the setup itself.
    builtins.dirty = false;

    SetupSkyboxSun(camera, device);
    const DeviceBuiltinValues& after = device.GetBuiltinValues();
    EXPECT_TRUE(after.dirty);
    for (int i = 0; i < 8; ++i)
    {
        SCOPED_TRACE(i);
        const Vector4f color = after.vectors[kShaderVecLightColor0 + i];
        const Vector4f position = after.vectors[kShaderVecLightPosition0 + i];
        EXPECT_EQ(0.0f, color.x + color.y + color.z + color.w);
        EXPECT_EQ(1.0f, position.z);
        EXPECT_EQ(0.0f, position.x + position.y + position.w);
    }
    // No vertex lights.
    EXPECT_EQ(0.0f, after.vectors[kShaderVecVertexLightParams].x);
    for (int i = 0; i < 7; ++i)
    {
        const Vector4f sh = after.vectors[kShaderVecSHAr + i];
        EXPECT_EQ(0.0f, sh.x + sh.y + sh.z + sh.w) << i;
    }
    EXPECT_FALSE(GetDefaultPassContext().keywords.IsEnabled(probeKeyword));
}
