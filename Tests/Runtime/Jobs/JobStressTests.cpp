// Many threads scheduling chains, fans, for-each groups and batches with random dependencies at once.
// Every job must run exactly once, and only after every job (and completion) of the groups it depends
// on. JobStress runs briefly in the default run (and under ThreadSanitizer); JobStressSlow runs the
// same for ten seconds.
#include <gtest/gtest.h>
#include <atomic>
#include <chrono>
#include <memory>
#include <random>
#include <thread>
#include <vector>
#include "Runtime/Jobs/JobBatchDispatcher.h"
#include "Runtime/Jobs/JobFence.h"
#include "Runtime/Jobs/JobQueue.h"
#include "Runtime/Jobs/ScheduleJobs.h"
#include "Tests/Runtime/Jobs/JobTestUtilities.h"

namespace
{
// Mostly small for-each groups; some large enough that their jobs count down in slices.
constexpr int kMaxSmallJobsPerGroup = 24;
// Also the size of GroupRecord::runs, so a group's job count must not go above it.
constexpr int kMaxJobsPerGroup = 200;
constexpr int kMaxDependencies = 3;

// About one draw in four gives 64 to 200, the others 1 to 24. The + 1 in the modulus makes 200
// reachable: 64 + 136. Zero is never returned, as an empty for-each is not scheduled and its
// completion would not run.
int RandomForEachJobCount(std::mt19937& random)
{
    if (random() % 4 == 0)
        return 64 + static_cast<int>(random() % (kMaxJobsPerGroup - 64 + 1));
    return 1 + static_cast<int>(random() % kMaxSmallJobsPerGroup);
}

// What one group should do and what it has done so far. The jobs get a raw pointer to it, so it
// must keep its address and stay alive until the group's fence has been synced.
struct GroupRecord
{
    // The plain fields are set before the group is scheduled and only read afterwards; what the
    // jobs change is atomic.
    int jobCount = 1;
    bool hasCompletion = false;
    int dependencyCount = 0;
    GroupRecord* dependencies[kMaxDependencies] = {};
    std::atomic<int> runs[kMaxJobsPerGroup] = {};
    std::atomic<int> finished{0};
    std::atomic<int> completions{0};
    std::atomic<int>* violations = nullptr;

