#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/CorlibDateTime.h"
#include "Platform/VO2ROD/CorlibDecimal.h"
#include "Platform/VO2ROD/CorlibList.h"
#include "Platform/VO2ROD/ManagedDelegate.h"
#include "Runtime/Export/InternalCalls/InternalCallWrappers.h"
#include "Runtime/Scripting/EngineManagedCalls.h"
#include "Runtime/Scripting/VuruzAnalyticsScriptingClasses.h"
#include "Tests/Platform/VO2ROD/TestClasses.h"
#include "Tests/Runtime/Scripting/RaisedException.h"
#include "Tests/VuruzEngine/CoreModule/CoreModuleTestRuntime.h"
#include "Tests/Fixtures/Scripting/InternalCallSlot.h"
#include "VuruzEngine/VuruzAnalyticsModule/Analytics.h"
#include "VuruzEngine/VuruzAnalyticsModule/AnalyticsResult.h"
#include "VuruzEngine/VuruzAnalyticsModule/AnalyticsSessionInfo.h"
#include "VuruzEngine/VuruzAnalyticsModule/RemoteConfigSettings.h"
#include "VuruzEngine/VuruzAnalyticsModule/RemoteSettings.h"
#include "VuruzEngine/VuruzAnalyticsModule/VuruzAnalyticsModuleImage.h"

// Static subscribers to the analytics notifications.
struct AnalyticsTests_Listener
{
    ScriptingObject header;
};
VO2ROD_DECLARE_CLASS(AnalyticsTests_Listener);

namespace
{
// The analytics client's stand-in until its engine side lands: each call is one line.
struct Recorded
{
    bool initialized = true;
    int32_t sendResult = 0;
    intptr_t nextHandle = 0x100;
    std::vector<std::string> calls;
} s_Recorded;

std::string Utf8(ScriptingString* text)
{
    return text == nullptr ? "<null>" : scripting_string_to_utf8(text);
}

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
    Record("SendName " + Utf8(name));
    return s_Recorded.sendResult;
}

int32_t SendEvent(ScriptingObjectPtr data)
{
    Record("SendEvent " + std::to_string(reinterpret_cast<VuruzEngine_Analytics_CustomEventData*>(data)->m_Ptr));
    return s_Recorded.sendResult;
}

intptr_t Create(ScriptingObjectPtr, ScriptingString* name)
{
    Record("Create " + Utf8(name));
    return s_Recorded.nextHandle;
}

void Destroy(intptr_t handle)
{
    Record("Destroy " + std::to_string(handle));
}

ScriptingBool AddString(ScriptingObjectPtr, ScriptingString* key, ScriptingString* value)
{
    Record("AddString " + Utf8(key) + "=" + Utf8(value));
    return true;
}

ScriptingBool AddInt32(ScriptingObjectPtr, ScriptingString* key, int32_t value)
{
    Record("AddInt32 " + Utf8(key) + "=" + std::to_string(value));
    return true;
}

ScriptingBool AddUInt32(ScriptingObjectPtr, ScriptingString* key, uint32_t value)
{
    Record("AddUInt32 " + Utf8(key) + "=" + std::to_string(value));
    return true;
}

ScriptingBool AddInt64(ScriptingObjectPtr, ScriptingString* key, int64_t value)
{
    Record("AddInt64 " + Utf8(key) + "=" + std::to_string(value));
    return true;
}

ScriptingBool AddUInt64(ScriptingObjectPtr, ScriptingString* key, uint64_t value)
{
    Record("AddUInt64 " + Utf8(key) + "=" + std::to_string(value));
    return true;
}

ScriptingBool AddBool(ScriptingObjectPtr, ScriptingString* key, ScriptingBool value)
{
    Record("AddBool " + Utf8(key) + "=" + (value ? "true" : "false"));
    return true;
}

// Exact: 17 significant digits tell 0.1 from 0.100000001490116.
ScriptingBool AddDouble(ScriptingObjectPtr, ScriptingString* key, double value)
{
    char text[40];
    std::snprintf(text, sizeof(text), "%.17g", value);
    Record("AddDouble " + Utf8(key) + "=" + text);
    return true;
}

void Listener_Session(int32_t state, int64_t id, int64_t elapsed, bool changed)
{
    Record("Session " + std::to_string(state) + " " + std::to_string(id) + " " + std::to_string(elapsed) + " " +
           (changed ? "true" : "false"));
}

void Listener_Updated()
{
    Record("Updated");
}

void Listener_Completed(bool fromServer, bool changed, int32_t response)
{
    Record(std::string("Completed ") + (fromServer ? "1" : "0") + (changed ? "1" : "0") + " " +
           std::to_string(response));
}

