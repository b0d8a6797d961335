/*
 * Runs jobs under a guard that lets an aborting job be abandoned while its thread carries on.
 * RunGuarded takes a slot for the call, and BlazeAbort uses the running thread's slot to get back
 * to it. The tests check the result, that slots are returned, and that nesting, exhaustion and
 * several threads keep their aborts apart.
 */
#include <gtest/gtest.h>
#include <thread>
#include <vector>
#include "Runtime/Jobs/BlazeCompilerService.h"
#include "Runtime/Jobs/BlazeRecoverySlots.h"

namespace
{
struct JobState
{
    bool abort;
    int slotSeen;
    bool reachedEnd;
};

void Job(void* data)
{
    JobState& state = *static_cast<JobState*>(data);
    // Recorded before a possible abort, so the slot is known for abandoned jobs too.
    state.slotSeen = BlazeRecoverySlots::GetThreadSlot();
    // BlazeAbort does not come back here. RunGuarded returns false instead, and reachedEnd stays
    // false.
    if (state.abort)
        BlazeAbort("InvalidOperationException", "job failed");
    state.reachedEnd = true;
}

void NestedJob(void* data)
{
    // The inner guard catches this abort and returns false, after which NestedJob ends normally
    // and the outer guard reports true.
    JobState inner = {true, 0, false};
    *static_cast<bool*>(data) = BlazeRecoverySlots::RunGuarded(&Job, &inner);
}
} // namespace

TEST(BlazeRecoverySlots, GuardedJobsReturnOrAreAbandoned)
{
    struct Case
    {
        bool abort;
        bool expectCompleted;
    };
    const Case cases[] = {{false, true}, {true, false}, {true, false}, {false, true}};
    const int freeBefore = BlazeRecoverySlots::FreeCount();
    for (const Case& c : cases)
    {
        JobState state = {c.abort, 0, false};
        EXPECT_EQ(c.expectCompleted, BlazeRecoverySlots::RunGuarded(&Job, &state));
        EXPECT_EQ(c.expectCompleted, state.reachedEnd);
        // Slots are numbered from 1; 0 means that the thread is in no guarded job.
        EXPECT_GE(state.slotSeen, 1);
        EXPECT_LE(state.slotSeen, BlazeRecoverySlots::kSlotCount);
        EXPECT_EQ(0, BlazeRecoverySlots::GetThreadSlot());
        // An abandoned job must give its slot back as well, or repeated aborts would use them all
        // up.
        EXPECT_EQ(freeBefore, BlazeRecoverySlots::FreeCount());
    }
}

TEST(BlazeRecoverySlots, NestedAbortReturnsToInnerGuardOnly)
{
    bool innerCompleted = true;
    EXPECT_TRUE(BlazeRecoverySlots::RunGuarded(&NestedJob, &innerCompleted));
    EXPECT_FALSE(innerCompleted);
}

TEST(BlazeRecoverySlots, AllSlotsTakenRefusesJob)
{
    std::vector<int> taken;
    // Acquire returns 0 once no slot is left, which ends the loop with every slot held here.
    for (int slot = BlazeRecoverySlots::Acquire(); slot != 0; slot = BlazeRecoverySlots::Acquire())
        taken.push_back(slot);
    EXPECT_EQ(static_cast<size_t>(BlazeRecoverySlots::kSlotCount), taken.size());
    JobState state = {false, 0, false};
    // Without a slot the job is not started at all, yet the result is the same false as after an
    // abort.
    EXPECT_FALSE(BlazeRecoverySlots::RunGuarded(&Job, &state));
    EXPECT_FALSE(state.reachedEnd);
    for (int slot : taken)
        BlazeRecoverySlots::Release(slot);
    EXPECT_EQ(BlazeRecoverySlots::kSlotCount, BlazeRecoverySlots::FreeCount());
}

TEST(BlazeRecoverySlots, ThreadsAbortIntoTheirOwnSlots)
{
    const int kThreads = 4;
    bool completed[kThreads];
    JobState states[kThreads];
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i)
    {
        states[i] = JobState{i % 2 == 0, 0, false};
        // The index is captured by value because the loop moves on while the thread runs. Each
        // thread writes only its own elements.
        threads.emplace_back([&, i] {
            for (int n = 0; n < 50; ++n)
                completed[i] = BlazeRecoverySlots::RunGuarded(&Job, &states[i]);
        });
    }
    for (std::thread& t : threads)
        t.join();
    for (int i = 0; i < kThreads; ++i)
        EXPECT_EQ(i % 2 != 0, completed[i]) << i;
}
