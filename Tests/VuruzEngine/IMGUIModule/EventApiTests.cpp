/*
 * Checks the managed Event class: parsing key texts, comparing events, using them, popping them
 * from the queue and sharing the master event. Each managed event points to a native GUIEvent
 * record, which some tests read or overwrite directly. The queue and the master event are shared
 * state, so the fixture clears them around each test. Events that a test creates are finalized by
 * that test.
 */
#include <gtest/gtest.h>
#include <string>
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Runtime/Input/GUIEvent.h"
#include "Runtime/Input/GUIEventQueue.h"
#include "Tests/Runtime/Scripting/CapturedLogRecords.h"
#include "Tests/VuruzEngine/CoreModule/CoreModuleTestRuntime.h"
#include "VuruzEngine/IMGUIModule/Event.h"

namespace
{
class EventApiTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(EnsureCoreModuleTestRuntime());
        // Events left in the shared queue would otherwise be popped by the next test.
        GetCurrentEventState().Clear();
    }
    void TearDown() override
    {
        GetCurrentEventState().Clear();
        // A master event made by a test lives in the statics; its record goes with them.
        if (VuruzEngine_Event* master = Event_get_current())
            Event_Finalize(master);
        // Must follow the finalizing above: the master event is reached through these statics, and
        // its record could no longer be found after they are cleared.
        Event_ClearRoots();
    }

    // The caller has to pass the result to Event_Finalize.
    static VuruzEngine_Event* Parse(const char* text) { return Event_FromKeyString(scripting_string_new(text)); }
};

struct KeyTextCase
{
    const char* text;
    int32_t keyCode;
    uint16_t character;
    int32_t modifiers;
    // Number of log records expected while the text is parsed.
    size_t errors;
};

TEST_F(EventApiTest, KeyTextsGiveKeyDownEventsWithTheirCodesCharactersAndModifiers)
{
    // The prefixes are # for shift, % for command, & for alt and ^ for control. "#a" keeps key
    // code 97 but has no character, while plain "a" has both, and "A" equals "a". Prefixes without
    // a key keep their modifiers and log once. The paging keys set the function bit, but
    // "LeftArrow" does not.
    const KeyTextCase cases[] = {
        {"#a", 97, 0, kModifierShift, 0},
        {"a", 97, 97, 0, 0},
        {"A", 97, 97, 0, 0},
        {"#%&^", 0, 0, kModifierShift | kModifierCommand | kModifierAlt | kModifierControl, 1},
        {"^home", 278, 0, kModifierControl | kModifierFunctionKey, 0},
        {"[+]", 270, '+', 0, 0},
        {"tab", 9, 0, 0, 0},
        {"page up", 280, 0, kModifierFunctionKey, 0},
        {"pgdown", 281, 0, kModifierFunctionKey, 0},
        {"F12", 293, 0, kModifierFunctionKey, 0},
        {"LeftArrow", 276, 0, 0, 0},
        {"nonsense", 0, 0, 0, 1},
    };
    for (const KeyTextCase& row : cases)
    {
        // Made anew for each row, so the count covers this text alone.
        CapturedLogRecords log;
        VuruzEngine_Event* event = Parse(row.text);
        // Holds even for texts that name no key: they still give a key-down event, with key code
        // 0.
        EXPECT_EQ(kEventKeyDown, Event_get_rawType(event)) << row.text;
        EXPECT_EQ(row.keyCode, Event_get_keyCode(event)) << row.text;
        EXPECT_EQ(row.character, Event_get_character(event)) << row.text;
        EXPECT_EQ(row.modifiers, Event_get_modifiers(event)) << row.text;
        EXPECT_EQ(row.errors, log.Records().size()) << row.text;
        Event_Finalize(event);
    }
}

TEST_F(EventApiTest, ReturnClearsAFunctionBitThatNothingSetAndSpaceGetsItsCharacter)
{
    VuruzEngine_Event* enter = Parse("return");
    EXPECT_EQ(13, Event_get_keyCode(enter));
    // The key code is 13, a carriage return, but the character is a line feed.
    EXPECT_EQ('\n', Event_get_character(enter));
    EXPECT_EQ(0, Event_get_modifiers(enter));
    VuruzEngine_Event* space = Parse("&space");
    EXPECT_EQ(' ', Event_get_character(space));
    EXPECT_EQ(kModifierAlt, Event_get_modifiers(space));
    Event_Finalize(enter);
    Event_Finalize(space);
}

