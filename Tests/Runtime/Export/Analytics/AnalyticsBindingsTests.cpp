/*
 * Exercises the script-facing analytics calls on a native custom event: filling it, sending it and
 * releasing it. Scripts hold the event through a wrapper object with a native pointer, and the
 * calls are given either that wrapper or the raw address. Sending goes through a globally set
 * sender, here a recorder that keeps what would be queued. Results come back as plain integer
 * codes, with 0 letting an event pass.
 */
#include <gtest/gtest.h>
#include <functional>
#include <string>
#include <thread>
#include <vector>
#include "Runtime/Export/Analytics/CustomEventSender.h"
#include "Runtime/Export/Analytics/CustomEventData.h"
#include "Runtime/Export/InternalCalls/InternalCallDeclarations.h"
#include "Runtime/ScriptingBackend/ScriptingStrings.h"
#include "Tests/Runtime/Export/ValueBindingsTestSupport.h"

using VuruzEngine::Analytics::CustomEventData;

namespace
{
// The client as a recorder: every event that reaches the queue, with its parameters as JSON.
class RecordingAnalytics : public CustomEventSender
{
public:
    // Both codes are set by the test and handed back as they are, so a value seen by the caller
    // tells which stage answered.
    int32_t preCheckResult = 0;
    int32_t queueResult = 0;
    std::vector<std::string> queued;

protected:
    int32_t PreCheckEvent(const CustomEventData&) override { return preCheckResult; }
    int32_t CheckLimitsAndQueue(CustomEventData& event) override
    {
        // The event is stored as text because it may be gone by the time the test looks at the
        // list.
        queued.push_back(std::string(event.GetName().c_str()) + " " + event.GetParametersJSON().c_str());
        return queueResult;
    }
};

ScriptingStringPtr Managed(const char* text)
{
    return CreateScriptingString(core::string(text));
}

class AnalyticsBindingsTest : public ValueBindingsTest
{
protected:
    void SetUp() override
    {
        ValueBindingsTest::SetUp();
        m_Native = InternalCalls::Analytics_CustomEventData_Internal_Create(nullptr, Managed("levelDone"));
        // The wrapper carries the same address as m_Native, so Event() and Self() are the native
        // and the managed view of one event.
        m_Wrapper.native = reinterpret_cast<void*>(m_Native);
    }
    void TearDown() override
    {
        // The recorder is a local of the test body and is already destroyed here, so the global
        // pointer to it has to be dropped.
        SetCustomEventSender(nullptr);
        InternalCalls::Analytics_CustomEventData_Internal_Destroy(m_Native);
    }
    CustomEventData& Event() { return *reinterpret_cast<CustomEventData*>(m_Native); }
    ScriptingObjectPtr Self() { return m_Wrapper.Get(); }

