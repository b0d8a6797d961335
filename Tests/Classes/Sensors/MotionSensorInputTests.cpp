/*
 * Checks the path from the simulated motion sensors to the accelerometer queue and the gyroscope
 * state that the engine reads. Tests set sensor values and an orientation, start the sensors, then
 * call the read functions that the input step would call. Time comes from the fixture's virtual
 * clock, so intervals are exact, and the sensors must be started after a setting changes for the
 * test to see its effect.
 */
#include "Classes/MotionSensorInput.h"
#include <gtest/gtest.h>
#include "Platform/Motion/MotionSensors.h"
#include "PlatformDependent/iPhonePlayer/SensorEntryPoints.h"
#include "PlatformDependent/iPhonePlayer/ShellServices.h"
#include "PlatformDependent/iPhonePlayer/iPhonePlayerEntryPoints.h"
#include "Runtime/Input/AccelerationQueue.h"
#include "Runtime/Input/GyroscopeState.h"
#include "Runtime/Input/TouchTable.h"
#include "Tests/Classes/Sensors/SensorTestFixture.h"

namespace
{
// A file-level variable because the orientation query is a plain function pointer and can't reach
// the fixture.
int32_t s_Orientation = 1;
int32_t Orientation()
{
    return s_Orientation;
}

class MotionSensorInputTest : public SensorTestFixture
{
protected:
    void SetUp() override
    {
        SensorTestFixture::SetUp();
        ResetMotionSensors();
        ResetGyroscopeState();
        ResetTouchesOnFocusLoss();
        s_Orientation = 1;
        SetContentOrientationQuery(&Orientation);
        m_Settings->accelerometerFrequency = 60;
        ShellServiceFunctions shell = {};
        // Routes the availability question to the motion manager; the other entries stay null, and
        // teardown puts the saved table back.
        shell.isGyroAvailable = &IsMotionManagerGyroAvailable;
        m_SavedShell = SetShellServiceFunctions(shell);
    }
    void TearDown() override
    {
        StopMotionSensors();
        SetGyroEnabled(false);
        SetShellServiceFunctions(m_SavedShell);
        SetContentOrientationQuery(nullptr);
        ResetTouchesOnFocusLoss();
        ResetGyroscopeState();
        ResetMotionSensors();
        SensorTestFixture::TearDown();
    }

    // One input step's accelerometer sample, 1/60 s after the previous.
    void SampleFrame()
    {
        m_Clock.Advance(1.0 / 60.0);
        GetTouchTable().Commit();
        ReadAccelerometer();
    }

    ShellServiceFunctions m_SavedShell = {};
};
} // namespace

TEST_F(MotionSensorInputTest, TheAccelerometerIsTurnedToTheContentOrientation)
{
    struct Case
    {
        int32_t orientation;
        float x, y;
    };
    // The device reports (0, 1, 0): the top edge points down.
    const Case cases[] = {{1, 0.0f, 1.0f}, {2, 0.0f, -1.0f}, {3, -1.0f, 0.0f}, {4, 1.0f, 0.0f}, {0, 0.0f, 1.0f}};
    GetMotionSensors().acceleration = {0.0, 1.0, 0.0};
    StartMotionSensors();
    for (const Case& c : cases)
    {
        // Changed while the sensors run, so the orientation has to be asked for at each sample,
        // not once at the start.
        s_Orientation = c.orientation;
        SampleFrame();
        AccelerationEvent event;
        ASSERT_TRUE(GetAccelerationQueue().GetEvent(0, event)) << c.orientation;
        EXPECT_EQ(c.x, event.x) << c.orientation;
        // A turned zero may come out as -0.0, which still compares equal to 0.0.
        EXPECT_EQ(c.y, event.y) << c.orientation;
        EXPECT_EQ(0.0f, event.z) << c.orientation;
    }
}

TEST_F(MotionSensorInputTest, AFrequencyOfZeroLeavesTheAccelerometerOff)
{
    m_Settings->accelerometerFrequency = 0;
    StartMotionSensors();
    for (int32_t frame = 0; frame < 3; ++frame)
        SampleFrame();
    EXPECT_EQ(0, GetAccelerationQueue().GetCount());
}

TEST_F(MotionSensorInputTest, SamplesCarryTheTimeSinceThePreviousOne)
{
    StartMotionSensors();
    SampleFrame();
    // The second sample is the one with a known predecessor, 1/60 s or about 0.016667 earlier.
    SampleFrame();
    AccelerationEvent event;
    ASSERT_TRUE(GetAccelerationQueue().GetEvent(0, event));
    EXPECT_NEAR(1.0 / 60.0, event.deltaTime, 1e-6);
}

TEST_F(MotionSensorInputTest, TheGyroscopeIsAvailableOnlyWhereTheDeviceHasOne)
{
    EXPECT_FALSE(IsGyroAvailable()) << "no motion manager yet";
    // True comes first, so a leftover answer from the earlier start would fail the false pass.
    for (bool present : {true, false})
    {
        StopMotionSensors();
        GetMotionSensors().gyroscope = present;
        StartMotionSensors();
        EXPECT_EQ(present, IsGyroAvailable());
    }
}

TEST_F(MotionSensorInputTest, GyroReadingsReachTheEngineOnlyWithTheGyroSwitchOn)
{
    MotionSensors& sensors = GetMotionSensors();
    sensors.rotationRate = {0.0, 2.0, 0.0};
    sensors.gravity = {0.0, 1.0, 0.0};
    s_Orientation = 3;

    StartMotionSensors();
    ReadGyroAndMotion();
    // With the switch off the read leaves the reset values: zero vectors and the identity
    // attitude, whose w is element 3.
    const GyroscopeState& off = GetGyroscopeState();
    EXPECT_EQ(0.0f, off.rotationRate[0]);
    EXPECT_EQ(0.0f, off.gravity[0]);
    EXPECT_EQ(1.0f, off.attitude[3]);

    SetGyroEnabled(true);
    StartMotionSensors();
    ReadGyroAndMotion();
    const GyroscopeState& on = GetGyroscopeState();
    // Orientation 3 sends y to -x, so a rate of 2 becomes -2 and gravity's 1 becomes -1.
    EXPECT_EQ(-2.0f, on.rotationRate[0]);
    EXPECT_EQ(-1.0f, on.gravity[0]);
    // The identity attitude turned by the landscape-left quarter turn.
    EXPECT_FLOAT_EQ(0.70710677f, on.attitude[2]);
    // A quarter turn has a half angle of 45 degrees, hence 0.7071 in both z and w. Negating all
    // four elements would describe the same rotation, but this comparison also fixes the signs.
    EXPECT_FLOAT_EQ(-0.70710677f, on.attitude[3]);
}
