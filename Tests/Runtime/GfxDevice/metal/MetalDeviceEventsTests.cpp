/*
 * Checks that plug-in callbacks hear of device creation and destruction while the device can still
 * be reached. The fixture registers OnDeviceEvent before a device exists, and each call appends a
 * snapshot to s_Heard for the tests to compare.
 */
#include "Tests/Runtime/GfxDevice/metal/MetalDeviceTestFixture.h"

#include "Runtime/GfxDevice/GraphicsPluginInterface.h"

#include <vector>

namespace
{
// What a plug-in sees when it hears of the device.
struct HeardEvent
{
    int32_t event;
    int32_t renderer;
    bool deviceReachable;
};
// Global because the callback is a plain function that receives nothing but the event type. SetUp
// clears it for each test.
std::vector<HeardEvent> s_Heard;

void OnDeviceEvent(int32_t eventType)
{
    s_Heard.push_back({eventType, GetGraphicsPluginInterface().GetRenderer(), GetGfxDeviceMetal() != nullptr});
}

class MetalDeviceEventTest : public MetalDeviceTest
{
protected:
    void SetUp() override
    {
        MetalDeviceTest::SetUp();
        s_Heard.clear();
        GetGraphicsPluginInterface().RegisterDeviceEventCallback(&OnDeviceEvent);
    }
    void TearDown() override
    {
        // Unregistering comes first, so a device destroyed by the base TearDown adds no event
        // here. A test that wants the shutdown event calls DestroyDevice itself.
        GetGraphicsPluginInterface().UnregisterDeviceEventCallback(&OnDeviceEvent);
        MetalDeviceTest::TearDown();
    }
};
} // namespace

TEST_F(MetalDeviceEventTest, PluginsHearOfTheDeviceWhenItIsCompleteAndBeforeItGoes)
{
    Device();
    ASSERT_EQ(1u, s_Heard.size());
    EXPECT_EQ(kGfxDeviceEventInitialize, s_Heard[0].event);
    // The renderer is recorded before the callbacks run, and the device is already published.
    EXPECT_EQ(int32_t(kGfxRendererMetal), s_Heard[0].renderer);
    EXPECT_TRUE(s_Heard[0].deviceReachable);

    DestroyDevice();
    ASSERT_EQ(2u, s_Heard.size());
    EXPECT_EQ(kGfxDeviceEventShutdown, s_Heard[1].event);
    EXPECT_TRUE(s_Heard[1].deviceReachable);
    // The recorded renderer outlives the device.
    EXPECT_EQ(int32_t(kGfxRendererMetal), GetGraphicsPluginInterface().GetRenderer());
}

TEST_F(MetalDeviceEventTest, NoDeviceNoEvent)
{
    // Shell() builds the test shell without creating a graphics device. With the flag off the
    // shell returns a null Metal device, and the factory must then fail without calling the
    // plug-ins.
    Shell().hasMetal = false;
    EXPECT_EQ(nullptr, CreateGfxDeviceMetalBackend());
    EXPECT_TRUE(s_Heard.empty());
}
