/*
 * Tests the text helpers that turn managed exceptions and raw stack traces into log text. The
 * calls go through ScriptingInvocation on methods found in the core scripting classes, with small
 * wrappers converting strings on the way in and out. The project folder is a static field that
 * affects how paths are shortened, so the fixture saves it and restores it, and tests that depend
 * on it set it first.
 */
#include <gtest/gtest.h>
#include <string>
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Runtime/Scripting/CoreScriptingClasses.h"
#include "Runtime/Scripting/ScriptingInvocation.h"
#include "Tests/Runtime/Mono/BehaviourTestFixture.h"
#include "Tests/VuruzEngine/CoreModule/CoreModuleTestRuntime.h"
#include "Tests/VuruzEngine/CoreModule/LoggingTestClasses.h"
#include "VuruzEngine/CoreModule/StackTraceUtility.h"

namespace
{
// The engine reaches these by name, as it does when it logs.
class StackTraceTextTest : public BehaviourFixture
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(EnsureCoreModuleTestRuntime());
        BehaviourFixture::SetUp();
        // Saved as the managed string itself, so TearDown can put back the same value, null
        // included, without the setter's changes to the text.
        m_Folder = VO2ROD_STATICS(VuruzEngine_StackTraceUtility)->projectFolder;
    }
    void TearDown() override
    {
        VO2ROD_STATICS(VuruzEngine_StackTraceUtility)->projectFolder = m_Folder;
        BehaviourFixture::TearDown();
    }
    static void SetProjectFolder(const char* folder)
    {
        ScriptingInvocation invocation(GetCoreScriptingClasses().stackTraceUtility_SetProjectFolder);
        invocation.AddString(folder);
        invocation.Invoke();
    }
    static std::string Postprocess(const char* trace, bool strip)
    {
        ScriptingInvocation invocation(GetCoreScriptingClasses().stackTraceUtility_PostprocessStacktrace);
        // A null trace is passed on as a null managed string, so that the helper's own handling of
        // null is what gets tested.
        if (trace != nullptr)
            invocation.AddString(trace);
        else
            invocation.AddManagedString(nullptr);
        invocation.AddBoolean(strip);
        return scripting_string_to_utf8(invocation.InvokeReturningString());
    }
    // Message and trace, or the class of the exception the helper raised.
    static std::string Extract(ScriptingObject* exception, std::string& trace)
    {
        ScriptingStringPtr message = nullptr;
        ScriptingStringPtr stackTrace = nullptr;
        ScriptingInvocation invocation(GetCoreScriptingClasses().stackTraceUtility_ExtractStringFromExceptionInternal);
        invocation.AddObject(exception);
        invocation.AddOutArgument(&message);
        invocation.AddOutArgument(&stackTrace);
        // Some tests expect the helper to raise. The exception is received through the pointer
        // below, and logging it as well is switched off.
        invocation.SetLogException(false);
        ScriptingExceptionPtr raised = nullptr;
        invocation.Invoke(&raised);
        // After a raise the out strings are not read, and the caller's trace keeps its old
        // content.
        if (raised != nullptr)
            return std::string("raised ") + scripting_class_get_name(scripting_object_get_class(raised));
        trace = scripting_string_to_utf8(stackTrace);
        return scripting_string_to_utf8(message);
    }
    // An exception object that was never thrown has no trace of its own, so one is written
    // directly into its field. This relies on the object really being a System_Exception, as the
    // cast is unchecked.
    static ScriptingObject* WithTrace(ScriptingObject* exception, const char* trace)
    {
        reinterpret_cast<System_Exception*>(exception)->_stackTraceString = scripting_string_new(trace);
        return exception;
    }

    ScriptingString* m_Folder = nullptr;
};

