/*
 * Checks the Time, Screen, Cursor and SystemInfo scripting properties against native state that
 * the tests install themselves. The time tests replace both the startup clock and the TimeManager
 * in the manager context, move the clock by hand and then compare each property with the manager's
 * own value. The screen and system tests do the same with a local DeviceScreen and with pinned
 * overrides. All of that state is shared by the process, so what a test swaps in has to be taken
 * out again before the next one runs.
 */
#include <gtest/gtest.h>
#include <string>
#include "Platform/Device/DeviceScreen.h"
#include "Platform/Device/SystemInformation.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Input/TimeSinceStartup.h"
#include "Tests/Runtime/Logging/TestLogRecorder.h"
#include "Tests/VuruzEngine/CoreModule/CoreModuleTestRuntime.h"
#include "VuruzEngine/CoreModule/Cursor.h"
#include "VuruzEngine/CoreModule/Screen.h"
#include "VuruzEngine/CoreModule/SystemInfo.h"
#include "VuruzEngine/CoreModule/Time.h"

namespace
{
// Read by FakeClock on every call, so time stands still until a test changes this value.
double s_Now = 0.0;
double FakeClock()
{
    return s_Now;
}

// Gives each test a fresh TimeManager driven by FakeClock and puts the earlier manager back
// afterwards.
class TimeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(EnsureCoreModuleTestRuntime());
        // The value is set before FakeClock is installed, so the manager never sees a time left
        // over from an earlier test.
        s_Now = 10.0;
        SetTimeSinceStartupFunction(&FakeClock);
        // Must be read before the new manager goes into the context, because TearDown has no other
        // way to find the old one.
        m_Previous = GetManagerFromContext(ManagerContext::kTimeManager);
        m_Time = static_cast<TimeManager*>(
            Produce(&TypeRecords::TimeManager, &TypeRecords::TimeManager, 0, kMemManager, kCreateObjectDefault));
        ASSERT_NE(nullptr, m_Time);
        m_Time->ResetFields();
        SetManagerPtrInContext(ManagerContext::kTimeManager, m_Time);
    }
    void TearDown() override
    {
        // The context is switched back before the delete, so it never points at a destroyed
        // manager.
        SetManagerPtrInContext(ManagerContext::kTimeManager, m_Previous);
        DeleteObject(m_Time);
        SetTimeSinceStartupFunction(nullptr);
    }

    TimeManager* m_Time = nullptr;
    // Borrowed from the context and only put back; the fixture deletes m_Time alone.
    Object* m_Previous = nullptr;
};

// One managed getter with the value it should return; what names the property in a failure
// message.
struct ClockCase
{
    const char* what;
    float (*managed)();
    float expected;
};

// At half speed scaled and unscaled clocks differ, so each property shows it reads its own value.
TEST_F(TimeTest, PropertiesReadTheirOwnClocks)
{
    m_Time->ResetTime(true);
    Time_set_timeScale(0.5f);
    for (int frame = 0; frame < 4; ++frame)
    {
        s_Now += 0.1;
        m_Time->Update();
    }
    // The table is built after the last Update because its expected values are read from the
    // manager at this moment. Neither the clock nor the manager moves between here and the
    // comparisons, which is why exact float equality holds.
    const ClockCase cases[] = {
        {"deltaTime", &Time_get_deltaTime, m_Time->GetDeltaTime()},
        {"unscaledDeltaTime", &Time_get_unscaledDeltaTime, m_Time->GetUnscaledDeltaTime()},
        {"smoothDeltaTime", &Time_get_smoothDeltaTime, m_Time->GetSmoothDeltaTime()},
        {"unscaledTime", &Time_get_unscaledTime, m_Time->GetUnscaledTime()},
        {"timeSinceLevelLoad", &Time_get_timeSinceLevelLoad, m_Time->GetTimeSinceLevelLoad()},
        {"maximumDeltaTime", &Time_get_maximumDeltaTime, TimeManager::kDefaultMaximumTimestep},
        {"timeScale", &Time_get_timeScale, 0.5f},
        {"realtimeSinceStartup", &Time_get_realtimeSinceStartup, static_cast<float>(m_Time->GetRealtimeSinceStartup())},
    };
    EXPECT_NE(m_Time->GetDeltaTime(), m_Time->GetUnscaledDeltaTime());
    for (const ClockCase& c : cases)
        EXPECT_EQ(c.expected, c.managed()) << c.what;
    EXPECT_EQ(m_Time->GetFrameCount(), Time_get_frameCount());
    // ResetTime leaves the count at zero, so four updates give exactly 4.
    EXPECT_EQ(4, Time_get_frameCount());
}

