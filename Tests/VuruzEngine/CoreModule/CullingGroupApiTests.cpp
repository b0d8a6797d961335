/*
 * Checks how a managed culling group hands its native group back and how it delivers state changes
 * to script handlers. Dispose frees the native group at once, while finalization on another thread
 * can only report the omission and queue the release for the end of the frame on the main thread.
 * Event tests pass raw records straight to the managed entry point and read the order of delivery
 * from a shared list. The fixture saves and restores the engine's end-of-frame queue function,
 * which the release tests replace.
 */
#include <gtest/gtest.h>
#include <algorithm>
#include <mutex>
#include <string>
#include <thread>
#include <vector>
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Camera/CullingGroup.h"
#include "Runtime/GfxDevice/DelayedDeletor.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Misc/EndOfFrameCallbacks.h"
#include "Runtime/Scripting/CoreScriptingClasses.h"
#include "Runtime/Utilities/GlobalCallbacks.h"
#include "Tests/Platform/VO2ROD/TestClasses.h"
#include "Tests/Runtime/Mono/BehaviourTestFixture.h"
#include "Tests/Runtime/Scripting/RaisedException.h"
#include "Tests/VuruzEngine/CoreModule/CoreModuleTestRuntime.h"
#include "Tests/VuruzEngine/CoreModule/TestSubscribers.h"
#include "VuruzEngine/CoreModule/CullingGroup.h"

// A state-changed handler as a game script would write it.
struct CullingGroupTests_Listener
{
    ScriptingObject header;
};
VO2ROD_DECLARE_CLASS(CullingGroupTests_Listener);

namespace
{
std::vector<std::string> s_Heard;
// A static handler receives only the event, so the group it should clear is passed through here.
// It has to be set before "Clears" runs.
VuruzEngine_CullingGroup* s_ClearedBy = nullptr;

// Gives text such as "record:4:0>128": handler, index, previous state, new state.
std::string Describe(const char* who, VuruzEngine_CullingGroupEvent event)
{
    return std::string(who) + ":" + std::to_string(event.m_Index) + ":" + std::to_string(event.m_PrevState) + ">" +
           std::to_string(event.m_ThisState);
}

void Listener_Record(VuruzEngine_CullingGroupEvent event)
{
    s_Heard.push_back(Describe("record", event));
}

void Listener_Throws(VuruzEngine_CullingGroupEvent event)
{
    s_Heard.push_back(Describe("throws", event));
    RaiseListenerFailure();
}

void Listener_Clears(VuruzEngine_CullingGroupEvent event)
{
    s_Heard.push_back(Describe("clears", event));
    // Clears the callback while it is being invoked, to show what the delivery in progress and the
    // next record do.
    s_ClearedBy->m_OnStateChanged = nullptr;
}
} // namespace

VO2ROD_CLASS_BEGIN(CullingGroupTests_Listener, VUZ_TEST_IMAGE, "CullingGroupTests", "Listener",
                   VO2ROD_DEF(System_Object), kTypeAttrPublic | kTypeAttrSealed | kTypeAttrAbstract)
    const uint32_t flags = kMethodAttrPublic | kMethodAttrStatic;
    VO2ROD_METHOD("Record", Listener_Record, "System.Void", "VuruzEngine.CullingGroupEvent", flags);
    VO2ROD_METHOD("Throws", Listener_Throws, "System.Void", "VuruzEngine.CullingGroupEvent", flags);
    VO2ROD_METHOD("Clears", Listener_Clears, "System.Void", "VuruzEngine.CullingGroupEvent", flags);
VO2ROD_CLASS_END()

