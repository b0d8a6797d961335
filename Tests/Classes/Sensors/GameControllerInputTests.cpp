/*
 * Checks how game controllers become joystick names, key states and axis values, using a simulated
 * controller framework in place of a real one. A test installs the framework, connects a
 * controller, sets its elements and polls; the poll carries the state into the input manager,
 * where the results are read. A separate test feeds gravity samples straight to the rotation
 * estimate, without a controller or fixture.
 */
#include "Classes/GameControllerInput.h"
#include <gtest/gtest.h>
#include "Classes/ControllerRotationEstimate.h"
#include "Platform/GameControllers/GameControllerFramework.h"
#include "Runtime/Input/KeyCodeNames.h"
#include "Tests/Classes/Sensors/SensorTestFixture.h"

namespace
{
class GameControllerInputTest : public SensorTestFixture
{
protected:
    void SetUp() override
    {
        SensorTestFixture::SetUp();
        ResetControllerSupport();
    }
    void TearDown() override
    {
        // The installed pointer refers to a fixture member, so it is cleared before that member is
        // destroyed.
        InstallGameControllerFramework(nullptr);
        ResetControllerSupport();
        SensorTestFixture::TearDown();
    }

    GameController& Connect()
    {
        InstallGameControllerFramework(&m_Framework);
        return m_Framework.Connect();
    }

    // One frame: the poll, then what scripts would read of a key, then the frame's end.
    struct KeyFrame
    {
        bool held, wentDown, wentUp;
    };
    // All three answers come from the same poll, before the frame's edges are cleared.
    KeyFrame Poll(const char* keyName)
    {
        PollControllers();
        const int32_t code = KeyCodeFromName(core::string(keyName));
        const KeyFrame frame = {m_Input->GetKey(InputManager::kKeysHeld, code),
                                m_Input->GetKey(InputManager::kKeysWentDown, code),
                                m_Input->GetKey(InputManager::kKeysWentUp, code)};
        // Clears the went-down and went-up marks but not the held state. Without it a button held
        // for several frames would report going down in each of them.
        m_Input->ClearFrameKeys();
        return frame;
    }

    GameControllerFramework m_Framework;
};
} // namespace

TEST_F(GameControllerInputTest, WithoutTheFrameworkThereAreNoControllers)
{
    // The stale entry shows that the list is emptied even when there is nothing to put in it.
    std::vector<core::string> names = {core::string("stale")};
    GetControllerJoystickNames(names);
    PollControllers();
    EXPECT_EQ(0, GetControllerCount());
    EXPECT_TRUE(names.empty());
    for (int32_t button = 0; button < 17; ++button)
        EXPECT_FALSE(m_Input->GetKey(InputManager::kKeysHeld, JoystickButtonKeyCode(0, button))) << button;
}

TEST_F(GameControllerInputTest, NamesGiveProfileConnectionIndexAndVendor)
{
    struct Case
    {
        bool extended;
        bool attached;
        const char* vendor;
        const char* expected;
    };
    // The profile gives extended or basic, and the attached flag gives wired or wireless. The
    // third case is attached too, yet its vendor name turns the connection into unknown.
    const Case cases[] = {
        {true, true, "Acme Pad", "[extended,wired] joystick 1 by Acme Pad"},
        {false, false, "Acme Pad", "[basic,wireless] joystick 1 by Acme Pad"},
        {true, true, "Forwarded Pad", "[extended,unknown] joystick 1 by Forwarded Pad"},
    };
    for (const Case& c : cases)
    {
        // A new framework per case makes each controller joystick 1 again. It lives on the stack,
        // so it is uninstalled before the pass ends.
        GameControllerFramework framework;
        InstallGameControllerFramework(&framework);
        ResetControllerSupport();
        GameController& controller = framework.Connect();
        controller.vendorName = c.vendor;
        controller.attachedToDevice = c.attached;
        if (c.extended)
            controller.AddExtendedGamepad();
        else
            controller.AddGamepad();
        char name[128];
        GetJoystickName(0, name, sizeof(name));
        EXPECT_STREQ(c.expected, name);
        // Indices count from zero while the text counts from one: index 0 reads "joystick 1", and
        // index 1 has no controller behind it.
        GetJoystickName(1, name, sizeof(name));
        EXPECT_STREQ("unknown", name);
        InstallGameControllerFramework(nullptr);
    }
}

