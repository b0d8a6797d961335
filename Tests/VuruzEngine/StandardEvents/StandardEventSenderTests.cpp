#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/ManagedDelegate.h"
#include "Runtime/Export/InternalCalls/InternalCallWrappers.h"
#include "Tests/Platform/VO2ROD/TestClasses.h"
#include "Tests/Runtime/Scripting/CapturedLogRecords.h"
#include "Tests/Runtime/Scripting/RaisedException.h"
#include "Tests/VuruzEngine/CoreModule/CoreModuleTestRuntime.h"
#include "Tests/Fixtures/Scripting/InternalCallSlot.h"
#include "VuruzEngine/StandardEvents/StandardEventSender.h"

// A static hook that notes the parameters it is shown.
struct StandardEventsTests_Listener
{
    ScriptingObject header;
};
VO2ROD_DECLARE_CLASS(StandardEventsTests_Listener);

namespace
{
// The analytics client's stand-in: each engine call is one line.
struct Recorded
{
    bool initialized = true;
    int32_t sendResult = 0;
    std::vector<std::string> calls;
} s_Recorded;

void Record(const std::string& line)
{
    s_Recorded.calls.push_back(line);
}

ScriptingBool IsInitialized()
{
    Record("IsInitialized");
    return s_Recorded.initialized;
}

int32_t SendName(ScriptingString* name)
{
    Record("SendName " + scripting_string_to_utf8(name));
    return s_Recorded.sendResult;
}

int32_t SendEvent(ScriptingObjectPtr)
{
    Record("SendEvent");
    return s_Recorded.sendResult;
}

intptr_t Create(ScriptingObjectPtr, ScriptingString* name)
{
    Record("Create " + scripting_string_to_utf8(name));
    return 0x100;
}

void Destroy(intptr_t)
{
    Record("Destroy");
}

ScriptingBool AddInt32(ScriptingObjectPtr, ScriptingString* key, int32_t value)
{
    Record("AddInt32 " + scripting_string_to_utf8(key) + "=" + std::to_string(value));
    return true;
}

void Listener_Hook(AnalyticsParameters* parameters)
{
    Record("Hook " + std::to_string(Dictionary_get_Count(parameters)));
}

ScriptingString* Text(const char* text)
{
    return scripting_string_new(text);
}

AnalyticsParameters* OneParameter(const char* key, int32_t value)
{
    auto* parameters = Dictionary_New<ScriptingString*, ScriptingObject*>();
    Dictionary_Add(parameters, Text(key), scripting_value_box(VO2ROD_CLASS(System_Int32), &value));
    return parameters;
}

class StandardEventSenderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(EnsureCoreModuleTestRuntime());
        s_Recorded = Recorded();
        StandardEventSender_get_debugMode(); // runs the class constructor before the statics are changed
        m_Saved = *Statics();
    }
    void TearDown() override { *Statics() = m_Saved; }

    static Vuruz_Analytics_StandardEventSender_StaticFields* Statics()
    {
        return VO2ROD_STATICS(Vuruz_Analytics_StandardEventSender);
    }

    Vuruz_Analytics_StandardEventSender_StaticFields m_Saved{};
    ScopedInternalCallSlot<Binding::Analytics_Analytics_IsInitialized> m_IsInitialized{&IsInitialized};
    ScopedInternalCallSlot<Binding::Analytics_Analytics_SendCustomEventName> m_SendName{&SendName};
    ScopedInternalCallSlot<Binding::Analytics_Analytics_SendCustomEvent> m_SendEvent{&SendEvent};
    ScopedInternalCallSlot<Binding::Analytics_CustomEventData_Internal_Create> m_Create{&Create};
    ScopedInternalCallSlot<Binding::Analytics_CustomEventData_Internal_Destroy> m_Destroy{&Destroy};
    ScopedInternalCallSlot<Binding::Analytics_CustomEventData_AddInt32> m_AddInt32{&AddInt32};
};

constexpr int32_t kNoEntry = -1;
constexpr int32_t kInfo = 0x4400;
constexpr int32_t kWarning = 0x4200;
constexpr int32_t kError = 0x4100;

