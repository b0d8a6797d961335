/*
 * Checks how the producer groups events into containers, saves them and reports them, and that the
 * job queue beneath it keeps its order. Send hands a record to the producer, the work happens on
 * the worker, and a recording listener copies each container as it is announced. Since results
 * arrive on another thread, a test calls Drain before it looks at the listener or the disk. The
 * flush timer reads a fake clock that a test moves by hand and then checks through CheckTimer.
 */
#include <atomic>
#include <future>
#include <gtest/gtest.h>
#include <mutex>
#include <sys/stat.h>
#include <vector>
#include "Modules/JSONSerialize/JsonWrite.h"
#include "Modules/VuruzAnalytics/Dispatcher/CloudJobQueue.h"
#include "Modules/VuruzAnalytics/Dispatcher/DataProducer.h"
#include "Modules/VuruzAnalytics/Dispatcher/DataProducerListener.h"
#include "Modules/VuruzAnalytics/Dispatcher/QueuedEventRecord.h"
#include "Runtime/Input/TimeSinceStartup.h"
#include "Runtime/Utilities/FileUtilities.h"
#include "Tests/Fixtures/TestRun/TestRunFolder.h"

namespace
{
// Starts at 1000 and is not reset between tests; only the differences matter.
std::atomic<double> s_Now{1000.0};
double FakeNow()
{
    return s_Now.load();
}

// A copy of a container at the moment it was announced, so a test can still compare it after the
// container itself has been reset.
struct Closed
{
    std::string name;
    std::string group;
    std::string header;
    std::vector<std::string> lines;
    bool dirty;
};

class RecordingListener : public VuruzEngine::Analytics::IDataProducerListener
{
public:
    void OnContainerStarted(EventContainer& container) override
    {
        std::lock_guard<std::mutex> hold(lock);
        started.push_back(container.GetName().c_str());
    }
    void OnContainerReady(EventContainer& container) override
    {
        std::lock_guard<std::mutex> hold(lock);
        // The lines start empty and are converted one by one below, because the container keeps
        // them as core::string.
        Closed closed{container.GetName().c_str(), container.m_GroupText.c_str(), container.m_SessionHeader.c_str(), {},
                      container.m_Dirty};
        for (const core::string& line : container.GetLines())
            closed.lines.push_back(line.c_str());
        ready.push_back(closed);
        if (hold_)
        {
            // Marks the container as in use, so the producer has to take another one for the next
            // event. The pointer is kept so that the test can reset it later.
            container.m_Held = true;
            held.push_back(&container);
        }
    }
    // Returns a copy made under the lock, so the caller can read it while the worker adds more.
    std::vector<Closed> Ready()
    {
        std::lock_guard<std::mutex> hold(lock);
        return ready;
    }

    std::mutex lock;
    std::vector<std::string> started;
    std::vector<Closed> ready;
    std::vector<EventContainer*> held;
    bool hold_ = false;
};

class DataProducerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetTimeSinceStartupFunction(&FakeNow);
        m_Folder = NewTemporaryFolder("archive");
        ASSERT_FALSE(m_Folder.empty());
        ASSERT_TRUE(m_Worker.Create());
        ASSERT_TRUE(m_Producer.Init(m_Folder.c_str(), &m_Worker));
        m_Producer.SetListener(&m_Listener);
    }
    void TearDown() override
    {
        // Destroy runs what is still queued, so it comes first, while the producer, the listener
        // and the fake clock are all still in place.
        m_Worker.Destroy();
        SetTimeSinceStartupFunction(nullptr);
    }

    bool Send(const char* line, uint32_t kind = 0, uint32_t flags = 0, const char* type = "analytics.test.v1")
    {
        QueuedEventRecord* record = QueuedEventRecord::Create();
        record->m_Type = type;
        record->m_Line = line;
        record->m_Kind = kind;
        record->m_Flags = flags;
        record->m_Url = "http://single/";
        const bool accepted = m_Producer.Enqueue(*record);
        record->Release();
        return accepted;
    }
    // Runs a function on the worker after everything posted before it.
    void OnWorker(std::function<void()> function)
    {
        // Post takes a plain function pointer and one data pointer, so the function and the
        // promise travel in a struct on this stack. That works because the wait below keeps the
        // frame alive until the job has run. If Post refuses, the assertion returns before the
        // wait, which would otherwise never end.
        std::promise<void> done;
        struct Job
        {
            std::function<void()> function;
            std::promise<void>* done;
        } job{function, &done};
        ASSERT_TRUE(m_Worker.Post(
            [](void* data) {
                Job* job = static_cast<Job*>(data);
                job->function();
                job->done->set_value();
            },
            &job));
        done.get_future().wait();
    }
    void Drain()
    {
        OnWorker([] {});
    }

    std::string m_Folder;
    CloudJobQueue m_Worker;
    DataProducer m_Producer;
    RecordingListener m_Listener;
};

