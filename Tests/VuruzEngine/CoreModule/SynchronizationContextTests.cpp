/*
 * Checks how a synchronization context carries delegates from Post and Send to the main thread.
 * The tests queue work, drive the drain by hand with InvokeExecuteSynchronizationContextTasks and
 * then read what ran, in order, through TakeLoggingHeard. Taking that list also empties it, so a
 * second look shows just what ran since. The fixture swaps the thread's current context for a
 * freshly installed one and puts the earlier one back, because the drain works on whichever
 * context is current.
 */
#include <gtest/gtest.h>
#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>
#include "Platform/VO2ROD/ManagedException.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Runtime/Scripting/EngineManagedCalls.h"
#include "Tests/Runtime/Mono/BehaviourTestFixture.h"
#include "Tests/Runtime/Scripting/CapturedLogRecords.h"
#include "Tests/VuruzEngine/CoreModule/CoreModuleTestRuntime.h"
#include "Tests/VuruzEngine/CoreModule/LoggingTestClasses.h"
#include "VuruzEngine/CoreModule/VuruzSynchronizationContext.h"

namespace
{
typedef std::vector<std::string> Heard;

ScriptingObject* Text(const char* text)
{
    return reinterpret_cast<ScriptingObject*>(scripting_string_new(text));
}

// The name picks a listener method: "Record" notes its state, "Fail" notes "fail:" plus the state
// and throws, and "PostLater" notes its state and posts another callback that is heard as "later".
System_Threading_SendOrPostCallback* Callback(const char* method)
{
    return reinterpret_cast<System_Threading_SendOrPostCallback*>(
        ListenerDelegate(VO2ROD_CLASS(System_Threading_SendOrPostCallback), method));
}

// Gives the class name without its namespace, as in "InvalidOperationException: to caller". The
// message is read straight from the field, so the object must be a System_Exception or derive from
// it.
std::string RaisedMessage(ScriptingObject* exception)
{
    return std::string(scripting_class_get_name(scripting_object_get_class(exception))) + ": " +
           scripting_string_to_utf8(reinterpret_cast<System_Exception*>(exception)->_message);
}

// The main thread's context for the test, installed as the engine installs it and put back after.
class SynchronizationContextTest : public BehaviourFixture
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(EnsureCoreModuleTestRuntime());
        BehaviourFixture::SetUp();
        m_Previous = SynchronizationContext_get_Current();
        // The initializer keeps a context that is already there, so the slot has to be null for a
        // new one to be made.
        SynchronizationContext_SetSynchronizationContext(nullptr);
        InvokeInitializeSynchronizationContext();
        m_Context = reinterpret_cast<VuruzEngine_VuruzSynchronizationContext*>(SynchronizationContext_get_Current());
        ASSERT_NE(nullptr, m_Context);
        // The cast above checks nothing; this proves that the installed object really has the type
        // the tests treat it as.
        ASSERT_EQ(VO2ROD_CLASS(VuruzEngine_VuruzSynchronizationContext), m_Context->base.header.klass);
        m_ContextHandle = scripting_gchandle_new(&m_Context->base.header, false);
        // Throws away whatever was heard earlier, so that a test compares its own callbacks alone.
        TakeLoggingHeard();
    }
    void TearDown() override
    {
        SynchronizationContext_SetSynchronizationContext(m_Previous);
        // The time-out is a static of the class and outlives the test, so the 50 ms set by one
        // test must not reach the next.
        VO2ROD_STATICS(VuruzEngine_VuruzSynchronizationContext)->sendTimeoutMilliseconds =
            kDefaultSendTimeoutMilliseconds;
        scripting_gchandle_free(m_ContextHandle);
        BehaviourFixture::TearDown();
    }
    // Workers reach the context through a handle: the collector does not scan their lambdas.
    VuruzEngine_VuruzSynchronizationContext* Context() const
    {
        return reinterpret_cast<VuruzEngine_VuruzSynchronizationContext*>(
            scripting_gchandle_get_target(m_ContextHandle));
    }
    // Joins before returning, so the main thread cannot drain while the body runs, and the body
    // may refer to the caller's locals. An exception that left the body would end the process, so
    // a body that expects one must catch it.
    template <typename Body> void OnWorker(Body body)
    {
        std::thread worker(
            [body]
            {
                // The body makes managed strings and delegates, so the thread has to be attached
                // to the runtime first.
                scripting_thread_attach(scripting_domain_get());
                body();
            });
        worker.join();
    }

    System_Threading_SynchronizationContext* m_Previous = nullptr;
    VuruzEngine_VuruzSynchronizationContext* m_Context = nullptr;
    uint32_t m_ContextHandle = 0;
};

