/*
 * Checks how an asynchronous operation completes, is cancelled and is released, first alone and
 * then with a coroutine waiting on it. TestOperation does no work of its own, so completion comes
 * from a test calling InvokeCompletionEvent. Effects are read from WaitRecord for native
 * callbacks, from the shared s_Completed list for managed handlers and from the fixture's call
 * list for coroutine steps. Ownership is checked through reference counts: NewOperation keeps one
 * reference until TearDown, NewManagedFor adds one for the managed object, and a waiting coroutine
 * adds another.
 */
#include "Runtime/Mono/AsyncOperation.h"
#include <gtest/gtest.h>
#include <unistd.h>
#include <vector>
#include "Platform/VO2ROD/ManagedDelegate.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Mono/Coroutine.h"
#include "Runtime/Scripting/CoreScriptingClasses.h"
#include "Tests/Platform/VO2ROD/TestClasses.h"
#include "Tests/Runtime/Allocator/AllocatorTestSupport.h"
#include "Tests/Runtime/Mono/BehaviourTestFixture.h"
#include "Tests/Runtime/Scripting/CapturedLogRecords.h"
#include "VuruzEngine/CoreModule/AsyncOperation.h"

// The completion handlers a script would pass to VuruzEngine.AsyncOperation.completed.
struct PreloadTests_Handlers
{
    ScriptingObject header;
};
VO2ROD_DECLARE_CLASS(PreloadTests_Handlers);
VO2ROD_DECLARE_CLASS(System_Action_1_AsyncOperation);

namespace
{
// The static handlers receive nothing but the operation, so what they saw has to go into a shared
// list. SetUp empties it for each test.
std::vector<VuruzEngine_AsyncOperation*> s_Completed;

void Handlers_Completed(VuruzEngine_AsyncOperation* operation)
{
    s_Completed.push_back(operation);
}

void Handlers_Throws(VuruzEngine_AsyncOperation* operation)
{
    // Recorded before the exception is raised, so a throwing handler still counts as having run.
    s_Completed.push_back(operation);
    scripting_raise_exception(scripting_exception_from_name_msg(scripting_get_corlib(), "System",
                                                                "InvalidOperationException", "handler failed"));
}
} // namespace

VO2ROD_CLASS_BEGIN(PreloadTests_Handlers, VUZ_TEST_IMAGE, "PreloadTests", "Handlers", VO2ROD_DEF(System_Object),
                   kTypeAttrPublic | kTypeAttrSealed | kTypeAttrAbstract)
    const uint32_t flags = kMethodAttrPublic | kMethodAttrStatic;
    // SetHandler finds the handlers by these strings, so they must match the names the managed
    // event test loops over.
    VO2ROD_METHOD("Completed", Handlers_Completed, "System.Void", "VuruzEngine.AsyncOperation", flags);
    VO2ROD_METHOD("Throws", Handlers_Throws, "System.Void", "VuruzEngine.AsyncOperation", flags);
VO2ROD_CLASS_END()

namespace
{
class TestOperation : public AsyncOperation
{
public:
    explicit TestOperation(MemLabelId label = kMemDefault, bool* destroyed = nullptr)
        : AsyncOperation(label), m_Destroyed(destroyed)
    {
    }
    bool IsDone() const override { return done; }
    float GetProgress() const override { return done ? 1.0f : 0.0f; }

    // Set by hand and independent of the event: several tests call InvokeCompletionEvent while
    // this is still false and expect the callbacks to run.
    bool done = false;

protected:
    // Protected, so a test cannot delete an operation directly and has to go through Release.
    ~TestOperation() override
    {
        if (m_Destroyed != nullptr)
            *m_Destroyed = true;
    }

private:
    bool* m_Destroyed;
};

// A wait on an operation: whom its wake-up was given and how often its clean-up ran.
struct WaitRecord
{
    std::vector<Object*> woken;
    int cleanedUp = 0;

    static int Wake(Object* behaviour, void* userData)
    {
        // The record is a local of the test, while the operation lives until TearDown. A wait must
        // therefore be completed or cancelled before its record goes out of scope.
        static_cast<WaitRecord*>(userData)->woken.push_back(behaviour);
        return 1;
    }
    static void CleanUp(void* userData) { ++static_cast<WaitRecord*>(userData)->cleanedUp; }
};

class AsyncOperationTest : public BehaviourFixture
{
protected:
    void SetUp() override
    {
        ClearStackBelowCaller();
        BehaviourFixture::SetUp();
        s_Completed.clear();
    }
    void TearDown() override
    {
        // Done while the base fixture is still up, because the last release runs a destructor that
        // may have a managed object to let go. Operations from NewManagedFor outlive this call, as
        // their managed object still holds a reference.
        for (TestOperation* operation : m_Operations)
            operation->Release();
        BehaviourFixture::TearDown();
    }

