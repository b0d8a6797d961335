/*
 * Posts log records and prints, then compares the exact text and the log types that reach the
 * output stream, listeners, print hook and log callbacks. LogTest gives every test that uses it a
 * fresh TestLogRecorder and puts the shared settings back afterwards. The recording functions take
 * no user data, so they write through file-level pointers that a test must aim at its own locals
 * before it posts. The last test needs static state torn down and therefore runs in a child
 * process.
 */
#include "Runtime/Logging/LogAssert.h"
#include <gtest/gtest.h>
#include <atomic>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>
#include "Runtime/Utilities/CoreString.h"
#include "Runtime/Utilities/GlobalCallbacks.h"
#include "Runtime/Utilities/RegisterStaticInitialization.h"
#include "Tests/Runtime/Logging/TestLogRecorder.h"

namespace
{
// Indexed by log type. TearDown applies these values again, so a test may change a default without
// altering the text later tests expect.
const int32_t kDefaultStackTraceTypes[kLogTypeCount] = {1, 1, 1, 0, 1, 1};

LogRecord MakeRecord(const char* message, int32_t mode, const char* file = "", int32_t line = 0)
{
    LogRecord record;
    record.message = message;
    record.mode = mode;
    record.file = file;
    record.line = line;
    return record;
}

class LogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The posted-once set and the depth key exist from here on, as after start-up.
        RunStaticInitializers();
    }
    void TearDown() override
    {
        // The override has to go first. Clearing it with -1 keeps its last value in force until a
        // default is applied, so in the reverse order an override of 2 would block the default and
        // then remain.
        for (int32_t type = 0; type < kLogTypeCount; ++type)
        {
            SetStackTraceLogTypeOverride(type, -1);
            ApplyDefaultStackTraceLogTypeFor(type, kDefaultStackTraceTypes[type]);
        }
        // The hook and the listener write into locals of the test that has just ended, so they
        // must not stay installed.
        SetPrintHook(nullptr);
        SetStackTraceCallback(nullptr);
        CleanupPrintToLogListeners();
    }

    TestLogRecorder m_Output;
};

// Entry i of each list belongs to the same call. There is no lock, so a test that posts from
// another thread must join it before reading.
struct CallbackSeen
{
    std::vector<std::string> messages;
    std::vector<LogType> types;
    std::vector<bool> mainThread;
};
CallbackSeen* s_Seen = nullptr;

void RecordingLogCallback(const LogRecord& record, LogType type, bool isMainThread)
{
    s_Seen->messages.push_back(record.message);
    s_Seen->types.push_back(type);
    s_Seen->mainThread.push_back(isMainThread);
}

// Unregisters even when a failed ASSERT leaves the test early. Declare it after the CallbackSeen
// it feeds, so that it is destroyed first.
struct ScopedLogCallback
{
    typedef void (*Function)(const LogRecord&, LogType, bool);
    explicit ScopedLogCallback(Function f) : function(f) { GetGlobalCallbacks().logCallbacks.Register(function); }
    ~ScopedLogCallback() { GetGlobalCallbacks().logCallbacks.Unregister(function); }
    Function function;
};

std::vector<LogType>* s_HookTypes = nullptr;
// False keeps the text out of the output stream. The value survives from test to test, so a test
// that installs the hook sets it first.
bool s_HookPassesThrough = true;
bool RecordingPrintHook(LogType type, const char*, va_list)
{
    s_HookTypes->push_back(type);
    return s_HookPassesThrough;
}

std::string* s_ListenerText = nullptr;
void RecordingListener(LogType, const char* format, va_list args)
{
    char buffer[512];
    std::vsnprintf(buffer, sizeof(buffer), format, args);
    *s_ListenerText += buffer;
}
} // namespace

// The empty file name stands between two fixed blanks, hence two in a row. The lone blank on the
// second line is what follows the stack trace, which is empty here.
TEST_F(LogTest, ErrorWithEmptyFileUsesMultiLineFormWithTwoBlanksBeforeLine)
{
    PostLogRecord(MakeRecord("msg", 0x11, "", 191));
    EXPECT_EQ("msg\n \n(Filename:  Line: 191)\n\n", m_Output.Text());
}

TEST_F(LogTest, ManagedLogPrintsMessageAlone)
{
    PostLogRecord(MakeRecord("msg", 0x400, "./Runtime/Export/Debug.bindings", 45));
    EXPECT_EQ("msg\n", m_Output.Text());
}

