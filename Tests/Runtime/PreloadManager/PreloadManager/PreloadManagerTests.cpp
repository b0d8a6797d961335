#include "Runtime/PreloadManager/PreloadManager.h"
#include <gtest/gtest.h>
#include <mutex>
#include <string>
#include <vector>
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/PreloadManager/PreloadManagerOperation.h"

namespace
{
// What the operations of one test did, in order, from both threads.
struct EventLog
{
    std::mutex mutex;
    std::vector<std::string> events;

    void Add(const std::string& event)
    {
        std::lock_guard<std::mutex> lock(mutex);
        events.push_back(event);
    }
    std::vector<std::string> Take()
    {
        std::lock_guard<std::mutex> lock(mutex);
        std::vector<std::string> taken;
        taken.swap(events);
        return taken;
    }
    // The events that start with the word, in order: the two threads interleave freely otherwise.
    std::vector<std::string> Of(const std::string& word)
    {
        std::lock_guard<std::mutex> lock(mutex);
        std::vector<std::string> found;
        for (const std::string& event : events)
            if (event.compare(0, word.size() + 1, word + " ") == 0)
                found.push_back(event);
        return found;
    }
};

// An operation that logs "perform X" on the loading thread and "integrate X" on the main thread. Its
// loading step can tell the test it ran.
class LoggingOperation : public PreloadManagerOperation
{
public:
    LoggingOperation(EventLog& log, const char* name) : PreloadManagerOperation(kMemDefault), m_Log(log), m_Name(name) {}

    void Perform() override
    {
        m_Log.Add("perform " + m_Name);
        if (performed != nullptr)
            performed->Signal();
    }
    bool IntegrateTimeSliced(int) override
    {
        if (!sliceDone)
            return false;
        if (slicesLeft > 0)
        {
            --slicesLeft;
            return false;
        }
        return true;
    }
    void IntegrateMainThread() override { m_Log.Add("integrate " + m_Name); }
    bool GetAllowSceneActivation() const override { return allowActivation; }
    void SetAllowSceneActivation(bool allow) override { allowActivation = allow; }
    bool MustCompleteNextFrame() const override { return mustCompleteNextFrame; }
    bool CanContinueBeforeIntegration() const override { return canContinue; }

    Semaphore* performed = nullptr;
    bool allowActivation = true;
    bool mustCompleteNextFrame = false;
    bool canContinue = true;
    // Main thread only: false keeps the time-sliced integration unfinished.
    bool sliceDone = true;
    // Main thread only: calls that still come back unfinished before the integration may end.
    int slicesLeft = 0;

private:
    EventLog& m_Log;
    std::string m_Name;
};

// A coroutine's wait on an operation: how often its wake-up and its clean-up ran.
struct WaitRecord
{
    int woken = 0;
    int cleanedUp = 0;

    static int Wake(Object*, void* userData)
    {
        ++static_cast<WaitRecord*>(userData)->woken;
        return 1;
    }
    static void CleanUp(void* userData) { ++static_cast<WaitRecord*>(userData)->cleanedUp; }
};

class PreloadManagerTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        m_Manager.Stop();
        for (LoggingOperation* operation : m_Operations)
            operation->Release();
    }

    // The test keeps its creator's reference until TearDown.
    LoggingOperation& NewOperation(const char* name, int priority = 0)
    {
        LoggingOperation* operation = VZ_NEW(LoggingOperation, kMemDefault)(m_Log, name);
        operation->SetPriority(priority);
        m_Operations.push_back(operation);
        return *operation;
    }

    EventLog m_Log;
    PreloadManager m_Manager;
    std::vector<LoggingOperation*> m_Operations;
};

