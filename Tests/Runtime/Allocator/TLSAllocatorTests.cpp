/*
 * Checks that a thread-local front end passes calls to the stack allocator registered by the
 * calling thread, and that its totals add up all registered threads. A thread is served between
 * ThreadInitialize and ThreadCleanup; before and after that the front end is not usable. The
 * stacks come from a local manager, whose boot allocator shows whether they were freed.
 */
#include "Runtime/Allocator/TLSAllocator.h"
#include <gtest/gtest.h>
#include <functional>
#include <thread>
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Allocator/StackAllocator.h"
#include "Tests/Runtime/Allocator/AllocatorTestSupport.h"

// The thread-local slot is shared with the engine's own TLS allocator, so everything here runs on
// fresh threads whose slot the engine never filled.
namespace
{
typedef TLSAllocator<StackAllocator> ThreadTemporaryAllocator;

// The stack object itself lives in memory of the manager under kMemManager, because ThreadCleanup
// or the front end's destructor destroys and frees it, not the test.
StackAllocator* NewStack(MemoryManager& manager, size_t size)
{
    void* memory = manager.Allocate(sizeof(StackAllocator), 64, kMemManager, 0, __FILE__, __LINE__);
    return new (memory) StackAllocator(size, kMemTempOverflow, "ALLOC_TEMP_THREAD", &manager);
}

// Joins before returning, so the body may capture locals by reference, and nested calls run
// strictly one after the other.
void OnFreshThread(const std::function<void()>& body) { std::thread(body).join(); }
} // namespace

TEST(TLSAllocator, ForwardsToTheCallingThreadsStackAllocator)
{
    LocalMemoryManager local;
    LogRecorder log;
    ThreadTemporaryAllocator tls("ALLOC_TEMP_THREAD", &*local);
    OnFreshThread([&] {
        EXPECT_FALSE(tls.IsUsable());
        EXPECT_EQ(tls.Allocate(32, 16), nullptr);
        // Any address that is no block will do here: without a stack on this thread the call has
        // to decline it.
        EXPECT_FALSE(tls.TryDeallocate(&tls));

        StackAllocator* stack = NewStack(*local, 4096);
        tls.ThreadInitialize(stack);
        EXPECT_TRUE(tls.IsUsable());
        EXPECT_EQ(ThreadTemporaryAllocator::GetCurrentThreadAllocator(), stack);
        void* p = tls.Allocate(32, 16);
        EXPECT_TRUE(stack->InBuffer(p));
        EXPECT_TRUE(tls.Contains(p));
        EXPECT_EQ(tls.GetPtrSize(p), 32u);

        void* otherThreadsBlock = nullptr;
        OnFreshThread([&] {
            StackAllocator* own = NewStack(*local, 8192);
            tls.ThreadInitialize(own);
            otherThreadsBlock = tls.Allocate(48, 16);
            EXPECT_TRUE(own->InBuffer(otherThreadsBlock));
            // The sums cover every registered thread.
            EXPECT_EQ(tls.GetAllocatedBytes(), 80u);
            // The outer thread's 4096 bytes and this thread's 8192; likewise the 80 allocated
            // bytes are its 32 plus the 48 taken here.
            EXPECT_EQ(tls.GetReservedBytes(), 4096u + 8192u);
            EXPECT_EQ(tls.GetOverheadBytes(), 2 * StackAllocator::kBlockOverhead);
            tls.Deallocate(otherThreadsBlock);
            tls.ThreadCleanup();
            EXPECT_FALSE(local->GetBootAllocator()->Contains(own)); // destroyed and freed under Manager
        });
        // The block's stack is already destroyed, so just the address is compared and nothing is
        // read.
        EXPECT_FALSE(stack->InBuffer(otherThreadsBlock));
        EXPECT_EQ(tls.GetReservedBytes(), 4096u);

        EXPECT_TRUE(tls.TryDeallocate(p));
        tls.ThreadCleanup();
        EXPECT_FALSE(tls.IsUsable());
        EXPECT_FALSE(local->GetBootAllocator()->Contains(stack));
    });
    // With both stacks unregistered nothing is left to sum, so even the peak reads zero.
    EXPECT_EQ(tls.GetPeakAllocatedBytes(), 0u);
    EXPECT_EQ(tls.GetAllocationCount(), 0);
}

TEST(TLSAllocator, DestructionFreesTheAllocatorsOfThreadsThatNeverCleanedUp)
{
    LocalMemoryManager local;
    // Declared outside the scope so that the address can still be looked up after the front end is
    // destroyed.
    StackAllocator* leftBehind = nullptr;
    {
        LogRecorder log;
        ThreadTemporaryAllocator tls("ALLOC_TEMP_THREAD", &*local);
        OnFreshThread([&] {
            leftBehind = NewStack(*local, 1024);
            tls.ThreadInitialize(leftBehind);
        });
        EXPECT_TRUE(local->GetBootAllocator()->Contains(leftBehind));
    }
    EXPECT_FALSE(local->GetBootAllocator()->Contains(leftBehind));
}

TEST(TLSAllocator, ASecondInstanceIsReported)
{
    LocalMemoryManager local;
    LogRecorder log;
    // The count is static and may already include an instance from elsewhere in the process, so
    // the test compares against this start value.
    const int before = ThreadTemporaryAllocator::GetInstanceCount();
    {
        ThreadTemporaryAllocator first("FIRST", &*local);
        ThreadTemporaryAllocator second("SECOND", &*local);
        EXPECT_EQ(ThreadTemporaryAllocator::GetInstanceCount(), before + 2);
        EXPECT_EQ(log.ModeOf("Only one instance of the TLS allocator is allowed because of TLS implementation"),
                  kLogModeError);
    }
    EXPECT_EQ(ThreadTemporaryAllocator::GetInstanceCount(), before);
}