TEST_F(DataProducerTest, EventsGroupIntoContainers)
{
    struct Step
    {
        const char* line;
        uint32_t kind;
        uint32_t flags;
        const char* headerBefore; // a new session header before this event, or null
    };
    struct Case
    {
        const char* name;
        uint32_t maxPerContainer;
        std::vector<Step> steps;
        // Each closed container as its group text and its lines.
        std::vector<std::pair<std::string, std::vector<std::string>>> closed;
    };
    // The kind row traces as follows: {1} and {2} have kind 2 and share a container, the change to
    // kind 3 closes it, {3} and {4} each get their own although their group text is equal, and {5}
    // starts an ordinary one. In the flag row, {1} is the last line of its container even though
    // ten would fit.
    const Case cases[] = {
        {"one per container at most 1", 1, {{"{1}", 0, 0, nullptr}, {"{2}", 0, 0, nullptr}},
         {{"", {"{1}"}}, {"", {"{2}"}}}},
        {"a header change closes", 10, {{"{1}", 0, 0, nullptr}, {"{2}", 0, 0, nullptr}, {"{3}", 0, 0, "{\"h\":2}"}},
         {{"", {"{1}", "{2}"}}, {"", {"{3}"}}}},
        {"kinds 2 and 3 never share", 10,
         {{"{1}", 2, 0, nullptr}, {"{2}", 2, 0, nullptr}, {"{3}", 3, 0, nullptr}, {"{4}", 3, 0, nullptr}, {"{5}", 0, 0, nullptr}},
         {{"2", {"{1}", "{2}"}}, {"3|http://single/", {"{3}"}}, {"3|http://single/", {"{4}"}}, {"", {"{5}"}}}},
        {"flag bit 0 closes after its line", 10, {{"{1}", 0, 1, nullptr}, {"{2}", 0, 0, nullptr}},
         {{"", {"{1}"}}, {"", {"{2}"}}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The listener lives through all rows, so the earlier results must go. Nothing is running
        // at this point, because the row before ended with a Drain.
        m_Listener.ready.clear();
        ASSERT_TRUE(m_Producer.Start("{\"h\":1}", c.maxPerContainer, 0));
        for (const Step& step : c.steps)
        {
            if (step.headerBefore != nullptr)
            {
                // Waits until the earlier events are in their container, so the new header can
                // affect only the events after it.
                Drain();
                m_Producer.SetHeader(step.headerBefore);
            }
            ASSERT_TRUE(Send(step.line, step.kind, step.flags));
        }
        // Halt closes the container that is still open, which is how the last one of each row
        // reaches the listener. The producer can be started again afterwards, as the next row
        // does.
        ASSERT_TRUE(m_Producer.Halt());
        Drain();
        const std::vector<Closed> ready = m_Listener.Ready();
        ASSERT_EQ(c.closed.size(), ready.size());
        for (size_t i = 0; i < ready.size(); ++i)
        {
            EXPECT_EQ(c.closed[i].first, ready[i].group);
            EXPECT_EQ(c.closed[i].second, ready[i].lines);
            EXPECT_FALSE(ready[i].dirty);
            // The "c" file holds the number of lines as plain text.
            EXPECT_EQ(ReadFileText(m_Folder + "/" + ready[i].name + "/c"), std::to_string(ready[i].lines.size()));
        }
    }
}

TEST_F(DataProducerTest, HeldContainersNeverCostAnEvent)
{
    // With one event per container and none given back, four events need four containers at the
    // same time; the producer may neither wait nor drop one.
    m_Listener.hold_ = true;
    ASSERT_TRUE(m_Producer.Start("{}", 1, 0));
    for (const char* line : {"{1}", "{2}", "{3}", "{4}"})
        ASSERT_TRUE(Send(line));
    Drain();
    ASSERT_EQ(4u, m_Listener.Ready().size());
    EXPECT_EQ(std::vector<std::string>{"{4}"}, m_Listener.Ready()[3].lines);
    // The containers are reset on the worker, the thread that also fills them.
    OnWorker([this] {
        for (EventContainer* container : m_Listener.held)
            container->Reset();
    });
    EXPECT_EQ(4u, m_Producer.GetQueuedEvents());
    EXPECT_EQ(4u, m_Producer.GetArchivedRecentContainers());
}

TEST_F(DataProducerTest, AContainerWhoseSaveFailedIsSavedByTheNextEvent)
{
    DataProducer blocked;
    const std::string folder = m_Folder + "/blocked";
    // A file in place of the archive folder makes every save fail, since no container folder can
    // be created below it. Init and Start still succeed; the failure shows only as a dirty
    // container.
    WriteFileText(folder, "a file where the folder should be");
    ASSERT_TRUE(blocked.Init(folder.c_str(), &m_Worker));
    blocked.SetListener(&m_Listener);
    ASSERT_TRUE(blocked.Start("{}", 1, 0));
    QueuedEventRecord* first = QueuedEventRecord::Create();
    first->m_Line = "{1}";
    ASSERT_TRUE(blocked.Enqueue(*first));
    first->Release();
    Drain();
    ASSERT_EQ(1u, m_Listener.Ready().size());
    EXPECT_TRUE(m_Listener.Ready()[0].dirty);

    // Once a real folder exists, the second event is expected to save both containers: its own and
    // the one that failed before.
    ASSERT_EQ(0, std::remove(folder.c_str()));
    ASSERT_EQ(0, mkdir(folder.c_str(), 0755));
    QueuedEventRecord* second = QueuedEventRecord::Create();
    second->m_Line = "{2}";
    ASSERT_TRUE(blocked.Enqueue(*second));
    second->Release();
    Drain();
    ASSERT_EQ(2u, m_Listener.Ready().size());
    EXPECT_EQ("{1}\n", ReadFileText(folder + "/" + m_Listener.Ready()[0].name + "/e"));
    EXPECT_EQ("{2}\n", ReadFileText(folder + "/" + m_Listener.Ready()[1].name + "/e"));
    // This producer is local while the worker belongs to the fixture, so its queued jobs must
    // finish before it goes out of scope.
    blocked.Stop();
    Drain();
}

TEST_F(DataProducerTest, TheFlushTimerClosesOnlyWhenArmedAndDue)
{
    // Up to 100 events fit, so only the timer can close the container. With a timeout of 5, four
    // seconds are too early and the fifth is exactly due. A timeout of 0 never arms it, and the
    // container stays open until Halt.
    for (uint32_t timeout : {5u, 0u})
    {
        SCOPED_TRACE(timeout);
        m_Listener.ready.clear();
        ASSERT_TRUE(m_Producer.Start("{}", 100, timeout));
        ASSERT_TRUE(Send("{1}"));
        Drain();
        s_Now = s_Now.load() + 4;
        m_Producer.CheckTimer();
        Drain();
        EXPECT_EQ(0u, m_Listener.Ready().size());
        s_Now = s_Now.load() + 1;
        m_Producer.CheckTimer();
        Drain();
        EXPECT_EQ(timeout != 0 ? 1u : 0u, m_Listener.Ready().size());
        ASSERT_TRUE(m_Producer.Halt());
        Drain();
    }
}

TEST_F(DataProducerTest, AcceptanceFollowsTheStateAndSavesAtOnceOnAsk)
{
    EXPECT_FALSE(Send("{idle}"));
    // Before a start there is no grouping yet: a forced event goes out as a container of its own.
    ASSERT_TRUE(Send("{forced}", 0, QueuedEventRecord::kAcceptWhenIdle, "analytics.a.v1"));
    Drain();
    ASSERT_EQ(1u, m_Listener.Ready().size());
    ASSERT_TRUE(m_Producer.Start("{}", 100, 0));
    ASSERT_TRUE(Send("{saved}", 0, QueuedEventRecord::kSaveAtOnce, "analytics.b.v1"));
    Drain();
    // Only the container of {saved} was announced as started; the forced one arrived as ready
    // without that call. Index 0 is therefore the open container.
    ASSERT_EQ(1u, m_Listener.started.size());
    // The file is there although the container is still open. On disk the line carries the prefix
    // "(2)", while the listener later gets it without one.
    EXPECT_EQ("(2){saved}\n", ReadFileText(m_Folder + "/" + m_Listener.started[0] + "/e"));
    // A pause still accepts events and does not split the container: {paused} joins {saved}, and
    // Stop closes them together.
    ASSERT_TRUE(m_Producer.Pause());
    EXPECT_TRUE(Send("{paused}", 0, 0, "analytics.a.v1"));
    ASSERT_TRUE(m_Producer.Stop());
    EXPECT_FALSE(Send("{stopped}"));
    Drain();
    ASSERT_EQ(2u, m_Listener.Ready().size());
    EXPECT_EQ((std::vector<std::string>{"{saved}", "{paused}"}), m_Listener.Ready()[1].lines);

    core::string text;
    // The statistics are written on the worker, after all events before them have been counted.
    // The forced and the paused event make two for the first name; the two refused events do not
    // count.
    OnWorker([&] {
        JSONWrite writer;
        m_Producer.WriteStatistics(writer);
        writer.OutputToString(text);
    });
    EXPECT_STREQ("{\"archived_recent_containers\":2,\"queued_events\":3,"
                 "\"queued_event_names\":{\"analytics.a.v1\":2,\"analytics.b.v1\":1}}",
                 text.c_str());
}

TEST(CloudJobQueueTest, JobsRunInPostingOrderAndDestroyRunsWhatIsQueued)
{
    CloudJobQueue worker;
    std::vector<int> order;
    struct Job
    {
        std::vector<int>* order;
        int value;
    };
    std::vector<Job> jobs;
    for (int i = 0; i < 200; ++i)
        jobs.push_back(Job{&order, i});
    // The queue takes jobs only between Create and Destroy, and a second call to either one is
    // refused.
    EXPECT_FALSE(worker.Post([](void*) {}, nullptr));
    ASSERT_TRUE(worker.Create());
    EXPECT_FALSE(worker.Create());
    // The pointers are taken only after the vector is full, because growing it could move the
    // elements.
    for (Job& job : jobs)
        worker.Post([](void* data) { static_cast<Job*>(data)->order->push_back(static_cast<Job*>(data)->value); }, &job);
    // No wait is needed before the check: Destroy returns only after all 200 queued jobs have run,
    // so the unlocked vector is complete when it is read.
    ASSERT_TRUE(worker.Destroy());
    EXPECT_FALSE(worker.Destroy());
    ASSERT_EQ(200u, order.size());
    for (int i = 0; i < 200; ++i)
        EXPECT_EQ(i, order[i]);
}
} // namespace
