#include <gtest/gtest.h>
#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>
#include "Platform/VO2ROD/CorlibTypes.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Scripting/ScriptingExceptionLogging.h"
#include "Runtime/Scripting/ScriptingInvocation.h"
#include "Tests/Runtime/Scripting/CapturedLogRecords.h"
#include "Tests/Runtime/Scripting/ScriptingTestRuntime.h"

// A core module whose stack-trace helpers throw for every input, so every attempt to turn an
// exception into text throws another one.
namespace
{
struct Broken_StackTraceUtility
{
    ScriptingObject header;
};
// Gives VuruzEngine.dll, which SetUp loads by name, a class of its own without any methods.
struct Broken_Facade
{
    ScriptingObject header;
};
struct Broken_Thrower
{
    ScriptingObject header;
};

// Being noreturn, it lets the string-returning helpers below end without a return statement. The
// exception class matters: kCouldNotExtract and the expected records spell out
// NotSupportedException.
[[noreturn]] void ThrowHelperBroken()
{
    scripting_raise_exception(
        scripting_exception_from_name_msg(scripting_get_corlib(), "System", "NotSupportedException", "helper broken"));
}

ScriptingString* Broken_ExtractStackTrace()
{
    ThrowHelperBroken();
}
ScriptingString* Broken_PostprocessStacktrace(ScriptingString*, bool)
{
    ThrowHelperBroken();
}
// Throws before either out string is written, so its caller has no text to work with.
void Broken_ExtractStringFromExceptionInternal(ScriptingObject*, ScriptingString**, ScriptingString**)
{
    ThrowHelperBroken();
}
void Broken_SetProjectFolder(ScriptingString*)
{
    ThrowHelperBroken();
}

// Throws a different class than the helpers do, so the records show which exception came from the
// script and which from a helper.
void Thrower_Throw()
{
    scripting_raise_exception(
        scripting_exception_from_name_msg(scripting_get_corlib(), "System", "InvalidOperationException", "original"));
}
} // namespace

VO2ROD_CLASS_BEGIN(Broken_StackTraceUtility, "VuruzEngine.CoreModule.dll", "VuruzEngine", "StackTraceUtility",
                   VO2ROD_DEF(System_Object), kTypeAttrPublic | kTypeAttrSealed | kTypeAttrAbstract)
    VO2ROD_METHOD("ExtractStackTrace", Broken_ExtractStackTrace, "System.String", "", kMethodAttrPublic | kMethodAttrStatic);
    VO2ROD_METHOD("PostprocessStacktrace", Broken_PostprocessStacktrace, "System.String", "System.String,System.Boolean",
                  kMethodAttrPrivate | kMethodAttrStatic);
    VO2ROD_METHOD("ExtractStringFromExceptionInternal", Broken_ExtractStringFromExceptionInternal, "System.Void",
                  "System.Object,out System.String&,out System.String&", kMethodAttrPrivate | kMethodAttrStatic);
    VO2ROD_METHOD("SetProjectFolder", Broken_SetProjectFolder, "System.Void", "System.String",
                  kMethodAttrPrivate | kMethodAttrStatic);
VO2ROD_CLASS_END()

VO2ROD_CLASS_BEGIN(Broken_Facade, "VuruzEngine.dll", "", "<Module>", VO2ROD_DEF(System_Object), kTypeAttrNotPublic)
VO2ROD_CLASS_END()

VO2ROD_CLASS_BEGIN(Broken_Thrower, "BrokenTests.dll", "BrokenTests", "Thrower", VO2ROD_DEF(System_Object),
                   kTypeAttrPublic)
    VO2ROD_METHOD("Throw", Thrower_Throw, "System.Void", "", kMethodAttrPublic | kMethodAttrStatic);
VO2ROD_CLASS_END()

