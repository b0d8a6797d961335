// Start-up of the engine's own allocators: on the engine's manager, or in a child process where a
// manager of the test's own may take over the process-wide thread-local slot.
#include <gtest/gtest.h>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include "Runtime/Allocator/DebugAllocator.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Allocator/StackAllocator.h"
#include "Runtime/Allocator/TLSAllocator.h"
#include "Runtime/Allocator/ThreadsafeLinearAllocator.h"
#include "Tests/Runtime/Allocator/AllocatorTestSupport.h"

namespace
{
// Starts the engine's manager if no earlier test has, giving the calling thread a temporary stack
// of 1 << 20 bytes. The TempAlloc test below relies on that limit and on running on the thread
// that made the first call.
MemoryManager& StartedManager()
{
    MemoryManager& manager = GetMemoryManager();
    if (!manager.IsInitialized())
        manager.ThreadInitialize(1 << 20);
    return manager;
}

// The order is part of the expectation: entry i is compared with allocator index i, and the
// out-of-memory report is searched for the names in this sequence.
const char* const kDefaultList[] = {"ALLOC_DEFAULT", "ALLOC_TEMP_JOB", "ALLOC_TEMP_BACKGROUND_JOB", "IOS new_delete",
                                    "ALLOC_GAMEOBJECT", "ALLOC_GFX", "ALLOC_TEMP_THREAD"};

// The option hook is a plain function without a context argument, so the value it should hand out
// is passed through this variable.
const char* s_DebugOptionValue = nullptr;
// True with a null value means that the option was given without a value; false means that it was
// not given.
bool FindDebugOption(const char* name, const char** value)
{
    if (std::strcmp(name, "debugallocator") != 0)
        return false;
    *value = s_DebugOptionValue;
    return true;
}

typedef TLSAllocator<StackAllocator> ThreadTemporaryAllocator;
} // namespace

TEST(MemoryManagerStartUp, CreatesTheSevenAllocatorsInListOrder)
{
    MemoryManager& manager = StartedManager();
    ASSERT_FALSE(manager.IsDebugMode());
    ASSERT_EQ(manager.GetAllocatorCount(), 7);
    for (int i = 0; i < 7; ++i)
        EXPECT_STREQ(manager.GetAllocatorAtIndex(i)->GetName(), kDefaultList[i]) << i;
    // The thread temporary allocator is the last of the seven, at index 6.
    EXPECT_EQ(manager.GetThreadTemporaryAllocator(), manager.GetAllocatorAtIndex(6));
    // The second "IOS new_delete" is its own allocator, not the boot allocator.
    EXPECT_NE(manager.GetAllocatorAtIndex(3), manager.GetBootAllocator());
    const uint64_t blockSize = MemoryManager::GetJobTempAllocatorBlockSize();
    EXPECT_GE(manager.GetAllocatorAtIndex(1)->GetReservedBytes(), blockSize);
}