TEST_F(PreloadManagerTest, HigherPriorityOvertakesWhatWasQueuedEarlierAndEqualOnesKeepQueueOrder)
{
    // All queued before the first integration starts the thread, so it chooses among all of them.
    m_Manager.AddToQueue(&NewOperation("first"));
    m_Manager.AddToQueue(&NewOperation("second"));
    m_Manager.AddToQueue(&NewOperation("urgent", 1));
    m_Manager.AddToQueue(&NewOperation("third"));
    m_Manager.WaitForAllOperations();
    EXPECT_EQ((std::vector<std::string>{"perform urgent", "perform first", "perform second", "perform third"}),
              m_Log.Of("perform"));
    EXPECT_EQ((std::vector<std::string>{"integrate urgent", "integrate first", "integrate second", "integrate third"}),
              m_Log.Of("integrate"));
    for (LoggingOperation* operation : m_Operations)
    {
        EXPECT_TRUE(operation->IsDone());
        // Only the test's own reference is left.
        EXPECT_EQ(1, operation->GetReferenceCount());
    }
}

// The thread waits after an operation that may not be overtaken until it is integrated; the stop
// integrates it, which lets the thread see the quit flag before it takes anything else.
TEST_F(PreloadManagerTest, StopDropsQueuedOperationsUnrunAndCleansUpEachWaitOnce)
{
    Semaphore performed;
    LoggingOperation& blocking = NewOperation("blocking");
    blocking.canContinue = false;
    // Held back, so that only the stop may integrate it.
    blocking.allowActivation = false;
    blocking.performed = &performed;
    m_Manager.AddToQueue(&blocking);
    m_Manager.UpdatePreloading();
    performed.WaitForSignal();

    WaitRecord waits[2];
    LoggingOperation* queued[2] = {&NewOperation("queued 1", 5), &NewOperation("queued 2")};
    for (int i = 0; i < 2; ++i)
    {
        queued[i]->SetCoroutineCallback(&WaitRecord::Wake, nullptr, &waits[i], &WaitRecord::CleanUp);
        m_Manager.AddToQueue(queued[i]);
        EXPECT_EQ(2, queued[i]->GetReferenceCount());
    }

    m_Manager.Stop();
    EXPECT_EQ((std::vector<std::string>{"perform blocking", "integrate blocking"}), m_Log.Take());
    EXPECT_TRUE(blocking.IsDone());
    EXPECT_FALSE(m_Manager.GetThread().IsRunning());
    EXPECT_FALSE(m_Manager.HasPendingOperations());
    for (int i = 0; i < 2; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(0, waits[i].woken);
        EXPECT_EQ(1, waits[i].cleanedUp);
        EXPECT_FALSE(queued[i]->HasCoroutineCallback());
        EXPECT_FALSE(queued[i]->IsDone());
        EXPECT_EQ(PreloadManagerOperation::kQueued, queued[i]->GetState());
        EXPECT_EQ(1, queued[i]->GetReferenceCount());
    }

    // The manager stays usable: new work starts a new thread.
    m_Manager.AddToQueue(&NewOperation("after"));
    m_Manager.WaitForAllOperations();
    EXPECT_EQ((std::vector<std::string>{"perform after", "integrate after"}), m_Log.Take());
    m_Manager.Stop();
    EXPECT_EQ(0, waits[0].woken + waits[1].woken);
    EXPECT_EQ(1, waits[0].cleanedUp);
    EXPECT_EQ(1, waits[1].cleanedUp);
}