namespace
{
// Global because the print hook is a plain function and cannot carry state; SetUp empties it for
// each test.
std::vector<std::string> s_ConsoleLines;

// Debug lines are stored and answered with false. Other types return true before args is read. A
// line longer than 511 characters is cut, and vsnprintf still terminates it.
bool CaptureConsole(LogType type, const char* format, va_list args)
{
    if (type != kLogTypeDebug)
        return true;
    char line[512];
    std::vsnprintf(line, sizeof(line), format, args);
    s_ConsoleLines.push_back(line);
    return false;
}

const char* const kCouldNotExtract =
    "Couldn't extract exception string from exception (another exception of class 'NotSupportedException' was "
    "thrown while processing the stack trace)";

class ThrowingStackTraces : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(EnsureScriptingTestRuntime());
        // Its after-load calls SetProjectFolder, which throws too: the manager still comes up.
        ASSERT_NE(nullptr, CreateTestMonoManager({"VuruzEngine.dll", "VuruzEngine.CoreModule.dll", "BrokenTests.dll"},
                                                 {0, 2, 0}));
        // Cleared and hooked after the manager is up, so lines printed while the assemblies load
        // do not count towards a test.
        s_ConsoleLines.clear();
        SetPrintHook(&CaptureConsole);
    }
    void TearDown() override
    {
        // The hook comes off first, so output from the manager's shutdown no longer reaches
        // CaptureConsole.
        SetPrintHook(nullptr);
        DestroyTestMonoManager();
    }
};

struct ExpectedRecord
{
    std::string message;
    std::string extraText;
    int32_t mode;
};

// Compares the records in order. The size check is fatal and guards the indexing, but it leaves
// only this helper; the calling test runs on.
void ExpectRecords(const CapturedLogRecords& log, const std::vector<ExpectedRecord>& expected)
{
    ASSERT_EQ(expected.size(), log.Records().size());
    for (size_t i = 0; i < expected.size(); ++i)
    {
        EXPECT_EQ(expected[i].message, log.Records()[i].message) << i;
        EXPECT_EQ(expected[i].extraText, log.Records()[i].extraText) << i;
        // The expected mode is a mask: its bits must be set, and further bits in the record are
        // accepted.
        EXPECT_EQ(expected[i].mode, log.Records()[i].mode & expected[i].mode) << i;
    }
}
} // namespace

// The helper's own exception is logged one level down without calling the helpers again; the
// original is then logged with empty texts after the error line.
TEST_F(ThrowingStackTraces, AnExceptionIsLoggedWithoutRecursingThroughTheHelpers)
{
    CapturedLogRecords log;
    ScriptingInvocation invocation(scripting_class_get_method_from_name(
        scripting_class_from_name(scripting_assembly_get_image(scripting_domain_assembly_open(
                                      scripting_domain_get(), "BrokenTests.dll")),
                                  "BrokenTests", "Thrower"),
        "Throw", 0));
    // Invoke catches the script's exception, logs it and returns null, so nothing is thrown into
    // the test.
    EXPECT_EQ(nullptr, invocation.Invoke());
    ExpectRecords(log, {{"", "NotSupportedException", kManagedExceptionLogMode},
                        {kCouldNotExtract, "", kLogModeError},
                        {"", "InvalidOperationException", kManagedExceptionLogMode}});
    // The nested logging raised the depth; it has to be back at zero, or later exceptions would be
    // logged as if they were nested.
    EXPECT_EQ(0, GetScriptingExceptionLogDepth());
}

TEST_F(ThrowingStackTraces, AThrowingPostprocessLeavesTheTraceAsItWas)
{
    CapturedLogRecords log;
    // Filled beforehand, so the test can tell an untouched output from one that was emptied or
    // overwritten.
    core::string output("kept");
    PostprocessStackTrace("  at Some.Frame ()\n", output);
    EXPECT_EQ(std::string("kept"), output.c_str());
    // The error line's own trace cannot be extracted either.
    EXPECT_EQ((std::vector<std::string>{"Failed to extract vo2rod stacktrace from Log message\n",
                                        "Failed to postprocess stacktrace\n"}),
              s_ConsoleLines);
    // Two exceptions stand behind the three records. Postprocessing throws the first; turning that
    // into text throws a second, which is logged first with empty texts. The error line follows,
    // and the postprocess exception comes last.
    ExpectRecords(log, {{"", "NotSupportedException", kManagedExceptionLogMode},
                        {kCouldNotExtract, "", kLogModeError},
                        {"", "NotSupportedException", kManagedExceptionLogMode}});
}

TEST_F(ThrowingStackTraces, ALogMessageStillPostsWhenTheTraceCannotBeExtracted)
{
    CapturedLogRecords log;
    // The failed extraction is reported on the console, not in the log. That keeps the log at one
    // record, with its message intact and an empty trace.
    ErrorString("plain error");
    ASSERT_EQ(1u, log.Records().size());
    EXPECT_EQ("plain error", log.Records()[0].message);
    EXPECT_EQ("", log.Records()[0].stacktrace);
    EXPECT_EQ(std::vector<std::string>{"Failed to extract vo2rod stacktrace from Log message\n"}, s_ConsoleLines);
}