TEST_F(SynchronizationContextTest, WorkerPostsRunInOrderAtTheNextDrain)
{
    const uint32_t handle = m_ContextHandle;
    OnWorker(
        [handle]
        {
            auto* context =
                reinterpret_cast<VuruzEngine_VuruzSynchronizationContext*>(scripting_gchandle_get_target(handle));
            for (const char* state : {"a", "b", "c"})
                VuruzSynchronizationContext_Post(context, Callback("Record"), Text(state));
        });
    // The worker has already been joined, so all three posts are queued here and an empty list is
    // no accident of timing.
    EXPECT_TRUE(TakeLoggingHeard().empty()) << "nothing runs before the drain";
    InvokeExecuteSynchronizationContextTasks();
    EXPECT_EQ((Heard{"a", "b", "c"}), TakeLoggingHeard());
    InvokeExecuteSynchronizationContextTasks();
    EXPECT_TRUE(TakeLoggingHeard().empty()) << "each runs once";
}

TEST_F(SynchronizationContextTest, PostDuringADrainRunsAtTheFollowingOne)
{
    // "PostLater" posts from inside the drain. That drain must still run "second", queued before
    // it started, but leave "later" for the next one.
    VuruzSynchronizationContext_Post(Context(), Callback("PostLater"), Text("first"));
    VuruzSynchronizationContext_Post(Context(), Callback("Record"), Text("second"));
    InvokeExecuteSynchronizationContextTasks();
    EXPECT_EQ((Heard{"first", "second"}), TakeLoggingHeard());
    InvokeExecuteSynchronizationContextTasks();
    EXPECT_EQ((Heard{"later"}), TakeLoggingHeard());
}

TEST_F(SynchronizationContextTest, ThrowingCallbackIsLoggedAndTheNextStillRuns)
{
    VuruzSynchronizationContext_Post(Context(), Callback("Fail"), Text("broken"));
    VuruzSynchronizationContext_Post(Context(), Callback("Record"), Text("after"));
    // Capturing starts just before the drain, so the single record expected below is the one for
    // the exception from "Fail".
    CapturedLogRecords log;
    InvokeExecuteSynchronizationContextTasks();
    EXPECT_EQ((Heard{"fail:broken", "after"}), TakeLoggingHeard());
    ASSERT_EQ(1u, log.Records().size());
    EXPECT_EQ("InvalidOperationException", log.Records()[0].extraText);
}

TEST_F(SynchronizationContextTest, SendOnTheMainThreadRunsInlineAndThrowsToTheCaller)
{
    VuruzSynchronizationContext_Send(Context(), Callback("Record"), Text("inline"));
    EXPECT_EQ((Heard{"inline"}), TakeLoggingHeard());
    CapturedLogRecords log;
    ScriptingObject* raised = nullptr;
    try
    {
        VuruzSynchronizationContext_Send(Context(), Callback("Fail"), Text("to caller"));
    }
    catch (const ManagedException& thrown)
    {
        raised = thrown.GetException();
    }
    // Still null if Send returned normally, in which case the test stops before reading a message
    // from it.
    ASSERT_NE(nullptr, raised);
    EXPECT_EQ("InvalidOperationException: to caller", RaisedMessage(raised));
    EXPECT_TRUE(log.Records().empty()) << "the caller has it; nothing is logged";
}

