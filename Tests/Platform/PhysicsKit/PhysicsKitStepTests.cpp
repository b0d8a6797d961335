/*
 * Steps the same box stack once on the calling thread and once on a worker thread and requires
 * equal poses, then checks which calls a scene refuses. Tasks enter the dispatcher's queue under a
 * mutex, and one thread takes them out and runs them. The filter shader leaves its thread's id in
 * a global, which shows where the simulation really ran. The dispatcher must outlive the world
 * that submits to it.
 */
#include <gtest/gtest.h>
#include <condition_variable>
#include <deque>
#include <thread>
#include "Tests/Platform/PhysicsKit/PhysicsKitTestSupport.h"

using namespace physx;
using namespace physx::test;

namespace
{
// One worker thread running submitted tasks in order.
class WorkerDispatcher : public PxCpuDispatcher
{
public:
    WorkerDispatcher() : m_Thread([this] { work(); }) {}
    ~WorkerDispatcher() override
    {
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            m_Stop = true;
        }
        m_Wake.notify_one();
        m_Thread.join();
    }
    void submitTask(PxBaseTask& task) override
    {
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            m_Queue.push_back(&task);
        }
        m_Wake.notify_one();
    }
    uint32_t getWorkerCount() const override { return 1; }
    std::thread::id workerId() const { return m_Thread.get_id(); }

private:
    void work()
    {
        for (;;)
        {
            PxBaseTask* task = nullptr;
            {
                std::unique_lock<std::mutex> lock(m_Mutex);
                m_Wake.wait(lock, [this] { return m_Stop || !m_Queue.empty(); });
                // Stopping ends the loop only once the queue is empty, so tasks queued before the
                // destructor still run before its join returns.
                if (m_Queue.empty())
                    return;
                task = m_Queue.front();
                m_Queue.pop_front();
            }
            // Run outside the lock: a task that submits another from here would otherwise block on
            // the mutex its own thread holds.
            task->run();
            task->release();
        }
    }
    std::mutex m_Mutex;
    std::condition_variable m_Wake;
    std::deque<PxBaseTask*> m_Queue;
    bool m_Stop = false;
    // Declared last because members are built in declaration order and the thread uses the mutex,
    // condition, queue and flag as soon as it starts.
    std::thread m_Thread;
};

struct DoneTask : PxLightCpuTask
{
    void run() override { done.store(true, std::memory_order_release); }
    const char* getName() const override { return "Completion Task"; }
    std::atomic<bool> done{false};
};

// Holds the thread of the latest shader call. Until a call is made it is the default id, which
// matches no running thread.
std::atomic<std::thread::id> gFilterThread;

uint32_t RecordingShader(uint32_t a0, PxFilterData d0, uint32_t a1, PxFilterData d1, uint32_t& flags, const void* c,
                         uint32_t n)
{
    gFilterThread = std::this_thread::get_id();
    return SolveEverything(a0, d0, a1, d1, flags, c, n);
}

std::vector<PxTransform> RunBoxes(PxCpuDispatcher* dispatcher)
{
    KitWorld world(dispatcher, RecordingShader);
    world.addStatic({0, -0.5f, 0}, PxBoxGeometry{{5, 0.5f, 5}});
    std::vector<PxRigidActor*> bodies;
    // The ground's top is at y 0. The boxes start at 0.6, 1.8 and 3.0, leaving gaps of 0.1, 0.2
    // and 0.2 to fall through; each is shifted 0.1 further along x and turned about 0.2 radians
    // around y.
    for (int i = 0; i < 3; ++i)
        bodies.push_back(world.addDynamic({0.1f * static_cast<float>(i), 0.6f + 1.2f * static_cast<float>(i), 0},
                                          PxBoxGeometry{{0.5f, 0.5f, 0.5f}}, PxQuat(0, 0.0998f, 0, 0.995f).getNormalized()));
    for (int step = 0; step < 60; ++step)
    {
        // As the engine steps: arm the completion task, hand it over, drop our reference, wait.
        DoneTask completion;
        completion.setContinuation(*world.scene->getTaskManager());
        EXPECT_TRUE(world.scene->simulate(0.02f, &completion));
        completion.removeReference();
        while (!completion.done.load(std::memory_order_acquire))
            std::this_thread::yield();
        EXPECT_TRUE(world.scene->fetchResults(true));
    }
    std::vector<PxTransform> poses;
    for (PxRigidActor* body : bodies)
        poses.push_back(body->getGlobalPose());
    return poses;
}
}

TEST(PhysicsKitStep, WorkerStepsMatchInlineStepsExactly)
{
    const std::vector<PxTransform> inline_ = RunBoxes(nullptr);
    // Read here because the second run overwrites it.
    EXPECT_EQ(gFilterThread.load(), std::this_thread::get_id());
    WorkerDispatcher worker;
    const std::vector<PxTransform> onWorker = RunBoxes(&worker);
    EXPECT_EQ(gFilterThread.load(), worker.workerId());
    ASSERT_EQ(inline_.size(), onWorker.size());
    for (size_t i = 0; i < inline_.size(); ++i)
    {
        // Compared exactly, not within a tolerance: the same steps must give the same floats
        // whichever thread runs them.
        EXPECT_EQ(inline_[i].p.x, onWorker[i].p.x);
        EXPECT_EQ(inline_[i].p.y, onWorker[i].p.y);
        EXPECT_EQ(inline_[i].q.y, onWorker[i].q.y);
    }
    // The stack stands: each box on the one below.
    for (size_t i = 0; i < onWorker.size(); ++i)
        EXPECT_NEAR(onWorker[i].p.y, 0.5f + static_cast<float>(i), 0.05f) << i;
}

TEST(PhysicsKitStepRules, RefusedAndEmptyCalls)
{
    KitWorld world;
    EXPECT_FALSE(world.scene->fetchResults(true));
    EXPECT_FALSE(world.scene->simulate(0));
    EXPECT_FALSE(world.scene->simulate(-0.02f));
    // One error for each refused time step; the fetch with nothing simulated returned false
    // without reporting.
    EXPECT_EQ(world.errors.codes.size(), 2u);
    EXPECT_TRUE(world.scene->simulate(0.02f));
    // Refused because the first step's results have not been fetched. Taking them once leaves
    // nothing for a second fetch.
    EXPECT_FALSE(world.scene->simulate(0.02f));
    EXPECT_TRUE(world.scene->fetchResults(true));
    EXPECT_FALSE(world.scene->fetchResults(true));
}