TEST_F(LogTest, ManagedWarningAlwaysCarriesFileAndLine)
{
    ApplyDefaultStackTraceLogTypeFor(kLogTypeWarning, 0);
    PostLogRecord(MakeRecord("careful", 0x200, "Debug.bindings", 45));
    EXPECT_EQ("careful\n \n(Filename: Debug.bindings Line: 45)\n\n", m_Output.Text());
}

// The error number takes two shapes: before the file name in the stream, and in brackets after the
// message for listeners, who get no file or line.
TEST_F(LogTest, ErrorNumberGoesIntoPrefixAndListenerText)
{
    std::string listened;
    s_ListenerText = &listened;
    AddPrintToLogListener(&RecordingListener);
    LogRecord record = MakeRecord("broken", 0x1, "a.cpp", 7);
    record.errorNum = 5;
    PostLogRecord(record);
    EXPECT_EQ("broken\n \n(Error: 5 Filename: a.cpp Line: 7)\n\n", m_Output.Text());
    EXPECT_EQ("broken (Error: 5)\n\n", listened);
}

TEST_F(LogTest, FullStackTraceSettingPrintsUnsupportedNotice)
{
    ApplyDefaultStackTraceLogTypeFor(kLogTypeError, 2);
    PostLogRecord(MakeRecord("msg", 0x1, "f.cpp", 3));
    EXPECT_EQ("msg\nStacktrace is not supported on this platform. \n(Filename: f.cpp Line: 3)\n\n", m_Output.Text());
}

// A default of 2 alone would print the unsupported notice. 0x40000 leaves the trace empty instead,
// and 0x400000 prints the trace the record brought along.
TEST_F(LogTest, NoStackTraceFlagAndPrintAsGivenFlagSkipTheStackTraceStep)
{
    ApplyDefaultStackTraceLogTypeFor(kLogTypeError, 2);
    PostLogRecord(MakeRecord("bare", 0x1 | 0x40000, "f.cpp", 1));
    LogRecord given = MakeRecord("given", 0x1 | 0x400000, "g.cpp", 2);
    given.stacktrace = "at Somewhere()";
    PostLogRecord(given);
    EXPECT_EQ("bare\n \n(Filename: f.cpp Line: 1)\n\n"
              "given\nat Somewhere() \n(Filename: g.cpp Line: 2)\n\n",
              m_Output.Text());
}

namespace
{
// Fills the two traces with different texts so the output shows which one was used: the stream
// prints full, an assertion's listener text has stripped. File and line are references, so the
// values set here replace the posted ones.
void FakeManagedStackTrace(const core::string& message, core::string& stripped, core::string& full, int32_t,
                           core::string& file, int32_t& line, int32_t, int32_t)
{
    stripped = "short";
    full = "Game.Update () (at ";
    full += message.c_str();
    full += ")";
    file = "Assets/Game.cs";
    line = 12;
}
} // namespace

TEST_F(LogTest, ScriptOnlyAsksTheStackTraceCallbackWhichMayMoveFileAndLine)
{
    SetStackTraceCallback(&FakeManagedStackTrace);
    PostLogRecord(MakeRecord("oops", 0x1, "native.cpp", 99));
    EXPECT_EQ("oops\nGame.Update () (at oops) \n(Filename: Assets/Game.cs Line: 12)\n\n", m_Output.Text());
}

// The first assertion has no callback yet, so its empty trace leaves a bare line break where the
// second has "short". The plain log omits the trace although the callback is installed by then.
TEST_F(LogTest, ListenersGetAssertionWithStrippedTraceAndPlainForms)
{
    std::string listened;
    s_ListenerText = &listened;
    AddPrintToLogListener(&RecordingListener);
    PostLogRecord(MakeRecord("x > 0", 0x2));
    SetStackTraceCallback(&FakeManagedStackTrace);
    PostLogRecord(MakeRecord("y > 0", 0x200000));
    PostLogRecord(MakeRecord("hello", 0x4));
    EXPECT_EQ("Assertion failed: x > 0\n\n\n"
              "Assertion failed: y > 0\nshort\n\n"
              "hello\n\n",
              listened);
}

