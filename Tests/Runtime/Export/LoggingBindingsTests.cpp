/*
 * Exercises the native side of script logging, forced crashes and unhandled managed exceptions.
 * Log tests send messages through the internal calls or PostLogRecord and inspect the captured
 * records or the global callback list, which outlives a test and so has to be put back. Several
 * tests repeat a call on a worker thread, because the main thread and other threads are treated
 * differently. Paths that end the process run as death tests.
 */
#include <gtest/gtest.h>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <future>
#include <string>
#include <thread>
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Runtime/Export/Core/ApplicationBindings.h"
#include "Runtime/Export/Core/DiagnosticsUtilsBindings.h"
#include "Runtime/Export/InternalCalls/InternalCallDeclarations.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Runtime/ScriptingBackend/ScriptingStrings.h"
#include "Runtime/Utilities/GlobalCallbacks.h"
#include "Tests/Runtime/Mono/BehaviourTestFixture.h"
#include "Tests/Runtime/Scripting/CapturedLogRecords.h"
#include "Tests/VuruzEngine/CoreModule/CoreModuleTestRuntime.h"

namespace
{
class LoggingBindingsTest : public BehaviourFixture
{
protected:
    void SetUp() override
    {
        // The runtime has to be up before the base fixture's set-up. If it fails, ASSERT_TRUE
        // returns early and gtest skips the test body.
        ASSERT_TRUE(EnsureCoreModuleTestRuntime());
        BehaviourFixture::SetUp();
    }
};

struct ScriptLogCase
{
    int32_t logType;
    int32_t mode;
};

// The expected modes share the bit 0x4000 and differ in one more: type 0 adds 0x100 and type 4
// adds 0x20000. Types 1 and 7 both give 0x204000. File and line are the same for each type.
TEST_F(LoggingBindingsTest, ScriptLogModeByTypeAndFixedPlace)
{
    // Type 7 is no log type: it is treated as an assertion.
    const ScriptLogCase cases[] = {{0, 0x4100}, {1, 0x204000}, {2, 0x4200}, {3, 0x4400}, {4, 0x24000}, {7, 0x204000}};
    for (const ScriptLogCase& c : cases)
    {
        // A fresh capture per case keeps the count at one; the ASSERT on it guards the index
        // below.
        CapturedLogRecords log;
        InternalCalls::DebugLogHandler_Internal_Log(c.logType, scripting_string_new("said"), nullptr);
        ASSERT_EQ(1u, log.Records().size()) << c.logType;
        const CapturedLogRecords::Record& record = log.Records()[0];
        EXPECT_EQ("said", record.message);
        EXPECT_EQ(c.mode, record.mode) << c.logType;
        EXPECT_EQ("./Runtime/Export/Debug.bindings.h", record.file);
        EXPECT_EQ(45, record.line);
        EXPECT_EQ(0, record.errorNum);
        EXPECT_EQ(0, record.instanceID);
    }
}

TEST_F(LoggingBindingsTest, ContextIdentifierOnlyOnTheMainThread)
{
    GameObject& gameObject = NewGameObject("Speaker");
    ScriptingObjectPtr context = GetOrCreateScriptingWrapper(&gameObject);
    CapturedLogRecords log;
    InternalCalls::DebugLogHandler_Internal_Log(3, scripting_string_new("main"), context);
    std::thread worker(
        [context]
        {
            // The worker attaches to the scripting domain before it creates a managed string
            // there.
            scripting_thread_attach(scripting_domain_get());
            InternalCalls::DebugLogHandler_Internal_Log(3, scripting_string_new("worker"), context);
        });
    // Joining first fixes the order of the two records and ends the worker's logging before they
    // are read.
    worker.join();
    ASSERT_EQ(2u, log.Records().size());
    EXPECT_EQ(gameObject.GetInstanceID(), log.Records()[0].instanceID);
    EXPECT_EQ("worker", log.Records()[1].message);
    EXPECT_EQ(0, log.Records()[1].instanceID);
}

TEST_F(LoggingBindingsTest, LogCallbackDefinedTwiceRegistersOnce)
{
    CallbackArray<const LogRecord&, LogType, bool>& callbacks = GetGlobalCallbacks().logCallbacks;
    const uint32_t before = callbacks.GetCount();
    InternalCalls::Application_SetLogCallbackDefined(1);
    InternalCalls::Application_SetLogCallbackDefined(1);
    EXPECT_TRUE(IsManagedLogCallbackRegistered());
    EXPECT_EQ(before + 1, callbacks.GetCount());
    // One call with 0 undoes both calls with 1: the setting is a flag, not a count. Totals are
    // compared with the starting count because other callbacks may be registered.
    InternalCalls::Application_SetLogCallbackDefined(0);
    EXPECT_FALSE(IsManagedLogCallbackRegistered());
    EXPECT_EQ(before, callbacks.GetCount());
}

// Hand-over between the threads: 1 arms the callback, 2 says a worker's log call is inside it, 3
// says the removal is about to start. Each side waits for the other's step, so the removal
// overlaps a running log call.
std::atomic<int> s_SubscriberStage{0};

// On a logging thread: once the main thread is leaving, subscribe again from inside the log call.
void SubscribeFromALogCall(const LogRecord&, LogType, bool isMainThread)
{
    // The exchange from 1 to 2 lets a single log call through. Calls on the main thread, or at
    // another stage, return at once.
    int expected = 1;
    if (isMainThread || !s_SubscriberStage.compare_exchange_strong(expected, 2))
        return;
    while (s_SubscriberStage.load() != 3)
        std::this_thread::yield();
    // Lets the removal reach its wait for this call; the outcome does not depend on it.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    SetManagedLogCallbackDefined(true);
}

TEST_F(LoggingBindingsTest, ALogCallSubscribingWhileTheLastSubscriberLeavesNeitherBlocksNorIsLost)
{
    CallbackArray<const LogRecord&, LogType, bool>& callbacks = GetGlobalCallbacks().logCallbacks;
    CapturedLogRecords log;
    callbacks.Register(&SubscribeFromALogCall);
    SetManagedLogCallbackDefined(true);
    // Armed only after both callbacks are registered, so the worker's record finds them in place.
    s_SubscriberStage.store(1);
    std::thread logger(
        []
        {
            scripting_thread_attach(scripting_domain_get());
            LogRecord record;
            record.message = "from a worker";
            record.mode = kLogModeLog | kLogModeDontExtractStacktrace;
            PostLogRecord(record);
        });
    while (s_SubscriberStage.load() != 2)
        std::this_thread::yield();
    // Removal runs in its own task so that this thread can give up after 20 seconds; a plain join
    // has no time limit.
    std::future<void> leaving = std::async(std::launch::async,
                                           []
                                           {
                                               s_SubscriberStage.store(3);
                                               SetManagedLogCallbackDefined(false);
                                           });
    if (leaving.wait_for(std::chrono::seconds(20)) != std::future_status::ready)
    {
        // The two threads wait on each other for good: nothing can be joined.
        std::fprintf(stderr, "the removal and the log call's subscription wait on each other\n");
        // Returning would not help: the future's destructor would wait for the stuck task.
        // Aborting ends the test program instead of hanging it.
        std::abort();
    }
    logger.join();
    EXPECT_TRUE(IsManagedLogCallbackRegistered());
    callbacks.Unregister(&SubscribeFromALogCall);
    // The subscription made inside the log call is still active, so it is removed here for the
    // tests that follow.
    SetManagedLogCallbackDefined(false);
    EXPECT_FALSE(IsManagedLogCallbackRegistered());
}

TEST(ForceCrash, UnknownCategoryFillsTheSlotAndReturns)
{
    ASSERT_TRUE(EnsureCoreModuleTestRuntime());
    // The values -1 and 4 lie just outside the known categories 0 to 3. For 4 the message must
    // read "Invalid crash type: 4".
    for (int32_t category : {-1, 4, 9})
    {
        ScriptingExceptionPtr exception = nullptr;
        DiagnosticsUtils_Bindings::ForceCrash(category, &exception);
        ASSERT_NE(nullptr, exception) << category;
        EXPECT_STREQ("ArgumentException", scripting_class_get_name(scripting_object_get_class(exception)));
        EXPECT_EQ("Invalid crash type: " + std::to_string(category),
                  ScriptingStringToCppString(reinterpret_cast<System_Exception*>(exception)->_message).c_str());
    }
}

TEST(ForceCrashDeathTest, KnownCategoriesEndTheProcess)
{
    // The threadsafe style starts the test program afresh for the child instead of continuing from
    // a fork, which matters once other threads exist.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (int32_t category : {0, 1, 2, 3})
        EXPECT_DEATH(DiagnosticsUtils_Bindings::ForceCrash(category, nullptr), "") << category;
}

TEST_F(LoggingBindingsTest, UnhandledExceptionOnAWorkerIsKeptForTheCrashReport)
{
    // Clears any earlier report, so that the one read below can only come from this worker.
    ClearReportedManagedException();
    std::thread worker(
        []
        {
            scripting_thread_attach(scripting_domain_get());
            InternalCalls::UnhandledExceptionHandler_iOSNativeUnhandledExceptionHandler(
                scripting_string_new("System.InvalidOperationException"), scripting_string_new("lost"),
                scripting_string_new("  at Worker.Run ()"));
        });
    worker.join();
    ReportedManagedException report;
    ASSERT_TRUE(GetReportedManagedException(report)) << "a worker's exception must reach the crash report";
    EXPECT_EQ("System.InvalidOperationException", std::string(report.type.c_str()));
    EXPECT_EQ("lost", std::string(report.message.c_str()));
    EXPECT_EQ("  at Worker.Run ()", std::string(report.stackTrace.c_str()));
    // The worker's report is kept and the process goes on; the death test below covers the main
    // thread, where it ends.
    EXPECT_FALSE(report.onMainThread);
    ClearReportedManagedException();
}

TEST(UnhandledExceptionDeathTest, OnTheMainThreadTheProcessEnds)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(ReportManagedExceptionAndCrash("System.Exception", "boom", ""), "");
}
} // namespace
