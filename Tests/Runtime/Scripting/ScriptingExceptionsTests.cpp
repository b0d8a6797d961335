/*
 * Checks how native code builds, raises, formats and logs managed exceptions, and how managed
 * stack traces end up in log entries. The fixture creates a manager before each test and destroys
 * it afterwards, since class lookup and managed calls go through it. An exception comes either
 * straight from a Create function or from CallThrowing, which runs a managed method with logging
 * off and hands back what it threw. ClassName and Message then read that object back as text.
 * Tests about logging open a CapturedLogRecords before the calls they check, because it sees just
 * what is posted while it exists.
 */
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include "Platform/VO2ROD/CorlibTypes.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Scripting/ScriptingExceptionLogging.h"
#include "Runtime/Scripting/ScriptingExceptions.h"
#include "Runtime/Scripting/ScriptingInvocation.h"
#include "Runtime/Scripting/ScriptingObjectConstruction.h"
#include "Runtime/ScriptingBackend/ScriptingStrings.h"
#include "Runtime/Utilities/FileUtilities.h"
#include "Tests/Runtime/Scripting/CapturedLogRecords.h"
#include "Tests/Runtime/Scripting/ScriptingTestClasses.h"
#include "Tests/Runtime/Scripting/ScriptingTestRuntime.h"

namespace
{
class ScriptingExceptions : public ::testing::Test
{
protected:
    // The two lists run in parallel, one type value per assembly name, so a name added to the
    // first needs a value in the second. The fatal asserts stop a test here when the runtime or
    // the manager can't be made, before any managed class is touched.
    void SetUp() override
    {
        ASSERT_TRUE(EnsureScriptingTestRuntime());
        ASSERT_NE(nullptr, CreateTestMonoManager(
                               {"VuruzEngine.dll", "VuruzEngine.CoreModule.dll", VUZ_SCRIPTING_TEST_IMAGE}, {0, 2, 0}));
    }
    void TearDown() override { DestroyTestMonoManager(); }

    // Joins namespace and name with a dot, so a class in the empty namespace would come out with a
    // leading dot, as in ".Name". The object must not be null.
    static std::string ClassName(ScriptingObjectPtr object)
    {
        ScriptingClassPtr klass = scripting_object_get_class(object);
        return std::string(scripting_class_get_namespace(klass)) + "." + scripting_class_get_name(klass);
    }
    // Reads the _message field straight through a cast and runs no managed getter. The pointer
    // must therefore be a non-null object laid out as System_Exception.
    static std::string Message(ScriptingExceptionPtr exception)
    {
        return ScriptingStringToCppString(reinterpret_cast<System_Exception*>(exception)->_message).c_str();
    }
    // Runs a method of ScriptingTests.Calls and returns its exception, or null if it did not
    // throw. A null text means that no argument is added at all, which suits a method without
    // parameters; it does not pass a null string.
    static ScriptingExceptionPtr CallThrowing(const char* method, const char* text)
    {
        ScriptingInvocation invocation(VO2ROD_CLASS(ScriptingTests_Calls), method);
        if (text != nullptr)
            invocation.AddString(text);
        // With logging off the exception goes to the slot alone, so a recorder opened later by the
        // test starts from an empty log.
        invocation.SetLogException(false);
        ScriptingExceptionPtr exception = nullptr;
        invocation.Invoke(&exception);
        return exception;
    }
};

// CreateManagedException takes a va_list, so this variadic wrapper lets the table below call it
// with plain arguments. The list is closed only after the call has used it.
ScriptingExceptionPtr CreateManaged(const char* namespaze, const char* name, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    ScriptingExceptionPtr exception = CreateManagedException(namespaze, name, format, args);
    va_end(args);
    return exception;
}
} // namespace

TEST_F(ScriptingExceptions, CreateFormsMakeTheirClassWithTheFormattedMessage)
{
    // The exceptions are created while this table is initialised, before the loop runs. Each row
    // holds the full class name and the text after formatting: "bad %d" with 7 must read back as
    // "bad 7", and the form without a format must leave an empty message.
    const struct
    {
        ScriptingExceptionPtr exception;
        const char* className;
        const char* message;
    } cases[] = {
        {CreateArgumentException("bad %d", 7), "System.ArgumentException", "bad 7"},
        {CreateNullReferenceException(), "System.NullReferenceException", ""},
        {CreateNullReferenceExceptionFormat("no %s", "target"), "System.NullReferenceException", "no target"},
        {CreateInvalidOperationException("state %s", "off"), "System.InvalidOperationException", "state off"},
        {CreateIndexOutOfRangeException("index %d", 12), "System.IndexOutOfRangeException", "index 12"},
        {CreateManaged("System", "NotSupportedException", "%s!", "nope"), "System.NotSupportedException", "nope!"},
        {CreateVuruzExceptionFormat("engine %d", 3), "VuruzEngine.VuruzException", "engine 3"},
    };
    for (const auto& c : cases)
    {
        ASSERT_NE(nullptr, c.exception) << c.className;
        EXPECT_EQ(c.className, ClassName(c.exception));
        EXPECT_EQ(c.message, Message(c.exception)) << c.className;
    }
    // Kept out of the table because the given text is a parameter name: it is looked for in
    // m_paramName, not in _message.
    ScriptingExceptionPtr argumentNull = CreateArgumentNullException("_vuruz_self");
    ASSERT_NE(nullptr, argumentNull);
    EXPECT_EQ("System.ArgumentNullException", ClassName(argumentNull));
    EXPECT_EQ("_vuruz_self", std::string(ScriptingStringToCppString(
                                             reinterpret_cast<System_ArgumentException*>(argumentNull)->m_paramName)
                                             .c_str()));
}