void Listener_Throws()
{
    Record("Throws");
    RaiseCorlibException("System", "InvalidOperationException", "subscriber failed");
}

System_MulticastDelegate* Handler(ScriptingClass* type, const char* method)
{
    return ManagedDelegate::Create(
        type, nullptr, scripting_class_get_method_from_name(VO2ROD_CLASS(AnalyticsTests_Listener), method, -1));
}

template <typename T> ScriptingObject* Box(ScriptingClass* klass, T value)
{
    return scripting_value_box(klass, &value);
}

class AnalyticsApiTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(EnsureCoreModuleTestRuntime());
        s_Recorded = Recorded();
    }
    void TearDown() override
    {
        VO2ROD_STATICS(VuruzEngine_Analytics_AnalyticsSessionInfo)->sessionStateChanged = nullptr;
        *VO2ROD_STATICS(VuruzEngine_RemoteSettings) = VuruzEngine_RemoteSettings_StaticFields();
    }

    static AnalyticsParameters* Parameters(const std::vector<std::pair<const char*, ScriptingObject*>>& pairs)
    {
        auto* parameters = Dictionary_New<ScriptingString*, ScriptingObject*>();
        for (const auto& pair : pairs)
            Dictionary_Add(parameters, scripting_string_new(pair.first), pair.second);
        return parameters;
    }

    ScopedInternalCallSlot<Binding::Analytics_Analytics_IsInitialized> m_IsInitialized{&IsInitialized};
    ScopedInternalCallSlot<Binding::Analytics_Analytics_SendCustomEventName> m_SendName{&SendName};
    ScopedInternalCallSlot<Binding::Analytics_Analytics_SendCustomEvent> m_SendEvent{&SendEvent};
    ScopedInternalCallSlot<Binding::Analytics_CustomEventData_Internal_Create> m_Create{&Create};
    ScopedInternalCallSlot<Binding::Analytics_CustomEventData_Internal_Destroy> m_Destroy{&Destroy};
    ScopedInternalCallSlot<Binding::Analytics_CustomEventData_AddString> m_AddString{&AddString};
    ScopedInternalCallSlot<Binding::Analytics_CustomEventData_AddInt32> m_AddInt32{&AddInt32};
    ScopedInternalCallSlot<Binding::Analytics_CustomEventData_AddUInt32> m_AddUInt32{&AddUInt32};
    ScopedInternalCallSlot<Binding::Analytics_CustomEventData_AddInt64> m_AddInt64{&AddInt64};
    ScopedInternalCallSlot<Binding::Analytics_CustomEventData_AddUInt64> m_AddUInt64{&AddUInt64};
    ScopedInternalCallSlot<Binding::Analytics_CustomEventData_AddBool> m_AddBool{&AddBool};
    ScopedInternalCallSlot<Binding::Analytics_CustomEventData_AddDouble> m_AddDouble{&AddDouble};
};

TEST_F(AnalyticsApiTest, EachValueClassTakesItsOwnTypedAdd)
{
    struct Row
    {
        ScriptingObject* value;
        const char* call;
    };
    const Row rows[] = {
        {Box<int8_t>(VO2ROD_CLASS(System_SByte), -3), "AddInt32 k=-3"},
        {Box<uint8_t>(VO2ROD_CLASS(System_Byte), 200), "AddInt32 k=200"},
        {Box<int16_t>(VO2ROD_CLASS(System_Int16), -300), "AddInt32 k=-300"},
        {Box<uint16_t>(VO2ROD_CLASS(System_UInt16), 65535), "AddUInt32 k=65535"},
        {Box<uint32_t>(VO2ROD_CLASS(System_UInt32), 4000000000u), "AddUInt32 k=4000000000"},
        {Box<int64_t>(VO2ROD_CLASS(System_Int64), -(int64_t(1) << 40)), "AddInt64 k=-1099511627776"},
        {Box<uint64_t>(VO2ROD_CLASS(System_UInt64), ~uint64_t(0)), "AddUInt64 k=18446744073709551615"},
        {Box<bool>(VO2ROD_CLASS(System_Boolean), true), "AddBool k=true"},
        {Box<float>(VO2ROD_CLASS(System_Single), 0.1f), "AddDouble k=0.10000000000000001"},
        {Box<double>(VO2ROD_CLASS(System_Double), 0.1f), "AddDouble k=0.10000000149011612"},
        {Box<uint16_t>(VO2ROD_CLASS(System_Char), u'é'), "AddString k=é"},
        {reinterpret_cast<ScriptingObject*>(scripting_string_new("text")), "AddString k=text"},
        {nullptr, "AddString k=null"},
        {Box<int32_t>(VO2ROD_CLASS(System_DateTimeKind), kDateTimeKindUtc), "AddString k=Utc"},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.call);
        s_Recorded.calls.clear();
        auto* event = reinterpret_cast<VuruzEngine_Analytics_CustomEventData*>(
            scripting_object_new(VO2ROD_CLASS(VuruzEngine_Analytics_CustomEventData)));
        EXPECT_TRUE(CustomEventData_AddDictionary(event, Parameters({{"k", row.value}})));
        EXPECT_EQ(std::vector<std::string>{row.call}, s_Recorded.calls);
    }
}

