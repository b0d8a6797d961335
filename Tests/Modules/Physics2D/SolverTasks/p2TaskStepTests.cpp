// The task-split world step against the serial one: stage results, the order of deferred effects and the
// island batches, on job queues of several sizes.
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <utility>
#include <vector>
#include "Modules/Physics2D/Solver/p2Body.h"
#include "Modules/Physics2D/Solver/p2Contact.h"
#include "Modules/Physics2D/Solver/p2Fixture.h"
#include "Modules/Physics2D/Solver/p2World.h"
#include "Runtime/Jobs/JobSystem.h"
#include "Tests/Modules/Physics2D/Solver/p2WorldTestSupport.h"

namespace
{
// A job queue with the given number of workers for one test; 0 means no job system at all.
class ScopedJobQueue
{
public:
    explicit ScopedJobQueue(int workers) : m_created(workers > 0)
    {
        if (m_created)
            CreateJobQueue("Job", "Worker", workers);
    }
    ~ScopedJobQueue()
    {
        if (m_created)
            DestroyJobQueue();
    }
    ScopedJobQueue(const ScopedJobQueue&) = delete;
    ScopedJobQueue& operator=(const ScopedJobQueue&) = delete;

private:
    bool m_created;
};

typedef std::pair<int, int> ProxyPair;

ProxyPair ProxiesOf(const p2Contact* c)
{
    return ProxyPair(c->m_fixtureA->m_proxies[c->m_indexA].proxyId, c->m_fixtureB->m_proxies[c->m_indexB].proxyId);
}

std::vector<ProxyPair> ContactOrder(const p2World& world)
{
    std::vector<ProxyPair> order;
    for (p2Contact* c : world.m_contactManager.m_contacts)
        order.push_back(ProxiesOf(c));
    for (p2Contact* c : world.m_contactManager.m_bulletContacts)
        order.push_back(ProxiesOf(c));
    return order;
}

// Records post-solve and end calls by proxy pair, so that two worlds can be compared.
class p2RecordingListener : public p2ContactListener
{
public:
    void EndContact(p2Contact* contact) override { ends.push_back(ProxiesOf(contact)); }
    void PostSolve(p2Contact* contact, const p2ContactImpulse*) override { postSolves.push_back(ProxiesOf(contact)); }
    std::vector<ProxyPair> ends;
    std::vector<ProxyPair> postSolves;
};

class p2TaskStepTest : public p2SolverTest
{
protected:
    static void UseTasks(bool sorting)
    {
        p2_jobOptions.useMultithreading = true;
        p2_jobOptions.useConsistencySorting = sorting;
    }
    static void UseSerial() { p2_jobOptions.useMultithreading = false; }
};

// count x count boxes in a loose heap over a floor; rows overlap a little so contacts appear at once.
void BuildHeap(p2TestWorld* scene, int columns, int rows)
{
    scene->Box(p2_staticBody, p2Vec2(0.0f, -1.0f), 60.0f, 1.0f, 0.0f);
    for (int row = 0; row < rows; ++row)
    {
        for (int column = 0; column < columns; ++column)
            scene->Box(p2_dynamicBody, p2Vec2(-0.5f * columns + column * 0.95f + (row & 1) * 0.2f, 0.5f + row * 0.95f),
                       0.5f, 0.5f);
    }
}

// Separate stacks of boxes on one shared static floor: one island per stack.
void BuildStacks(p2TestWorld* scene, int stacks, int height)
{
    scene->Box(p2_staticBody, p2Vec2(0.0f, -1.0f), 4.0f * stacks + 4.0f, 1.0f, 0.0f);
    for (int s = 0; s < stacks; ++s)
    {
        for (int level = 0; level < height; ++level)
            scene->Box(p2_dynamicBody, p2Vec2(-2.0f * stacks + 4.0f * s, 0.5f + 1.0f * level), 0.5f, 0.5f);
    }
}

void ExpectSamePoses(p2World& a, p2World& b, float tolerance)
{
    ASSERT_EQ(a.m_bodies.size(), b.m_bodies.size());
    for (size_t i = 0; i < a.m_bodies.size(); ++i)
    {
        const p2Body* x = a.m_bodies[i];
        const p2Body* y = b.m_bodies[i];
        ASSERT_NEAR(x->GetPosition().x, y->GetPosition().x, tolerance) << "body " << i;
        ASSERT_NEAR(x->GetPosition().y, y->GetPosition().y, tolerance) << "body " << i;
        ASSERT_NEAR(x->GetAngle(), y->GetAngle(), tolerance) << "body " << i;
        ASSERT_EQ(x->IsAwake(), y->IsAwake()) << "body " << i;
    }
}

class p2TaskStepWithoutWorkersTest : public p2TaskStepTest, public ::testing::WithParamInterface<bool>
{
};

TEST_P(p2TaskStepWithoutWorkersTest, RunsEveryRangeAtOnceAndCreatesContactsInSerialOrder)
{
    ASSERT_FALSE(JobQueueIsCreated());
    p2TestWorld serial;
    p2TestWorld tasks;
    BuildHeap(&serial, 12, 6);
    BuildHeap(&tasks, 12, 6);
    for (int step = 0; step < 120; ++step)
    {
        UseSerial();
        serial.Step();
        UseTasks(GetParam());
        tasks.Step();
        ASSERT_GT(tasks.world.m_taskCounters.rangedTasks, 0);
        ASSERT_EQ(tasks.world.m_taskCounters.maxRanges, 1) << "step " << step;
        ASSERT_EQ(ContactOrder(tasks.world), ContactOrder(serial.world)) << "step " << step;
    }
    ExpectSamePoses(serial.world, tasks.world, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Sorting, p2TaskStepWithoutWorkersTest, ::testing::Bool());

struct WorkerCase
{
    int workers;
    bool sorting;
};

void PrintTo(const WorkerCase& c, std::ostream* os)
{
    *os << c.workers << " workers, sorting " << (c.sorting ? "on" : "off");
}

class p2TaskNewContactsTest : public p2TaskStepTest, public ::testing::WithParamInterface<WorkerCase>
{
};

TEST_P(p2TaskNewContactsTest, PairMovedOnBothSidesInTwoRangesYieldsOneContact)
{
    ScopedJobQueue queue(GetParam().workers);
    UseTasks(GetParam().sorting);
    // One moved proxy per range: the pair is found from both sides, by two different jobs.
    p2_jobOptions.m_NewContactsPerJob = 1;
    p2TestWorld scene(p2Vec2(0.0f, 0.0f));
    scene.Box(p2_dynamicBody, p2Vec2(0.0f, 0.0f), 0.5f, 0.5f);
    scene.Box(p2_dynamicBody, p2Vec2(0.6f, 0.0f), 0.5f, 0.5f);
    ASSERT_EQ(scene.world.m_contactManager.m_broadPhase.GetMoveCount(), 2);
    scene.world.FindNewContactsTasks();
    EXPECT_EQ(scene.world.GetContactCount(), 1);
    if (GetParam().workers > 0)
    {
        EXPECT_EQ(scene.world.m_taskCounters.maxRanges, 2);
    }
    EXPECT_EQ(scene.world.m_contactManager.m_broadPhase.GetMoveCount(), 0);
}

TEST_P(p2TaskNewContactsTest, CreatesEveryPairOnceAndInProxyOrderWhenSorting)
{
    ScopedJobQueue queue(GetParam().workers);
    p2_jobOptions.m_NewContactsPerJob = 1;
    // A chain of overlapping boxes plus a second row: pairs are found by up to 16 ranges.
    p2TestWorld serial(p2Vec2(0.0f, 0.0f));
    p2TestWorld tasks(p2Vec2(0.0f, 0.0f));
    for (p2TestWorld* scene : {&serial, &tasks})
    {
        for (int i = 0; i < 40; ++i)
        {
            scene->Box(p2_dynamicBody, p2Vec2(0.9f * i, 0.0f), 0.5f, 0.5f);
            scene->Box(p2_dynamicBody, p2Vec2(0.9f * i + 0.45f, 0.9f), 0.5f, 0.5f);
        }
    }
    serial.world.m_contactManager.FindNewContacts();
    UseTasks(GetParam().sorting);
    tasks.world.FindNewContactsTasks();

    std::vector<ProxyPair> expected = ContactOrder(serial.world);
    std::vector<ProxyPair> created = ContactOrder(tasks.world);
    ASSERT_GT(expected.size(), 100u);
    if (GetParam().sorting)
    {
        EXPECT_EQ(created, expected);
        for (size_t i = 1; i < created.size(); ++i)
            ASSERT_LT(created[i - 1], created[i]);
    }
    else
    {
        std::sort(created.begin(), created.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(created, expected);
    }
}

INSTANTIATE_TEST_SUITE_P(Workers, p2TaskNewContactsTest,
                         ::testing::Values(WorkerCase{0, false}, WorkerCase{1, true}, WorkerCase{2, true},
                                           WorkerCase{8, true}, WorkerCase{2, false}, WorkerCase{8, false}),
                         [](const ::testing::TestParamInfo<WorkerCase>& info) {
                             return "Workers" + std::to_string(info.param.workers) +
                                    (info.param.sorting ? "Sorted" : "Unsorted");
                         });

TEST_F(p2TaskStepTest, ContactsEndingInOneStepGetEndContactInArrayOrder)
{
    ScopedJobQueue queue(8);
    UseTasks(true);
    p2_jobOptions.m_CollideContactsPerJob = 1;
    p2TestWorld scene(p2Vec2(0.0f, 0.0f));
    p2RecordingListener listener;
    scene.world.SetContactListener(&listener);
    std::vector<p2Body*> right;
    for (int i = 0; i < 6; ++i)
    {
        scene.Box(p2_staticBody, p2Vec2(0.0f, 3.0f * i), 0.5f, 0.5f, 0.0f);
        right.push_back(scene.Box(p2_dynamicBody, p2Vec2(0.99f, 3.0f * i), 0.5f, 0.5f));
    }
    scene.Step();
    std::vector<ProxyPair> before = ContactOrder(scene.world);
    ASSERT_EQ(before.size(), 6u);
    for (p2Contact* c : scene.world.m_contactManager.m_contacts)
        ASSERT_TRUE(c->IsTouching());

    // Separated by less than the fat-box margin (some stay in the broad phase) or by more (destroyed).
    for (size_t i = 0; i < right.size(); ++i)
        right[i]->SetTransform(p2Vec2(i % 2 == 0 ? 1.05f : 3.0f, 3.0f * i), 0.0f);
    scene.Step();
    EXPECT_EQ(listener.ends, before);
    for (p2Contact* c : scene.world.m_contactManager.m_contacts)
        EXPECT_EQ(c->m_flags & 0x1F0000u, 0u);
}

class p2TaskIslandBatchTest : public p2TaskStepTest, public ::testing::WithParamInterface<bool>
{
};

TEST_P(p2TaskIslandBatchTest, SeparateStacksMatchTheSerialStep)
{
    const bool allowSleep = GetParam();
    ScopedJobQueue queue(8);
    p2TestWorld serial;
    p2TestWorld tasks;
    p2RecordingListener serialListener;
    p2RecordingListener taskListener;
    serial.world.SetContactListener(&serialListener);
    tasks.world.SetContactListener(&taskListener);
    BuildStacks(&serial, 20, 10);
    BuildStacks(&tasks, 20, 10);
    serial.world.m_allowSleep = allowSleep;
    tasks.world.m_allowSleep = allowSleep;
    p2_jobOptions.m_IslandSolverCostThreshold = 0;

    int sleepTasks = 0;
    for (int step = 0; step < 300; ++step)
    {
        UseSerial();
        serial.Step();
        UseTasks(true);
        tasks.Step();
        sleepTasks += tasks.world.m_taskCounters.sleepTasks;
        ASSERT_EQ(taskListener.postSolves, serialListener.postSolves) << "step " << step;
        serialListener.postSolves.clear();
        taskListener.postSolves.clear();
        // Every island is a batch of its own while the stacks are awake.
        if (step == 0)
        {
            ASSERT_EQ(tasks.world.m_taskCounters.batches, 20);
        }
    }
    ExpectSamePoses(serial.world, tasks.world, 1e-5f);
    if (allowSleep)
    {
        EXPECT_GT(sleepTasks, 0);
        EXPECT_FALSE(tasks.world.m_bodies[0]->IsAwake());
    }
    else
    {
        EXPECT_EQ(sleepTasks, 0);
        for (const p2Body* b : tasks.world.m_bodies)
            ASSERT_TRUE(b->IsAwake());
    }
}

INSTANTIATE_TEST_SUITE_P(AllowSleep, p2TaskIslandBatchTest, ::testing::Bool());

// Stacks taller than a body range: their velocities, poses and sleep timers are split among jobs, and
// each stack still falls asleep as one island, at the serial step's time.
TEST_F(p2TaskStepTest, IslandSplitIntoBodyRangesMatchesTheSerialStepAndSleepsWhole)
{
    ScopedJobQueue queue(8);
    p2_jobOptions.m_IslandSolverCostThreshold = 0;
    p2_jobOptions.m_IslandSolverBodiesPerJob = 3;
    p2_jobOptions.m_IslandSolverContactsPerJob = 3;
    p2TestWorld serial;
    p2TestWorld tasks;
    BuildStacks(&serial, 4, 12);
    BuildStacks(&tasks, 4, 12);
    int maxRanges = 0;
    int firstAsleep[2] = {-1, -1};
    for (int step = 0; step < 400; ++step)
    {
        UseSerial();
        serial.Step();
        UseTasks(true);
        tasks.Step();
        maxRanges = std::max(maxRanges, tasks.world.m_taskCounters.maxRanges);
        p2World* worlds[2] = {&serial.world, &tasks.world};
        for (int w = 0; w < 2; ++w)
        {
            if (firstAsleep[w] < 0 && !worlds[w]->m_bodies[0]->IsAwake())
                firstAsleep[w] = step;
        }
    }
    EXPECT_GT(maxRanges, 1);
    ExpectSamePoses(serial.world, tasks.world, 1e-5f);
    ASSERT_GE(firstAsleep[0], 0);
    EXPECT_EQ(firstAsleep[1], firstAsleep[0]);
    for (const p2Body* b : tasks.world.m_bodies)
        ASSERT_FALSE(b->IsAwake());
}

// A pile of 50 boxes in a bin: with the bin its island lists one body more than a body range holds, so the
// sleep timers run in two ranges that come to rest at different steps. The pile still sleeps whole, when
// the serial step lets it sleep.
TEST_F(p2TaskStepTest, PileSpillingIntoASecondBodyRangeFallsAsleep)
{
    ScopedJobQueue queue(2);
    p2TestWorld serial;
    p2TestWorld tasks;
    for (p2TestWorld* scene : {&serial, &tasks})
    {
        scene->Box(p2_staticBody, p2Vec2(0.0f, -1.0f), 5.0f, 1.0f, 0.0f);
        scene->Box(p2_staticBody, p2Vec2(-4.5f, 12.0f), 0.5f, 12.0f, 0.0f);
        scene->Box(p2_staticBody, p2Vec2(4.5f, 12.0f), 0.5f, 12.0f, 0.0f);
        for (int row = 0; row < 10; ++row)
        {
            for (int column = 0; column < 5; ++column)
                scene->Box(p2_dynamicBody, p2Vec2(-3.0f + column * 1.2f + (row & 1) * 0.3f, 3.0f + row * 1.2f), 0.5f,
                           0.5f);
        }
    }
    int firstAsleep[2] = {-1, -1};
    for (int step = 0; step < 600; ++step)
    {
        UseSerial();
        serial.Step();
        UseTasks(true);
        tasks.Step();
        p2World* worlds[2] = {&serial.world, &tasks.world};
        for (int w = 0; w < 2; ++w)
        {
            bool anyAwake = false;
            for (const p2Body* b : worlds[w]->m_bodies)
                anyAwake = anyAwake || b->IsAwake();
            if (firstAsleep[w] < 0 && !anyAwake)
                firstAsleep[w] = step;
        }
    }
    ASSERT_GE(firstAsleep[0], 0);
    EXPECT_EQ(firstAsleep[1], firstAsleep[0]);
    ExpectSamePoses(serial.world, tasks.world, 1e-5f);
}

// More batches in one step than the world keeps memory for between steps: the rest go back to the heap.
TEST_F(p2TaskStepTest, ManyBatchesInOneStepMatchTheSerialStep)
{
    ScopedJobQueue queue(2);
    p2_jobOptions.m_IslandSolverCostThreshold = 0;
    p2TestWorld serial;
    p2TestWorld tasks;
    BuildStacks(&serial, 48, 2);
    BuildStacks(&tasks, 48, 2);
    for (int step = 0; step < 60; ++step)
    {
        UseSerial();
        serial.Step();
        UseTasks(true);
        tasks.Step();
        if (step == 0)
        {
            ASSERT_EQ(tasks.world.m_taskCounters.batches, 48);
        }
    }
    ExpectSamePoses(serial.world, tasks.world, 1e-5f);
}

// Two stacks on one floor, the second holding a body that may never sleep. Each island in a batch of its own
// sleeps as on the serial path; gathered into one batch and one body range, the resting stack's sleep
// waits for the restless one.
TEST_F(p2TaskStepTest, GatheredIslandsShareOneSleepDecision)
{
    struct Case
    {
        int costThreshold;
        bool restingStackSleeps;
    };
    const Case cases[] = {{0, true}, {1000000, false}};
    ScopedJobQueue queue(2);
    for (const Case& c : cases)
    {
        p2_jobOptions.m_IslandSolverCostThreshold = c.costThreshold;
        p2_jobOptions.m_IslandSolverBodiesPerJob = 1000;
        p2TestWorld serial;
        p2TestWorld tasks;
        BuildStacks(&serial, 2, 3);
        BuildStacks(&tasks, 2, 3);
        for (p2TestWorld* scene : {&serial, &tasks})
            scene->world.m_bodies.back()->m_flags &= ~p2Body::e_autoSleepFlag;
        for (int step = 0; step < 180; ++step)
        {
            UseSerial();
            serial.Step();
            UseTasks(true);
            tasks.Step();
        }
        ASSERT_FALSE(serial.world.m_bodies[0]->IsAwake());
        ASSERT_TRUE(serial.world.m_bodies.back()->IsAwake());
        EXPECT_EQ(!tasks.world.m_bodies[0]->IsAwake(), c.restingStackSleeps) << "threshold " << c.costThreshold;
        EXPECT_TRUE(tasks.world.m_bodies.back()->IsAwake());
    }
}

// A closed bin, boxes and fast bullet circles: batches, ranged island tasks and continuous
// collision all run on the workers.
void BuildBulletBin(p2TestWorld* scene, int bodies)
{
    // Thicker than a non-bullet body can travel in one step: only bullets rely on the time of impact.
    scene->Box(p2_staticBody, p2Vec2(0.0f, -1.5f), 23.0f, 1.5f, 0.0f);
    scene->Box(p2_staticBody, p2Vec2(-21.5f, 20.0f), 1.5f, 23.0f, 0.0f);
    scene->Box(p2_staticBody, p2Vec2(21.5f, 20.0f), 1.5f, 23.0f, 0.0f);
    scene->Box(p2_staticBody, p2Vec2(0.0f, 41.5f), 23.0f, 1.5f, 0.0f);
    p2TestRandom random(7);
    for (int i = 0; i < bodies; ++i)
    {
        p2Vec2 position(random.Range(-18.0f, 18.0f), random.Range(1.0f, 38.0f));
        if (i % 3 == 0)
        {
            p2Body* bullet = scene->Circle(p2_dynamicBody, position, 0.1f);
            bullet->SetBullet(true);
            bullet->SetLinearVelocity(p2Vec2(random.Range(-400.0f, 400.0f), random.Range(-400.0f, 400.0f)));
        }
        else
        {
            scene->Box(p2_dynamicBody, position, 0.3f, 0.3f);
        }
    }
}

void ExpectInsideBin(const p2World& world)
{
    for (const p2Body* b : world.m_bodies)
    {
        const p2Vec2 p = b->GetPosition();
        ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
        ASSERT_GT(p.x, -20.0f);
        ASSERT_LT(p.x, 20.0f);
        ASSERT_GT(p.y, 0.0f);
        ASSERT_LT(p.y, 40.0f);
    }
}

TEST_F(p2TaskStepTest, ThreadedBulletsInBatchesStayInsideTheBin)
{
    ScopedJobQueue queue(2);
    UseTasks(false);
    p2_jobOptions.m_IslandSolverBodiesPerJob = 8;
    p2_jobOptions.m_IslandSolverContactsPerJob = 8;
    p2_jobOptions.m_FindNearestContactsPerJob = 4;
    p2TestWorld scene;
    BuildBulletBin(&scene, 300);
    int bulletContactSteps = 0;
    for (int step = 0; step < 500; ++step)
    {
        // The switch is read at every stage: flipping it between steps needs nothing else.
        p2_jobOptions.useConsistencySorting = (step / 50) % 2 == 1;
        scene.Step();
        if (!scene.world.m_contactManager.m_bulletContacts.empty())
            ++bulletContactSteps;
    }
    EXPECT_GT(bulletContactSteps, 100);
    ExpectInsideBin(scene.world);
}

// The time-of-impact search aligns sweeps in job-local copies, so the result cannot depend on which range
// another contact of the same body fell into.
TEST_F(p2TaskStepTest, ThreadedBulletSceneIsTheSameOnEveryWorkerCount)
{
    std::vector<std::vector<p2Vec2>> results;
    for (int workers : {1, 2, 8})
    {
        ScopedJobQueue queue(workers);
        UseTasks(true);
        p2_jobOptions.m_FindNearestContactsPerJob = 1;
        p2_jobOptions.m_CollideContactsPerJob = 4;
        // One range per island body list, so sleep decisions do not follow the split.
        p2_jobOptions.m_IslandSolverBodiesPerJob = 1000;
        p2TestWorld scene;
        BuildBulletBin(&scene, 90);
        scene.Step(200);
        ExpectInsideBin(scene.world);
        std::vector<p2Vec2> poses;
        for (const p2Body* b : scene.world.m_bodies)
            poses.push_back(b->GetPosition());
        results.push_back(poses);
    }
    for (size_t r = 1; r < results.size(); ++r)
    {
        ASSERT_EQ(results[r].size(), results[0].size());
        for (size_t i = 0; i < results[0].size(); ++i)
        {
            ASSERT_EQ(results[r][i].x, results[0][i].x) << "run " << r << " body " << i;
            ASSERT_EQ(results[r][i].y, results[0][i].y) << "run " << r << " body " << i;
        }
    }
}
}