TEST_F(StackTraceTextTest, InnerExceptionGivesTheMessageAndARethrowLine)
{
    ScriptingObject* inner = WithTrace(NewTestException("ArgumentException", "bad value"), "  at Game.Inner ()");
    ScriptingObject* outer =
        WithTrace(NewTestException("InvalidOperationException", "failed", inner), "  at Game.Outer ()");
    std::string trace;
    // The message comes from the innermost exception, although the outer one was passed in.
    EXPECT_EQ("ArgumentException: bad value", Extract(outer, trace));
    // The traces run from the inside out, with the outer exception's line between them. Only the
    // start is compared, since more text may follow; the "  at " prefixes are still there because
    // this helper does not postprocess.
    EXPECT_EQ(0u, trace.find("  at Game.Inner ()\nRethrow as InvalidOperationException: failed\n  at Game.Outer ()\n"))
        << trace;
}

TEST_F(StackTraceTextTest, ExceptionLinesAndArgumentFaults)
{
    std::string trace;
    EXPECT_EQ("InvalidOperationException", Extract(NewTestException("InvalidOperationException", "   "), trace))
        << "a blank message leaves the type name alone";
    EXPECT_EQ("raised ArgumentException", Extract(nullptr, trace));
    // A managed object that is no exception is refused in the same way as null.
    EXPECT_EQ("raised ArgumentException",
              Extract(reinterpret_cast<ScriptingObject*>(scripting_string_new("x")), trace));
}

TEST_F(StackTraceTextTest, PostprocessingCases)
{
    // An empty folder keeps path shortening out of these cases, whatever an earlier test or the
    // engine had set.
    SetProjectFolder("");
    struct Case
    {
        const char* trace;
        bool strip;
        // With strip on, System.A is dropped and System.B, the last of its run, stays; with strip
        // off both stay, and so does the place line. The leading "at", the offset and the unknown
        // file name are cut either way they appear here, the runtime wrapper's line vanishes, and
        // blank input gives an empty string.
        const char* expected;
    } cases[] = {
        {nullptr, true, ""},
        {"\n   \n\t\n", true, ""},
        {"  at Game.Player.Jump ()\n  at Game.Player.Update ()", true, "Game.Player.Jump ()\nGame.Player.Update ()\n"},
        // A run of system frames keeps its last line; the log's own place line goes.
        {"  at System.A ()\n  at System.B ()\n  at Game.C ()\n[Game.cs line 3]", true, "System.B ()\nGame.C ()\n"},
        {"  at System.A ()\n  at System.B ()\n  at Game.C ()\n[Game.cs line 3]", false,
         "System.A ()\nSystem.B ()\nGame.C ()\n[Game.cs line 3]\n"},
        {"  at Game.D () [0x0001c] in <filename unknown>:0\n  at (wrapper runtime-invoke) Game.E ()", true,
         "Game.D ()\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, Postprocess(c.trace, c.strip)) << (c.trace != nullptr ? c.trace : "null");
}

TEST_F(StackTraceTextTest, PathsUnderTheProjectFolderBecomeRelative)
{
    SetProjectFolder("C:\\Work\\Game\\");
    // The folder is stored with forward slashes, so a trace's path has to be converted the same
    // way before the two can match.
    EXPECT_EQ("C:/Work/Game/", scripting_string_to_utf8(VO2ROD_STATICS(VuruzEngine_StackTraceUtility)->projectFolder));
    // Once converted, the path loses its "C:/Work/Game/" start and keeps the rest with the line
    // number, giving Assets/F.cs:4.
    EXPECT_EQ("Game.F () in Assets/F.cs:4\n", Postprocess("  at Game.F () in C:\\Work\\Game\\Assets\\F.cs:4", true));
}

TEST_F(StackTraceTextTest, ExtractedStackNamesTheCallersNotItself)
{
    ScriptingInvocation invocation(GetCoreScriptingClasses().stackTraceUtility_ExtractStackTrace);
    const std::string trace = scripting_string_to_utf8(invocation.InvokeReturningString());
    // The helper's own frames must be left out, or logged traces would begin with the utility
    // instead of the code that called it.
    EXPECT_EQ(std::string::npos, trace.find("StackTraceUtility")) << trace;
}
} // namespace