TEST_F(ScriptingExceptions, MessagesAreCutAt5119Characters)
{
    // 6000 characters lie well over the limit, so the result must be the first 5119 of them, with
    // the last 881 gone.
    const std::string longText(6000, 'x');
    ScriptingExceptionPtr exception = CreateArgumentException("%s", longText.c_str());
    EXPECT_EQ(std::string(5119, 'x'), Message(exception));
    // A text of exactly 5119 characters must pass whole, which pins the limit from the other side:
    // a cut one character earlier would fail here.
    const std::string exact(5119, 'y');
    EXPECT_EQ(exact, Message(CreateInvalidOperationException("%s", exact.c_str())));
}

TEST_F(ScriptingExceptions, WithoutTheCoreModuleAnEngineExceptionIsASystemException)
{
    // Takes the place of the fixture's manager with one that lists the test image alone.
    // VuruzEngine.VuruzException can't be found then, and the message must survive the change of
    // class.
    ASSERT_NE(nullptr, CreateTestMonoManager({VUZ_SCRIPTING_TEST_IMAGE}, {0}));
    ScriptingExceptionPtr exception = CreateVuruzExceptionFormat("lost %s", "module");
    ASSERT_NE(nullptr, exception);
    EXPECT_EQ("System.Exception", ClassName(exception));
    EXPECT_EQ("lost module", Message(exception));
    // Only the exact listed name counts.
    ASSERT_NE(nullptr, CreateTestMonoManager({"VuruzEngine.CoreModule"}, {0}));
    EXPECT_EQ("System.Exception", ClassName(CreateVuruzExceptionFormat("x")));
}

TEST_F(ScriptingExceptions, RaiseFormsReachTheManagedCaller)
{
    // The managed method gets "input" and the exception comes back as "bad input", so the
    // formatted text has to survive the way from native code through the managed caller to the
    // slot.
    ScriptingExceptionPtr argument = CallThrowing("RaiseArgument", "input");
    ASSERT_NE(nullptr, argument);
    EXPECT_EQ("System.ArgumentException", ClassName(argument));
    EXPECT_EQ("bad input", Message(argument));
    ScriptingExceptionPtr null = CallThrowing("RaiseNull", nullptr);
    ASSERT_NE(nullptr, null);
    EXPECT_EQ("System.NullReferenceException", ClassName(null));
    EXPECT_EQ("", Message(null));
}

TEST_F(ScriptingExceptions, APrefixGoesBeforeTheMessageAndTheFlagReachesTheRecord)
{
    ScriptingExceptionPtr exception = CallThrowing("Throw", "redirect loop");
    ASSERT_NE(nullptr, exception);
    // Opened after CallThrowing, so the records below stem from the three LogScriptingException
    // calls alone.
    CapturedLogRecords log;
    LogScriptingException(exception, 0, "VuruzWebRequest redirect failed: ");
    LogScriptingException(exception, 99);
    // Without the flag the entry never reaches the log callbacks (the recorder is one).
    LogScriptingException(exception, 5, nullptr, false);
    // Three calls, two records: the call with instance ID 5 passes false and must be absent, which
    // leaves ID 0 at index 0 and ID 99 at index 1.
    ASSERT_EQ(2u, log.Records().size());
    EXPECT_EQ("VuruzWebRequest redirect failed: InvalidOperationException: redirect loop", log.Records()[0].message);
    EXPECT_EQ(0, log.Records()[0].instanceID);
    EXPECT_EQ("InvalidOperationException: redirect loop", log.Records()[1].message);
    EXPECT_EQ(99, log.Records()[1].instanceID);
    // The prefix changes the message only. The extra text stays the bare class name, without
    // namespace or prefix, in both records.
    for (const CapturedLogRecords::Record& record : log.Records())
    {
        EXPECT_EQ("InvalidOperationException", record.extraText);
        EXPECT_EQ(kManagedExceptionLogMode, record.mode);
    }
}

TEST_F(ScriptingExceptions, ExceptionTextCarriesTheRawAndThePostprocessedTrace)
{
    ScriptingExceptionPtr exception = CallThrowing("Throw", "text");
    ScriptingExceptionText text;
    ExceptionToLogText(exception, text);
    EXPECT_EQ("InvalidOperationException: text", text.message);
    // The raw trace is searched for the throwing method instead of being compared whole, as the
    // rest of its text depends on the runtime.
    EXPECT_NE(std::string::npos, text.rawStackTrace.find("ScriptingTests.Calls.Throw"));
    EXPECT_FALSE(text.stackTrace.empty());
    EXPECT_EQ(0, text.errorNum);
    // An exception brings no native source position, so the file is this fixed text and the line
    // is -1, not 0.
    EXPECT_EQ("currently not available on vo2rod", text.file);
    EXPECT_EQ(-1, text.line);
}

