/*
 * Checks the helpers that set device matrices and the scope objects that put them back. A
 * recording device serves as the global graphics device, each scope captures state when
 * constructed and restores it when destroyed, and inner blocks end a scope before its effect is
 * checked. The order of the setters matters throughout, because setting a view resets the world
 * matrix.
 */
#include <gtest/gtest.h>
#include "Runtime/Camera/PixelMatrices.h"
#include "Runtime/Camera/SavedDeviceMatrices.h"
#include "Runtime/Camera/SavedViewProjectionMatrices.h"
#include "Runtime/Camera/StereoStateScope.h"
#include "Runtime/GfxDevice/DeviceBuiltinValues.h"
#include "Tests/Fixtures/GfxDevice/RecordingGfxDevice.h"

namespace
{
// Exact comparison is intended: restored matrices are expected to match the originals to the last
// bit, not within a tolerance.
bool Same(const Matrix4x4f& a, const Matrix4x4f& b)
{
    for (int i = 0; i < 16; ++i)
        if (a.m_Data[i] != b.m_Data[i])
            return false;
    return true;
}

class DeviceMatrixScopes : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // SetViewportRectf takes no device argument, so the recording device has to be installed
        // globally; TearDown clears the pointer before the member it refers to is destroyed.
        SetGfxDevice(&m_Device);
        m_World.SetTranslate(Vector3f(1, 2, 3));
        m_View.SetTranslate(Vector3f(-2, 0, 0));
        m_Projection.SetPerspective(60.0f, 1.5f, 0.3f, 100.0f);
        // A new view starts the world matrix from the identity: the world comes last.
        m_Device.SetViewMatrix(m_View);
        m_Device.SetProjectionMatrix(m_Projection);
        m_Device.SetWorldMatrix(m_World);
    }
    void TearDown() override { SetGfxDevice(nullptr); }

    // The matrices some pass sets and leaves behind.
    void Scribble()
    {
        Matrix4x4f other;
        other.SetScale(Vector3f(3, 3, 3));
        m_Device.SetWorldMatrix(other);
        m_Device.SetViewMatrix(other);
        m_Device.SetProjectionMatrix(other);
        // Writes the plane directly, so a restore that brought back the matrices but not the
        // derived planes would leave the nines behind.
        m_Device.GetBuiltinValuesForUpdate().vectors[kShaderVecCameraWorldClipPlanes0] = Vector4f(9, 9, 9, 9);
    }

    RecordingGfxDevice m_Device;
    Matrix4x4f m_World, m_View, m_Projection;
};

TEST_F(DeviceMatrixScopes, SavedMatricesComeBackWithTheirClipPlanes)
{
    {
        SavedDeviceMatrices saved(m_Device);
        Scribble();
    }
    EXPECT_TRUE(Same(m_World, m_Device.GetWorldMatrix()));
    EXPECT_TRUE(Same(m_View, m_Device.GetViewMatrix()));
    EXPECT_TRUE(Same(m_Projection, m_Device.GetProjectionMatrix()));
    // The view moved the camera to x = 2: the left clip plane follows the restored matrices, keeping a
    // point ahead of the camera and not one far to its left.
    const Vector4f left = m_Device.GetBuiltinValuesForUpdate().vectors[kShaderVecCameraWorldClipPlanes0];
    // Evaluates the plane at (2, 0, -5), straight ahead of the camera, and below at (-10, 0, -5).
    // At depth 5 the frustum's left edge is near x = -2.3, so the second point is outside.
    EXPECT_GT(left.x * 2.0f - left.z * 5.0f + left.w, 0.0f);
    EXPECT_LT(left.x * -10.0f - left.z * 5.0f + left.w, 0.0f);

    {
        SavedViewProjectionMatrices saved(m_Device);
        Scribble();
    }
    // Only the view and projection come back; the restored view starts the world from the identity.
    EXPECT_TRUE(Same(Matrix4x4f::identity, m_Device.GetWorldMatrix()));
    EXPECT_TRUE(Same(m_View, m_Device.GetViewMatrix()));
    EXPECT_TRUE(Same(m_Projection, m_Device.GetProjectionMatrix()));
    EXPECT_NE(Vector4f(9, 9, 9, 9), m_Device.GetBuiltinValuesForUpdate().vectors[kShaderVecCameraWorldClipPlanes0]);
}

TEST_F(DeviceMatrixScopes, PixelAndFullScreenMatrices)
{
    LoadPixelMatrix(Rectf{10, 20, 300, 200}, m_Device, false);
    Matrix4x4f expected;
    // Left, right, bottom and top come from the rectangle: 10 + 300 = 310 and 20 + 200 = 220.
    expected.SetOrtho(10, 310, 20, 220, -1, 100);
    EXPECT_TRUE(Same(expected, m_Device.GetProjectionMatrix()));
    EXPECT_TRUE(Same(m_View, m_Device.GetViewMatrix()));
    // The flag decides whether the view is reset as well; with false the earlier view survived.
    LoadPixelMatrix(Rectf{10, 20, 300, 200}, m_Device, true);
    EXPECT_TRUE(Same(Matrix4x4f::identity, m_Device.GetViewMatrix()));

    // Puts back a view other than the identity, so that the check after the next call proves a
    // reset.
    m_Device.SetViewMatrix(m_View);
    SetFullScreenOrthoMatrices(m_Device, 0.0f, 50.0f);
    expected.SetOrtho(0, 1, 0, 1, 0, 50);
    EXPECT_TRUE(Same(expected, m_Device.GetProjectionMatrix()));
    EXPECT_TRUE(Same(Matrix4x4f::identity, m_Device.GetViewMatrix()));
    EXPECT_TRUE(Same(Matrix4x4f::identity, m_Device.GetWorldMatrix()));

    // Edges round to the nearest pixel, halves up.
    SetViewportRectf(Rectf{0.5f, 0.5f, 10, 10});
    // The left edge 0.5 becomes 1 and the right edge 10.5 becomes 11, which leaves a width of 10.
    EXPECT_EQ(1, m_Device.viewport.x);
    EXPECT_EQ(1, m_Device.viewport.y);
    EXPECT_EQ(10, m_Device.viewport.width);
    EXPECT_EQ(10, m_Device.viewport.height);
    SetViewportRectf(Rectf{-0.6f, 0, 1, 1});
    // The edges -0.6 and 0.4 round to -1 and 0, so the width is 1.
    EXPECT_EQ(-1, m_Device.viewport.x);
    EXPECT_EQ(1, m_Device.viewport.width);
}

TEST_F(DeviceMatrixScopes, StereoStateIsSavedOnlyWithSinglePassStereo)
{
    for (int32_t mode : {0, 1})
    {
        m_Device.SetSinglePassStereo(mode);
        // Cleared after the mode is set, so each round counts only the calls made by its own
        // scope.
        m_Device.ClearCalls();
        {
            StereoStateScope scope(m_Device);
            EXPECT_EQ(mode != 0 ? 1u : 0u, m_Device.CountCalls("SaveStereoMatrices")) << mode;
            EXPECT_EQ(0u, m_Device.CountCalls("RestoreStereoMatrices")) << mode;
        }
        EXPECT_EQ(mode != 0 ? 1u : 0u, m_Device.CountCalls("RestoreStereoMatrices")) << mode;
    }
    m_Device.SetSinglePassStereo(0);
}
} // namespace