    intptr_t m_Native = 0;
    NativePointerWrapper m_Wrapper{nullptr};
};

TEST_F(AnalyticsBindingsTest, TheFirstValueForAKeyWins)
{
    EXPECT_TRUE(InternalCalls::Analytics_CustomEventData_AddInt32(Self(), Managed("level"), 7));
    // A taken key is refused whatever the new value's type, and neither the JSON nor the byte
    // total changes.
    EXPECT_FALSE(InternalCalls::Analytics_CustomEventData_AddInt32(Self(), Managed("level"), 9));
    EXPECT_FALSE(InternalCalls::Analytics_CustomEventData_AddString(Self(), Managed("level"), Managed("x")));
    EXPECT_EQ("{\"level\":7}", std::string(Event().GetParametersJSON().c_str()));
    // Five bytes for the key "level" and four for the int32; the refused adds count for nothing.
    EXPECT_EQ(5u + 4u, Event().GetByteTotal());
}

TEST_F(AnalyticsBindingsTest, EachKindAddsTheKeyAndItsValueSize)
{
    struct Row
    {
        const char* kind;
        std::function<ScriptingBool(ScriptingObjectPtr, ScriptingStringPtr)> add;
        const char* json;
        uint64_t bytes;
    };
    // Strings count their UTF-8 bytes, so "h" and a two-byte "é" make 3, without the JSON quotes.
    // A null string is accepted as an empty one. The numbers lie outside the neighbouring type's
    // range: 4000000000 does not fit an int32, -5000000000 does not fit 32 bits, and
    // 18000000000000000000 does not fit an int64, so a wrong conversion would change the JSON.
    const Row rows[] = {
        {"string",
         [](ScriptingObjectPtr s, ScriptingStringPtr k)
         { return InternalCalls::Analytics_CustomEventData_AddString(s, k, Managed("h\xC3\xA9")); },
         "\"h\xC3\xA9\"", 3},
        {"null string",
         [](ScriptingObjectPtr s, ScriptingStringPtr k)
         { return InternalCalls::Analytics_CustomEventData_AddString(s, k, nullptr); },
         "\"\"", 0},
        {"int32",
         [](ScriptingObjectPtr s, ScriptingStringPtr k)
         { return InternalCalls::Analytics_CustomEventData_AddInt32(s, k, -3); },
         "-3", 4},
        {"uint32",
         [](ScriptingObjectPtr s, ScriptingStringPtr k)
         { return InternalCalls::Analytics_CustomEventData_AddUInt32(s, k, 4000000000u); },
         "4000000000", 4},
        {"int64",
         [](ScriptingObjectPtr s, ScriptingStringPtr k)
         { return InternalCalls::Analytics_CustomEventData_AddInt64(s, k, -5000000000ll); },
         "-5000000000", 8},
        {"uint64",
         [](ScriptingObjectPtr s, ScriptingStringPtr k)
         { return InternalCalls::Analytics_CustomEventData_AddUInt64(s, k, 18000000000000000000ull); },
         "18000000000000000000", 8},
        {"bool",
         [](ScriptingObjectPtr s, ScriptingStringPtr k)
         { return InternalCalls::Analytics_CustomEventData_AddBool(s, k, 1); },
         "true", 1},
        {"double",
         [](ScriptingObjectPtr s, ScriptingStringPtr k)
         { return InternalCalls::Analytics_CustomEventData_AddDouble(s, k, 0.5); },
         "0.5", 8},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.kind);
        // Each row gets a new event, since "key" could be added only once to a shared one. The
        // null name must come out as an empty name.
        const intptr_t native = InternalCalls::Analytics_CustomEventData_Internal_Create(nullptr, nullptr);
        NativePointerWrapper wrapper(reinterpret_cast<void*>(native));
        EXPECT_TRUE(row.add(wrapper.Get(), Managed("key")));
        const CustomEventData& event = *reinterpret_cast<CustomEventData*>(native);
        EXPECT_EQ(std::string("{\"key\":") + row.json + "}", event.GetParametersJSON().c_str());
        // Three bytes for "key" plus the size of the value; for the double that is 3 + 8 = 11.
        EXPECT_EQ(3u + row.bytes, event.GetByteTotal());
        EXPECT_EQ("", std::string(event.GetName().c_str()));
        InternalCalls::Analytics_CustomEventData_Internal_Destroy(native);
    }
}

TEST_F(AnalyticsBindingsTest, ANullKeyIsRefusedAndAddsNothing)
{
    // A null key gives false rather than an exception, and the event stays as it was.
    EXPECT_FALSE(InternalCalls::Analytics_CustomEventData_AddString(Self(), nullptr, Managed("v")));
    EXPECT_FALSE(InternalCalls::Analytics_CustomEventData_AddDouble(Self(), nullptr, 1.0));
    EXPECT_EQ(0u, Event().GetParameterCount());
    EXPECT_EQ(0u, Event().GetByteTotal());
    // An empty key is a key like any other.
    EXPECT_TRUE(InternalCalls::Analytics_CustomEventData_AddBool(Self(), Managed(""), 0));
    EXPECT_EQ(1u, Event().GetParameterCount());
}

