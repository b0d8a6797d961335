/*
 * Sets up the pixel matrices of a display against a recording device and a fixed 640x480 screen,
 * then compares the viewport, projection and view that the device was left with.
 */
#include <gtest/gtest.h>
#include "Runtime/Graphics/DisplayPixelMatrices.h"
#include "Runtime/Graphics/ScreenManager.h"
#include "Tests/Fixtures/GfxDevice/RecordingGfxDevice.h"

namespace
{
class FixedScreen : public ScreenManager
{
public:
    int32_t GetWidth() const override { return 640; }
    int32_t GetHeight() const override { return 480; }
    bool SetResolutionImmediate(int32_t, int32_t, int32_t, int32_t) override { return true; }
};
} // namespace

TEST(DisplayPixelMatrices, TheMainDisplayGetsItsViewportAndPixelMatrices)
{
    RecordingGfxDevice device;
    SetGfxDevice(&device);
    InitScreenManager(new FixedScreen());
    Matrix4x4f view;
    // Starts from a view that is not the identity, so the comparison below proves that the call
    // resets it.
    view.SetTranslate(Vector3f(5, 0, 0));
    device.SetViewMatrix(view);
    SetupDisplayPixelMatrices(0);
    EXPECT_EQ(0, device.viewport.x);
    EXPECT_EQ(0, device.viewport.y);
    EXPECT_EQ(640, device.viewport.width);
    EXPECT_EQ(480, device.viewport.height);
    Matrix4x4f expected;
    // One unit per pixel over the 640x480 screen, with y growing upwards from 0.
    expected.SetOrtho(0, 640, 0, 480, -1, 100);
    for (int i = 0; i < 16; ++i)
    {
        EXPECT_EQ(expected.m_Data[i], device.GetProjectionMatrix().m_Data[i]) << i;
        EXPECT_EQ(Matrix4x4f::identity.m_Data[i], device.GetViewMatrix().m_Data[i]) << i;
    }
    // A second display this device does not have is empty.
    SetupDisplayPixelMatrices(1);
    // The viewport must shrink to nothing here instead of keeping the main display's size.
    EXPECT_EQ(0, device.viewport.width);
    EXPECT_EQ(0, device.viewport.height);
    ReleaseScreenManager();
    SetGfxDevice(nullptr);
}