TEST_F(LogTest, ModeSelectsLogTypeAndPrinterIndependently)
{
    struct Case
    {
        int32_t mode;
        LogType type;
        LogType printer;
    };
    // The callback type and the printer are separate choices: 0x20000 is an exception printed as
    // an error, and adding 0x4 moves it to the log printer without changing its type.
    const Case cases[] = {
        {0x11, kLogTypeError, kLogTypeError},       {0x804, kLogTypeError, kLogTypeLog},
        {0x400, kLogTypeLog, kLogTypeLog},          {0x200, kLogTypeWarning, kLogTypeWarning},
        {0x1000, kLogTypeWarning, kLogTypeError},   {0x20000, kLogTypeException, kLogTypeError},
        {0x200000, kLogTypeAssert, kLogTypeAssert}, {0x2, kLogTypeAssert, kLogTypeAssert},
        {0x20004, kLogTypeException, kLogTypeLog},  {0x4000, kLogTypeLog, kLogTypeError},
    };
    CallbackSeen seen;
    s_Seen = &seen;
    std::vector<LogType> printers;
    s_HookTypes = &printers;
    s_HookPassesThrough = false;
    SetPrintHook(&RecordingPrintHook);
    ScopedLogCallback callback(&RecordingLogCallback);
    for (const Case& c : cases)
        PostLogRecord(MakeRecord("m", c.mode));
    // Asserted, because the loop below indexes both lists by case number.
    ASSERT_EQ(std::size(cases), seen.types.size());
    ASSERT_EQ(std::size(cases), printers.size());
    for (size_t i = 0; i < std::size(cases); ++i)
    {
        EXPECT_EQ(cases[i].type, seen.types[i]) << "mode " << std::hex << cases[i].mode;
        EXPECT_EQ(cases[i].printer, printers[i]) << "mode " << std::hex << cases[i].mode;
    }
    EXPECT_EQ("", m_Output.Text()); // the hook declined standard output
}

TEST_F(LogTest, PrintHookThatPassesThroughStillWritesTheStream)
{
    std::vector<LogType> printers;
    s_HookTypes = &printers;
    s_HookPassesThrough = true;
    SetPrintHook(&RecordingPrintHook);
    PrintfConsole("%d apples\n", 3);
    EXPECT_EQ("3 apples\n", m_Output.Text());
    ASSERT_EQ(1u, printers.size());
    EXPECT_EQ(kLogTypeDebug, printers[0]);
}

namespace
{
void LogAgainCallback(const LogRecord& record, LogType, bool)
{
    const std::string message = record.message;
    if (message == "outer")
        PostLogRecord(MakeRecord("nested", 0x400));
    else if (message == "nested")
        PostLogRecord(MakeRecord("third", 0x400));
}
} // namespace

// Callbacks run before the text is written, so "nested" is printed while "outer" is still in its
// callbacks. "third" would be the third level and is dropped. LogAgainCallback handles "outer"
// before the recorder does, which is why the recorder also sees "nested" first.
TEST_F(LogTest, LogFromLogCallbackPrintsButThirdLevelIsDropped)
{
    CallbackSeen seen;
    s_Seen = &seen;
    ScopedLogCallback again(&LogAgainCallback);
    ScopedLogCallback recorder(&RecordingLogCallback);
    PostLogRecord(MakeRecord("outer", 0x400));
    EXPECT_EQ("nested\nouter\n", m_Output.Text());
    EXPECT_EQ((std::vector<std::string>{"nested", "outer"}), seen.messages);

    // The depth counter is back to zero: the next record nests the same way.
    PostLogRecord(MakeRecord("outer", 0x400));
    EXPECT_EQ("nested\nouter\nnested\nouter\n", m_Output.Text());
}

TEST_F(LogTest, CallbacksSkippedWhenRecordDoesNotAskAndToldWhetherOnMainThread)
{
    CallbackSeen seen;
    s_Seen = &seen;
    ScopedLogCallback recorder(&RecordingLogCallback);
    LogRecord quiet = MakeRecord("quiet", 0x400);
    quiet.sendToLogCallbacks = false;
    PostLogRecord(quiet);
    PostLogRecord(MakeRecord("main", 0x400));
    // Joining at once fixes the order of the entries and keeps two threads from writing to seen
    // together.
    std::thread([] { PostLogRecord(MakeRecord("worker", 0x400)); }).join();
    EXPECT_EQ((std::vector<std::string>{"main", "worker"}), seen.messages);
    EXPECT_EQ((std::vector<bool>{true, false}), seen.mainThread);
}

TEST_F(LogTest, OverrideWinsOverAppliedDefault)
{
    SetStackTraceLogTypeOverride(kLogTypeLog, 2);
    ApplyDefaultStackTraceLogType(0);
    for (int32_t type = 0; type < kLogTypeCount; ++type)
        EXPECT_EQ(type == kLogTypeLog ? 2 : 0, GetStackTraceLogType(type)) << type;
    // Clearing the override does not bring back the 0 applied meanwhile: the type in force stays 2
    // until a default is applied again.
    SetStackTraceLogTypeOverride(kLogTypeLog, -1);
    EXPECT_EQ(2, GetStackTraceLogType(kLogTypeLog));
    EXPECT_EQ(-1, GetStackTraceLogTypeOverride(kLogTypeLog));
}