TEST_F(AnalyticsBindingsTest, AReceiverWithoutNativeSideThrowsForSelf)
{
    // A wrapper around a null pointer plays a managed event whose native side is gone.
    NativePointerWrapper destroyed(nullptr);
    // The add call reports a missing receiver by raising an exception, which RaisedBy catches and
    // turns into class and parameter names to compare.
    const RaisedException raised =
        RaisedBy([&] { InternalCalls::Analytics_CustomEventData_AddInt64(destroyed.Get(), Managed("k"), 1); });
    EXPECT_EQ("System.ArgumentNullException", raised.klass);
    EXPECT_EQ("_vuruz_self", raised.parameter);
}

TEST_F(AnalyticsBindingsTest, SendingDataWithoutNativeSideReturnsInvalidData)
{
    RecordingAnalytics analytics;
    // A sender is installed so that the 6 below can only come from the missing data, not from a
    // missing sender.
    SetCustomEventSender(&analytics);
    NativePointerWrapper destroyed(nullptr);
    // Unlike the add calls, sending does not throw: a wrapper without native side and a null
    // reference both return 6.
    EXPECT_EQ(6, InternalCalls::Analytics_Analytics_SendCustomEvent(destroyed.Get()));
    EXPECT_EQ(6, InternalCalls::Analytics_Analytics_SendCustomEvent(nullptr));
    EXPECT_TRUE(analytics.queued.empty());
}

TEST_F(AnalyticsBindingsTest, SendsGiveTheClientsCodeAndThePreCheckGoesFirst)
{
    // This relies on each TearDown clearing the sender, because the pointer outlives a single
    // test.
    EXPECT_FALSE(InternalCalls::Analytics_Analytics_IsInitialized());
    RecordingAnalytics analytics;
    SetCustomEventSender(&analytics);
    EXPECT_TRUE(InternalCalls::Analytics_Analytics_IsInitialized());
    InternalCalls::Analytics_CustomEventData_AddInt32(Self(), Managed("stars"), 3);

    // A code from the queue stage is returned unchanged. The event still appears in the list, as
    // the recorder notes it before answering.
    analytics.queueResult = 4;
    EXPECT_EQ(4, InternalCalls::Analytics_Analytics_SendCustomEvent(Self()));
    analytics.queueResult = 0;
    EXPECT_EQ(0, InternalCalls::Analytics_Analytics_SendCustomEventName(Managed("menuOpened")));
    // A non-zero pre-check ends the send before CheckLimitsAndQueue, so "refused" is missing from
    // the list and only two entries remain.
    analytics.preCheckResult = 2;
    EXPECT_EQ(2, InternalCalls::Analytics_Analytics_SendCustomEventName(Managed("refused")));
    EXPECT_EQ((std::vector<std::string>{"levelDone {\"stars\":3}", "menuOpened {}"}), analytics.queued);
}

// The managed owner may release its event from the finalizer thread.
TEST_F(AnalyticsBindingsTest, AnEventFilledHereIsReleasedOnAnotherThread)
{
    // A separate event is used because TearDown destroys m_Native itself, and an event may be
    // released only once.
    const intptr_t native = InternalCalls::Analytics_CustomEventData_Internal_Create(nullptr, Managed("late"));
    NativePointerWrapper wrapper(reinterpret_cast<void*>(native));
    // The strings are added on this thread, so the release below frees contents that another
    // thread created.
    for (const char* key : {"a", "b", "c", "d"})
        InternalCalls::Analytics_CustomEventData_AddString(wrapper.Get(), Managed(key), Managed("a longer text value"));
    EXPECT_EQ(4u, reinterpret_cast<CustomEventData*>(native)->GetParameterCount());
    std::thread finalizer([native] { InternalCalls::Analytics_CustomEventData_Internal_Destroy(native); });
    // Joining here makes the release finish inside the test, so a failure in it is not put down to
    // a later one.
    finalizer.join();
}

TEST_F(AnalyticsBindingsTest, DestroyingAZeroAddressDoesNothing)
{
    // There is nothing to compare: returning without touching address 0 is the whole check.
    InternalCalls::Analytics_CustomEventData_Internal_Destroy(0);
    InternalCalls::RemoteConfigSettings_Internal_Destroy(0);
}
} // namespace
