#include <gtest/gtest.h>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Runtime/Scripting/CoreScriptingClasses.h"
#include "Runtime/Scripting/EngineManagedCalls.h"
#include "Runtime/Scripting/IMGUIScriptingClasses.h"
#include "Runtime/Scripting/VuruzAnalyticsScriptingClasses.h"
#include "Runtime/Scripting/XRScriptingClasses.h"
#include "Runtime/Utilities/CoreString.h"
#include "Tests/Runtime/Scripting/ModuleStandIns.h"
#include "Tests/Runtime/Logging/TestLogRecorder.h"
#include "Tests/Runtime/Scripting/ScriptingTestRuntime.h"

namespace
{
// What the stand-in methods below do when called.
enum class Mode
{
    Return,
    Throw,
    WriteThenThrow, // the reflection-probe tick only: writes its boolean, then throws
};
Mode s_Mode = Mode::Return;
bool s_ReturnBool = false;
int32_t s_ReturnInt = 0;

// What they were called with, in call order.
std::vector<std::string> s_Calls;

// Searched for in the log to tell this exception's entry from any other message.
const char kManagedFailure[] = "managed failure";

void ThrowIfAsked()
{
    if (s_Mode == Mode::Throw)
        scripting_raise_exception(scripting_exception_from_name_msg(scripting_get_corlib(), "System",
                                                                    "InvalidOperationException", kManagedFailure));
}

std::string Text(ScriptingObjectPtr object)
{
    // Objects have no stable text, so the notes record just whether one arrived.
    return object == nullptr ? "null" : "object";
}

ScriptingObjectPtr NewReflectionSystem()
{
    s_Calls.push_back("NewReflectionSystem");
    ThrowIfAsked();
    // A managed string serves as the object, since the tests look at nothing but whether it's
    // null.
    return reinterpret_cast<ScriptingObjectPtr>(scripting_string_new("system"));
}

// Kept so a test can check that the wrapper it passed arrived as the receiver.
ScriptingObjectPtr s_TickReceiver = nullptr;

// An instance method: the receiver comes first, and the managed Boolean& arrives as a pointer.
void TickRealtimeProbes(ScriptingObject* self, bool* result)
{
    s_TickReceiver = self;
    // Noted before the write below, so the text shows the value the caller passed in.
    s_Calls.push_back(std::string("Tick ") + (*result ? "true" : "false"));
    ThrowIfAsked();
    *result = true;
    // By now the boolean has been changed, which separates this mode from Throw, where the write
    // isn't reached.
    if (s_Mode == Mode::WriteThenThrow)
        scripting_raise_exception(scripting_exception_from_name_msg(scripting_get_corlib(), "System",
                                                                    "InvalidOperationException", kManagedFailure));
}

// The managed signature passes the result's address as an IntPtr, hence the cast back to bool*.
// The answer is true for type 4 and false for any other, and both are written.
void IsLightmapBakeTypeSupported(int32_t bakeType, intptr_t isSupported)
{
    s_Calls.push_back("IsLightmapBakeTypeSupported " + std::to_string(bakeType));
    ThrowIfAsked();
    *reinterpret_cast<bool*>(isSupported) = bakeType == 4;
}

void CallWindowDelegate(ScriptingObject* function, int32_t id, int32_t secondID, ScriptingObject* secondObject,
                        int32_t flag, float width, float height, ScriptingObject* style)
{
    // Each of the eight arguments goes into the text in order, so two that were swapped would
    // change it.
    s_Calls.push_back("CallWindowDelegate " + Text(function) + " " + std::to_string(id) + " " +
                      std::to_string(secondID) + " " + Text(secondObject) + " " + std::to_string(flag) + " " +
                      std::to_string(width) + " " + std::to_string(height) + " " + Text(style));
    ThrowIfAsked();
}

int32_t GetGUITargetAttrValue(ScriptingObject* type, ScriptingString* methodName)
{
    s_Calls.push_back("GetGUITargetAttrValue " + Text(type) + " " + scripting_string_to_utf8(methodName));
    ThrowIfAsked();
    // Reached only when nothing was thrown; a throwing call has to get its 0 from the invoking
    // side.
    return s_ReturnInt;
}

bool EndGUIFromException(ScriptingObject* exception)
{
    s_Calls.push_back("EndGUIFromException " + Text(exception));
    ThrowIfAsked();
    return s_ReturnBool;
}

void TakeCapture()
{
    s_Calls.push_back("TakeCapture");
    ThrowIfAsked();
}

void SessionStateChanged(int32_t state, int64_t sessionID, int64_t elapsed, bool changed)
{
    s_Calls.push_back("SessionStateChanged " + std::to_string(state) + " " + std::to_string(sessionID) + " " +
                      std::to_string(elapsed) + " " + (changed ? "true" : "false"));
    ThrowIfAsked();
}

const uint32_t kStatic = kMethodAttrPublic | kMethodAttrStatic;
// Application's entry points are the core module's own, so they have no stand-ins here.
VUZ_STAND_IN_METHOD("Core", "BuiltinRuntimeReflectionSystem", "Internal_BuiltinRuntimeReflectionSystem_New",
                    NewReflectionSystem, "System.Object", "", kStatic);
// Not static, so self is left out of the signature, which lists just the boolean reference.
VUZ_STAND_IN_METHOD("Core", "ScriptableRuntimeReflectionSystemWrapper",
                    "Internal_ScriptableRuntimeReflectionSystemWrapper_TickRealtimeProbes", TickRealtimeProbes,
                    "System.Void", "System.Boolean&", kMethodAttrPublic);
VUZ_STAND_IN_METHOD("Core", "SupportedRenderingFeatures", "IsLightmapBakeTypeSupportedByRef",
                    IsLightmapBakeTypeSupported, "System.Void", "System.Int32,System.IntPtr", kStatic);
// The signature has to name the eight parameters in the order of the C++ function, since the
// arguments are passed by position.
VUZ_STAND_IN_METHOD("IMGUI", "GUI", "CallWindowDelegate", CallWindowDelegate, "System.Void",
                    "System.Object,System.Int32,System.Int32,System.Object,System.Int32,System.Single,System.Single,"
                    "System.Object",
                    kStatic);
VUZ_STAND_IN_METHOD("IMGUI", "GUITargetAttribute", "GetGUITargetAttrValue", GetGUITargetAttrValue, "System.Int32",
                    "System.Object,System.String", kStatic);
VUZ_STAND_IN_METHOD("IMGUI", "GUIUtility", "EndGUIFromException", EndGUIFromException, "System.Boolean",
                    "System.Object", kStatic);
VUZ_STAND_IN_METHOD("IMGUI", "GUIUtility", "TakeCapture", TakeCapture, "System.Void", "", kStatic);
// The two Int64 entries match the int64_t parameters; values beyond 32 bits are passed through
// them below.
VUZ_STAND_IN_METHOD("VuruzAnalytics", "AnalyticsSessionInfo", "CallSessionStateChanged", SessionStateChanged,
                    "System.Void", "System.Int32,System.Int64,System.Int64,System.Boolean", kStatic);

ScriptingObjectPtr NewWrapper()
{
    // Allocates without running a constructor. The class comes from the core class table, so a
    // manager must exist first.
    return scripting_object_new(GetCoreScriptingClasses().scriptableRuntimeReflectionSystemWrapper);
}

ScriptingObjectPtr SomeObject()
{
    // Any non-null object will do as an argument, and a string is the simplest to make.
    return reinterpret_cast<ScriptingObjectPtr>(scripting_string_new("argument"));
}

class EngineManagedCalls : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(EnsureScriptingTestRuntime());
        const StandInAssemblyList list = GetStandInAssemblyList();
        ASSERT_NE(nullptr, CreateTestMonoManager(list.names, list.types));
        m_StandIns.reset(new CoreStandInsInPlace());
        s_Mode = Mode::Return;
        s_ReturnBool = false;
        s_ReturnInt = 0;
        s_Calls.clear();
    }
    void TearDown() override
    {
        s_Mode = Mode::Return;
        m_StandIns.reset();
        DestroyTestMonoManager();
    }
    // Held by pointer so that its lifetime can start after the manager is made and end before it's
    // destroyed.
    std::unique_ptr<CoreStandInsInPlace> m_StandIns;
};