TEST_F(LogTest, PostOnceRemembersTextModeAndInstanceUntilCleared)
{
    // The set is shared by the whole process, so a text remembered from an earlier test would be
    // skipped here.
    ClearPostedOnceMessages();
    PostLogRecordOnce("once", 0x4, 1);
    PostLogRecordOnce("once", 0x4, 1);
    PostLogRecordOnce("once", 0x4, 2);
    PostLogRecordOnce("once", 0x1004, 1);
    PostLogRecordOnce("Once", 0x4, 1);
    // Of the five posts only the second repeats text, mode and instance, which leaves four. The
    // needle drops the first letter so that it matches both "once" and "Once".
    EXPECT_EQ(4u, m_Output.Count("nce\n"));
    ClearPostedOnceMessages();
    PostLogRecordOnce("once", 0x4, 1);
    EXPECT_EQ(5u, m_Output.Count("nce\n"));
}

TEST_F(LogTest, PostOnceFromManyThreadsPrintsOnce)
{
    ClearPostedOnceMessages();
    std::atomic<bool> go(false);
    std::vector<std::thread> threads;
    for (int i = 0; i < 8; ++i)
    {
        threads.emplace_back(
            [&go]
            {
                while (!go.load())
                    std::this_thread::yield();
                // Each of the 8 threads posts each text 100 times, so 800 posts of a text must
                // print one line.
                for (int n = 0; n < 200; ++n)
                    PostLogRecordOnce((n & 1) ? "odd" : "even", 0x4, 0);
            });
    }
    go = true;
    for (std::thread& t : threads)
        t.join();
    EXPECT_EQ(1u, m_Output.Count("odd\n"));
    EXPECT_EQ(1u, m_Output.Count("even\n"));
}

TEST_F(LogTest, MultilinePrintSplitsAtLineBreaksAndCutsLongLines)
{
    struct Case
    {
        const char* text;
        int maximum;
        const char* expected;
    };
    // A run of line breaks counts as one and gives no empty line. The maximum starts afresh after
    // a break: at 2, "abc" gives "ab" and "c", and "def" then starts a new line.
    const Case cases[] = {
        {"\n\nab\r\ncd", -1, "ab\ncd\n"},
        {"\n\nab\r\ncd", 1, "a\nb\nc\nd\n"},
        {"abc\n\n\rdef\r", 2, "ab\nc\nde\nf\n"},
        {"\r\n", -1, ""},
        {"ab\ncd", 0, "ab\ncd\n"}, // a zero maximum must not loop forever
    };
    for (const Case& c : cases)
    {
        // Takes the stream over from m_Output and hands it back at the end of the case, so the
        // texts do not run together.
        TestLogRecorder capture;
        PrintMultilineToConsole(c.text, c.maximum);
        EXPECT_EQ(c.expected, capture.Text()) << c.maximum;
    }
}

TEST_F(LogTest, MultilineDefaultCutsAt1023)
{
    std::string text(2500, 'x');
    PrintMultilineToConsole(text.c_str());
    EXPECT_EQ(std::string(1023, 'x') + "\n" + std::string(1023, 'x') + "\n" + std::string(454, 'x') + "\n",
              m_Output.Text());
}

namespace
{
[[noreturn]] void RunPostOnceAcrossStaticLifetime()
{
    // EXPECT_EXIT matches its pattern against the child's stderr, so the log has to go there.
    SetLogOutputStream(stderr);
    RunStaticInitializers();
    PostLogRecordOnce("kept", 0x4, 0);
    PostLogRecordOnce("kept", 0x4, 0);
    RunStaticCleanup();
    // The set is gone and the depth counter was reset: logging still works, and every post prints.
    PostLogRecordOnce("after", 0x4, 0);
    PostLogRecordOnce("after", 0x4, 0);
    // _exit does not flush stdio buffers and runs no static destructors, so the text must be
    // pushed out by hand.
    std::fflush(stderr);
    _exit(0);
}
} // namespace

TEST(LogDeathTest, PostOnceSetLivesBetweenStaticInitAndCleanup)
{
    // The anchors make the whole output count: "kept" once while the set exists, "after" twice
    // when it is gone.
    EXPECT_EXIT(RunPostOnceAcrossStaticLifetime(), ::testing::ExitedWithCode(0), "^kept\nafter\nafter\n$");
}