TEST_F(AnalyticsApiTest, AListValueRaisesNamingItsTypeAfterTheEarlierPairsWereAdded)
{
    auto* list = reinterpret_cast<ScriptingObject*>(List_New<int32_t>());
    ScriptingObject* one = Box<int32_t>(VO2ROD_CLASS(System_Int32), 1);
    const RaisedException raised = RaisedBy(
        [&] {
            Analytics_CustomEvent(scripting_string_new("level"), Parameters({{"a", one}, {"b", list}}));
        });
    EXPECT_EQ("System.ArgumentException", raised.klass);
    EXPECT_NE(std::string::npos, raised.message.find("List`1")) << raised.message;
    // Built and filled up to the list, never sent; the finaliser releases it.
    EXPECT_EQ((std::vector<std::string>{"IsInitialized", "Create level", "AddInt32 a=1"}), s_Recorded.calls);
}

TEST_F(AnalyticsApiTest, AnEmptyNameRaisesBeforeAnythingIsAsked)
{
    s_Recorded.initialized = false;
    for (ScriptingString* name : {scripting_string_new(""), static_cast<ScriptingString*>(nullptr)})
    {
        EXPECT_EQ("System.ArgumentException", RaisedBy([&] { Analytics_CustomEvent(name); }).klass);
        EXPECT_EQ("System.ArgumentException", RaisedBy([&] { Analytics_CustomEvent(name, nullptr); }).klass);
    }
    EXPECT_TRUE(s_Recorded.calls.empty());
}

TEST_F(AnalyticsApiTest, UninitialisedAnswersOneWithoutReadingTheParameters)
{
    s_Recorded.initialized = false;
    auto* list = reinterpret_cast<ScriptingObject*>(List_New<int32_t>());
    EXPECT_EQ(kAnalyticsResultNotInitialized, Analytics_CustomEvent(scripting_string_new("x")));
    EXPECT_EQ(kAnalyticsResultNotInitialized,
              Analytics_CustomEvent(scripting_string_new("x"), Parameters({{"l", list}})));
    EXPECT_EQ((std::vector<std::string>{"IsInitialized", "IsInitialized"}), s_Recorded.calls);
}

TEST_F(AnalyticsApiTest, ParametersAreSentInOneEventThatIsThenReleased)
{
    s_Recorded.sendResult = 5;
    EXPECT_EQ(5, Analytics_CustomEvent(scripting_string_new("menu"), nullptr));
    ScriptingObject* seven = Box<int32_t>(VO2ROD_CLASS(System_Int32), 7);
    EXPECT_EQ(5, Analytics_CustomEvent(scripting_string_new("menu"), Parameters({{"z", seven}, {"a", nullptr}})));
    EXPECT_EQ((std::vector<std::string>{"IsInitialized", "SendName menu", "IsInitialized", "Create menu",
                                        "AddInt32 z=7", "AddString a=null", "SendEvent 256", "Destroy 256"}),
              s_Recorded.calls);
}

TEST_F(AnalyticsApiTest, DisposingReleasesTheNativeEventOnce)
{
    auto* event = reinterpret_cast<VuruzEngine_Analytics_CustomEventData*>(
        scripting_object_new(VO2ROD_CLASS(VuruzEngine_Analytics_CustomEventData)));
    CustomEventData_ctor(event, scripting_string_new("e"));
    CustomEventData_Dispose(event);
    CustomEventData_Dispose(event);
    EXPECT_EQ(0, event->m_Ptr);
    EXPECT_EQ((std::vector<std::string>{"Create e", "Destroy 256"}), s_Recorded.calls);
}

TEST_F(AnalyticsApiTest, FloatsKeepSevenSignificantDigitsRoundingHalfToEven)
{
    struct Row
    {
        float value;
        double expected;
    };
    const Row rows[] = {
        {0.1f, 0.1},
        {-2.5f, -2.5},
        {1.0f / 3.0f, 0.3333333},
        {1234567.5f, 1234568.0},
        {1234568.5f, 1234568.0},
        {16777217.0f, 16777220.0},
        {3.0e20f, 3.0e20},
        {1.0e-30f, 0.0},
        {0.0f, 0.0},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.value);
        EXPECT_EQ(row.expected, Decimal_op_Explicit_ToDouble(Decimal_op_Explicit_FromSingle(row.value)));
    }
    EXPECT_EQ("System.OverflowException", RaisedBy([] { Decimal_op_Explicit_FromSingle(1e30f); }).klass);
}

