/*
 * Tests the application class's static events as the engine and scripts use them: the vote before
 * quitting, the log handlers for the main thread and for any thread, and the data path a script
 * reads. Listener methods note each call, and TakeLoggingHeard hands the notes over and empties
 * them, so a check sees only what came since the last one. The event fields are static and a
 * matching callback registration lives in the engine, so the fixture resets both around each test.
 */
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>
#include "Platform/VO2ROD/ManagedDelegate.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Runtime/Export/Core/ApplicationBindings.h"
#include "Runtime/Utilities/FileUtilities.h"
#include "Runtime/VirtualFileSystem/ShellPaths.h"
#include "Runtime/Scripting/EngineManagedCalls.h"
#include "Tests/Runtime/Mono/BehaviourTestFixture.h"
#include "Tests/Runtime/Scripting/AttachedThreads.h"
#include "Tests/Runtime/Scripting/CapturedLogRecords.h"
#include "Tests/Runtime/Utilities/TemporaryFolder.h"
#include "Tests/VuruzEngine/CoreModule/CoreModuleTestRuntime.h"
#include "Tests/VuruzEngine/CoreModule/LoggingTestClasses.h"
#include "VuruzEngine/CoreModule/Application.h"
#include "VuruzEngine/CoreModule/Debug.h"

namespace
{
typedef std::vector<std::string> Heard;

ScriptingObject* Text(const char* text)
{
    return reinterpret_cast<ScriptingObject*>(scripting_string_new(text));
}

VuruzEngine_Application_StaticFields* Statics()
{
    return VO2ROD_STATICS(VuruzEngine_Application);
}

VuruzEngine_LogMessageHandler* LogHandler(const char* method)
{
    return reinterpret_cast<VuruzEngine_LogMessageHandler*>(
        ListenerDelegate(VO2ROD_CLASS(VuruzEngine_LogMessageHandler), method));
}

System_MulticastDelegate* QuitVote(const char* method)
{
    return ListenerDelegate(VO2ROD_CLASS(System_Func_1_Boolean), method);
}

class ApplicationEventsTest : public BehaviourFixture
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(EnsureCoreModuleTestRuntime());
        BehaviourFixture::SetUp();
        // Comes after the base set-up, so anything heard during it is dropped too.
        ClearEvents();
    }
    void TearDown() override
    {
        // Comes before the base tear-down, so no listener of the test hears what that logs.
        ClearEvents();
        BehaviourFixture::TearDown();
    }
    static void ClearEvents()
    {
        *Statics() = VuruzEngine_Application_StaticFields();
        // Overwriting the fields skips the remove path that would unregister the engine callback,
        // so it has to be switched off separately.
        SetManagedLogCallbackDefined(false);
        // Called only to empty the notes; the result is not needed.
        TakeLoggingHeard();
    }
};

TEST_F(ApplicationEventsTest, QuitRequestStopsAtTheFirstRefusalAndLogsThrows)
{
    EXPECT_TRUE(InvokeApplicationWantsToQuit()) << "nobody subscribed";

    // Combining with null yields the other delegate, so the loop can start from nothing. The order
    // of combining is the order of asking.
    System_MulticastDelegate* votes = nullptr;
    for (const char* method : {"Yes", "Throws", "No", "Yes"})
        votes = ManagedDelegate::Combine(votes, QuitVote(method));
    Statics()->quitRequestHandlers = reinterpret_cast<System_Func_1<bool>*>(votes);
    CapturedLogRecords log;
    // Yes lets the vote go on, Throws is logged and passed over, and No ends it with false.
    EXPECT_FALSE(InvokeApplicationWantsToQuit());
    EXPECT_EQ((Heard{"yes", "throws", "no"}), TakeLoggingHeard()) << "the fourth is never asked";
    ASSERT_EQ(1u, log.Records().size());
    EXPECT_EQ("InvalidOperationException", log.Records()[0].extraText);

    // Throwing is not refusing.
    Statics()->quitRequestHandlers =
        reinterpret_cast<System_Func_1<bool>*>(ManagedDelegate::Combine(QuitVote("Throws"), QuitVote("Yes")));
    // No refusal follows the throw, so both are asked and the answer is yes.
    EXPECT_TRUE(InvokeApplicationWantsToQuit());
    EXPECT_EQ((Heard{"throws", "yes"}), TakeLoggingHeard());
}

TEST_F(ApplicationEventsTest, WorkerMessagesReachOnlyTheAnyThreadEvent)
{
    // Storing into the field registers nothing with the engine; the Add call below switches on the
    // callback that serves both events.
    Statics()->logHandlersAnyThread = LogHandler("OnAnyThreadLog");
    Application_AddLogMessageHandler(LogHandler("OnMainThreadLog"));
    Debug_Log(Text("here"));
    EXPECT_EQ((Heard{"main:here", "any:here"}), TakeLoggingHeard());
    std::thread worker(
        []
        {
            // A thread has to be attached to the domain before it touches managed objects, and
            // Text already creates one.
            scripting_thread_attach(scripting_domain_get());
            Debug_Log(Text("there"));
        });
    // Joined before the notes are read, so the worker's message has arrived by then.
    worker.join();
    EXPECT_EQ((Heard{"any:there"}), TakeLoggingHeard());
}