    // The test keeps its creator's reference until TearDown.
    TestOperation& NewOperation()
    {
        m_Operations.push_back(VZ_NEW(TestOperation, kMemDefault)());
        return *m_Operations.back();
    }
    // A managed operation without a native pointer, so its finaliser has nothing to release.
    static VuruzEngine_AsyncOperation* NewManaged()
    {
        return reinterpret_cast<VuruzEngine_AsyncOperation*>(scripting_object_new(GetCoreScriptingClasses().asyncOperation));
    }
    static void SetHandler(VuruzEngine_AsyncOperation* managed, const char* handler)
    {
        // The delegate has no target because both handlers are static.
        managed->m_completeCallback = ManagedDelegate::Create(
            VO2ROD_CLASS(System_Action_1_AsyncOperation), nullptr,
            scripting_class_get_method_from_name(VO2ROD_CLASS(PreloadTests_Handlers), handler, -1));
    }
    // The managed object that stands for an operation, as the scene bindings make it.
    static VuruzEngine_AsyncOperation* NewManagedFor(AsyncOperation& operation)
    {
        VuruzEngine_AsyncOperation* managed = NewManaged();
        // This reference belongs to the managed object through m_Ptr. Completion does not give it
        // back, which is why the coroutine tests end with a count of 2.
        operation.Retain();
        managed->m_Ptr = reinterpret_cast<intptr_t>(&operation);
        operation.SetManagedObject(&managed->base.header);
        return managed;
    }