// Each call of a stand-in that throws, giving the call's result as text.
struct ThrowingCase
{
    const char* name;
    // Takes the address of an exception slot, or null for a call without one.
    std::function<std::string(ScriptingExceptionPtr*)> call;
    // The text expected when the method gives no result: "null", "0", "false", or empty for calls
    // that return nothing.
    const char* defaultResult;
};

// Holds the calls that can be judged by a result and an exception alone; the probe tick also
// writes a boolean and has its own test.
std::vector<ThrowingCase> ThrowingCases()
{
    return {
        {"InvokeBuiltinRuntimeReflectionSystemNew",
         [](ScriptingExceptionPtr* e) { return Text(InvokeBuiltinRuntimeReflectionSystemNew(e)); }, "null"},
        {"InvokeGetGUITargetAttrValue",
         [](ScriptingExceptionPtr* e)
         { return std::to_string(InvokeGetGUITargetAttrValue(SomeObject(), core::string("OnGUI"), e)); },
         "0"},
        {"InvokeEndGUIFromException",
         [](ScriptingExceptionPtr* e) { return InvokeEndGUIFromException(SomeObject(), e) ? "true" : "false"; },
         "false"},
        {"InvokeGUIUtilityTakeCapture",
         [](ScriptingExceptionPtr* e)
         {
             InvokeGUIUtilityTakeCapture(e);
             // The call returns nothing, so the empty text just fills the result's place.
             return "";
         },
         ""},
        {"InvokeAnalyticsSessionStateChanged",
         [](ScriptingExceptionPtr* e)
         {
             InvokeAnalyticsSessionStateChanged(1, 2, 3, true, e);
             return "";
         },
         ""},
    };
}