// Frames never complete an operation whose activation is held back, nor anything behind it, although
// the thread performs them; what releases them differs.
TEST_F(PreloadManagerTest, HeldBackActivationBlocksLaterOperationsUntilReleased)
{
    enum Release
    {
        kAllowActivation,
        kWaitForAll,
        kStop,
    };
    for (Release release : {kAllowActivation, kWaitForAll, kStop})
    {
        SCOPED_TRACE(release);
        Semaphore performed;
        LoggingOperation& scene = NewOperation("scene");
        scene.allowActivation = false;
        LoggingOperation& behind = NewOperation("behind");
        behind.performed = &performed;
        m_Manager.AddToQueue(&scene);
        m_Manager.AddToQueue(&behind);
        m_Manager.UpdatePreloading();
        // The thread performs the scene first, so its state is published before the second step.
        performed.WaitForSignal();
        for (int frame = 0; frame < 5; ++frame)
            m_Manager.UpdatePreloading();
        EXPECT_EQ((std::vector<std::string>{"perform scene", "perform behind"}), m_Log.Take());
        EXPECT_FALSE(scene.IsDone());
        EXPECT_FALSE(behind.IsDone());
        EXPECT_TRUE(m_Manager.HasPendingOperations());

        if (release == kAllowActivation)
        {
            scene.SetAllowSceneActivation(true);
            while (!behind.IsDone())
                m_Manager.UpdatePreloading();
        }
        else if (release == kWaitForAll)
            m_Manager.WaitForAllOperations();
        else
            m_Manager.Stop();
        EXPECT_EQ((std::vector<std::string>{"integrate scene", "integrate behind"}), m_Log.Take());
        EXPECT_TRUE(scene.IsDone());
        EXPECT_TRUE(behind.IsDone());
        EXPECT_FALSE(m_Manager.HasPendingOperations());
    }
}

TEST_F(PreloadManagerTest, AnOperationThatMustCompleteNextFrameMakesTheFrameWaitForEverything)
{
    for (size_t marked : {size_t(0), size_t(2)})
    {
        SCOPED_TRACE(marked);
        LoggingOperation* operations[3] = {&NewOperation("a"), &NewOperation("b"), &NewOperation("c")};
        operations[marked]->mustCompleteNextFrame = true;
        for (LoggingOperation* operation : operations)
            m_Manager.AddToQueue(operation);
        m_Manager.UpdatePreloading();
        for (LoggingOperation* operation : operations)
            EXPECT_TRUE(operation->IsDone());
        EXPECT_FALSE(m_Manager.HasPendingOperations());
        EXPECT_EQ(3u, m_Log.Of("integrate").size());
        m_Log.Take();
        // The wait raised the thread's priority only while it lasted.
        EXPECT_EQ(kThreadPriorityBelowNormal, m_Manager.GetThread().GetPriority());
    }
}

TEST_F(PreloadManagerTest, FramesWithNothingQueuedStartNoThreadAndQueueingAloneStartsNone)
{
    EXPECT_EQ("VuruzPreload", m_Manager.GetThread().GetName());
    m_Manager.UpdatePreloading();
    EXPECT_FALSE(m_Manager.GetThread().IsRunning());
    m_Manager.AddToQueue(&NewOperation("queued"));
    EXPECT_FALSE(m_Manager.GetThread().IsRunning());
    EXPECT_TRUE(m_Manager.HasPendingOperations());
    m_Manager.UpdatePreloading();
    EXPECT_TRUE(m_Manager.GetThread().IsRunning());
    EXPECT_EQ(256u * 1024u, m_Manager.GetThread().GetTempAllocatorSize());
}

// The process's manager is made on first use; releasing it stops it first, dropping what it still holds.
TEST_F(PreloadManagerTest, ReleasingTheProcessManagerStopsItAndALaterUseMakesANewOne)
{
    StopPreloadManager();
    PreloadManager& manager = GetPreloadManager();
    EXPECT_EQ(&manager, &GetPreloadManager());
    LoggingOperation& queued = NewOperation("queued");
    WaitRecord wait;
    queued.SetCoroutineCallback(&WaitRecord::Wake, nullptr, &wait, &WaitRecord::CleanUp);
    manager.AddToQueue(&queued);
    ReleasePreloadManager();
    EXPECT_EQ(1, wait.cleanedUp);
    EXPECT_EQ(1, queued.GetReferenceCount());
    StopPreloadManager();
    ReleasePreloadManager();

    LoggingOperation& later = NewOperation("later");
    GetPreloadManager().AddToQueue(&later);
    GetPreloadManager().WaitForAllOperations();
    EXPECT_TRUE(later.IsDone());
    ReleasePreloadManager();
    EXPECT_EQ((std::vector<std::string>{"perform later", "integrate later"}), m_Log.Take());
}