TEST(MemoryManagerStartUp, RoutesEveryLabelByTheTable)
{
    MemoryManager& manager = StartedManager();
    struct Case
    {
        MemLabelId label;
        const char* allocator;
    };
    // TempOverflow is a temporary label but is served by the default heap, and the geometry,
    // vertex and texture labels share ALLOC_GFX.
    const Case cases[] = {
        {kMemTempAlloc, "ALLOC_TEMP_THREAD"},     {kMemTempJobAlloc, "ALLOC_TEMP_JOB"},
        {kMemTempBackgroundJobAlloc, "ALLOC_TEMP_BACKGROUND_JOB"},
        {kMemTempOverflow, "ALLOC_DEFAULT"},      {kMemNewDelete, "IOS new_delete"},
        {kMemBaseObject, "ALLOC_GAMEOBJECT"},     {kMemDynamicGeometry, "ALLOC_GFX"},
        {kMemVertexData, "ALLOC_GFX"},            {kMemImmediateGeometry, "ALLOC_GFX"},
        {kMemGeometry, "ALLOC_GFX"},              {kMemBatchedGeometry, "ALLOC_GFX"},
        {kMemTexture, "ALLOC_GFX"},               {kMemDefault, "ALLOC_DEFAULT"},
        {kMemManager, "ALLOC_DEFAULT"},           {kMemString, "ALLOC_DEFAULT"},
        {kMemCachingManager, "ALLOC_DEFAULT"},    {kMemTempLabels, "ALLOC_DEFAULT"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(GetMemLabelName(c.label));
        EXPECT_STREQ(manager.GetAllocator(c.label)->GetName(), c.allocator);
        // A real block is taken as well, so that the table lookup and the owner found from the
        // pointer have to agree.
        void* p = MallocWithLabel(40, c.label, 16, __FILE__, __LINE__);
        EXPECT_EQ(manager.FindOwningAllocator(p), manager.GetAllocator(c.label));
        FreeWithLabel(p, c.label);
    }
    // Start-up leaves this label with the boot allocator.
    EXPECT_EQ(manager.GetAllocator(kMemBootstrap), manager.GetBootAllocator());
    EXPECT_EQ(manager.GetCorrespondingThreadLabel(kMemTempAlloc), kMemTempJobAlloc);
}

TEST(MemoryManagerStartUp, TempAllocUsesTheThreadsStackAndOverflowsByThread)
{
    MemoryManager& manager = StartedManager();
    StackAllocator* mainStack = ThreadTemporaryAllocator::GetCurrentThreadAllocator();
    ASSERT_NE(mainStack, nullptr);
    void* small = MallocWithLabel(256, kMemTempAlloc, 16, __FILE__, __LINE__);
    EXPECT_TRUE(mainStack->InBuffer(small));
    // Too big for the main thread's 1 MB: its fallback TempJobAlloc takes it (there, as more than a
    // block, from TempOverflow).
    auto* jobAllocator = static_cast<ThreadsafeLinearAllocator*>(manager.GetAllocator(kMemTempJobAlloc));
    // Counts are compared with this earlier value, because the manager is shared with other tests.
    const int overflowBefore = jobAllocator->GetOverflowCount();
    // 2 << 20 is 2097152 bytes, twice the stack's 1048576, so the request cannot fit even in an
    // empty stack.
    void* large = MallocWithLabel(2 << 20, kMemTempAlloc, 16, __FILE__, __LINE__);
    ASSERT_NE(large, nullptr);
    EXPECT_FALSE(mainStack->InBuffer(large));
    EXPECT_EQ(jobAllocator->GetOverflowCount(), overflowBefore + 1);
    // Writes the block to its last byte, to show that the whole size is usable.
    std::memset(large, 7, 2 << 20);
    FreeWithLabel(large, kMemTempAlloc);
    // The block was freed under TempAlloc although another allocator supplied it; the count
    // dropping back shows that it reached that allocator.
    EXPECT_EQ(jobAllocator->GetOverflowCount(), overflowBefore);
    FreeWithLabel(small, kMemTempAlloc);
    EXPECT_TRUE(mainStack->IsEmpty());

    // A new thread starts with an empty slot. A failed ASSERT inside the lambda leaves only the
    // lambda, and the join still takes place.
    std::thread([&] {
        EXPECT_EQ(ThreadTemporaryAllocator::GetCurrentThreadAllocator(), nullptr);
        // Without a stack allocator, TempAlloc goes to TempOverflow and still frees under TempAlloc.
        void* unbound = MallocWithLabel(64, kMemTempAlloc, 16, __FILE__, __LINE__);
        EXPECT_TRUE(manager.GetAllocator(kMemTempOverflow)->Contains(unbound));
        FreeWithLabel(unbound, kMemTempAlloc);
        EXPECT_FALSE(manager.GetAllocator(kMemTempOverflow)->Contains(unbound));

        manager.ThreadInitialize(65536);
        StackAllocator* own = ThreadTemporaryAllocator::GetCurrentThreadAllocator();
        ASSERT_NE(own, nullptr);
        // The main thread falls back to TempJobAlloc, but other threads fall back to TempOverflow.
        EXPECT_EQ(own->GetFallbackLabel(), kMemTempOverflow);
        EXPECT_EQ(own->GetReservedBytes(), 65536u);
        // 100000 bytes exceed this thread's 65536, so the fallback has to serve the request.
        void* p = MallocWithLabel(100000, kMemTempAlloc, 16, __FILE__, __LINE__);
        EXPECT_TRUE(manager.GetAllocator(kMemTempOverflow)->Contains(p));
        FreeWithLabel(p, kMemTempAlloc);
        EXPECT_FALSE(manager.GetAllocator(kMemTempOverflow)->Contains(p));
        // Called on a thread other than the main one, this empties the thread's own slot and
        // leaves the manager active.
        manager.ThreadCleanup();
        EXPECT_EQ(ThreadTemporaryAllocator::GetCurrentThreadAllocator(), nullptr);
        EXPECT_TRUE(manager.IsActive());
    }).join();
}

TEST(MemoryManagerStartUp, JobMemoryMayBeFreedOnAnotherThread)
{
    StartedManager();
    void* p = MallocWithLabel(5000, kMemTempJobAlloc, 16, __FILE__, __LINE__);
    std::memset(p, 3, 5000);
    LogRecorder log;
    // The join comes before the check, so a complaint logged by the other thread would already be
    // recorded.
    std::thread([p] { FreeWithLabel(p, kMemTempJobAlloc); }).join();
    EXPECT_TRUE(log.entries.empty());
}

TEST(MemoryManagerStartUp, OutOfMemoryReportListsTheSevenAllocatorsThenCustomOnes)
{
    MemoryManager& manager = StartedManager();
    TestAllocator failing("Failing");
    failing.failAllocate = true;
    const MemLabelId label = manager.RegisterCustomAllocator(&failing);
    testing::internal::CaptureStdout();
    EXPECT_EQ(MallocWithLabel(77, label, 16, "Report.cpp", 5), nullptr);
    const std::string out = testing::internal::GetCapturedStdout();
    manager.UnregisterCustomAllocator(label);

    // Searching starts at the heading, and at moves past each match, so a name that appears only
    // before its predecessor is not found and the test fails.
    size_t at = out.find("Memory overview\n\n");
    ASSERT_NE(at, std::string::npos);
    for (const char* name : kDefaultList)
    {
        const size_t line = out.find(std::string("[ ") + name + " ] used: ", at);
        ASSERT_NE(line, std::string::npos) << name;
        at = line + 1;
    }
    // Starting from the last match also proves that the custom allocator comes after the listed
    // ones.
    EXPECT_NE(out.find("[ Failing ] used: 0B | peak: 0B | reserved: 0B \n", at), std::string::npos);
}

TEST(MemoryManagerStartUpDeathTest, DebugAllocatorOptionServesEveryLabelWithGuardPages)
{
    struct Case
    {
        const char* value;
        int guardMode;
    };
    // A missing value and the unrecognised "yes" both select mode 2; "0", "1" and "2" select the
    // mode they spell.
    const Case cases[] = {{nullptr, 2}, {"0", 0}, {"1", 1}, {"2", 2}, {"yes", 2}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.value != nullptr ? c.value : "(no value)");
        // The child sums up its checks in its exit code, 0 if they held. Leaving through
        // std::_Exit skips static destructors, and the local manager's destructor does not run
        // either.
        EXPECT_EXIT(
            {
                s_DebugOptionValue = c.value;
                LocalMemoryManager local;
                MemoryManagerHooks hooks;
                hooks.findCommandLineOption = &FindDebugOption;
                local->SetHooks(hooks);
                local->ThreadInitialize(1 << 20);
                bool ok = local->IsDebugMode() && local->GetAllocatorCount() == 2 &&
                          std::strcmp(local->GetAllocatorAtIndex(0)->GetName(), "ALLOC_DEBUG") == 0 &&
                          std::strcmp(local->GetAllocatorAtIndex(1)->GetName(), "ALLOC_TEMP_THREAD") == 0 &&
                          static_cast<DebugAllocator*>(local->GetAllocatorAtIndex(0))->GetGuardMode() == c.guardMode;
                for (int id = 0; id < kMemLabelCount; ++id)
                    ok = ok && local->GetAllocator(MemLabelId(id)) == local->GetAllocatorAtIndex(0);
                // Threads get no stack allocator: TempAlloc is served by the debug allocator too. Asked
                // on a fresh thread, whose slot the engine's own manager never filled.
                std::thread([&] {
                    // The lambda changes ok by reference without a lock; the child reads it again
                    // only after the join.
                    for (MemLabelId label : {kMemDefault, kMemTempAlloc, kMemNewDelete})
                    {
                        void* p = local->Allocate(32, 16, label, 0, __FILE__, __LINE__);
                        ok = ok && local->GetAllocatorAtIndex(0)->Contains(p);
                        local->Deallocate(p, label);
                    }
                }).join();
                std::_Exit(ok ? 0 : 1);
            },
            testing::ExitedWithCode(0), "");
    }
}