TEST_F(ScriptingExceptions, PostprocessingStripsTheProjectFolder)
{
    // The manager handed the current directory with a '/' to the managed side at start-up.
    const core::string folder = GetCurrentDirectory();
    ASSERT_FALSE(folder.empty());
    // The path is built from the real current directory, so the test holds wherever it is run. Two
    // leading spaces, "at " and the folder with its '/' have to go; the line number and the final
    // newline have to stay.
    const std::string trace = std::string("  at Game.Player.Jump () in ") + folder.c_str() + "/Assets/Player.cs:12\n";
    // The starting text shows that the output is replaced, not appended to.
    core::string output("untouched");
    PostprocessStackTrace(trace.c_str(), output);
    // Trimmed, without the runtime's frame prefix, and relative to the project folder.
    EXPECT_EQ("Game.Player.Jump () in Assets/Player.cs:12\n", std::string(output.c_str()));
}

TEST_F(ScriptingExceptions, LogMessagesFromManagedCodeGetItsStackTrace)
{
    // One plain error, one that may lose its line number and one that asks for no trace; the
    // branches below choose the expectation from the bits of the mode.
    const int32_t modes[] = {kLogModeError, kLogModeError | kLogModeMayIgnoreLineNumber,
                             kLogModeError | kLogModeDontExtractStacktrace};
    for (int32_t mode : modes)
    {
        // A new recorder for each mode keeps the count at one per round and index 0 on the current
        // message.
        CapturedLogRecords log;
        ScriptingInvocation invocation(VO2ROD_CLASS(ScriptingTests_Calls), "LogFromManaged");
        invocation.AddString("from script");
        invocation.AddInt(mode);
        invocation.Invoke();
        ASSERT_EQ(1u, log.Records().size()) << mode;
        const CapturedLogRecords::Record& record = log.Records()[0];
        EXPECT_EQ("from script", record.message);
        if ((mode & kLogModeDontExtractStacktrace) != 0)
        {
            EXPECT_EQ("", record.stacktrace);
            // Without a trace the searches below would find nothing and fail, so this mode ends
            // here.
            continue;
        }
        EXPECT_NE(std::string::npos, record.stacktrace.find("ScriptingTests.Calls.LogFromManaged"))
            << record.stacktrace;
        // The frames of the helper that collects the trace must not show up in it.
        EXPECT_EQ(std::string::npos, record.stacktrace.find("StackTraceUtility")) << record.stacktrace;
        const bool hasLine = record.stacktrace.find("[Native/Source.cpp line 77]") != std::string::npos;
        EXPECT_EQ((mode & kLogModeMayIgnoreLineNumber) == 0, hasLine) << record.stacktrace;
        EXPECT_NE(std::string::npos, record.strippedStacktrace.find("ScriptingTests.Calls.LogFromManaged"));
    }
}

TEST_F(ScriptingExceptions, AThreadThatWasNeverAttachedGetsNoManagedTrace)
{
    core::string stripped;
    core::string raw;
    // The lambda writes to both strings by reference. The join on the temporary thread finishes
    // before they are read, so there is no race and they outlive the thread.
    std::thread(
        [&]
        {
            core::string file("f.cpp");
            int32_t line = 3;
            ExtractManagedStackTraceForLog(core::string("m"), stripped, raw, 0, file, line, kLogModeError, 0);
        })
        .join();
    EXPECT_TRUE(raw.empty());
    EXPECT_TRUE(stripped.empty());
}

TEST_F(ScriptingExceptions, AThrowingConstructorIsLoggedAndTheObjectStillReturned)
{
    CapturedLogRecords log;
    // The exception does not reach this caller: the object comes back non-null even though its
    // constructor threw, and the failure shows only in the log.
    ScriptingObjectPtr object = NewObjectLoggingException(VO2ROD_CLASS(ScriptingTests_Fragile));
    ASSERT_NE(nullptr, object);
    EXPECT_EQ(1, reinterpret_cast<ScriptingTests_Fragile*>(object)->constructed);
    ASSERT_EQ(1u, log.Records().size());
    EXPECT_EQ("InvalidOperationException: fragile", log.Records()[0].message);
    EXPECT_EQ(0, log.Records()[0].instanceID);
    // Running it again: the second run does not throw, the third does.
    scripting_object_invoke_default_ctor(object);
    EXPECT_EQ(1u, log.Records().size());
    // Runs one and three throw and run two does not, so the log grows from 1 to 2 here. The
    // counter still reaches 3, as it also counts the runs that throw.
    scripting_object_invoke_default_ctor(object);
    EXPECT_EQ(2u, log.Records().size());
    EXPECT_EQ(3, reinterpret_cast<ScriptingTests_Fragile*>(object)->constructed);
    // A null object is accepted and posts nothing, so the count stays at 2.
    scripting_object_invoke_default_ctor(nullptr);
    EXPECT_EQ(2u, log.Records().size());
}
