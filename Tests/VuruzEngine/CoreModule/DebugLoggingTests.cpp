/*
 * Tests script logging from the managed call to the record the engine's log receives, and the
 * console writer next to it. Most tests hold a CapturedLogRecords, call a Debug, Logger or
 * unhandled-exception entry point, and compare the captured message, mode, place and exception
 * class. The default logger's filter and switch outlive a test, so the fixture puts both back at
 * the end. Console prints are caught through the print hook, which ConsolePrints holds while it
 * lives. Raised turns a managed exception into its class name, so that faults can be compared as
 * text.
 */
#include <gtest/gtest.h>
#include <cstdarg>
#include <cstdio>
#include <functional>
#include <vector>
#include <string>
#include <thread>
#include "Platform/VO2ROD/CorlibCollections.h"
#include "Platform/VO2ROD/ManagedException.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Runtime/Export/Core/DiagnosticsUtilsBindings.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Tests/Runtime/Mono/BehaviourTestFixture.h"
#include "Tests/Runtime/Scripting/CapturedLogRecords.h"
#include "Tests/VuruzEngine/CoreModule/CoreModuleTestRuntime.h"
#include "Tests/VuruzEngine/CoreModule/LoggingTestClasses.h"
#include "VuruzEngine/CoreModule/Debug.h"
#include "VuruzEngine/CoreModule/Logger.h"
#include "VuruzEngine/CoreModule/StackTraceUtility.h"
#include "VuruzEngine/CoreModule/VuruzLogWriter.h"