TEST_F(TimeTest, NegativeTimeScaleIsRefusedAndLogged)
{
    // A valid value that differs from the refused one comes first, so the final check can tell a
    // kept scale from an overwritten one.
    Time_set_timeScale(2.0f);
    TestLogRecorder log;
    Time_set_timeScale(-1.0f);
    EXPECT_EQ(1u, log.Count("Time.timeScale is out of range. The value cannot be less than 0.0"));
    EXPECT_EQ(2.0f, Time_get_timeScale());
}

TEST(Screen, ReadsTheInstalledScreenManager)
{
    ASSERT_TRUE(EnsureCoreModuleTestRuntime());
    DeviceScreen screen;
    screen.SetResolution(DeviceScreenResolution{750, 1334, 120});
    screen.SetDPI(326.0f);
    screen.SetScreenOrientation(DeviceScreen::kLandscapeRight);
    screen.SetCursorLockState(1);
    // From here to the restore at the end the checks are EXPECT, not ASSERT: an early return would
    // leave the global pointing at a local that no longer exists.
    DeviceScreen* previous = SetDeviceScreen(&screen);
    VuruzEngine_Resolution resolution = Screen_get_currentResolution();
    EXPECT_EQ(750, Resolution_get_width(&resolution));
    EXPECT_EQ(1334, Resolution_get_height(&resolution));
    EXPECT_EQ(120, Resolution_get_refreshRate(&resolution));
    EXPECT_EQ(750, Screen_get_width());
    EXPECT_EQ(1334, Screen_get_height());
    EXPECT_EQ(326.0f, Screen_get_dpi());
    EXPECT_EQ(DeviceScreen::kLandscapeRight, Screen_get_orientation());
    EXPECT_EQ(1, Cursor_get_lockState());
    SetDeviceScreen(previous);
}

TEST(SystemInfo, DeviceFactsAndAbsentNames)
{
    ASSERT_TRUE(EnsureCoreModuleTestRuntime());
    SystemInformationOverrides pinned;
    pinned.systemName = "iOS";
    pinned.systemVersion = "13.0";
    pinned.processorType = "arm64e";
    pinned.physicalMemoryMB = 2048;
    // Asks for a missing model, which must reach scripts as a null string and not as an empty one.
    pinned.noDeviceModel = true;
    pinned.deviceName = "Test Phone";
    SetSystemInformationOverrides(pinned);
    // Name and version are joined by one space, "iOS" and "13.0" giving "iOS 13.0".
    EXPECT_EQ("iOS 13.0", scripting_string_to_utf8(SystemInfo_get_operatingSystem()));
    EXPECT_EQ("arm64e", scripting_string_to_utf8(SystemInfo_get_processorType()));
    EXPECT_EQ(2048, SystemInfo_get_systemMemorySize());
    EXPECT_EQ("Test Phone", scripting_string_to_utf8(SystemInfo_get_deviceName()));
    EXPECT_EQ(nullptr, SystemInfo_get_deviceModel());
    EXPECT_EQ(0, SystemInfo_get_operatingSystemFamily());
    EXPECT_EQ(0, SystemInfo_get_processorFrequency());
    // Default-constructed overrides remove the pinned values, so later tests don't see them.
    SetSystemInformationOverrides(SystemInformationOverrides());
    // The count depends on the machine running the test, so only a lower bound can be checked.
    EXPECT_GE(SystemInfo_get_processorCount(), 1);
}
} // namespace