namespace
{
VuruzEngine_CullingGroup_StateChanged* Handlers(std::initializer_list<const char*> methods)
{
    return CombinedSubscribers<VuruzEngine_CullingGroup_StateChanged>(
        VO2ROD_CLASS(CullingGroupTests_Listener), VO2ROD_CLASS(VuruzEngine_CullingGroup_StateChanged), methods);
}

// Log messages from every thread, since the finaliser posts from its own.
class AnyThreadLog
{
public:
    AnyThreadLog() { GetGlobalCallbacks().logCallbacks.Register(&AnyThreadLog::Capture, this); }
    ~AnyThreadLog() { GetGlobalCallbacks().logCallbacks.Unregister(&AnyThreadLog::Capture, this); }
    // Returns a copy made under the lock, as another thread may still be appending.
    std::vector<std::string> Messages()
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        return m_Messages;
    }

private:
    static void Capture(void* self, const LogRecord& record, LogType, bool)
    {
        AnyThreadLog* log = static_cast<AnyThreadLog*>(self);
        std::lock_guard<std::mutex> lock(log->m_Mutex);
        log->m_Messages.push_back(record.message != nullptr ? record.message : "");
    }
    std::mutex m_Mutex;
    std::vector<std::string> m_Messages;
};

const char kNotDisposed[] = "Culling group was not disposed. You have to call Dispose explicitly from the main "
                            "thread. This will likely result in a crash.";

// Compares addresses and never reads through the pointer, so it can be asked about a group that
// has already been destroyed.
bool Listed(const CullingGroup* group)
{
    const CullingGroupList& list = *GetCullingGroupList();
    return std::find(list.begin(), list.end(), group) != list.end();
}

// Over the scripting manager of the behaviour tests, so that the engine finds "SendEvents".
class CullingGroupApiTest : public BehaviourFixture
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(EnsureCoreModuleTestRuntime());
        BehaviourFixture::SetUp();
        // Events reach scripts through this method handle, so without it the tests could not show
        // whether a silent group is really silent.
        ASSERT_NE(nullptr, GetCoreScriptingClasses().cullingGroup_SendEvents);
        InitCullingGroupList();
        // Saved after the base fixture is up and put back before it goes down, so the replaced
        // function does not reach other tests.
        m_SavedQueue = GetGfxEndOfFrameQueue();
        s_Heard.clear();
    }
    void TearDown() override
    {
        SetGfxEndOfFrameQueue(m_SavedQueue);
        BehaviourFixture::TearDown();
    }

    // Sets m_Ptr directly without running the managed constructor, so the test chooses the native
    // group and keeps its address.
    static VuruzEngine_CullingGroup* Wrap(CullingGroup* group)
    {
        VuruzEngine_CullingGroup* managed =
            reinterpret_cast<VuruzEngine_CullingGroup*>(scripting_object_new(VO2ROD_CLASS(VuruzEngine_CullingGroup)));
        managed->m_Ptr = reinterpret_cast<intptr_t>(group);
        return managed;
    }

    GfxEndOfFrameQueueFunction m_SavedQueue = nullptr;
};
} // namespace

TEST_F(CullingGroupApiTest, FinalizedUndisposedIsReportedOnceAndFreedOnTheMainThreadAtTheFrameEnd)
{
    // Without this flag the collector would never call the finalizer, and the direct calls below
    // would prove nothing about real use.
    ASSERT_TRUE(VO2ROD_CLASS(VuruzEngine_CullingGroup)->hasFinalizer);
    SetGfxEndOfFrameQueue(&QueueEndOfFrameFunction);
    CullingGroup* native = VZ_NEW(CullingGroup, kMemCulling)();
    // Puts the group in the engine's list, where Listed can later tell whether it is gone.
    native->SetRegistered(true);
    VuruzEngine_CullingGroup* managed = Wrap(native);
    AnyThreadLog log;
    // Finalized twice, as a resurrected wrapper can be: the group is handed over once.
    OnShortLivedThread([managed] {
        CullingGroup_Finalize(managed);
        CullingGroup_Finalize(managed);
    });
    // Equality with a one-element list checks both the text and that two finalizer passes produced
    // a single message.
    EXPECT_EQ(std::vector<std::string>{kNotDisposed}, log.Messages());
    EXPECT_EQ(0, managed->m_Ptr);
    // Still whole: the finalizer thread destroyed nothing, and its managed object hears nothing more.
    ASSERT_TRUE(Listed(native));
    EXPECT_TRUE(native->IsAwaitingFree());
    // The managed object may already be collected at this point, so a group awaiting its release
    // must not call into it.
    native->SendAllStateChanges();
    EXPECT_EQ(1u, log.Messages().size());

    // Runs the queued release on this thread, standing in for the end of the frame.
    TriggerEndOfFrameCallbacks();
    EXPECT_FALSE(Listed(native));
    EXPECT_EQ(1u, log.Messages().size());
}