TEST_F(ApplicationEventsTest, ThrowingSubscriberIsLoggedAndLoggingGoesOn)
{
    Application_AddLogMessageHandler(LogHandler("ThrowOnLog"));
    CapturedLogRecords log;
    Debug_Log(Text("one"));
    Debug_Log(Text("two"));
    // The fault's own log entry reaches the subscriber too (and fails again one level down).
    Heard messages;
    // Searching backwards from position 0 can match only at the start, so this drops entries that
    // begin with the exception's name and keeps one note per Debug_Log.
    for (const std::string& entry : TakeLoggingHeard())
        if (entry.rfind("throw:InvalidOperationException", 0) != 0)
            messages.push_back(entry);
    EXPECT_EQ((Heard{"throw:one", "throw:two"}), messages);
    size_t failures = 0;
    // Only records that carry the exception's name count, so the two plain messages do not. A
    // total of 2 means the nested failure adds no record of its own.
    for (const CapturedLogRecords::Record& record : log.Records())
        failures += record.extraText == "InvalidOperationException" ? 1 : 0;
    EXPECT_EQ(2u, failures) << "each subscriber fault is logged once";
}

TEST_F(ApplicationEventsTest, RemovingTheLastSubscriberUnregistersTheEngineCallback)
{
    VuruzEngine_LogMessageHandler* first = LogHandler("OnMainThreadLog");
    VuruzEngine_LogMessageHandler* second = LogHandler("OnAnyThreadLog");
    Application_AddLogMessageHandler(first);
    Application_AddLogMessageHandler(second);
    EXPECT_TRUE(IsManagedLogCallbackRegistered());
    // Switching the callback off at this first removal would silence the subscriber that remains.
    Application_RemoveLogMessageHandler(first);
    EXPECT_TRUE(IsManagedLogCallbackRegistered()) << "one subscriber left";
    Application_RemoveLogMessageHandler(second);
    EXPECT_EQ(nullptr, Statics()->logHandlersMainThread);
    EXPECT_FALSE(IsManagedLogCallbackRegistered());
    Debug_Log(Text("unheard"));
    EXPECT_TRUE(TakeLoggingHeard().empty());
}

// Subscribers added and removed from several threads at once: none is lost, and the engine callback
// follows the final state.
TEST_F(ApplicationEventsTest, ConcurrentSubscriptionsAreNotLost)
{
    constexpr int kThreads = 4;
    constexpr int kEach = 25;
    std::vector<uint32_t> handles;
    // The handles keep the delegates alive while only native code refers to them. All of them name
    // the same method, so the count is what reveals a lost one.
    for (int i = 0; i < kThreads * kEach; ++i)
        handles.push_back(scripting_gchandle_new(&LogHandler("OnMainThreadLog")->base.base.header, false));
    // Runs once to add and once to remove. The threads have to be finished when it returns,
    // because the checks read the event right afterwards.
    auto run = [&handles](bool add)
    {
        ForEachHandleOnAttachedThreads(handles, kThreads,
                                       [add](ScriptingObjectPtr target)
                                       {
                                           auto* handler = reinterpret_cast<VuruzEngine_LogMessageHandler*>(target);
                                           if (add)
                                               Application_AddLogMessageHandler(handler);
                                           else
                                               Application_RemoveLogMessageHandler(handler);
                                       });
    };
    run(true);
    ASSERT_NE(nullptr, Statics()->logHandlersMainThread);
    // 4 threads with 25 each make 100. If combining were a plain read and write, two threads could
    // start from the same list and one addition would vanish.
    EXPECT_EQ(static_cast<uintptr_t>(kThreads * kEach),
              ManagedDelegate::GetInvocationCount(&Statics()->logHandlersMainThread->base));
    EXPECT_TRUE(IsManagedLogCallbackRegistered());
    run(false);
    // An emptied event is null, not a delegate without entries.
    EXPECT_EQ(nullptr, Statics()->logHandlersMainThread);
    EXPECT_FALSE(IsManagedLogCallbackRegistered());
    for (uint32_t handle : handles)
        scripting_gchandle_free(handle);
}

// Kept outside the test because documentsPath is a plain function pointer and cannot carry the
// path itself.
std::string s_Documents;
core::string Documents()
{
    return core::string(s_Documents.c_str());
}

TEST_F(ApplicationEventsTest, AScriptReadsThePersistentDataPathTheEngineMakes)
{
    TemporaryFolder root;
    s_Documents = root / "Container/Documents";
    // Starts from the default functions, so only the documents path differs.
    ShellPathFunctions shell = GetDefaultShellPathFunctions();
    shell.documentsPath = &Documents;
    const ShellPathFunctions before = SetShellPathFunctions(shell);
    // As a script reads the property: through the managed member and its binding.
    ScriptingMethodPtr getter =
        scripting_class_get_method_from_name(VO2ROD_CLASS(VuruzEngine_Application), "get_persistentDataPath", 0);
    ASSERT_NE(nullptr, getter);
    ScriptingObject* exception = nullptr;
    // The getter is static, so it takes no object; a managed throw comes back through the last
    // argument.
    ScriptingObject* read = scripting_method_invoke(getter, nullptr, nullptr, &exception);
    // Put back before the assertions, because a failing ASSERT leaves the test at once and later
    // tests would keep the replaced path.
    SetShellPathFunctions(before);
    ASSERT_EQ(nullptr, exception);
    ASSERT_NE(nullptr, read);
    EXPECT_EQ(s_Documents, scripting_string_to_utf8(reinterpret_cast<ScriptingString*>(read)));
    // Nothing above asks for this folder directly, so finding it shows that reading the property
    // creates it.
    EXPECT_TRUE(IsDirectoryCreated(core::string(s_Documents.c_str())));
}

TEST_F(ApplicationEventsTest, PlayerFacts)
{
    EXPECT_EQ(8, Application_get_platform());
    EXPECT_TRUE(Application_get_isMobilePlatform());
    EXPECT_FALSE(Application_get_runsInEditor());
    // The text is compared whole, so a change of the player's version needs the same change here.
    EXPECT_EQ("10.42.113f1", scripting_string_to_utf8(Application_get_vuruzVersion()));
}
} // namespace
