/*
 * Puts recording functions into the engine's analytics slots, lets the game send its events, and
 * compares the lines left in s_Sent. A plain event arrives through SendName, while an event with
 * parameters is opened by Create and filled by AddString and AddDouble, so one list holds both
 * kinds in call order. SetUp empties the list before a test, and a test that compares twice
 * empties it in between.
 */
#include <gtest/gtest.h>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>
#include "Game/GameAnalytics.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Runtime/Export/InternalCalls/InternalCallWrappers.h"
#include "Tests/Game/GameDataFixture.h"
#include "Tests/Fixtures/Scripting/InternalCallSlot.h"
#include "VuruzEngine/VuruzAnalyticsModule/CustomEventData.h"

namespace
{
// The analytics service as a recording sink: one line per event and per parameter.
std::vector<std::string> s_Sent;

std::string Utf8(ScriptingString* text)
{
    return text == nullptr ? "<null>" : scripting_string_to_utf8(text);
}

ScriptingBool Initialized()
{
    return true;
}

int32_t SendName(ScriptingString* name)
{
    s_Sent.push_back("event " + Utf8(name));
    return 0;
}

// Records nothing, because Create has already written the event's line and its parameters have
// followed; a line here would count the event twice.
int32_t SendEvent(ScriptingObjectPtr)
{
    return 0;
}

// The returned 1 is only a non-zero handle. The functions here do not dereference it, and Destroy
// has nothing to free.
intptr_t Create(ScriptingObjectPtr, ScriptingString* name)
{
    s_Sent.push_back("event " + Utf8(name));
    return 1;
}

void Destroy(intptr_t) {}

ScriptingBool AddString(ScriptingObjectPtr, ScriptingString* key, ScriptingString* value)
{
    s_Sent.push_back("  " + Utf8(key) + "=" + Utf8(value));
    return true;
}

ScriptingBool AddDouble(ScriptingObjectPtr, ScriptingString* key, double value)
{
    char text[32];
    // The %g format drops trailing zeros and keeps six significant digits, so 45.5 is recorded as
    // 45.5 and 1500.0 as 1500.
    std::snprintf(text, sizeof(text), "%g", value);
    s_Sent.push_back("  " + Utf8(key) + "=" + text);
    return true;
}

class GameAnalyticsTest : public GameDataFixture
{
protected:
    void SetUp() override
    {
        GameDataFixture::SetUp();
        s_Sent.clear();
    }
    ScopedInternalCallSlot<Binding::Analytics_Analytics_IsInitialized> m_Initialized{&Initialized};
    ScopedInternalCallSlot<Binding::Analytics_Analytics_SendCustomEventName> m_SendName{&SendName};
    ScopedInternalCallSlot<Binding::Analytics_Analytics_SendCustomEvent> m_SendEvent{&SendEvent};
    ScopedInternalCallSlot<Binding::Analytics_CustomEventData_Internal_Create> m_Create{&Create};
    ScopedInternalCallSlot<Binding::Analytics_CustomEventData_Internal_Destroy> m_Destroy{&Destroy};
    ScopedInternalCallSlot<Binding::Analytics_CustomEventData_AddString> m_AddString{&AddString};
    ScopedInternalCallSlot<Binding::Analytics_CustomEventData_AddDouble> m_AddDouble{&AddDouble};
};

TEST_F(GameAnalyticsTest, PlayTimeFallsIntoItsRangeAndEverythingElseIntoTheLast)
{
    struct Case
    {
        float seconds;
        const char* label;
    };
    // A range includes its lower bound and excludes its upper one: 29.9 is still 0-30, 30 is
    // already 30-60. From 1200 up, below zero and for a NaN the label is other.
    const Case cases[] = {{0.0f, "0-30"},          {29.9f, "0-30"},   {30.0f, "30-60"},   {299.0f, "180-300"},
                          {1199.9f, "900-1200"}, {1200.0f, "other"}, {-1.0f, "other"},    {std::nanf(""), "other"}};
    for (const Case& c : cases)
        EXPECT_EQ(c.label, Utf8(GameAnalytics_PlayTimeBucket(c.seconds))) << c.seconds;
}

TEST_F(GameAnalyticsTest, AFirstClearAndAReplaySendTheirOwnEventThenThePlayTime)
{
    GameAnalytics_SendLevelResult(scripting_string_new("Level32"), false, 45.5f);
    EXPECT_EQ((std::vector<std::string>{"event level_first_clear_Level32", "  seconds=45.5",
                                        "event level_play_time_Level32", "  bucket=30-60", "  seconds=45.5"}),
              s_Sent);
    s_Sent.clear();
    // 1500 s lies past the last range, so the bucket is other, yet the seconds are still sent
    // unchanged.
    GameAnalytics_SendLevelResult(scripting_string_new("Level32"), true, 1500.0f);
    EXPECT_EQ((std::vector<std::string>{"event level_replayed", "  scene=Level32", "event level_play_time_Level32",
                                        "  bucket=other", "  seconds=1500"}),
              s_Sent);
}

TEST_F(GameAnalyticsTest, StartUpSendsAPlainEventAndTheSceneLeftEventCarriesItsLevel)
{
    GameAnalytics_SendStartupEvent();
    GameAnalytics_SendTimedLevelEvent(scripting_string_new("Level3"), 61.0f);
    // A null page reaches the sink as the text null. Utf8 would have written <null> for a null
    // string, so the replacement is made before the parameter is added.
    GameAnalytics_SendMenuEvent(nullptr);
    EXPECT_EQ((std::vector<std::string>{"event game_start", "event scene_left", "  level=Level3", "  bucket=60-90",
                                        "  seconds=61", "event menu", "  page=null"}),
              s_Sent);
}
} // namespace