TEST_F(CullingGroupApiTest, DisposeReleasesAtOnceAndLeavesNothingForTheFinalizer)
{
    SetGfxEndOfFrameQueue(&QueueEndOfFrameFunction);
    CullingGroup* native = VZ_NEW(CullingGroup, kMemCulling)();
    native->SetRegistered(true);
    VuruzEngine_CullingGroup* managed = Wrap(native);
    AnyThreadLog log;
    CullingGroup_Dispose(managed);
    EXPECT_EQ(0, managed->m_Ptr);
    // The frame end has not been triggered, so the group can only have gone through Dispose
    // itself.
    EXPECT_FALSE(Listed(native));
    CullingGroup_Finalize(managed);
    EXPECT_TRUE(log.Messages().empty());

    // The pointer is already zero, so a second Dispose raises an exception and does not free the
    // group twice.
    const RaisedException again = RaisedBy([managed] { CullingGroup_Dispose(managed); });
    EXPECT_EQ("System.ArgumentNullException", again.klass);
    EXPECT_EQ("_vuruz_self", again.parameter);
}

TEST_F(CullingGroupApiTest, EventsReachEveryHandlerInOrderUntilTheCallbackIsCleared)
{
    CullingGroup* native = VZ_NEW(CullingGroup, kMemCulling)();
    VuruzEngine_CullingGroup* managed = Wrap(native);
    // States above 127 show that they are read as unsigned bytes: 0x80 must print as 128 and not
    // -128. The array has to outlive the calls, which receive just its address.
    const CullingGroupEvent events[] = {{4, 0, 0x80, {0, 0}}, {9, 0x81, 1, {0, 0}}};
    const intptr_t address = reinterpret_cast<intptr_t>(events);

    // No callback, or no records: nothing runs.
    CullingGroup_SendEvents(managed, address, 2);
    managed->m_OnStateChanged = Handlers({"Record"});
    CullingGroup_SendEvents(managed, address, 0);
    EXPECT_TRUE(s_Heard.empty());

    managed->m_OnStateChanged = Handlers({"Throws", "Record"});
    {
        CapturedLogRecords log;
        CullingGroup_SendEvents(managed, address, 2);
        // Two records and one throwing handler give two failures. A throw stops neither the next
        // handler nor the next record.
        EXPECT_EQ(2, ListenerFailuresLogged(log));
    }
    EXPECT_EQ((std::vector<std::string>{"throws:4:0>128", "record:4:0>128", "throws:9:129>1", "record:9:129>1"}),
              s_Heard);

    s_Heard.clear();
    s_ClearedBy = managed;
    managed->m_OnStateChanged = Handlers({"Clears", "Record"});
    // The first record reaches both handlers, because the invocation already holds the combined
    // list. The callback is read again for the second record, is null by then, and raises.
    EXPECT_EQ("System.NullReferenceException",
              RaisedBy([managed, address] { CullingGroup_SendEvents(managed, address, 2); }).klass);
    EXPECT_EQ((std::vector<std::string>{"clears:4:0>128", "record:4:0>128"}), s_Heard);
    EXPECT_EQ("System.NullReferenceException",
              RaisedBy([address] { CullingGroup_SendEvents(nullptr, address, 2); }).klass);
    // Frees the native group, which this test never registered; it comes last because the calls
    // above still use the wrapper.
    CullingGroup_Dispose(managed);
}