TEST_F(StandardEventSenderTest, TheOutcomeIsLoggedByResult)
{
    struct Row
    {
        bool initialized;
        int32_t sendResult;
        bool debugMode;
        bool withParameters;
        int32_t expectedResult;
        int32_t mode;
        const char* message;
    };
    const Row rows[] = {
        {false, 0, false, false, 1, kError, "Analytics event \"won\" failed: 1"},
        {false, 0, false, true, 1, kError, "Analytics event \"won\" failed: 1"},
        {true, 0, false, true, 0, kNoEntry, ""},
        {true, 0, true, true, 0, kInfo, "Analytics event \"won\" sent: 0\nparameters (1):\n  level = 7"},
        {true, 0, true, false, 0, kInfo, "Analytics event \"won\" sent: 0\n(no parameters)"},
        {true, 3, false, false, 3, kWarning, "Analytics event \"won\" not sent: 3"},
        {true, 6, false, true, 6, kWarning, "Analytics event \"won\" not sent: 6"},
        {true, 5, false, false, 5, kError, "Analytics event \"won\" failed: 5"},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.message);
        s_Recorded.initialized = row.initialized;
        s_Recorded.sendResult = row.sendResult;
        Statics()->s_DebugMode = row.debugMode;
        CapturedLogRecords log;
        EXPECT_EQ(row.expectedResult,
                  StandardEventSender_Custom(Text("won"), row.withParameters ? OneParameter("level", 7) : nullptr));
        if (row.mode == kNoEntry)
        {
            EXPECT_TRUE(log.Records().empty());
            continue;
        }
        ASSERT_EQ(1u, log.Records().size());
        EXPECT_EQ(row.mode, log.Records()[0].mode);
        EXPECT_EQ(row.message, log.Records()[0].message);
    }
}

TEST_F(StandardEventSenderTest, OnlyADictionaryGoesThroughTheHookBeforeTheSend)
{
    Statics()->s_EventDataHook = reinterpret_cast<EventDataHook*>(ManagedDelegate::Create(
        VO2ROD_CLASS(System_Action_1_AnalyticsParameters), nullptr,
        scripting_class_get_method_from_name(VO2ROD_CLASS(StandardEventsTests_Listener), "Hook", 1)));
    StandardEventSender_Custom(Text("menu"), nullptr);
    StandardEventSender_Custom(Text("menu"), OneParameter("a", 1));
    EXPECT_EQ((std::vector<std::string>{"IsInitialized", "SendName menu", "Hook 1", "IsInitialized", "Create menu",
                                        "AddInt32 a=1", "SendEvent", "Destroy"}),
              s_Recorded.calls);

    s_Recorded.calls.clear();
    Statics()->s_EventDataHook = nullptr;
    EXPECT_EQ("System.NullReferenceException",
              RaisedBy([] { StandardEventSender_Custom(Text("menu"), OneParameter("a", 1)); }).klass);
    EXPECT_TRUE(s_Recorded.calls.empty());
}

TEST_F(StandardEventSenderTest, AnEventWithoutANameRaisesAndSendsNothing)
{
    Statics()->s_DebugMode = true;
    CapturedLogRecords log;
    for (ScriptingString* name : {Text(""), static_cast<ScriptingString*>(nullptr)})
        EXPECT_EQ("System.ArgumentException",
                  RaisedBy([&] { StandardEventSender_Custom(name, OneParameter("a", 1)); }).klass);
    EXPECT_TRUE(s_Recorded.calls.empty());
    EXPECT_TRUE(log.Records().empty());
}
} // namespace

VO2ROD_CLASS_BEGIN(StandardEventsTests_Listener, VUZ_TEST_IMAGE, "StandardEventsTests", "Listener",
                   VO2ROD_DEF(System_Object), kTypeAttrPublic | kTypeAttrSealed | kTypeAttrAbstract)
    VO2ROD_METHOD("Hook", Listener_Hook, "System.Void",
                  "System.Collections.Generic.Dictionary`2<System.String,System.Object>",
                  kMethodAttrPublic | kMethodAttrStatic);
VO2ROD_CLASS_END()