    // A completion that ran twice makes this false as well, not only one that is still to come.
    bool Done() const
    {
        return finished.load() == jobCount && (!hasCompletion || completions.load() == 1);
    }
    // Looks at the records of the dependencies and not at their fences, so the order is checked
    // independently of what the queue reports.
    void CheckDependencies()
    {
        for (int i = 0; i < dependencyCount; ++i)
            if (!dependencies[i]->Done())
                violations->fetch_add(1);
    }
    void Run(unsigned index)
    {
        // Checked before this job's own counts, so it covers the moment the job was started.
        // finished goes up last: once it reaches jobCount, the entries in runs are in place too.
        CheckDependencies();
        runs[index].fetch_add(1);
        finished.fetch_add(1);
    }
    static void Single(void* userData) { static_cast<GroupRecord*>(userData)->Run(0); }
    static void ForEach(void* userData, unsigned index) { static_cast<GroupRecord*>(userData)->Run(index); }
    static void Completion(void* userData)
    {
        GroupRecord* self = static_cast<GroupRecord*>(userData);
        // All jobs have finished before the completion runs.
        if (self->finished.load() != self->jobCount)
            self->violations->fetch_add(1);
        self->completions.fetch_add(1);
    }
};

struct Scheduled
{
    std::unique_ptr<GroupRecord> record;
    JobFence fence;
};

// One scheduling thread: groups depending on random earlier groups of its own, in every form.
void ScheduleRandomWork(unsigned seed, std::chrono::steady_clock::time_point end, std::atomic<int>& violations,
                        std::atomic<long>& groupsChecked)
{
    // Fixed seeds repeat the sequence of random draws; how the threads interleave still differs
    // from run to run.
    std::mt19937 random(seed);
    JobBatchDispatcher batch;
    // The deadline is tested only between rounds. A round that has begun is scheduled, synced and
    // checked to its end, so no job outlives the records it points to.
    while (std::chrono::steady_clock::now() < end)
    {
        std::vector<Scheduled> groups;
        const int groupCount = 20 + static_cast<int>(random() % 40);
        for (int g = 0; g < groupCount; ++g)
        {
            Scheduled item;
            item.record = std::make_unique<GroupRecord>();
            GroupRecord& record = *item.record;
            record.violations = &violations;
            const int previous = static_cast<int>(groups.size());
            // The first group has nothing to depend on, and the test for zero also keeps the
            // modulo by previous below from dividing by zero. The same earlier group may be drawn
            // twice.
            record.dependencyCount = previous == 0 ? 0 : static_cast<int>(random() % (kMaxDependencies + 1));
            JobFence dependencyFences[kMaxDependencies];
            for (int d = 0; d < record.dependencyCount; ++d)
            {
                // Mostly the last few groups, so chains form; sometimes any earlier one, so fans form.
                const int back = random() % 4 == 0 ? static_cast<int>(random() % previous)
                                                   : previous - 1 - static_cast<int>(random() % std::min(previous, 3));
                record.dependencies[d] = groups[back].record.get();
                dependencyFences[d] = groups[back].fence;
            }
            // Stays empty without dependencies; a single one is passed on directly, and only two
            // or three go through a combined group.
            JobFence dependency;
            if (record.dependencyCount == 1)
                dependency = dependencyFences[0];
            else if (record.dependencyCount > 1)
                dependency = GetJobQueue()->CombineDependencies(nullptr, nullptr, dependencyFences,
                                                                record.dependencyCount);
            const int32_t priority = static_cast<int32_t>(random() % 2);
            switch (random() % 4)
            {
            case 0:
                ScheduleJobDepends(item.fence, &GroupRecord::Single, &record, dependency, priority);
                break;
            case 1:
                // Count and completion flag must be set before the schedule call, since the group
                // may already be running when that call returns.
                record.jobCount = RandomForEachJobCount(random);
                record.hasCompletion = random() % 2 == 0;
                ScheduleJobForEachDepends(item.fence, &GroupRecord::ForEach, &record, record.jobCount, dependency,
                                          record.hasCompletion ? &GroupRecord::Completion : nullptr, priority);
                break;
            case 2:
                batch.ScheduleJob(item.fence, &GroupRecord::Single, &record, dependency);
                break;
            default:
                record.jobCount = RandomForEachJobCount(random);
                record.hasCompletion = random() % 2 == 0;
                batch.ScheduleJobForEach(item.fence, &GroupRecord::ForEach, &record, record.jobCount,
                                         record.hasCompletion ? &GroupRecord::Completion : nullptr, dependency);
                break;
            }
            if (random() % 8 == 0)
                batch.KickJobs();
            // Moves only the owning pointer and the fence. The GroupRecord itself stays where it
            // is, so the pointers held by jobs and by later records remain valid, also when the
            // vector grows.
            groups.push_back(std::move(item));
        }
        // Groups batched since the last random kick have to go out before the waits below, which
        // include their fences.
        batch.KickJobs();
        // Wait in a random order: waiting starts groups nobody has started yet, too.
        for (size_t i = 0; i < groups.size(); ++i)
            std::swap(groups[i], groups[i + random() % (groups.size() - i)]);
        for (Scheduled& item : groups)
        {
            SyncFence(item.fence);
            GroupRecord& record = *item.record;
            if (!record.Done())
                violations.fetch_add(1);
            // The total alone would miss a swap: three jobs with runs of 2, 0 and 1 still add up
            // to finished == 3. One mistake may be counted by several checks, which is fine as the
            // test asks for zero.
            for (int j = 0; j < record.jobCount; ++j)
                if (record.runs[j].load() != 1)
                    violations.fetch_add(1);
            if (record.hasCompletion && record.completions.load() != 1)
                violations.fetch_add(1);
            groupsChecked.fetch_add(1);
        }
    }
}

void RunJobStress(std::chrono::milliseconds duration)
{
    CreateJobQueue("Job", "Worker", 4);
    std::atomic<int> violations{0};
    std::atomic<long> groupsChecked{0};
    const auto end = std::chrono::steady_clock::now() + duration;
    std::vector<std::thread> schedulers;
    // t is captured by value because the loop goes on changing it; the rest is shared by reference
    // and outlives the threads, which are joined below.
    for (unsigned t = 0; t < 3; ++t)
        schedulers.emplace_back([&, t] { ScheduleRandomWork(1000 + t, end, violations, groupsChecked); });
    // The main thread schedules too: it is the one thread that blocks while it waits.
    ScheduleRandomWork(7, end, violations, groupsChecked);
    for (std::thread& thread : schedulers)
        thread.join();
    EXPECT_EQ(0, violations.load());
    // Without this, a run that checked no group at all would pass.
    EXPECT_GT(groupsChecked.load(), 0);
    EXPECT_TRUE(WaitUntil([] { return GetJobQueue()->GetOutstandingJobCount() == 0; }));
    DestroyJobQueue();
}
} // namespace

TEST(JobStress, EveryJobRunsOnceAfterItsDependencies)
{
    RunJobStress(std::chrono::milliseconds(300));
}

TEST(JobStressSlow, EveryJobRunsOnceAfterItsDependencies)
{
    RunJobStress(std::chrono::seconds(10));
}
