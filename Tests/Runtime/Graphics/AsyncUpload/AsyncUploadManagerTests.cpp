#include <gtest/gtest.h>
#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>
#include "Runtime/Graphics/AsyncUpload/AsyncUploadManager.h"
#include "Runtime/Jobs/JobQueue.h"
#include "Runtime/Jobs/JobSystem.h"
#include "Runtime/Jobs/ScheduleJobs.h"
#include "Runtime/Misc/AsyncReadManager.h"
#include "Runtime/Threads/Semaphore.h"
#include "Tests/Runtime/Allocator/AllocatorTestSupport.h"
#include "Tests/Runtime/File/FileTestSupport.h"
#include "Tests/Runtime/File/ReadManagerTestEnvironment.h"
#include "Tests/Runtime/VirtualFileSystem/VfsTestFiles.h"

namespace
{
::testing::Environment* const s_Environment = ::testing::AddGlobalTestEnvironment(new ReadManagerTestEnvironment);

// What one producer saw; the read callback runs on the reading thread, the upload on the test's.
struct Producer
{
    std::atomic<int> reads{0};
    std::atomic<int> failedReads{0};
    std::atomic<int> uploads{0};
    std::string uploaded;
    std::string extraSeen;
    Semaphore readDone;
    // When set, the read callback waits for it (the read slot stays busy meanwhile).
    Semaphore* holdRead = nullptr;
    JobFence fenceToReturn;
};

JobFence OnRead(bool success, const AsyncUploadCommandData& data)
{
    Producer& producer = *static_cast<Producer*>(data.userData);
    if (producer.holdRead != nullptr)
        producer.holdRead->WaitForSignal();
    if (success)
    {
        if (data.extraBuffer != nullptr)
            std::memset(data.extraBuffer, 'x', data.extraSize);
        ++producer.reads;
    }
    else
        ++producer.failedReads;
    const JobFence fence = producer.fenceToReturn;
    producer.readDone.Signal();
    return fence;
}

void OnUpload(GfxDevice*, const AsyncUploadCommandData& data)
{
    Producer& producer = *static_cast<Producer*>(data.userData);
    producer.uploaded.assign(static_cast<const char*>(data.buffer), data.readSize);
    if (data.extraBuffer != nullptr)
        producer.extraSeen.assign(static_cast<const char*>(data.extraBuffer), data.extraSize);
    ++producer.uploads;
}

AsyncUploadCallbacks CallbacksFor(Producer& producer)
{
    AsyncUploadCallbacks callbacks;
    callbacks.readCallback = &OnRead;
    callbacks.uploadCallback = &OnUpload;
    callbacks.userData = &producer;
    return callbacks;
}

AsyncUploadSettings Settings(int32_t megabytes, bool persistent)
{
    AsyncUploadSettings settings;
    settings.bufferSizeMB = megabytes;
    settings.persistentBuffer = persistent;
    return settings;
}

class AsyncUploadManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_File = m_Folder / "resource.resS";
        m_Bytes = PatternBytes(4096);
        WriteTestFile(m_File, m_Bytes);
    }

    TemporaryFolder m_Folder;
    std::string m_File;
    std::string m_Bytes;
    AsyncUploadManager m_Manager;
};

TEST_F(AsyncUploadManagerTest, ReadsNothingBeforeTheFirstUpdateAndAZeroSliceUploadsNothing)
{
    Producer producer;
    const AsyncUploadHandle handle = m_Manager.QueueUpload(m_File.c_str(), 100, 1000, 24, CallbacksFor(producer));
    EXPECT_EQ(AsyncUploadManager::kReadSlotCount, m_Manager.GetFreeReadSlotCount());
    EXPECT_EQ(0u, m_Manager.GetStagingCapacity());
    EXPECT_EQ(1, m_Manager.GetInFlightCount());

    // The first update passes the settings; with a 0 ms slice it starts the read but uploads nothing.
    m_Manager.TimeSlicedUpdate(nullptr, 0, Settings(1, true));
    producer.readDone.WaitForSignal();
    EXPECT_EQ(1, producer.reads.load());
    m_Manager.TimeSlicedUpdate(nullptr, 0, Settings(1, true));
    EXPECT_EQ(0, producer.uploads.load());
    EXPECT_FALSE(AsyncUploadManager::IsUploadDone(handle));

    m_Manager.WaitForUpload(nullptr, handle, Settings(1, true));
    EXPECT_TRUE(AsyncUploadManager::IsUploadDone(handle));
    EXPECT_EQ(1, producer.uploads.load());
    EXPECT_EQ(m_Bytes.substr(100, 1000), producer.uploaded);
    EXPECT_EQ(std::string(24, 'x'), producer.extraSeen);
}