TEST_F(SynchronizationContextTest, CopiesShareOneQueue)
{
    System_Threading_SynchronizationContext* copy = VuruzSynchronizationContext_CreateCopy(Context());
    // Goes through the base type's virtual call. The copy is never made current, yet its post runs
    // in the drain of the original, and first, because it was queued first.
    SynchronizationContext_VirtualPost(copy, Callback("Record"), Text("via copy"));
    VuruzSynchronizationContext_Post(Context(), Callback("Record"), Text("via original"));
    InvokeExecuteSynchronizationContextTasks();
    EXPECT_EQ((Heard{"via copy", "via original"}), TakeLoggingHeard());
}

TEST_F(SynchronizationContextTest, ContextsOfOtherTypesAreLeftAlone)
{
    VuruzSynchronizationContext_Post(Context(), Callback("Record"), Text("waits"));
    System_Threading_SynchronizationContext* other = reinterpret_cast<System_Threading_SynchronizationContext*>(
        scripting_object_new(VO2ROD_CLASS(System_Threading_SynchronizationContext)));
    // With a plain context current, the drain finds nothing it may run. "waits" stays in its own
    // queue until that context is current again.
    SynchronizationContext_SetSynchronizationContext(other);
    InvokeInitializeSynchronizationContext();
    EXPECT_EQ(other, SynchronizationContext_get_Current()) << "an existing context is kept";
    InvokeExecuteSynchronizationContextTasks();
    EXPECT_TRUE(TakeLoggingHeard().empty());
    SynchronizationContext_SetSynchronizationContext(&Context()->base);
    InvokeExecuteSynchronizationContextTasks();
    EXPECT_EQ((Heard{"waits"}), TakeLoggingHeard());
}

// The main thread never drains: the worker's Send gives up after the time-out and withdraws its work.
TEST_F(SynchronizationContextTest, WorkerSendWithoutADrainIsBounded)
{
    VO2ROD_STATICS(VuruzEngine_VuruzSynchronizationContext)->sendTimeoutMilliseconds = 50;
    const uint32_t handle = m_ContextHandle;
    std::string raised;
    // OnWorker holds the main thread in the join, so nothing can drain during the 50 ms. The
    // string needs no lock because it is read after the join.
    OnWorker(
        [handle, &raised]
        {
            auto* context =
                reinterpret_cast<VuruzEngine_VuruzSynchronizationContext*>(scripting_gchandle_get_target(handle));
            try
            {
                VuruzSynchronizationContext_Send(context, Callback("Record"), Text("never"));
            }
            catch (const ManagedException& thrown)
            {
                raised = scripting_class_get_name(scripting_object_get_class(thrown.GetException()));
            }
        });
    EXPECT_EQ("InvalidOperationException", raised);
    InvokeExecuteSynchronizationContextTasks();
    EXPECT_TRUE(TakeLoggingHeard().empty()) << "withdrawn work does not run late";
}

// With the main thread draining, a worker's Send returns once its callback has run on the main thread.
TEST_F(SynchronizationContextTest, WorkerSendReturnsAfterTheDrainRanIt)
{
    const uint32_t handle = m_ContextHandle;
    // Set only when Send comes back normally, while the other flag is set on both paths, so the
    // loop below ends even if the work was withdrawn.
    std::atomic<bool> returned{false};
    std::atomic<bool> finished{false};
    // OnWorker would not do here: it joins at once, and the main thread must stay free to drain
    // while the worker waits in Send.
    std::thread worker(
        [handle, &returned, &finished]
        {
            scripting_thread_attach(scripting_domain_get());
            auto* context =
                reinterpret_cast<VuruzEngine_VuruzSynchronizationContext*>(scripting_gchandle_get_target(handle));
            try
            {
                VuruzSynchronizationContext_Send(context, Callback("Record"), Text("sent"));
                returned.store(true);
            }
            catch (const ManagedException&)
            {
                finished.store(true); // withdrawn: reported below
            }
            finished.store(true);
        });
    // Drains as the player loop would, until the sender is back (its own time-out bounds the wait).
    while (!finished.load())
    {
        InvokeExecuteSynchronizationContextTasks();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // The worker holds references to both flags, so it must have ended before they go out of
    // scope.
    worker.join();
    EXPECT_TRUE(returned.load()) << "the send was withdrawn although the main thread drained";
    EXPECT_EQ((Heard{"sent"}), TakeLoggingHeard());
}
} // namespace
