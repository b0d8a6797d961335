/*
 * Checks how events reach handlers and how a stick position becomes a move direction. The
 * execution tests load recording components onto an object, send one event to it and compare the
 * recorded order and the captured log. The trigger test uses static managed listeners that append
 * to a list of their own, so that list has to be cleared before use. The direction tests call the
 * input module's function directly and need no fixture.
 */
#include <gtest/gtest.h>
#include "Platform/VO2ROD/ManagedDelegate.h"
#include "Tests/Runtime/Scripting/CapturedLogRecords.h"
#include "Tests/UI/EventSystems/EventSystemsFixture.h"
#include "UI/EventSystems/BaseInputModule.h"
#include "UI/EventSystems/EventTrigger.h"
#include "UI/EventSystems/ExecuteEvents.h"

namespace
{
typedef std::vector<std::string> Events;

// Listeners of the trigger's entries, recording which one ran.
std::vector<std::string> s_Listened;
// A static listener: its one parameter is the event data, which it ignores.
void ListenFirst(ScriptingObject*)
{
    s_Listened.push_back("first");
}
void ListenSecond(ScriptingObject*)
{
    s_Listened.push_back("second");
}
void ListenDown(ScriptingObject*)
{
    s_Listened.push_back("down");
}
} // namespace

struct UITests_TriggerListeners
{
    ScriptingObject header;
};
// Abstract and sealed together make a static class, so the listeners are called without an
// instance.
VO2ROD_CLASS_BEGIN(UITests_TriggerListeners, VUZ_BEHAVIOUR_TEST_IMAGE, "UITests", "TriggerListeners",
                   VO2ROD_DEF(System_Object), kTypeAttrPublic | kTypeAttrAbstract | kTypeAttrSealed)
    const uint32_t flags = kMethodAttrPublic | kMethodAttrStatic;
    // The names are the ones handed to Entry as strings, so renaming one here breaks the lookup
    // there.
    VO2ROD_METHOD("First", ListenFirst, "System.Void", "VuruzEngine.EventSystems.BaseEventData", flags);
    VO2ROD_METHOD("Second", ListenSecond, "System.Void", "VuruzEngine.EventSystems.BaseEventData", flags);
    VO2ROD_METHOD("Down", ListenDown, "System.Void", "VuruzEngine.EventSystems.BaseEventData", flags);
VO2ROD_CLASS_END()

namespace
{
class EventExecutionTest : public EventSystemsFixture
{
protected:
    // Counts records and not occurrences: a message that holds the text twice adds 1.
    static int CountLogged(const CapturedLogRecords& log, const std::string& text)
    {
        int count = 0;
        for (const CapturedLogRecords::Record& record : log.Records())
            count += record.message.find(text) != std::string::npos ? 1 : 0;
        return count;
    }
    // Makes a trigger entry for the event number with one listener, given by its registered
    // managed name.
    UIEventTriggerEntry* Entry(int32_t kind, const char* listener)
    {
        UIEventTriggerEntry* entry = EventTriggerEntry_New();
        entry->eventID = kind;
        // No target object, because the listeners are static methods.
        auto* callback = reinterpret_cast<VuruzEngine_Events_EventCallback_1<ScriptingObject*>*>(ManagedDelegate::Create(
            EventCallbackRecords<ScriptingObject*>::Class(), nullptr,
            scripting_class_get_method_from_name(VO2ROD_CLASS(UITests_TriggerListeners), listener, 1)));
        VuruzEvent1_AddListener<ScriptingObject*>(&entry->callback->base, callback);
        return entry;
    }
};

TEST_F(EventExecutionTest, AThrowingHandlerIsLoggedAndTheOtherHandlersStillRun)
{
    GameObject& target = NewGameObject("Target");
    // Loaded before the recorder, so it runs first and its exception comes while the other handler
    // is still waiting.
    Load(target, VO2ROD_CLASS(UITests_ThrowingClick));
    Load(target, VO2ROD_CLASS(UITests_Recorder));
    CapturedLogRecords log;
    // The call reports the event as handled even though one handler threw.
    EXPECT_TRUE(UIExecute(Managed(target), PointerEventData_New(m_System), ExecuteEvents_get_pointerClickHandler()));
    EXPECT_EQ(Events({"Target:throwing-click", "Target:click"}), TakeEvents());
    EXPECT_EQ(1, CountLogged(log, "click handler failed"));
}

TEST_F(EventExecutionTest, PlainEventDataForAPointerEventIsRefusedNamingBothTypes)
{
    GameObject& target = NewGameObject("Target");
    Load(target, VO2ROD_CLASS(UITests_Recorder));
    CapturedLogRecords log;
    // Still true although no handler body ran: the empty event list below is what shows the
    // refusal.
    EXPECT_TRUE(UIExecute(Managed(target), BaseEventData_New(m_System), ExecuteEvents_get_pointerDownHandler()));
    EXPECT_EQ(Events(), TakeEvents());
    // Counts only records that name both types, so a message about one of them does not pass.
    int named = 0;
    for (const CapturedLogRecords::Record& record : log.Records())
        named += record.message.find("VuruzEngine.EventSystems.BaseEventData") != std::string::npos &&
                         record.message.find("VuruzEngine.EventSystems.PointerEventData") != std::string::npos
                     ? 1
                     : 0;
    EXPECT_EQ(1, named);
}

TEST_F(EventExecutionTest, ATriggerRunsItsClickEntriesInListOrder)
{
    GameObject& target = NewGameObject("Target");
    auto* trigger = AddScript<UIEventTrigger>(target, VO2ROD_CLASS(VuruzEngine_EventSystems_EventTrigger));
    ManagedList<UIEventTriggerEntry*>* entries = EventTrigger_get_triggers(trigger);
    List_Add(entries, Entry(4, "First"));
    // An entry of another kind between the click entries, which the click must pass over.
    List_Add(entries, Entry(2, "Down"));
    UIEventTriggerEntry* empty = Entry(4, "Second");
    // An entry without a callback must be skipped without stopping the one after it.
    empty->callback = nullptr;
    List_Add(entries, empty);
    List_Add(entries, Entry(4, "Second"));
    // The list is static and is not reset by the fixture.
    s_Listened.clear();
    EXPECT_TRUE(UIExecute(Managed(target), PointerEventData_New(m_System), ExecuteEvents_get_pointerClickHandler()));
    EXPECT_EQ(Events({"first", "second"}), s_Listened);
}

struct MoveCase
{
    float x;
    float y;
    int32_t direction;
};

// (0.5, 0.3) is about 0.58 long and gives no move, while (0.6, 0) lies exactly on the limit and
// counts. On a tie, as in (-0.6, 0.6), the vertical axis wins.
TEST(MoveDirectionTest, TheLargerAxisOutsideTheDeadZoneDecides)
{
    const MoveCase cases[] = {{0.5f, 0.3f, kMoveNone}, {0.6f, 0.0f, kMoveRight}, {-0.6f, 0.6f, kMoveUp},
                              {0.0f, -1.0f, kMoveDown}, {-1.0f, 0.0f, kMoveLeft}};
    for (const MoveCase& c : cases)
        EXPECT_EQ(c.direction, BaseInputModule_DetermineMoveDirection(c.x, c.y, 0.6f)) << c.x << "," << c.y;
    // Without a dead zone a small tie still gives a direction, again the vertical one.
    EXPECT_EQ(kMoveUp, BaseInputModule_DetermineMoveDirection(0.3f, 0.3f, 0.0f));
}
} // namespace