TEST_F(EventApiTest, KeyEventsDifferingOnlyInTheCapsLockBitAreEqualAndMouseEventsCompareByApproximatePosition)
{
    VuruzEngine_Event* a = Parse("^x");
    VuruzEngine_Event* b = Parse("^x");
    // Caps lock is the only difference here and is ignored; replacing control with shift below is
    // a real one.
    Event_set_modifiers(b, Event_get_modifiers(b) | kModifierCapsLock);
    EXPECT_TRUE(Event_Equals(a, &b->header));
    Event_set_modifiers(b, kModifierShift);
    EXPECT_FALSE(Event_Equals(a, &b->header));
    EXPECT_FALSE(Event_Equals(a, nullptr));
    // 120 is the key code of x. Multiplication binds first, so the modifiers are merged into 4440.
    EXPECT_EQ(Event_GetHashCode(a), 120 * 37 | kModifierControl);

    GUIEvent& recordA = *reinterpret_cast<GUIEvent*>(a->m_Ptr);
    GUIEvent& recordB = *reinterpret_cast<GUIEvent*>(b->m_Ptr);
    // Overwrites the records in place, so both events keep their own pointers and can still be
    // finalized.
    recordA = GUIEvent(0);
    recordB = GUIEvent(0);
    recordA.m_Type = recordB.m_Type = kGUIEventMouseDown;
    recordA.m_MousePosition[0] = 10.0f;
    // Floats near 10 lie about 0.00000095 apart, so this is a different value from 10 and an exact
    // comparison would fail.
    recordB.m_MousePosition[0] = 10.000001f;
    EXPECT_TRUE(Event_Equals(a, &b->header));
    recordB.m_MousePosition[0] = 11.0f;
    EXPECT_FALSE(Event_Equals(a, &b->header));
    Event_Finalize(a);
    Event_Finalize(b);
}

TEST_F(EventApiTest, UsingALayoutEventWarnsAndStillMarksItUsed)
{
    VuruzEngine_Event* event = Event_New();
    Event_set_type(event, kEventLayout);
    CapturedLogRecords log;
    Event_Use(event);
    EXPECT_EQ(1u, log.Records().size());
    // The log record is only a warning; the type changes all the same.
    EXPECT_EQ(kEventUsed, Event_get_rawType(event));
    Event_Finalize(event);
}

TEST_F(EventApiTest, PopEventCopiesTheOldestQueuedEventWithItsCommandNameThenReportsEmpty)
{
    GUIEvent key(0);
    key.m_Type = kGUIEventKeyDown;
    key.m_KeyCode = 99;
    key.m_Character = 'c';
    key.m_Modifiers = kModifierControl;
    GUIEvent command(0);
    command.m_Type = kEventExecuteCommand;
    command.SetCommandName("SelectAll");
    // The key goes in first and has to come out first.
    GetCurrentEventState().Push(key);
    GetCurrentEventState().Push(command);

    VuruzEngine_Event* event = Event_New();
    ASSERT_TRUE(Event_PopEvent(event));
    EXPECT_EQ(99, Event_get_keyCode(event));
    EXPECT_EQ('c', Event_get_character(event));
    EXPECT_EQ(kModifierControl, Event_get_modifiers(event));
    // The same managed event is filled again, so the command replaces the key press copied before.
    ASSERT_TRUE(Event_PopEvent(event));
    EXPECT_EQ(kEventExecuteCommand, Event_get_rawType(event));
    EXPECT_EQ("SelectAll", scripting_string_to_utf8(Event_get_commandName(event)));
    // An empty queue is reported by the return value.
    EXPECT_FALSE(Event_PopEvent(event));
    Event_Finalize(event);
}

TEST_F(EventApiTest, TheMasterEventIsMadeOnceAndBecomesCurrent)
{
    Event_Internal_MakeMasterEventCurrent(0);
    VuruzEngine_Event* master = Event_get_current();
    ASSERT_NE(nullptr, master);
    // The second call keeps the same object and only moves it to display 1, so references to the
    // master event stay valid.
    Event_Internal_MakeMasterEventCurrent(1);
    EXPECT_EQ(master, Event_get_current());
    EXPECT_EQ(1, reinterpret_cast<GUIEvent*>(master->m_Ptr)->m_DisplayIndex);
}
} // namespace
