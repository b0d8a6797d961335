/*
 * Checks how an input axis turns keys, joystick positions and mouse movement into a value, without
 * an input manager. A fake source supplies the readings, and each test sets up an axis, passes the
 * source and a time step to Update, then reads the processed value and the raw one. Button axes
 * carry their value from one update to the next, so their tests depend on the order of updates;
 * joystick and mouse axes follow the current reading.
 */
#include "Runtime/Input/InputAxis.h"
#include <set>
#include <gtest/gtest.h>

namespace
{
// Stands in for the input source with plain arrays and a key set that tests write to directly.
class FakeInput : public InputAxisSource
{
public:
    float GetJoystickAxisValue(int32_t joystick, int32_t axis) const override
    {
        // Unknown joysticks read as 0, like one at rest. The mouse array has no such check, so an
        // axis may ask only for elements 0 to 3.
        if (joystick < 0 || joystick >= 2 || axis < 0 || axis >= 4)
            return 0.0f;
        return joysticks[joystick][axis];
    }
    float GetMouseDelta(int32_t element) const override { return mouse[element]; }
    bool IsKeyDown(int32_t key) const override { return keys.count(key) != 0; }

    float joysticks[2][4] = {};
    float mouse[4] = {};
    std::set<int32_t> keys;
};

constexpr int32_t kRight = 275;
constexpr int32_t kLeft = 276;
constexpr int32_t kAltRight = 100;

// The type stays at its default of 0, which reads buttons. Snap and invert stay off, so tests
// switch on just what they need.
InputAxis MakeButtonAxis(float sensitivity, float gravity)
{
    InputAxis a("Horizontal");
    a.positiveButton = kRight;
    a.negativeButton = kLeft;
    a.altPositiveButton = kAltRight;
    a.sensitivity = sensitivity;
    a.gravity = gravity;
    return a;
}

TEST(InputAxisTest, DefaultsAndNameHash)
{
    InputAxis a;
    EXPECT_EQ(a.GetName().size(), 0u);
    EXPECT_EQ(a.GetNameHash(), 0x811c9dc5u);
    EXPECT_EQ(a.type, 0);
    EXPECT_EQ(a.joyNum, 0);
    EXPECT_EQ(a.positiveButton, 0);
    EXPECT_EQ(a.altNegativeButton, 0);
    EXPECT_EQ(a.GetValue(), 0.0f);
    EXPECT_EQ(a.gravity, 0.0f);
    EXPECT_EQ(a.dead, 0.001f);
    EXPECT_EQ(a.sensitivity, 0.1f);
    EXPECT_FALSE(a.snap);
    EXPECT_FALSE(a.invert);

    // Published FNV-1a values.
    const struct
    {
        const char* name;
        uint32_t hash;
    } cases[] = {{"a", 0xe40c292cu}, {"foobar", 0xbf9cf968u}};
    // The constructor and SetName must produce the same hash, since either can name an axis.
    for (const auto& c : cases)
    {
        InputAxis named(c.name);
        EXPECT_EQ(named.GetNameHash(), c.hash) << c.name;
        InputAxis renamed;
        renamed.SetName(c.name);
        EXPECT_EQ(renamed.GetNameHash(), c.hash);
        EXPECT_TRUE(renamed.GetName() == c.name);
    }
}

TEST(InputAxisTest, ButtonsRiseAndFallWithoutOvershoot)
{
    FakeInput input;
    InputAxis a = MakeButtonAxis(3.0f, 3.0f);
    // At 3 per second, a step of one sixth of a second moves the value by 0.5, so two steps cover
    // the whole way from 0 to 1.
    const float dt = 1.0f / 6.0f;
    input.keys = {kRight};
    a.Update(input, dt);
    EXPECT_NEAR(a.GetValue(), 0.5f, 1e-6f);
    // The raw value jumps straight to the target while the smoothed one is still halfway.
    EXPECT_EQ(a.GetRawValue(), 1.0f);
    a.Update(input, dt);
    EXPECT_NEAR(a.GetValue(), 1.0f, 1e-6f);
    a.Update(input, dt);
    EXPECT_EQ(a.GetValue(), 1.0f);

    input.keys.clear();
    a.Update(input, dt);
    EXPECT_NEAR(a.GetValue(), 0.5f, 1e-6f);
    EXPECT_EQ(a.GetRawValue(), 0.0f);
    a.Update(input, dt);
    EXPECT_NEAR(a.GetValue(), 0.0f, 1e-6f);
    // Gravity has to stop at 0, not swing over to the negative side.
    EXPECT_GE(a.GetValue(), 0.0f);
    a.Update(input, dt);
    EXPECT_EQ(a.GetValue(), 0.0f);

    // The alternative button counts as the positive one.
    input.keys = {kAltRight};
    a.Update(input, dt);
    EXPECT_GT(a.GetValue(), 0.0f);
}

// With sensitivity 1, gravity 2 and a step of 0.1, a key moves the value by 0.1 and gravity by
// 0.2. A snap uses up its update: it ends at 0 without the 0.1 on top. Two opposite keys cancel
// out in the raw value, yet gravity does not pull while they are held, so 0.3 stays. -0.95 less
// 0.1 is cut to -1, and -0.1 plus 0.2 stops at 0.
TEST(InputAxisTest, ButtonCases)
{
    const struct
    {
        const char* what;
        float start;
        bool snap;
        std::set<int32_t> keys;
        float value;
        float raw;
    } cases[] = {
        {"snap on positive", -0.5f, true, {kRight}, 0.0f, 1.0f},
        {"snap on negative", 0.5f, true, {kLeft}, 0.0f, -1.0f},
        // Without snap, gravity adds to the turn while on the far side: -0.5 + 0.1 + 0.2.
        {"turn with gravity", -0.5f, false, {kRight}, -0.2f, 1.0f},
        {"turn back with gravity", 0.5f, false, {kLeft}, 0.2f, -1.0f},
        {"both held", 0.3f, false, {kRight, kLeft}, 0.3f, 0.0f},
        {"clamped at -1", -0.95f, false, {kLeft}, -1.0f, -1.0f},
        {"gravity stops at 0", -0.1f, false, {}, 0.0f, 0.0f},
    };
    FakeInput input;
    for (const auto& c : cases)
    {
        InputAxis a = MakeButtonAxis(1.0f, 2.0f);
        a.snap = c.snap;
        a.SetValue(c.start);
        input.keys = c.keys;
        a.Update(input, 0.1f);
        EXPECT_NEAR(a.GetValue(), c.value, 1e-6f) << c.what;
        EXPECT_EQ(a.GetRawValue(), c.raw) << c.what;
    }
}

// Zero gravity keeps the value however long the step, and a value already at 0 has no side to be
// pulled from, so it stays.
TEST(InputAxisTest, ApplyGravityWithoutGravityKeepsTheValue)
{
    InputAxis a;
    a.SetValue(0.4f);
    a.ApplyGravity(10.0f);
    EXPECT_EQ(a.GetValue(), 0.4f);
    a.gravity = 1.0f;
    a.SetValue(0.0f);
    a.ApplyGravity(1.0f);
    EXPECT_EQ(a.GetValue(), 0.0f);
}

TEST(InputAxisTest, JoystickDeadZoneAndRescale)
{
    const struct
    {
        float input;
        float sensitivity;
        float dead;
        float value;
    } cases[] = {
        {0.1f, 1.0f, 0.19f, 0.0f}, {0.6f, 1.0f, 0.2f, 0.5f},  {-0.6f, 1.0f, 0.2f, -0.5f},
        {0.6f, 2.0f, 0.2f, 1.0f},  {-0.6f, 2.0f, 0.2f, -1.0f}, {0.5f, 3.0f, 0.2f, 1.0f},
        {0.2f, 1.0f, 0.2f, 0.0f}, // the edge of the zone maps to 0 through the rescale
    };
    FakeInput input;
    for (const auto& c : cases)
    {
        InputAxis a;
        a.type = InputAxis::kJoystickAxis;
        // Used directly as the row of the source, so 1 here reads joysticks[1].
        a.joyNum = 1;
        a.axis = 2;
        a.sensitivity = c.sensitivity;
        a.dead = c.dead;
        input.joysticks[1][2] = c.input;
        a.Update(input, 0.02f);
        EXPECT_FLOAT_EQ(a.GetValue(), c.value) << c.input << " dead " << c.dead;
        EXPECT_EQ(a.GetRawValue(), c.input);
    }
}

TEST(InputAxisTest, JoystickBeyondTheKnownOnesReadsZero)
{
    FakeInput input;
    // Joystick 0 is deflected so that falling back to it, instead of reading 0, would show.
    input.joysticks[0][0] = 1.0f;
    InputAxis a;
    a.type = InputAxis::kJoystickAxis;
    a.joyNum = 7;
    a.sensitivity = 1.0f;
    a.Update(input, 0.02f);
    EXPECT_EQ(a.GetValue(), 0.0f);
    EXPECT_EQ(a.GetRawValue(), 0.0f);
}

TEST(InputAxisTest, MouseAxisPicksItsElement)
{
    const struct
    {
        int32_t axis;
        // Axes 0 and 1 map to their own elements, 3 maps to element 2, and anything else, here 2
        // and 9, to element 3. The last gives 4 * 0.5 = 2: mouse values are scaled but not limited
        // to 1, and the time step plays no part.
        float expected;
    } cases[] = {{0, 1.0f}, {1, 2.0f}, {3, 3.0f}, {2, 4.0f}, {9, 4.0f}};
    FakeInput input;
    input.mouse[0] = 1.0f;
    input.mouse[1] = 2.0f;
    input.mouse[2] = 3.0f;
    input.mouse[3] = 4.0f;
    for (const auto& c : cases)
    {
        InputAxis a;
        a.type = InputAxis::kMouseMovement;
        a.axis = c.axis;
        a.sensitivity = 0.5f;
        a.Update(input, 0.02f);
        EXPECT_EQ(a.GetRawValue(), c.expected) << c.axis;
        EXPECT_EQ(a.GetValue(), c.expected * 0.5f) << c.axis;
    }
}

TEST(InputAxisTest, InvertReportsNegatedAndWorksOnThePlainValue)
{
    FakeInput input;
    InputAxis a = MakeButtonAxis(2.0f, 0.0f);
    a.invert = true;
    input.keys = {kRight};
    a.Update(input, 0.25f);
    EXPECT_EQ(a.GetValue(), -0.5f);
    EXPECT_EQ(a.GetRawValue(), -1.0f);
    // The sign is changed only on reading. The stored value goes from 0.5 to 1; had the negated
    // -0.5 been stored, this step would have led back to 0.
    a.Update(input, 0.25f);
    EXPECT_EQ(a.GetValue(), -1.0f);

    InputAxis mouse;
    mouse.type = InputAxis::kMouseMovement;
    mouse.invert = true;
    mouse.sensitivity = 1.0f;
    input.mouse[0] = 0.25f;
    mouse.Update(input, 0.02f);
    EXPECT_EQ(mouse.GetValue(), -0.25f);
    EXPECT_EQ(mouse.GetRawValue(), -0.25f);
}
} // namespace