TEST_F(EngineManagedCalls, WithASlotTheExceptionLandsThereUnloggedAndWithoutOneItIsLoggedOnce)
{
    s_Mode = Mode::Throw;
    s_ReturnBool = true;
    s_ReturnInt = 7;
    for (const ThrowingCase& c : ThrowingCases())
    {
        SCOPED_TRACE(c.name);
        {
            // Each half has its own recorder, so the entry logged without a slot can't be counted
            // in the other half.
            TestLogRecorder log;
            ScriptingExceptionPtr exception = nullptr;
            // With a slot, the caller is given the exception and the log must stay empty.
            EXPECT_EQ(c.defaultResult, c.call(&exception));
            EXPECT_NE(nullptr, exception);
            EXPECT_EQ(0u, log.Entries().size());
        }
        {
            TestLogRecorder log;
            // Without a slot the log is the one place the exception can go, and the result is the
            // default all the same.
            EXPECT_EQ(c.defaultResult, c.call(nullptr));
            const std::vector<TestLogRecorder::Entry> entries = log.Entries();
            // Fatal on failure, because the next lines read entries[0].
            ASSERT_EQ(1u, entries.size());
            EXPECT_NE(std::string::npos, entries[0].message.find(kManagedFailure)) << entries[0].message;
            // The entry isn't tied to any object.
            EXPECT_EQ(0, entries[0].instanceID);
        }
    }
}

TEST_F(EngineManagedCalls, ArgumentsArriveInParameterOrderAndResultsComeBack)
{
    s_ReturnBool = true;
    s_ReturnInt = 5;
    // No slot is passed in this test; the exception argument has a default.
    EXPECT_EQ(5, InvokeGetGUITargetAttrValue(SomeObject(), core::string("OnGUI")));
    EXPECT_TRUE(InvokeEndGUIFromException(SomeObject()));
    EXPECT_EQ("object", Text(InvokeBuiltinRuntimeReflectionSystemNew()));
    // The null secondObject must arrive as "null" between two real objects. Both floats are exact
    // in binary, so their six printed decimals are certain.
    InvokeGUICallWindowDelegate(SomeObject(), 11, 12, nullptr, 1, 320.5f, 200.25f, SomeObject());
    // 1 << 40 is 1099511627776 and doesn't fit in 32 bits; together with -9 it shows that both
    // Int64 values arrive whole and signed.
    InvokeAnalyticsSessionStateChanged(3, int64_t(1) << 40, -9, true);
    // Both booleans start as the opposite of the expected answer, so each check proves that a
    // write took place.
    bool supported = false;
    InvokeIsLightmapBakeTypeSupported(4, &supported);
    bool unsupported = true;
    InvokeIsLightmapBakeTypeSupported(1, &unsupported);

    EXPECT_TRUE(supported);
    EXPECT_FALSE(unsupported);
    EXPECT_EQ((std::vector<std::string>{
                  "GetGUITargetAttrValue object OnGUI",
                  "EndGUIFromException object",
                  "NewReflectionSystem",
                  "CallWindowDelegate object 11 12 null 1 320.500000 200.250000 object",
                  "SessionStateChanged 3 1099511627776 -9 true",
                  "IsLightmapBakeTypeSupported 4",
                  "IsLightmapBakeTypeSupported 1",
              }),
              s_Calls);
}

