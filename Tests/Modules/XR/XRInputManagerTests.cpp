/*
 * Connects fake XR devices to an XRInputManager and checks which legacy joystick axes and buttons
 * their features drive. A test gives a device its named features and then connects it, which
 * settles the mappings; the values reach m_Input in a later Update of the early pass. Results are
 * read back per joystick row, where row 0 combines the buttons of the connected devices.
 */
#include "Modules/XR/XRInputManager.h"
#include <gtest/gtest.h>
#include "Modules/XR/XRInputDevice.h"
#include "Runtime/Input/JoystickNameRegistry.h"
#include "Runtime/Input/KeyCodeNames.h"
#include "Tests/Modules/XR/Support/FakeXRInputSubsystem.h"
#include "Tests/Runtime/Input/InputManagerTestFixture.h"

namespace
{
// Devices go straight to the manager under test, so the engine's own listeners stay out of it.
class XRInputManagerTest : public InputManagerTestFixture
{
protected:
    // Row 0 is the shared row, so the zero-based joystick index moves up by one: index 0 reads
    // from row 1. The lookup goes by name, so devices within one test need different names.
    int32_t RowOf(const FakeXRDevice& device) { return GetJoystickIndex(device.name.c_str()) + 1; }
    bool Held(int32_t row, int32_t button) const
    {
        return m_Input->GetKey(InputManager::kKeysHeld, JoystickButtonKeyCode(row, button));
    }