TEST_F(AsyncUploadManagerTest, TheThirtyThirdConcurrentReadWaitsForASlot)
{
    m_Manager.TimeSlicedUpdate(nullptr, 0, Settings(1, true));
    const int count = AsyncUploadManager::kReadSlotCount + 1;
    std::vector<Producer> producers(count);
    // The first read's callback holds the reading thread, so every slot stays busy while we queue.
    Semaphore hold;
    producers[0].holdRead = &hold;
    std::vector<AsyncUploadHandle> handles;
    for (int i = 0; i < count; ++i)
        handles.push_back(m_Manager.QueueUpload(m_File.c_str(), i * 16, 16, 0, CallbacksFor(producers[i])));
    EXPECT_EQ(0, m_Manager.GetFreeReadSlotCount());
    hold.Signal();
    for (int i = 0; i < count - 1; ++i)
        producers[i].readDone.WaitForSignal();
    // Slots came free as the reads ended, but only an enqueue or an update starts the held command.
    EXPECT_EQ(0, producers[count - 1].reads.load());
    EXPECT_FALSE(AsyncUploadManager::IsUploadDone(handles[count - 1]));

    m_Manager.WaitForUpload(nullptr, handles[count - 1], Settings(1, true));
    for (int i = 0; i < count; ++i)
    {
        EXPECT_TRUE(AsyncUploadManager::IsUploadDone(handles[i])) << i;
        EXPECT_EQ(m_Bytes.substr(i * 16, 16), producers[i].uploaded) << i;
    }
}

TEST_F(AsyncUploadManagerTest, AFailedReadTellsTheProducerAndCompletesTheHandleWithoutUpload)
{
    Producer producer;
    LogRecorder log;
    const std::string missing = m_Folder / "missing.resS";
    const AsyncUploadHandle handle = m_Manager.QueueUpload(missing.c_str(), 0, 64, 0, CallbacksFor(producer));
    m_Manager.WaitForUpload(nullptr, handle, Settings(1, false));
    EXPECT_TRUE(AsyncUploadManager::IsUploadDone(handle));
    EXPECT_EQ(1, producer.failedReads.load());
    EXPECT_EQ(0, producer.reads.load());
    EXPECT_EQ(0, producer.uploads.load());
    // Not persistent: the idle ring goes with the next pass of the scheduler.
    m_Manager.TimeSlicedUpdate(nullptr, 0, Settings(1, false));
    EXPECT_EQ(0u, m_Manager.GetStagingCapacity());
}

// Offsets and sizes come from stored files, and the ring is sized from them: a claim the file does not
// hold, or one whose two sizes wrap in 32 bits, fails its read before any staging memory is made.
TEST_F(AsyncUploadManagerTest, AClaimTheFileCannotHoldFailsWithoutStagingMemory)
{
    struct Case
    {
        const char* what;
        uint32_t offset, readSize, extraSize;
    };
    const Case cases[] = {
        {"read past the end", 0, 4097, 0},
        {"offset at the end", 4096, 1, 0},
        {"sizes that wrap in 32 bits", 0, 4096, 0xFFFFF000u},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Producer producer;
        const AsyncUploadHandle handle =
            m_Manager.QueueUpload(m_File.c_str(), c.offset, c.readSize, c.extraSize, CallbacksFor(producer));
        m_Manager.WaitForUpload(nullptr, handle, Settings(1, true));
        EXPECT_TRUE(AsyncUploadManager::IsUploadDone(handle));
        EXPECT_EQ(1, producer.failedReads.load());
        EXPECT_EQ(0, producer.uploads.load());
        EXPECT_EQ(0u, m_Manager.GetStagingCapacity());
    }
    // The whole file is still read.
    Producer whole;
    const AsyncUploadHandle handle = m_Manager.QueueUpload(m_File.c_str(), 0, 4096, 0, CallbacksFor(whole));
    m_Manager.WaitForUpload(nullptr, handle, Settings(1, true));
    EXPECT_EQ(m_Bytes, whole.uploaded);
}

TEST_F(AsyncUploadManagerTest, StagingRingGrowsForLargeCommandsAndIsKeptOnlyWhilePersistentAndUnchanged)
{
    const std::string big = PatternBytes((1u << 20) + 1);
    const std::string bigFile = m_Folder / "big.resS";
    WriteTestFile(bigFile, big);
    Producer producer;
    AsyncUploadHandle handle = m_Manager.QueueUpload(bigFile.c_str(), 0, (1u << 20) + 1, 0, CallbacksFor(producer));
    m_Manager.TimeSlicedUpdate(nullptr, 0, Settings(1, true));
    // Total + the 8-byte block header, rounded up to 4.
    EXPECT_EQ((1u << 20) + 12, m_Manager.GetStagingCapacity());
    m_Manager.WaitForUpload(nullptr, handle, Settings(1, true));
    EXPECT_EQ(big, producer.uploaded);
    // Idle and not the configured size: freed.
    m_Manager.TimeSlicedUpdate(nullptr, 0, Settings(1, true));
    EXPECT_EQ(0u, m_Manager.GetStagingCapacity());

    Producer small;
    handle = m_Manager.QueueUpload(m_File.c_str(), 0, 64, 0, CallbacksFor(small));
    m_Manager.WaitForUpload(nullptr, handle, Settings(1, true));
    m_Manager.TimeSlicedUpdate(nullptr, 0, Settings(1, true));
    EXPECT_EQ(1u << 20, m_Manager.GetStagingCapacity());
    m_Manager.TimeSlicedUpdate(nullptr, 0, Settings(2, true));
    EXPECT_EQ(0u, m_Manager.GetStagingCapacity());
}