// The block named kept is deliberately still live when ThreadCleanup runs, so that it can be freed
// after its allocator has gone, while temp is returned beforehand. Afterwards a new request must
// be served by the boot allocator, as before start-up.
TEST(MemoryManagerStartUpDeathTest, ShutdownDestroysTheRealAllocatorsAndFallsBackToTheBootAllocator)
{
    EXPECT_EXIT(
        {
            LocalMemoryManager local;
            local->ThreadInitialize(1 << 20);
            bool ok = local->GetAllocatorCount() == 7;
            void* kept = local->Allocate(64, 16, kMemTexture, 0, __FILE__, __LINE__);
            void* temp = local->Allocate(64, 16, kMemTempAlloc, 0, __FILE__, __LINE__);
            local->Deallocate(temp, kMemTempAlloc);
            local->FrameMaintenance(true);
            local->ThreadCleanup();
            ok = ok && !local->IsActive() && local->GetAllocatorCount() == 0;
            for (int id = 0; id < kMemLabelCount; ++id)
                ok = ok && local->GetAllocator(MemLabelId(id)) == local->GetBootAllocator();
            void* late = local->Allocate(16, 16, kMemDefault, 0, __FILE__, __LINE__);
            ok = ok && local->GetBootAllocator()->Contains(late);
            local->Deallocate(late, kMemDefault);
            local->Deallocate(kept, kMemTexture); // its allocator is gone: dropped
            std::_Exit(ok ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}