TEST_F(GameControllerInputTest, AHeldButtonGoesDownOnceAndUpOnceOnRelease)
{
    ExtendedGamepad& pad = Connect().AddExtendedGamepad();
    pad.buttonA.Press();
    // The same button is read by a name with a joystick number and by one without; both must show
    // the same edges.
    for (const char* key : {"joystick 1 button 14", "joystick button 14"})
    {
        SCOPED_TRACE(key);
        // Forgets the first pass on both sides, controller support and input manager, so that the
        // press counts as a new one for the second name.
        ResetControllerSupport();
        m_Input->ResetInputAxes();
        pad.buttonA.Press();
        const KeyFrame pressed = Poll(key);
        EXPECT_TRUE(pressed.held && pressed.wentDown && !pressed.wentUp);
        for (int32_t frame = 0; frame < 3; ++frame)
        {
            const KeyFrame held = Poll(key);
            EXPECT_TRUE(held.held && !held.wentDown && !held.wentUp) << frame;
        }
        pad.buttonA.Release();
        const KeyFrame released = Poll(key);
        EXPECT_TRUE(!released.held && !released.wentDown && released.wentUp);
        const KeyFrame after = Poll(key);
        EXPECT_TRUE(!after.held && !after.wentDown && !after.wentUp);
    }
}

TEST_F(GameControllerInputTest, ThePauseButtonIsPressedForOnePoll)
{
    GameController& controller = Connect();
    controller.AddGamepad();
    PollControllers();
    controller.PressPause();
    EXPECT_TRUE(Poll("joystick 1 button 0").wentDown);
    // Nothing releases the pause button here; the second poll must bring it up by itself.
    const KeyFrame next = Poll("joystick 1 button 0");
    EXPECT_TRUE(!next.held && next.wentUp);
}

TEST_F(GameControllerInputTest, MotionOverwritesButtonXsColumnWithGravity)
{
    GameController& controller = Connect();
    ExtendedGamepad& pad = controller.AddExtendedGamepad();
    pad.buttonX.Press(0.75f);
    pad.leftThumbstick.y = 0.5f;
    controller.AddMotion().gravity = {0.25, -0.5, -0.75};
    PollControllers();
    // The stick's 0.5 reads as -0.5, its sign turned.
    EXPECT_EQ(-0.5f, m_Input->GetJoystickAxisValue(1, 1));
    // Button X was pressed to 0.75, so reading gravity's x of 0.25 proves that motion is written
    // over the button's value.
    EXPECT_EQ(0.25f, m_Input->GetJoystickAxisValue(1, 15));
    EXPECT_EQ(-0.75f, m_Input->GetJoystickAxisValue(1, 17));
}

TEST(ControllerRotationEstimateTest, RatesFollowTheRotationAndNeedAnInterval)
{
    // Gravity tilted by 0.2 rad about x: the attitude that undoes it is a +0.2 rad turn about x.
    const float angle = 0.2f;
    const Vector3f tilted(0.0f, -std::sin(angle), -std::cos(angle));
    const Vector3f flat(0.0f, 0.0f, -1.0f);
    struct Step
    {
        Vector3f gravity;
        double time;
        float expectedColumn22; // the turn about x
    };
    // The second sample gives no rate but still becomes the previous one: the third goes from
    // tilted to flat, -0.2 rad in 0.5 s, which is -0.4 rad/s. Had the second been dropped, the
    // third would compare flat with flat and give 0.
    const Step steps[] = {
        {flat, 10.0, 0.0f},          // the first sample: nothing to compare with
        {tilted, 10.0, 0.0f},        // no time passed
        {flat, 10.5, -angle / 0.5f}, // back by 0.2 rad in half a second
        {tilted, 11.0, angle / 0.5f},
    };
    // One estimate serves all steps because it remembers the previous sample and its time.
    ControllerRotationEstimate estimate;
    for (const Step& step : steps)
    {
        Vector3f rate;
        Quaternionf attitude;
        estimate.Update(step.gravity, step.time, rate, attitude);
        EXPECT_NEAR(step.expectedColumn22, rate.y, 1e-4f) << step.time;
        // A division by the zero interval of the second step would show up here as infinity or
        // NaN.
        EXPECT_TRUE(std::isfinite(rate.x) && std::isfinite(rate.z));
    }
}
