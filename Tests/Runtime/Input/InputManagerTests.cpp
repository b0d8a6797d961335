/*
 * Tests the input manager together with the real axes and key names: key and joystick state, named
 * axes and buttons, resetting, and stored data. The fixture puts a new manager into the context,
 * which axis updates without arguments rely on. A simulated frame sets key states, calls
 * UpdateAxes with a time step, reads axes or buttons, and ends with ClearFrameKeys, which forgets
 * what went down or up but not what is held. The storage tests write axes out and read them back,
 * with type trees that are altered or built by hand.
 */
#include "Runtime/Input/InputManager.h"
#include <gtest/gtest.h>
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/NativeClassRegistration.h"
#include "Runtime/BaseClasses/TypeManager.h"
#include "Runtime/Input/InputAxis.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Utilities/RegisterStaticInitialization.h"
#include "Tests/Runtime/Allocator/AllocatorTestSupport.h"
#include "Runtime/Input/KeyCodeNames.h"
#include "Tests/Runtime/Input/InputManagerTestFixture.h"
#include "Tests/Runtime/Serialize/ObjectRoundTripSupport.h"
#include "Tests/Runtime/Serialize/TransferFunctions/ConvertingReadTestSupport.h"

namespace
{
class InputManagerTest : public InputManagerTestFixture
{
};

// The slot is given as a bare 1 on purpose: the lookup by number and the named getter must agree.
TEST_F(InputManagerTest, IsCreatedThroughItsTypeAndFoundInSlotOne)
{
    EXPECT_EQ(m_Input->GetType(), &TypeRecords::InputManager);
    EXPECT_EQ(GetInputManagerPtr(), m_Input);
    EXPECT_EQ(GetManagerFromContext(1), m_Input);
}

// Only joystick 1, axis 3 is set. Its neighbours 2 and 4 must stay at 0, and negative indices must
// give 0 instead of reading ahead of the table.
TEST_F(InputManagerTest, JoystickAxisValueOutsideTheRowsIsZero)
{
    m_Input->SetJoystickAxisValue(1, 3, 0.75f);
    const struct
    {
        int32_t joystick;
        int32_t axis;
        float value;
    } cases[] = {{1, 3, 0.75f}, {1, 2, 0.0f}, {1, 4, 0.0f}, {0, 0, 0.0f}, {2, 0, 0.0f}, {-1, 0, 0.0f}, {1, -1, 0.0f}};
    for (const auto& c : cases)
        EXPECT_EQ(m_Input->GetJoystickAxisValue(c.joystick, c.axis), c.value) << c.joystick << "," << c.axis;
}

TEST_F(InputManagerTest, AxisReadsEitherKeySet)
{
    InputAxis a("Fire");
    a.positiveButton = 32;
    // So steep that one step of 0.1 s would give 100, which is cut to 1. Each key set can then be
    // judged after a single update.
    a.sensitivity = 1000.0f;
    for (int32_t set = 0; set < 2; ++set)
    {
        a.SetValue(0.0f);
        m_Input->SetKey(set, 32, true);
        a.Update(GetInputManager(), 0.1f);
        EXPECT_EQ(a.GetValue(), 1.0f) << set;
        m_Input->SetKey(set, 32, false);
        a.Update(GetInputManager(), 0.1f);
        EXPECT_EQ(a.GetRawValue(), 0.0f) << set;
    }
}
TEST_F(InputManagerTest, ContextUpdateUsesTheActiveClock)
{
    InputAxis a("Horizontal");
    a.positiveButton = 275;
    a.sensitivity = 1.0f;
    m_Input->SetKey(0, 275, true);
    // The key is already held, but without a clock the update does nothing, and even the raw value
    // stays 0.
    a.Update(); // no time manager yet
    EXPECT_EQ(a.GetValue(), 0.0f);
    EXPECT_EQ(a.GetRawValue(), 0.0f);

    TimeManager* time = static_cast<TimeManager*>(
        Produce(&TypeRecords::TimeManager, &TypeRecords::TimeManager, 0, kMemManager, kCreateObjectDefault));
    ASSERT_NE(nullptr, time);
    SetManagerPtrInContext(ManagerContext::kTimeManager, time);
    // Copied before the update, so both axes start from the same state. The copy gets the clock's
    // step by hand, which shows that the plain Update uses that same step.
    InputAxis expected = a;
    expected.Update(*m_Input, time->GetDeltaTime());
    a.Update();
    EXPECT_EQ(a.GetValue(), expected.GetValue());
    EXPECT_EQ(a.GetRawValue(), 1.0f);
    // Taken out of the context before it is deleted, so that nothing finds it afterwards.
    SetManagerPtrInContext(ManagerContext::kTimeManager, nullptr);
    DeleteObject(time);
}

// Each pair is checked in both directions. Joystick codes run in rows of 20 from 350: joystick 16,
// button 19 is 350 + 15 * 20 + 19 = 669, the last code, which is why 670 has no name. Names are
// matched with their case, so "Space" is unknown.
TEST_F(InputManagerTest, KeyNamesAndCodesMatchBothWays)
{
    const struct
    {
        int32_t code;
        const char* name;
    } cases[] = {{8, "backspace"},     {32, "space"},       {48, "0"},           {97, "a"},
                 {127, "delete"},      {160, "world 0"},    {255, "world 95"},   {256, "[0]"},
                 {271, "enter"},       {273, "up"},         {282, "f1"},         {296, "f15"},
                 {304, "left shift"},  {323, "mouse 0"},    {330, "joystick button 0"},
                 {350, "joystick 1 button 0"},              {669, "joystick 16 button 19"}};
    for (const auto& c : cases)
    {
        EXPECT_STREQ(c.name, KeyNameFromCode(c.code)) << c.code;
        EXPECT_EQ(c.code, KeyCodeFromName(c.name)) << c.name;
    }
    // Unused codes and unknown names are no key.
    for (const int32_t code : {0, 1, 65, 90, 128, 297, 670, -1})
        EXPECT_STREQ("", KeyNameFromCode(code)) << code;
    for (const char* name : {"", "Space", "hover", "mouse 7", "joystick 17 button 0"})
        EXPECT_EQ(0, KeyCodeFromName(name)) << name;
    // By the same sum this would be 670, past the last code. The next one would land on 350, which
    // belongs to joystick 1, so both numbers need checking before the sum is used.
    EXPECT_EQ(0, JoystickButtonKeyCode(17, 0));
    EXPECT_EQ(0, JoystickButtonKeyCode(0, 20));
    EXPECT_EQ(669, JoystickButtonKeyCode(16, 19));
}

// "Horizontal" of the defaults: 3 per second towards the held side, 3 per second back, and an
// opposite key while on the other side snaps to 0 first.
TEST_F(InputManagerTest, HeldRightRisesByThreePerSecondAndLeftSnapsBackFirst)
{
    const int32_t right = KeyCodeFromName("right");
    const int32_t left = KeyCodeFromName("left");
    const struct
    {
        int32_t press; // 0: nothing held
        float expected;
    } frames[] = {{right, 0.3f}, {right, 0.6f}, {right, 0.9f}, {right, 1.0f}, {right, 1.0f}, {0, 0.7f},
                  {left, 0.0f},  {left, -0.3f}, {0, 0.0f},     {0, 0.0f}};
    int32_t held = 0;
    for (const auto& frame : frames)
    {
        // Key states are sent only when the held key changes, as real key events would be; in
        // between, the manager has to remember the key by itself.
        if (held != frame.press)
        {
            if (held != 0)
                m_Input->SetKeyState(held, false);
            if (frame.press != 0)
                m_Input->SetKeyState(frame.press, true);
            held = frame.press;
        }
        m_Input->UpdateAxes(0.1f);
        EXPECT_NEAR(frame.expected, m_Input->GetAxis("Horizontal"), 1e-5f) << frame.press;
        // Ends the frame. The key stays held, so the axis keeps rising.
        m_Input->ClearFrameKeys();
    }
}

// A key goes down only when it was up before. The repeated down after ClearFrameKeys is therefore
// no new press, though the key still counts as held; releasing twice likewise leaves one key that
// went up.
TEST_F(InputManagerTest, TwoDownsWithoutAnUpReportOneWentDown)
{
    const int32_t space = KeyCodeFromName("space");
    m_Input->SetKeyState(space, true);
    m_Input->SetKeyState(space, true);
    EXPECT_TRUE(m_Input->GetButtonDown("Jump"));
    EXPECT_TRUE(m_Input->GetButtonDown("Submit")); // its alternative positive key
    m_Input->ClearFrameKeys();
    m_Input->SetKeyState(space, true);
    EXPECT_FALSE(m_Input->GetButtonDown("Jump"));
    EXPECT_TRUE(m_Input->IsKeyDown(space));
    m_Input->SetKeyState(space, false);
    m_Input->SetKeyState(space, false);
    EXPECT_TRUE(m_Input->GetKey(InputManager::kKeysWentUp, space));
    EXPECT_FALSE(m_Input->IsKeyDown(space));

    // A negative key counts as a button too; unknown names are silent.
    m_Input->SetKeyState(KeyCodeFromName("left"), true);
    EXPECT_TRUE(m_Input->GetButtonDown("Horizontal"));
    EXPECT_FALSE(m_Input->GetButtonDown("Nothing"));
    EXPECT_EQ(0.0f, m_Input->GetAxis("Nothing"));
    EXPECT_EQ(0.0f, m_Input->GetAxisRaw("Nothing"));
}

// Each kind of state is given a non-zero value first, so that a zero afterwards is the work of the
// reset. The mouse position is the exception: it says where the pointer is, not how it moved, and
// it stays.
TEST_F(InputManagerTest, ResettingAxesClearsKeysValuesAndMovementButNotThePosition)
{
    m_Input->SetKeyState(KeyCodeFromName("right"), true);
    m_Input->SetJoystickAxisValue(2, 1, 0.5f);
    m_Input->SetMouseDelta(0, 4.0f);
    m_Input->SetMousePosition(10.0f, 20.0f);
    m_Input->UpdateAxes(0.1f);
    EXPECT_EQ(0.5f, m_Input->GetJoystickAxisValue(0, 1)); // row 0 combines the joysticks
    m_Input->ResetInputAxes();
    EXPECT_EQ(0.0f, m_Input->GetAxis("Horizontal"));
    EXPECT_FALSE(m_Input->IsKeyDown(KeyCodeFromName("right")));
    EXPECT_EQ(0.0f, m_Input->GetJoystickAxisValue(2, 1));
    EXPECT_EQ(0.0f, m_Input->GetMouseDelta(0));
    EXPECT_EQ(10.0f, m_Input->GetMousePosition(0));
}

namespace
{
// Keeps the order and any repeated names, because several axes may share one name.
std::vector<std::string> AxisNames(InputManager& input)
{
    std::vector<std::string> names;
    for (const InputAxis& axis : input.GetAxes())
        names.push_back(axis.GetName().c_str());
    return names;
}
} // namespace

// Axes are stored with their keys by name; data from before Submit and Cancel gains them.
TEST_F(InputManagerTest, StoredAxesKeepTheirKeysByNameAndOldDataGainsSubmitAndCancel)
{
    // Removes the default axes, so that "Fire" is the only one stored and anything else read back
    // was added while reading.
    m_Input->GetAxes().clear();
    InputAxis fire("Fire");
    fire.positiveButton = KeyCodeFromName("left ctrl");
    fire.altNegativeButton = KeyCodeFromName("joystick 3 button 7");
    // By the rows of 20, this is joystick 13, button 10: 350 + 12 * 20 + 10. It is given as a
    // number to show that the trip through the name returns the same code.
    fire.negativeButton = 600; // stored as its name
    fire.joyNum = 3;
    fire.type = InputAxis::kJoystickAxis;
    fire.axis = 5;
    fire.gravity = 2.0f;
    fire.snap = true;
    m_Input->AddAxis(fire);
    ObjectBody body = MakeObjectBody(*m_Input);
    ASSERT_TRUE(body.tree != nullptr);

    for (const int16_t version : {2, 1})
    {
        SCOPED_TRACE(version);
        // The bytes are the same in both rounds; only the version on the root node differs.
        // Version 2 must give back just "Fire", while version 1 also gains two "Submit" axes and
        // one "Cancel".
        body.tree->Nodes()[0].m_Version = version;
        InputManager* copy = static_cast<InputManager*>(
            Produce(&TypeRecords::InputManager, &TypeRecords::InputManager, 0, kMemManager, kCreateObjectDefault));
        StoredBytes(body.bytes).ReadConverting(*copy, *body.tree);
        std::vector<std::string> expected = {"Fire"};
        if (version == 1)
            expected.insert(expected.end(), {"Submit", "Submit", "Cancel"});
        EXPECT_EQ(expected, AxisNames(*copy));
        const InputAxis& read = copy->GetAxes()[0];
        EXPECT_EQ(KeyCodeFromName("left ctrl"), read.positiveButton);
        EXPECT_EQ(KeyCodeFromName("joystick 3 button 7"), read.altNegativeButton);
        EXPECT_EQ(600, read.negativeButton);
        // Never set, so it is stored without a key and must come back as 0.
        EXPECT_EQ(0, read.altPositiveButton);
        // The name hash has to be right after reading too, or lookups by name would miss the axis.
        EXPECT_EQ(InputAxis::HashName("Fire"), read.GetNameHash());
        EXPECT_EQ(3, read.joyNum);
        EXPECT_EQ(5, read.axis);
        EXPECT_EQ(2.0f, read.gravity);
        EXPECT_TRUE(read.snap);
        DeleteObject(copy);
    }
}

// A stored key name outside the table is no key.
TEST_F(InputManagerTest, AnUnknownStoredKeyNameReadsAsNoKey)
{
    // The tree is built by hand with just two fields per axis, which allows a key name that no key
    // code would produce.
    StoredObject stored("InputManager");
    stored.Tree().Nodes()[0].m_Version = 2;
    const TypeTreeIterator array = stored.AddArray(stored.Root(), "vector", "m_Axes");
    const TypeTreeIterator axis = stored.Add(array, "InputAxis", "data", -1, 0, false, 3);
    stored.AddString(axis, "m_Name");
    stored.AddString(axis, "positiveButton");
    // Values follow the order of the tree: the array's count, then the name and the key name of
    // its one axis.
    stored.Value(int32_t(1)).Text("Jump").Text("hover");
    stored.ReadWith([&](ConvertingReadTransfer& transfer) { m_Input->Transfer(transfer); },
                    kReadWriteFromSerializedFile);
    // The stored array replaces the default axes instead of adding to them, and version 2 brings
    // in no extra ones.
    ASSERT_EQ(1u, m_Input->GetAxes().size());
    EXPECT_EQ(0, m_Input->GetAxes()[0].positiveButton);
    // The unknown key costs only the key: the axis itself is kept and can be found by its name.
    EXPECT_EQ(InputAxis::HashName("Jump"), m_Input->GetAxes()[0].GetNameHash());
}
} // namespace