    std::vector<TestOperation*> m_Operations;
};

TEST_F(AsyncOperationTest, CompletionWakesTheWaitingBehaviourWhileItExistsAndCleansUpOnce)
{
    const struct
    {
        const char* what;
        bool waits;
        bool destroyBehaviour;
    } cases[] = {
        {"waiting behaviour", true, false},
        {"behaviour destroyed before completion", true, true},
        {"nobody waits", false, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        CapturedLogRecords log;
        TestOperation& operation = NewOperation();
        GameObject& behaviour = NewGameObject("Waiter");
        WaitRecord wait;
        if (c.waits)
            operation.SetCoroutineCallback(&WaitRecord::Wake, &behaviour, &wait, &WaitRecord::CleanUp);
        if (c.destroyBehaviour)
            DestroyObjectChecked(&behaviour, false);
        operation.InvokeCompletionEvent();
        // The first row expects one wake-up and one clean-up. The second expects no wake-up but
        // still one clean-up, since the user data has to be given back even when the behaviour is
        // gone. The third expects neither.
        const std::vector<Object*> expected =
            c.waits && !c.destroyBehaviour ? std::vector<Object*>{&behaviour} : std::vector<Object*>{};
        EXPECT_EQ(expected, wait.woken);
        EXPECT_EQ(c.waits ? 1 : 0, wait.cleanedUp);
        EXPECT_FALSE(operation.HasCoroutineCallback());
        // The callback was forgotten: a second completion reaches nobody.
        operation.InvokeCompletionEvent();
        // The record is not reset between the two completions, so unchanged values prove that the
        // second added nothing.
        EXPECT_EQ(expected, wait.woken);
        EXPECT_EQ(c.waits ? 1 : 0, wait.cleanedUp);
        EXPECT_EQ(std::vector<std::string>{}, log.Messages());
    }
}

TEST_F(AsyncOperationTest, CancellingCleansUpWithoutWakingAndOnlyWhileAWaitIsSet)
{
    TestOperation& operation = NewOperation();
    // No wait is set yet, so this must do nothing.
    operation.CancelCoroutineCallback();
    WaitRecord wait;
    GameObject& behaviour = NewGameObject("Waiter");
    operation.SetCoroutineCallback(&WaitRecord::Wake, &behaviour, &wait, &WaitRecord::CleanUp);
    operation.CancelCoroutineCallback();
    // The first cancel has already forgotten the wait. Neither this call nor the completion below
    // may raise the clean-up count above 1.
    operation.CancelCoroutineCallback();
    operation.InvokeCompletionEvent();
    EXPECT_EQ(std::vector<Object*>{}, wait.woken);
    EXPECT_EQ(1, wait.cleanedUp);
}

// The managed event runs once, exceptions of its handlers logged; the first completion lets the managed
// object go, so a second one finds nothing to call.
TEST_F(AsyncOperationTest, CompletionRaisesTheManagedEventOnceAndReleasesTheManagedObject)
{
    for (const char* handler : {"Completed", "Throws"})
    {
        SCOPED_TRACE(handler);
        // Both rounds share the list, and the second would otherwise start with the first round's
        // entry.
        s_Completed.clear();
        CapturedLogRecords log;
        TestOperation& operation = NewOperation();
        VuruzEngine_AsyncOperation* managed = NewManaged();
        operation.SetManagedObject(&managed->base.header);
        EXPECT_EQ(&managed->base.header, operation.GetManagedObject());
        SetHandler(managed, handler);
        operation.InvokeCompletionEvent();
        EXPECT_EQ(std::vector<VuruzEngine_AsyncOperation*>{managed}, s_Completed);
        EXPECT_EQ(nullptr, operation.GetManagedObject());
        const bool throws = std::string(handler) == "Throws";
        // Fatal on a mismatch, because the first record is read below.
        ASSERT_EQ(throws ? 1u : 0u, log.Records().size());
        if (throws)
        {
            EXPECT_NE(0, log.Records()[0].mode & kLogModeScriptingException);
            EXPECT_NE(std::string::npos, log.Records()[0].message.find("handler failed"));
        }

        // Setting the handler again makes the check stronger: silence now proves that the
        // operation no longer reaches the object, not merely that its callback was cleared.
        SetHandler(managed, handler);
        operation.InvokeCompletionEvent();
        EXPECT_EQ(1u, s_Completed.size());
    }
}

// Until completion the operation keeps its managed object alive (a script's handler must still run);
// dropping the operation unfinished lets it go.
TEST_F(AsyncOperationTest, TheLastReleaseRunsTheDestructorWhichDropsAManagedObjectStillHeld)
{
    bool destroyed = false;
    // Not made through NewOperation, since this test drops the last reference itself and TearDown
    // would release the operation once more.
    TestOperation* operation = VZ_NEW(TestOperation, kMemDefault)(kMemDefault, &destroyed);
    uint32_t weak = 0;
    OnShortLivedThread([&] {
        VuruzEngine_AsyncOperation* managed = NewManaged();
        operation->SetManagedObject(&managed->base.header);
        // A weak handle watches the object without keeping it alive, which leaves the operation as
        // its only intended holder.
        weak = scripting_gchandle_new_weakref(&managed->base.header, false);
    });
    // Resolved on a thread of its own, so no stale stack word keeps the object for the next collection.
    const auto isAlive = [&] {
        bool alive = false;
        OnShortLivedThread([&] { alive = scripting_gchandle_get_target(weak) != nullptr; });
        return alive;
    };
    CollectOnClearedStack();
    EXPECT_TRUE(isAlive());

    // The count goes from 1 to 2 and back to 1, so the destructor must not run until the release
    // after this pair.
    operation->Retain();
    operation->Release();
    EXPECT_FALSE(destroyed);
    operation->Release();
    EXPECT_TRUE(destroyed);
    CollectOnClearedStack();
    scripting_gc_wait_for_pending_finalizers();
    EXPECT_FALSE(isAlive());
    scripting_gchandle_free(weak);
}

// Label routing needs an initialised memory manager; a child process, where no other thread runs,
// initialises it without racing the runtime's threads.
TEST(AsyncOperationMemoryTest, TheLastReleaseFreesUnderTheLabelTheOperationWasMadeWith)
{
    // The child reports only through its exit code, so the checks are gathered in booleans. It
    // exits with 0 only if the operation lies in the test allocator, stays there after Retain and
    // one Release, and is gone after the last Release with exactly one deallocation. Using _exit
    // ends the child without running static destructors.
    EXPECT_EXIT(
        {
            MemoryManager& manager = GetMemoryManager();
            if (!manager.IsInitialized())
                manager.ThreadInitialize(1 << 20);
            TestAllocator allocator("AsyncOperationMemoryTest");
            manager.SetLabelAllocator(kMemTest, &allocator);
            bool destroyed = false;
            TestOperation* operation = VZ_NEW(TestOperation, kMemTest)(kMemTest, &destroyed);
            const bool madeThere = allocator.Contains(operation);
            operation->Retain();
            operation->Release();
            const bool keptWhileHeld = !destroyed && allocator.Contains(operation);
            operation->Release();
            const bool freedThere = destroyed && !allocator.Contains(operation) && allocator.deallocateCalls == 1;
            _exit(manager.IsActive() && madeThere && keptWhileHeld && freedThere ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

class CoroutineWaitTest : public AsyncOperationTest
{
protected:
    MonoBehaviour& NewRunner()
    {
        MonoBehaviour* runner = Load(NewGameObject("Runner"), VO2ROD_CLASS(BehaviourTests_Runner));
        // Drops the calls recorded while the behaviour was loaded, so that a test's first
        // comparison sees only its own.
        TakeCalls();
        return *runner;
    }
    static Coroutine* StartRun(MonoBehaviour& behaviour, ScriptingObject* enumerator)
    {
        // Must be set before the start, because the first step already runs inside
        // StartCoroutineByName.
        reinterpret_cast<BehaviourTests_Runner*>(behaviour.GetInstance())->next = enumerator;
        return behaviour.StartCoroutineByName("Run", nullptr);
    }
};

TEST_F(CoroutineWaitTest, AYieldedOperationResumesItsCoroutineOnCompletionAndIsHeldUntilThen)
{
    MonoBehaviour& runner = NewRunner();
    TestOperation& operation = NewOperation();
    VuruzEngine_AsyncOperation* managed = NewManagedFor(operation);
    // Two yielded values give three steps: "S 1" yields the operation, "S 2" yields null, and "S
    // 3" finds nothing more to yield and ends the coroutine.
    StartRun(runner, NewSteps("S", {&managed->base.header, nullptr}));
    EXPECT_EQ((Calls{"Run", "S 1"}), TakeCalls());
    EXPECT_TRUE(operation.HasCoroutineCallback());
    // The test, the managed object and the waiting coroutine.
    EXPECT_EQ(3, operation.GetReferenceCount());
    Frame();
    EXPECT_EQ(Calls{}, TakeCalls());

    operation.done = true;
    operation.InvokeCompletionEvent();
    // The step runs inside InvokeCompletionEvent, without a frame in between. The null it yields
    // then waits for the next frame.
    EXPECT_EQ(Calls{"S 2"}, TakeCalls());
    Frame();
    EXPECT_EQ(Calls{"S 3"}, TakeCalls());
    EXPECT_EQ(0u, CoroutineCount(runner));
    EXPECT_EQ(2, operation.GetReferenceCount());
}

// Stopping gives back exactly the counts the coroutine still holds, whether it waits for the
// operation or has already been woken by it.
TEST_F(CoroutineWaitTest, StoppingACoroutineBeforeOrAfterTheOperationWokeItReleasesItOnce)
{
    for (bool completeFirst : {false, true})
    {
        SCOPED_TRACE(completeFirst);
        MonoBehaviour& runner = NewRunner();
        TestOperation& operation = NewOperation();
        VuruzEngine_AsyncOperation* managed = NewManagedFor(operation);
        // The second null keeps the coroutine unfinished after "S 2", so that in the round that
        // completes first there is still something to stop.
        Coroutine* coroutine = StartRun(runner, NewSteps("S", {&managed->base.header, nullptr, nullptr}));
        ASSERT_NE(nullptr, coroutine);
        TakeCalls();
        if (completeFirst)
        {
            operation.done = true;
            operation.InvokeCompletionEvent();
            EXPECT_EQ(Calls{"S 2"}, TakeCalls());
        }
        runner.StopCoroutine(coroutine);
        EXPECT_FALSE(operation.HasCoroutineCallback());
        EXPECT_EQ(0u, CoroutineCount(runner));
        // Both rounds must end with the test's and the managed object's references. A count of 3
        // would mean the coroutine's was never returned, and 1 that it was returned twice.
        EXPECT_EQ(2, operation.GetReferenceCount());
        // Neither a later frame nor a later completion may resume the stopped coroutine.
        Frame();
        Frame();
        operation.done = true;
        operation.InvokeCompletionEvent();
        EXPECT_EQ(Calls{}, TakeCalls());
    }
}
} // namespace