namespace
{
// The logging calls take a plain object. The pointer can be reinterpreted because a managed string
// begins with its object header.
ScriptingObject* Text(const char* text)
{
    return reinterpret_cast<ScriptingObject*>(scripting_string_new(text));
}

ScriptingString* String(const char* text)
{
    return scripting_string_new(text);
}

// Fills the object array of a format call in list order, so the first item lands at index 0, the
// one "{0}" refers to.
ScriptingArray* Args(std::initializer_list<ScriptingObject*> items)
{
    ScriptingArray* array = vo2rod_collections::NewArray<ScriptingObject*>(static_cast<int32_t>(items.size()));
    ScriptingObject** elements = vo2rod_collections::Elements<ScriptingObject*>(array);
    for (ScriptingObject* item : items)
        *elements++ = item;
    return array;
}

// Gives the bare class name without its namespace, so callers compare with "FormatException", not
// "System.FormatException".
std::string ClassNameOf(ScriptingObject* object)
{
    return scripting_class_get_name(scripting_object_get_class(object));
}

// The class name of the managed exception the call raised, empty when it returned.
std::string Raised(const std::function<void()>& call)
{
    // Only ManagedException is caught here; another kind of C++ exception leaves the helper
    // instead of being taken for a normal return.
    try
    {
        call();
    }
    catch (const ManagedException& thrown)
    {
        return ClassNameOf(thrown.GetException());
    }
    return "";
}

// Every console print while it lives, one entry per print, kept off the output.
class ConsolePrints
{
public:
    // The list is static and may still hold the prints of an earlier instance, so it is emptied
    // before the hook can add to it.
    ConsolePrints()
    {
        s_Prints.clear();
        SetPrintHook(&Hook);
    }
    // Sets the hook to null instead of to a former one, so two instances must not overlap: the
    // first to go would unhook the other.
    ~ConsolePrints() { SetPrintHook(nullptr); }
    const std::vector<std::string>& Prints() const { return s_Prints; }

private:
    // The hook is a plain function without an instance, which is why it writes to a static list.
    // Prints of other types are left out, so an unrelated warning can't upset the expected
    // entries.
    static bool Hook(LogType type, const char* format, va_list args)
    {
        if (type == kLogTypeDebug)
        {
            char text[256];
            // At most 255 characters and the terminator fit; a longer print is recorded cut off.
            std::vsnprintf(text, sizeof(text), format, args);
            s_Prints.push_back(text);
        }
        return false;
    }
    static inline std::vector<std::string> s_Prints;
};

VuruzEngine_Logger* DefaultLogger()
{
    return reinterpret_cast<VuruzEngine_Logger*>(Debug_GetDefaultLogger());
}

class DebugLoggingTest : public BehaviourFixture
{
protected:
    void SetUp() override
    {
        // A failed assertion returns before the base fixture is set up. googletest then skips the
        // test body but still runs TearDown.
        ASSERT_TRUE(EnsureCoreModuleTestRuntime());
        BehaviourFixture::SetUp();
    }
    void TearDown() override
    {
        // A filter of 2 drops plain logs and a disabled logger drops everything, so either one
        // left behind would make later tests see too few records.
        Logger_set_filterType(DefaultLogger(), 3);
        Logger_set_enabled(DefaultLogger(), true);
        BehaviourFixture::TearDown();
    }
};

// One row of the table below. The mode is compared as a whole word, not bit by bit, and
// withContext decides whether the record must carry the object's instance ID or 0.
struct DebugMemberCase
{
    const char* what;
    std::function<void(ScriptingObject* context)> call;
    int32_t mode;
    bool withContext;
};

// Each member at its log type, with the fixed file and line of every script log record.
TEST_F(DebugLoggingTest, EveryMemberPostsItsTypeAtTheFixedPlace)
{
    GameObject& gameObject = NewGameObject("Context");
    ScriptingObject* context = GetOrCreateScriptingWrapper(&gameObject);
    const DebugMemberCase cases[] = {
        {"Log", [](ScriptingObject*) { Debug_Log(Text("m")); }, 0x4400, false},
        {"LogFormat", [](ScriptingObject*) { Debug_LogFormat(String("{0}"), Args({Text("m")})); }, 0x4400, false},
        {"LogWarning", [](ScriptingObject*) { Debug_LogWarning(Text("m")); }, 0x4200, false},
        {"LogWarning ctx", [](ScriptingObject* c) { Debug_LogWarningWithContext(Text("m"), c); }, 0x4200, true},
        {"LogWarningFormat", [](ScriptingObject*) { Debug_LogWarningFormat(String("{0}"), Args({Text("m")})); }, 0x4200,
         false},
        {"LogWarningFormat ctx",
         [](ScriptingObject* c) { Debug_LogWarningFormatWithContext(c, String("{0}"), Args({Text("m")})); }, 0x4200,
         true},
        {"LogError", [](ScriptingObject*) { Debug_LogError(Text("m")); }, 0x4100, false},
        {"LogError ctx", [](ScriptingObject* c) { Debug_LogErrorWithContext(Text("m"), c); }, 0x4100, true},
        {"LogErrorFormat", [](ScriptingObject*) { Debug_LogErrorFormat(String("{0}"), Args({Text("m")})); }, 0x4100,
         false},
        {"LogErrorFormat ctx",
         [](ScriptingObject* c) { Debug_LogErrorFormatWithContext(c, String("{0}"), Args({Text("m")})); }, 0x4100,
         true},
        {"LogAssertion", [](ScriptingObject*) { Debug_LogAssertion(Text("m")); }, 0x204000, false},
    };
    for (const DebugMemberCase& c : cases)
    {
        // A new capture for each row, so that Records()[0] belongs to this call and not to the row
        // before.
        CapturedLogRecords log;
        c.call(context);
        // Fatal on purpose: with no record, the index below would read past the end of the list.
        ASSERT_EQ(1u, log.Records().size()) << c.what;
        const CapturedLogRecords::Record& record = log.Records()[0];
        EXPECT_EQ("m", record.message) << c.what;
        EXPECT_EQ(c.mode, record.mode) << c.what;
        EXPECT_EQ("./Runtime/Export/Debug.bindings.h", record.file) << c.what;
        EXPECT_EQ(45, record.line) << c.what;
        EXPECT_EQ(c.withContext ? gameObject.GetInstanceID() : 0, record.instanceID) << c.what;
    }
}

// The same call gives the object's instance ID in the "LogWarning ctx" row above. From another
// thread the identifier is 0, while message, file and line stay the same.
TEST_F(DebugLoggingTest, LogFromAWorkerWithAContextPostsIdentifierZero)
{
    GameObject& gameObject = NewGameObject("Context");
    ScriptingObject* context = GetOrCreateScriptingWrapper(&gameObject);
    CapturedLogRecords log;
    std::thread worker(
        [context]
        {
            // A native thread has to be attached to the domain before it creates managed objects,
            // and Text does so on the next line.
            scripting_thread_attach(scripting_domain_get());
            Debug_LogWarningWithContext(Text("from worker"), context);
        });
    // The records are read after the join, so the worker can't still be adding to them.
    worker.join();
    ASSERT_EQ(1u, log.Records().size());
    EXPECT_EQ("from worker", log.Records()[0].message);
    EXPECT_EQ(0, log.Records()[0].instanceID);
    EXPECT_EQ("./Runtime/Export/Debug.bindings.h", log.Records()[0].file);
    EXPECT_EQ(45, log.Records()[0].line);
}

TEST_F(DebugLoggingTest, FilterAndSwitchDecideWhatIsWritten)
{
    // Made once and before the captures start, then logged under three different settings.
    ScriptingObject* exception = NewTestException("InvalidOperationException", "x");
    Logger_set_filterType(DefaultLogger(), 2);
    {
        // The capture ends with its block, before the filter changes, so records of one setting
        // can't count in the next.
        CapturedLogRecords log;
        Debug_Log(Text("log"));
        Debug_LogError(Text("error"));
        Debug_LogException(exception);
        ASSERT_EQ(2u, log.Records().size()) << "Log is above the Warning filter";
        EXPECT_EQ("error", log.Records()[0].message);
        // A logged exception is recognised by its class name in extraText. Both the error and the
        // exception pass a filter of 2.
        EXPECT_EQ("InvalidOperationException", log.Records()[1].extraText);
    }
    Logger_set_filterType(DefaultLogger(), 4);
    {
        CapturedLogRecords log;
        Debug_LogError(Text("error"));
        Debug_LogException(exception);
        ASSERT_EQ(1u, log.Records().size()) << "an Exception filter passes only exceptions";
        EXPECT_EQ("InvalidOperationException", log.Records()[0].extraText);
    }
    // With the filter back at 3, errors would pass again, so the empty result below is due to the
    // switch alone.
    Logger_set_filterType(DefaultLogger(), 3);
    Logger_set_enabled(DefaultLogger(), false);
    {
        CapturedLogRecords log;
        Debug_LogError(Text("error"));
        Debug_LogException(exception);
        EXPECT_TRUE(log.Records().empty()) << "switched off, exceptions included";
    }
}

// A null message is written as the word "Null", while an object whose ToString gives null is
// written as empty text. Both still post exactly one record.
TEST_F(DebugLoggingTest, MessageTexts)
{
    struct Case
    {
        const char* what;
        std::function<void()> call;
        const char* message;
    } cases[] = {
        {"null", [] { Debug_Log(nullptr); }, "Null"},
        {"null ToString", [] { Debug_Log(scripting_object_new(VO2ROD_CLASS(LoggingTests_NullText))); }, ""},
        {"boxed number",
         []
         {
             // The number goes in as a boxed System.Int32, so "42" has to come from converting the
             // object to text.
             int32_t value = 42;
             Debug_Log(scripting_value_box(VO2ROD_CLASS(System_Int32), &value));
         },
         "42"},
        {"tag", [] { Logger_LogWarningTag(DefaultLogger(), String("Net"), Text("down")); }, "Net: down"},
    };
    for (const Case& c : cases)
    {
        CapturedLogRecords log;
        c.call();
        ASSERT_EQ(1u, log.Records().size()) << c.what;
        EXPECT_EQ(c.message, log.Records()[0].message) << c.what;
    }
}

TEST_F(DebugLoggingTest, FaultsReachTheCallerAndLogNothing)
{
    CapturedLogRecords log;
    EXPECT_EQ("ArgumentNullException", Raised([] { Debug_LogException(nullptr); }));
    // One argument fills index 0 only, so "{1}" has nothing to refer to and the formatting fails
    // before a record is posted.
    EXPECT_EQ("FormatException", Raised([] { Debug_LogFormat(String("{1}"), Args({Text("only one")})); }));
    EXPECT_TRUE(log.Records().empty());
}

TEST_F(DebugLoggingTest, ExceptionChainIsLoggedOutermostFirst)
{
    // Built from the inside out, because an exception takes its cause when it is created: "c" goes
    // into "b" and "b" into "a". Logging then walks the other way, one record per link.
    ScriptingObject* innermost = NewTestException("NullReferenceException", "c");
    ScriptingObject* inner = NewTestException("ArgumentException", "b", innermost);
    ScriptingObject* outer = NewTestException("InvalidOperationException", "a", inner);
    CapturedLogRecords log;
    UnhandledExceptionHandler_LogExceptionChain(outer);
    ASSERT_EQ(3u, log.Records().size());
    EXPECT_EQ("InvalidOperationException", log.Records()[0].extraText);
    EXPECT_EQ("ArgumentException", log.Records()[1].extraText);
    EXPECT_EQ("NullReferenceException", log.Records()[2].extraText);
}

// A worker's unhandled exception is logged and kept for the crash report; the process goes on.
TEST_F(DebugLoggingTest, UnhandledExceptionOnAWorkerIsReported)
{
    // Drops a report an earlier test may have left, so that the one read below must come from this
    // worker.
    ClearReportedManagedException();
    ScriptingObject* exception =
        NewTestException("InvalidOperationException", "worker fault", NewTestException("ArgumentException", "cause"));
    // The worker gets a handle instead of the bare pointer. The handle keeps the exception alive
    // while the thread starts, without relying on the collector seeing the lambda's captures.
    const uint32_t handle = scripting_gchandle_new(exception, false);
    CapturedLogRecords log;
    std::thread worker(
        [handle]
        {
            scripting_thread_attach(scripting_domain_get());
            UnhandledExceptionHandler_OnUnhandledException(nullptr, scripting_gchandle_get_target(handle));
        });
    worker.join();
    // Must come after the join, since the worker looks up the exception through this handle.
    scripting_gchandle_free(handle);
    ASSERT_EQ(2u, log.Records().size()) << "the chain";
    ReportedManagedException report;
    ASSERT_TRUE(GetReportedManagedException(report));
    // The report describes the outer exception, not its cause, and unlike extraText its type name
    // includes the namespace.
    EXPECT_EQ("System.InvalidOperationException", std::string(report.type.c_str()));
    EXPECT_EQ("worker fault", std::string(report.message.c_str()));
    EXPECT_FALSE(report.onMainThread);
    // The report outlives the test, so it is cleared again for those that follow.
    ClearReportedManagedException();
}
// Every write becomes a print of its own: three characters make three entries, a whole string
// makes one, and a null string makes none.
TEST_F(DebugLoggingTest, ConsoleWritesGoToTheEngineOneByOne)
{
    ConsolePrints console;
    for (char c : std::string("abc"))
        VuruzLogWriter_WriteChar(nullptr, static_cast<uint16_t>(c));
    VuruzLogWriter_WriteString(nullptr, String("line\n"));
    VuruzLogWriter_WriteString(nullptr, nullptr);
    // The array holds w, x, y, z. Start 1 and count 2 select x and y, which arrive as the single
    // print "xy".
    ScriptingArray* chars = vo2rod_collections::NewArray<uint16_t>(4);
    for (int i = 0; i < 4; ++i)
        vo2rod_collections::Elements<uint16_t>(chars)[i] = static_cast<uint16_t>('w' + i);
    VuruzLogWriter_WriteChars(nullptr, chars, 1, 2);
    EXPECT_EQ((std::vector<std::string>{"a", "b", "c", "line\n", "xy"}), console.Prints())
        << "no buffering, null skipped";
    // Start 3 plus count 2 reaches 5, past the array's length of 4, so the range is refused with
    // an exception.
    EXPECT_EQ("ArgumentOutOfRangeException", Raised([chars] { VuruzLogWriter_WriteChars(nullptr, chars, 3, 2); }));
}
} // namespace