TEST_F(EngineManagedCalls, TickRealtimeProbesCallsTheWrapperAndReadsItsBooleanBack)
{
    struct Case
    {
        Mode mode;
        // The caller's boolean after the call; it was false before.
        bool storedBack;
        bool throws;
    };
    const Case cases[] = {
        {Mode::Return, true, false},
        // The value passed in comes back when the method throws, whether or not it wrote first.
        {Mode::Throw, false, true},
        {Mode::WriteThenThrow, false, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(static_cast<int>(c.mode));
        s_Mode = c.mode;
        s_Calls.clear();
        // Cleared for each case, or the receiver of the case before could satisfy the check.
        s_TickReceiver = nullptr;
        ScriptingObjectPtr wrapper = NewWrapper();
        ASSERT_NE(nullptr, wrapper);
        bool result = false;
        ScriptingExceptionPtr exception = nullptr;
        TestLogRecorder log;
        InvokeTickRealtimeProbes(wrapper, &result, &exception);
        EXPECT_EQ(c.storedBack, result);
        EXPECT_EQ(c.throws, exception != nullptr);
        EXPECT_EQ(wrapper, s_TickReceiver);
        EXPECT_EQ(std::vector<std::string>{"Tick false"}, s_Calls);
        // The exception went into the slot, so nothing may be logged.
        EXPECT_EQ(0u, log.Entries().size());
    }
}

// Without the modules' assemblies their rows are null: no call, the default result, a given slot
// cleared and every other out-value left as it was. The core module is left out too (only the
// completion image is listed), so that its rows are missing as well.
class EngineManagedCallsWithoutModules : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(EnsureScriptingTestRuntime());
        ASSERT_NE(nullptr, CreateTestMonoManager({VUZ_CORE_COMPLETION_IMAGE}, {0}));
        s_Calls.clear();
    }
    void TearDown() override { DestroyTestMonoManager(); }
};

TEST_F(EngineManagedCallsWithoutModules, ANullRowMakesNoCallAndClearsTheSlot)
{
    // Proves the row is really missing; with the method present, the checks below would test
    // something else.
    ASSERT_EQ(
        nullptr,
        GetCoreScriptingClasses()
            .scriptableRuntimeReflectionSystemWrapper_Internal_ScriptableRuntimeReflectionSystemWrapper_TickRealtimeProbes);
    // The calls that write through a pointer start from true and report "untouched" if it's still
    // true, as a default result would hide a stray write of false.
    const std::vector<ThrowingCase> cases = {
        {"InvokeGetGUITargetAttrValue",
         [](ScriptingExceptionPtr* e)
         { return std::to_string(InvokeGetGUITargetAttrValue(SomeObject(), core::string("OnGUI"), e)); },
         "0"},
        {"InvokeEndGUIFromException",
         [](ScriptingExceptionPtr* e) { return InvokeEndGUIFromException(SomeObject(), e) ? "true" : "false"; },
         "false"},
        {"InvokeBuiltinRuntimeReflectionSystemNew",
         [](ScriptingExceptionPtr* e) { return Text(InvokeBuiltinRuntimeReflectionSystemNew(e)); }, "null"},
        {"InvokeTickRealtimeProbes",
         [](ScriptingExceptionPtr* e)
         {
             // True on purpose: a call that wrote false as its default would be caught.
             bool result = true;
             InvokeTickRealtimeProbes(SomeObject(), &result, e);
             return result ? "untouched" : "written";
         },
         "untouched"},
        {"InvokeIsLightmapBakeTypeSupported",
         [](ScriptingExceptionPtr* e)
         {
             bool supported = true;
             InvokeIsLightmapBakeTypeSupported(1, &supported, e);
             return supported ? "untouched" : "written";
         },
         "untouched"},
        {"InvokeAnalyticsSessionStateChanged",
         [](ScriptingExceptionPtr* e)
         {
             InvokeAnalyticsSessionStateChanged(1, 2, 3, true, e);
             return "";
         },
         ""},
        {"InvokeClearManagedSubsystemDescriptors",
         [](ScriptingExceptionPtr* e)
         {
             InvokeClearManagedSubsystemDescriptors(e);
             return "";
         },
         ""},
    };
    // Built first: the builds report the missing rows.
    GetIMGUIScriptingClasses();
    // The loop's recorders are made after these builds, so the reports aren't counted against the
    // calls.
    GetVuruzAnalyticsScriptingClasses();
    GetXRScriptingClasses();
    for (const ThrowingCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        TestLogRecorder log;
        // Starts as a non-null object, so finding null afterwards proves that the call cleared the
        // slot.
        ScriptingExceptionPtr exception = SomeObject();
        EXPECT_EQ(c.defaultResult, c.call(&exception));
        EXPECT_EQ(nullptr, exception);
        // Without a slot a missing method is still silent: the one recorder covers both calls and
        // must be empty.
        EXPECT_EQ(c.defaultResult, c.call(nullptr));
        EXPECT_EQ(0u, log.Entries().size());
    }
    EXPECT_EQ(std::vector<std::string>{}, s_Calls);
}
} // namespace