// The engine's look-ups into the analytics image, as a player whose bundle lists it makes them.
TEST_F(AnalyticsApiTest, EngineNotificationsReachTheirSubscribersInOrder)
{
    ASSERT_NE(nullptr, CreateTestMonoManager(
                           {"VuruzEngine.dll", "VuruzEngine.CoreModule.dll", VUZ_ANALYTICS_MODULE_IMAGE}, {0, 2, 2}));
    CleanupVuruzAnalyticsScriptingClasses();
    const VuruzAnalyticsScriptingClasses& table = GetVuruzAnalyticsScriptingClasses();
    std::vector<std::string> missing;
#define VUZ_SCRIPTING_ROWS "Runtime/Scripting/VuruzAnalyticsScriptingClasses.inc"
#include "Tests/VuruzEngine/MissingScriptingRows.inc"
    EXPECT_EQ(std::vector<std::string>{}, missing);

    auto* session = reinterpret_cast<VuruzEngine_Analytics_AnalyticsSessionInfo_SessionStateChanged*>(
        Handler(VO2ROD_CLASS(VuruzEngine_Analytics_AnalyticsSessionInfo_SessionStateChanged), "Session"));
    VO2ROD_STATICS(VuruzEngine_Analytics_AnalyticsSessionInfo)->sessionStateChanged = session;
    VuruzEngine_RemoteSettings_StaticFields* remote = VO2ROD_STATICS(VuruzEngine_RemoteSettings);
    remote->Updated = reinterpret_cast<VuruzEngine_RemoteSettings_UpdatedEventHandler*>(
        ManagedDelegate::Combine(Handler(VO2ROD_CLASS(VuruzEngine_RemoteSettings_UpdatedEventHandler), "Updated"),
                                 Handler(VO2ROD_CLASS(VuruzEngine_RemoteSettings_UpdatedEventHandler), "Throws")));
    remote->Completed = Handler(VO2ROD_CLASS(System_Action_3_Boolean_Boolean_Int32), "Completed");
    InvokeAnalyticsSessionStateChanged(3, int64_t(1) << 40, -9, true);
    InvokeRemoteSettingsUpdateCompleted(true, false, 404);
    ScriptingExceptionPtr exception = nullptr;
    InvokeRemoteSettingsUpdated(true, &exception);
    InvokeRemoteSettingsBeforeFetch();
    EXPECT_NE(nullptr, exception);
    EXPECT_EQ((std::vector<std::string>{"Session 3 1099511627776 -9 true", "Completed 10 404", "Updated", "Throws"}),
              s_Recorded.calls);
    CleanupVuruzAnalyticsScriptingClasses();
    DestroyTestMonoManager();
}

TEST_F(AnalyticsApiTest, ConfigUpdatesGoToTheSettingsObjectAndANullOneRaises)
{
    auto* settings = reinterpret_cast<VuruzEngine_RemoteConfigSettings*>(
        scripting_object_new(VO2ROD_CLASS(VuruzEngine_RemoteConfigSettings)));
    RemoteConfigSettings_RemoteConfigSettingsUpdated(settings, true);
    EXPECT_EQ("System.NullReferenceException",
              RaisedBy([] { RemoteConfigSettings_RemoteConfigSettingsUpdated(nullptr, true); }).klass);
    EXPECT_TRUE(s_Recorded.calls.empty());
}
} // namespace

VO2ROD_CLASS_BEGIN(AnalyticsTests_Listener, VUZ_TEST_IMAGE, "AnalyticsTests", "Listener", VO2ROD_DEF(System_Object),
                   kTypeAttrPublic | kTypeAttrSealed | kTypeAttrAbstract)
    const uint32_t flags = kMethodAttrPublic | kMethodAttrStatic;
    VO2ROD_METHOD("Session", Listener_Session, "System.Void", "System.Int32,System.Int64,System.Int64,System.Boolean",
                  flags);
    VO2ROD_METHOD("Updated", Listener_Updated, "System.Void", "", flags);
    VO2ROD_METHOD("Completed", Listener_Completed, "System.Void", "System.Boolean,System.Boolean,System.Int32", flags);
    VO2ROD_METHOD("Throws", Listener_Throws, "System.Void", "", flags);
VO2ROD_CLASS_END()