// A held pause mutex keeps the thread from taking queued work; the first frames only integrate
// what it has already taken.
TEST_F(PreloadManagerTest, PauseMutexHoldsTheThreadBetweenOperations)
{
    Semaphore performed;
    LoggingOperation& first = NewOperation("first");
    first.performed = &performed;
    m_Manager.AddToQueue(&first);
    m_Manager.UpdatePreloading();
    performed.WaitForSignal();
    m_Manager.WaitForAllOperations();
    EXPECT_EQ((std::vector<std::string>{"perform first", "integrate first"}), m_Log.Take());

    m_Manager.GetPauseMutex().Lock();
    LoggingOperation& paused = NewOperation("paused");
    paused.performed = &performed;
    m_Manager.AddToQueue(&paused);
    for (int frame = 0; frame < 5; ++frame)
        m_Manager.UpdatePreloading();
    EXPECT_EQ(std::vector<std::string>{}, m_Log.Take());
    m_Manager.GetPauseMutex().Unlock();
    performed.WaitForSignal();
    m_Manager.WaitForAllOperations();
    EXPECT_EQ((std::vector<std::string>{"perform paused", "integrate paused"}), m_Log.Take());
}

// Only the first processing operation is integrated: a later one the thread has performed meanwhile
// waits for it.
TEST_F(PreloadManagerTest, OperationsCompleteInTheOrderTheThreadTookThem)
{
    Semaphore performed;
    LoggingOperation& slow = NewOperation("slow");
    slow.sliceDone = false;
    LoggingOperation& quick = NewOperation("quick");
    quick.performed = &performed;
    m_Manager.AddToQueue(&slow);
    m_Manager.AddToQueue(&quick);
    m_Manager.UpdatePreloading();
    performed.WaitForSignal();
    for (int frame = 0; frame < 3; ++frame)
        m_Manager.UpdatePreloading();
    EXPECT_FALSE(slow.IsDone());
    EXPECT_FALSE(quick.IsDone());
    slow.sliceDone = true;
    m_Manager.WaitForAllOperations();
    EXPECT_EQ((std::vector<std::string>{"perform slow", "perform quick", "integrate slow", "integrate quick"}),
              m_Log.Take());
}
// The wait for everything goes on at once after a completed operation and after a performed one's
// first unfinished slice; whatever the count of unfinished slices and whether the thread waits for
// each integration, everything is integrated in the order performed.
TEST_F(PreloadManagerTest, WaitForEverythingIntegratesOperationsThatNeedMoreSlices)
{
    struct Case
    {
        int slicesLeft;
        bool canContinue;
    };
    const Case cases[] = {{0, true}, {1, true}, {3, true}, {1, false}, {2, false}};
    for (const Case& row : cases)
    {
        SCOPED_TRACE(testing::Message() << "slices left " << row.slicesLeft << ", continues " << row.canContinue);
        LoggingOperation& first = NewOperation("first");
        LoggingOperation& second = NewOperation("second");
        for (LoggingOperation* operation : {&first, &second})
        {
            operation->slicesLeft = row.slicesLeft;
            operation->canContinue = row.canContinue;
            m_Manager.AddToQueue(operation);
        }
        m_Manager.WaitForAllOperations();
        EXPECT_FALSE(m_Manager.HasPendingOperations());
        EXPECT_TRUE(first.IsDone());
        EXPECT_TRUE(second.IsDone());
        EXPECT_EQ((std::vector<std::string>{"integrate first", "integrate second"}), m_Log.Of("integrate"));
        m_Log.Take();
    }
}
} // namespace