    // Declared before the manager and so destroyed after it, which keeps the connected devices
    // alive as long as the manager exists.
    FakeXRInputSubsystem m_Subsystem;
    XRInputManager m_Manager{kMemVR};
};

struct PrimaryAxisCase
{
    int32_t role;
    int32_t xAxis;
    int32_t yAxis;
};

TEST_F(XRInputManagerTest, ThePrimaryAxisOfEachHandLandsOnItsAxesWithYInverted)
{
    // Role 2 expects X on axis 0 and Y on axis 1, role 3 expects them on 3 and 4. The third check
    // wants the X axis of the opposite role untouched.
    for (const PrimaryAxisCase& row : {PrimaryAxisCase{2, 0, 1}, PrimaryAxisCase{3, 3, 4}})
    {
        const char* name = row.role == 2 ? "left" : "right";
        FakeXRDevice& device = m_Subsystem.Add(static_cast<uint32_t>(row.role), name, row.role);
        device.SetAxis2D(device.AddFeature("Primary2DAxis", kXRInputFeatureAxis2D), 0.25f, 0.5f);
        m_Manager.DeviceConnected(device);
        m_Manager.Update(kXRInputUpdateEarly);
        const int32_t joystick = RowOf(device);
        EXPECT_FLOAT_EQ(0.25f, m_Input->GetJoystickAxisValue(joystick, row.xAxis)) << row.role;
        EXPECT_FLOAT_EQ(-0.5f, m_Input->GetJoystickAxisValue(joystick, row.yAxis)) << row.role;
        EXPECT_FLOAT_EQ(0.0f, m_Input->GetJoystickAxisValue(joystick, row.role == 2 ? 3 : 0)) << row.role;
    }
}

TEST_F(XRInputManagerTest, TwoDevicesHoldingOneGenericButtonCombineOnRowZero)
{
    FakeXRDevice& a = m_Subsystem.Add(1, "pad a");
    FakeXRDevice& b = m_Subsystem.Add(2, "pad b");
    const int32_t buttonA = a.AddFeature("ButtonId3", kXRInputFeatureButton);
    const int32_t buttonB = b.AddFeature("ButtonId3", kXRInputFeatureButton);
    m_Manager.DeviceConnected(a);
    m_Manager.DeviceConnected(b);
    // Only the second device holds the button, so row 0 has to be the OR of both and not a copy of
    // the first.
    b.SetButton(buttonB, true);
    m_Manager.Update(kXRInputUpdateEarly);
    EXPECT_TRUE(Held(0, 3));
    EXPECT_FALSE(Held(RowOf(a), 3));
    EXPECT_TRUE(Held(RowOf(b), 3));

    // One button is released and the other pressed within the same update. Row 0 must stay held
    // whichever device is handled last.
    b.SetButton(buttonB, false);
    a.SetButton(buttonA, true);
    m_Manager.Update(kXRInputUpdateEarly);
    EXPECT_TRUE(Held(0, 3));
    a.SetButton(buttonA, false);
    m_Manager.Update(kXRInputUpdateEarly);
    EXPECT_FALSE(Held(0, 3));
}

TEST_F(XRInputManagerTest, AButtonNoLongerReportedReleasesRowZeroOnce)
{
    FakeXRDevice& device = m_Subsystem.Add(1, "pad");
    device.SetButton(device.AddFeature("ButtonId2", kXRInputFeatureButton), true);
    m_Manager.DeviceConnected(device);
    m_Manager.Update(kXRInputUpdateEarly);
    ASSERT_TRUE(Held(0, 2));

    // A read past the block fails: the device no longer reports the button.
    device.SetStateSize(0);
    m_Manager.Update(kXRInputUpdateEarly);
    EXPECT_FALSE(Held(0, 2));
    // Unreported twice in a row is no change, so row 0 is left alone.
    m_Input->SetKey(InputManager::kKeysHeld, JoystickButtonKeyCode(0, 2), true);
    m_Manager.Update(kXRInputUpdateEarly);
    EXPECT_TRUE(Held(0, 2));
}

TEST_F(XRInputManagerTest, TheLastGenericAxisWritesOnlyItsX)
{
    FakeXRDevice& device = m_Subsystem.Add(1, "stick");
    // AxisId27 takes index 26 for X and 27 for Y. AxisId28 takes 27 for X and has no index left
    // for Y, hence the -1.
    device.SetAxis2D(device.AddFeature("AxisId27", kXRInputFeatureAxis2D), 0.1f, 0.2f);
    device.SetAxis2D(device.AddFeature("AxisId28", kXRInputFeatureAxis2D), 0.3f, 0.4f);
    m_Manager.DeviceConnected(device);
    ASSERT_EQ(1u, m_Manager.GetDevices().size());
    const dynamic_array<XRInputManager::Mapping>& mappings = m_Manager.GetDevices()[0].mappings;
    ASSERT_EQ(2u, mappings.size());
    EXPECT_EQ(26, mappings[0].target);
    EXPECT_EQ(27, mappings[0].secondAxis);
    EXPECT_EQ(27, mappings[1].target);
    EXPECT_EQ(-1, mappings[1].secondAxis);
    m_Manager.Update(kXRInputUpdateEarly);
    EXPECT_FLOAT_EQ(0.1f, m_Input->GetJoystickAxisValue(RowOf(device), 26));
    // Axis 27 is claimed twice, as Y of the first feature and as X of the second. The later
    // mapping wins with 0.3, and the 0.4 goes nowhere.
    EXPECT_FLOAT_EQ(0.3f, m_Input->GetJoystickAxisValue(RowOf(device), 27));
}

TEST_F(XRInputManagerTest, TheFrameStartPassChangesNothing)
{
    FakeXRDevice& device = m_Subsystem.Add(1, "wand", 2);
    device.SetAxis(device.AddFeature("Trigger", kXRInputFeatureAxis1D), 0.75f);
    device.SetButton(device.AddFeature("ButtonId0", kXRInputFeatureButton), true);
    m_Manager.DeviceConnected(device);
    m_Manager.Update(kXRInputUpdateBeforeRender);
    EXPECT_FLOAT_EQ(0.0f, m_Input->GetJoystickAxisValue(RowOf(device), 8));
    EXPECT_FALSE(Held(0, 0));
    m_Manager.Update(kXRInputUpdateEarly);
    EXPECT_FLOAT_EQ(0.75f, m_Input->GetJoystickAxisValue(RowOf(device), 8));
    EXPECT_TRUE(Held(0, 0));
}

TEST_F(XRInputManagerTest, FeaturesOfTheWrongTypeMapNothingAndDisconnectingDropsTheJoystick)
{
    // Both names can be mapped, but not with these types. A device left without mappings is not
    // kept by the manager.
    FakeXRDevice& device = m_Subsystem.Add(1, "odd", 2);
    device.AddFeature("Trigger", kXRInputFeatureButton);
    device.AddFeature("ButtonId1", kXRInputFeatureAxis1D);
    m_Manager.DeviceConnected(device);
    EXPECT_TRUE(m_Manager.GetDevices().empty());

    FakeXRDevice& wand = m_Subsystem.Add(2, "wand", 3);
    wand.AddFeature("Grip", kXRInputFeatureAxis1D);
    m_Manager.DeviceConnected(wand);
    ASSERT_EQ(1u, m_Manager.GetDevices().size());
    EXPECT_EQ(11, m_Manager.GetDevices()[0].mappings[0].target);
    m_Manager.DeviceDisconnected(wand);
    EXPECT_TRUE(m_Manager.GetDevices().empty());
    // Starts as true so that a missing entry fails as well: the registry must still hold the name,
    // marked as disconnected.
    bool connected = true;
    for (const JoystickNameRegistry::Entry& entry : GetJoystickNameRegistry().GetEntries())
        if (entry.name == "wand")
            connected = entry.connected;
    EXPECT_FALSE(connected);
}
} // namespace