TEST_F(AsyncUploadManagerTest, UploadWaitsForTheProducersJob)
{
    CreateJobQueue("AsyncUploadTests", "Worker", 1);
    struct Gate
    {
        Semaphore release;
        std::atomic<bool> ran{false};
    } gate;
    Producer producer;
    JobFence jobFence;
    ScheduleJob(
        jobFence,
        [](void* data)
        {
            Gate& g = *static_cast<Gate*>(data);
            g.release.WaitForSignal();
            g.ran = true;
        },
        &gate);
    producer.fenceToReturn = jobFence;
    const AsyncUploadHandle handle = m_Manager.QueueUpload(m_File.c_str(), 0, 32, 0, CallbacksFor(producer));
    m_Manager.TimeSlicedUpdate(nullptr, 100, Settings(1, true));
    producer.readDone.WaitForSignal();
    m_Manager.TimeSlicedUpdate(nullptr, 100, Settings(1, true));
    EXPECT_EQ(0, producer.uploads.load());
    gate.release.Signal();
    m_Manager.WaitForUpload(nullptr, handle, Settings(1, true));
    EXPECT_TRUE(gate.ran.load());
    EXPECT_EQ(1, producer.uploads.load());
    SyncFence(jobFence);
    DestroyJobQueue();
}

// The job that hands a read's command to the uploads waits for the producer's job. A job queue stopped
// before it ran drops it, as the player's shut-down does; the manager destroyed after that queue must
// not wait for it (it would wait forever).
TEST_F(AsyncUploadManagerTest, DestructionAfterTheJobQueueStoppedDoesNotWaitForItsDroppedJob)
{
    CreateJobQueue("AsyncUploadTests", "Worker", 1);
    Semaphore release;
    JobFence jobFence;
    ScheduleJob(
        jobFence, [](void* data) { static_cast<Semaphore*>(data)->WaitForSignal(); }, &release);
    Producer producer;
    producer.fenceToReturn = jobFence;
    std::unique_ptr<AsyncUploadManager> manager(new AsyncUploadManager());
    manager->QueueUpload(m_File.c_str(), 0, 32, 0, CallbacksFor(producer));
    manager->TimeSlicedUpdate(nullptr, 100, Settings(1, true));
    producer.readDone.WaitForSignal();
    // The read's completion schedules the job that waits for the producer's. The reading thread
    // completes its commands one after another: once a later command's callback has run, that
    // completion has returned, and the job is in the queue before the queue stops.
    Semaphore readerPassed;
    AsyncReadCommand marker;
    marker.path = m_File.c_str();
    marker.skip = 1;
    marker.userData = &readerPassed;
    marker.callback = [](AsyncReadCommand& command, int32_t) {
        static_cast<Semaphore*>(command.userData)->Signal();
    };
    GetAsyncReadManager()->Request(marker);
    readerPassed.WaitForSignal();

    std::thread stopper([] { GetJobQueue()->Shutdown(JobQueue::kQuitModeImmediately); });
    while (GetJobQueue()->GetQuitMode() == JobQueue::kQuitModeRunning)
        std::this_thread::yield();
    // The worker finishes the producer's job and leaves without starting the one that waited for it.
    release.Signal();
    stopper.join();
    DestroyJobQueue();

    manager.reset();
    EXPECT_EQ(1, producer.reads.load());
    EXPECT_EQ(0, producer.uploads.load());
}

TEST_F(AsyncUploadManagerTest, ClosingAFileInUseLogsAndAnIdleFileCloses)
{
    const char* kMessage = "AsyncUploadManager: Failed to close file ";
    {
        LogRecorder log;
        m_Manager.WarnIfFileInUse(m_File.c_str());
        EXPECT_EQ(-1, log.ModeOf(kMessage));
    }
    Semaphore hold;
    Producer producer;
    producer.holdRead = &hold;
    m_Manager.TimeSlicedUpdate(nullptr, 0, Settings(1, true));
    const AsyncUploadHandle handle = m_Manager.QueueUpload(m_File.c_str(), 0, 32, 0, CallbacksFor(producer));
    {
        LogRecorder log;
        m_Manager.WarnIfFileInUse(m_File.c_str());
        ASSERT_EQ(1u, log.entries.size());
        EXPECT_EQ(std::string(kMessage) + m_File +
                      ". Ensure all async operations are complete before unloading bundles.",
                  log.entries[0].message);
    }
    hold.Signal();
    m_Manager.WaitForUpload(nullptr, handle, Settings(1, true));
    EXPECT_EQ(1, producer.uploads.load());
}
} // namespace
