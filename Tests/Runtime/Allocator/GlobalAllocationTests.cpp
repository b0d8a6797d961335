/*
 * Exercises the process-wide allocation entry points, both the labelled malloc and free calls and
 * the replaced operator new and delete, against the engine's own memory manager. Tests that need
 * routed allocators go through StartedManager, which leaves the manager running for whatever test
 * comes next. Tests that force a failure put a refusing allocator behind one label, capture
 * standard output around the call, compare the start of the report, and then restore the label or
 * unregister the allocator. That last step matters because the manager outlives each test while
 * the refusing allocators are locals.
 */
#include <gtest/gtest.h>
#include <new>
#include <set>
#include <string>
#include "Runtime/Allocator/BaseAllocator.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Allocator/MemoryManager.h"
#include "Tests/Runtime/Allocator/AllocatorTestSupport.h"

namespace
{
// Taken by a static initialiser, long before the test starts the engine's allocators.
void* s_BlockFromStaticInit = MallocWithLabel(48, kMemDefault, 16, __FILE__, __LINE__);

// Starts the manager only if no earlier test has, with 1 << 20 = 1048576 bytes as the calling
// thread's temporary size, so the tests can run alone or in any order.
MemoryManager& StartedManager()
{
    MemoryManager& manager = GetMemoryManager();
    if (!manager.IsInitialized())
        manager.ThreadInitialize(1 << 20);
    return manager;
}

// Stands in for an allocator during one call: refuses the first request, forwards everything else.
class FailFirstAllocator : public BaseAllocator
{
public:
    // The inner allocator is borrowed and must outlive this object.
    explicit FailFirstAllocator(BaseAllocator* inner) : BaseAllocator("FailFirst"), m_Inner(inner) {}
    void* Allocate(size_t size, size_t alignment) override
    {
        // The flag is set before null is returned, so later requests under the same label,
        // including those made while the failure is being reported, are served by the inner
        // allocator.
        if (!failed)
        {
            failed = true;
            return nullptr;
        }
        return m_Inner->Allocate(size, alignment);
    }
    // Ownership questions and frees go to the inner allocator, so blocks it handed out earlier
    // stay recognisable while this object holds the label.
    void* Reallocate(void* p, size_t size, size_t alignment) override { return m_Inner->Reallocate(p, size, alignment); }
    void Deallocate(void* p) override { m_Inner->Deallocate(p); }
    bool TryDeallocate(void* p) override { return m_Inner->TryDeallocate(p); }
    bool Contains(const void* p) const override { return m_Inner->Contains(p); }
    size_t GetPtrSize(const void* p) const override { return m_Inner->GetPtrSize(p); }
    bool failed = false;

private:
    BaseAllocator* m_Inner;
};

// A shared signature lets the different operator new forms sit in one table and be called through
// a pointer.
typedef void* (*NewFunction)();
void* PlainNewOfZero() { return ::operator new(0); }
void* ArrayNewOfZero() { return ::operator new[](0); }
void* NoThrowNewOfZero() { return ::operator new(0, std::nothrow); }
void* NoThrowArrayNewOfZero() { return ::operator new[](0, std::nothrow); }
void* AlignedNewOfZero() { return ::operator new(0, std::align_val_t(64)); }
void* AlignedArrayNewOf100() { return ::operator new[](100, std::align_val_t(128)); }
} // namespace

TEST(GlobalAllocation, ZeroBytesGiveDistinctSixteenAlignedBlocks)
{
    std::set<void*> seen;
    for (int i = 0; i < 8; ++i)
    {
        // An alignment of 4 is passed on purpose: the check below still expects a multiple of 16.
        void* p = MallocWithLabel(0, kMemDefault, 4, __FILE__, __LINE__);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % 16, 0u);
        // The second member is false if the address is already in the set. The blocks stay live
        // until the loop below, since an address freed earlier could rightly be handed out again.
        EXPECT_TRUE(seen.insert(p).second);
    }
    for (void* p : seen)
        FreeWithLabel(p, kMemDefault);
}

TEST(GlobalAllocation, SizeNearTwoToTheSixtyFourLogsOverflow)
{
    // Option 1 says that the caller accepts null, which lowers the log entry from an error to a
    // warning; the result is null either way.
    for (int options : {0, 1})
    {
        LogRecorder log;
        EXPECT_EQ(MallocWithLabelAndOptions(SIZE_MAX - 100, 16, kMemDefault, options, __FILE__, __LINE__), nullptr);
        EXPECT_EQ(log.ModeOf("Overflow in memory allocator."), options ? kLogModeScriptingWarning : kLogModeError);
    }
}

TEST(GlobalAllocation, StaticInitialiserMemoryIsFreedUnderAnyLabelAfterStartUp)
{
    // The block is taken once per process, so a repeated run in the same process finds the null
    // stored at the end of this test.
    if (s_BlockFromStaticInit == nullptr)
        GTEST_SKIP() << "freed by an earlier repetition";
    MemoryManager& manager = StartedManager();
    EXPECT_TRUE(manager.IsActive());
    ASSERT_EQ(manager.FindOwningAllocator(s_BlockFromStaticInit), manager.GetBootAllocator());
    LogRecorder log;
    // The block was taken under kMemDefault; freeing it under kMemTexture shows that the owner is
    // found from the pointer, not from the label.
    FreeWithLabelNoThrow(s_BlockFromStaticInit, kMemTexture);
    EXPECT_EQ(manager.FindOwningAllocator(s_BlockFromStaticInit), nullptr);
    EXPECT_TRUE(log.entries.empty());
    s_BlockFromStaticInit = nullptr;
}

TEST(GlobalAllocation, OperatorNewFormsRouteThroughNewDelete)
{
    MemoryManager& manager = StartedManager();
    // Alignment 64 is above what plain operator new promises on common platforms, so new
    // expressions for this type pick the std::align_val_t overloads.
    struct Alignas64
    {
        alignas(64) char bytes[64];
    };
    int* one = new int(7);
    char* array = new char[300];
    Alignas64* aligned = new Alignas64;
    Alignas64* alignedArray = new Alignas64[3];
    int* noThrow = new (std::nothrow) int(8);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(aligned) % 64, 0u);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(alignedArray) % 64, 0u);
    // Kept as numbers: only the manager's record is asked about them after the delete.
    const uintptr_t blocks[] = {reinterpret_cast<uintptr_t>(one), reinterpret_cast<uintptr_t>(array),
                                reinterpret_cast<uintptr_t>(aligned), reinterpret_cast<uintptr_t>(alignedArray),
                                reinterpret_cast<uintptr_t>(noThrow)};
    // An owner must be found before the deletes; otherwise the null answers afterwards would prove
    // nothing.
    for (uintptr_t p : blocks)
        EXPECT_NE(manager.FindOwningAllocator(reinterpret_cast<void*>(p)), nullptr);
    delete one;
    delete[] array;
    delete aligned;
    delete[] alignedArray;
    ::operator delete(noThrow, std::nothrow);
    for (uintptr_t p : blocks)
        EXPECT_EQ(manager.FindOwningAllocator(reinterpret_cast<void*>(p)), nullptr);
}

TEST(GlobalAllocation, FailedOperatorNewReportsItsSizeAndSourceAndReturnsNull)
{
    MemoryManager& manager = StartedManager();
    struct Case
    {
        NewFunction function;
        const char* expected;
    };
    // A size of 0 is reported as 4B by the throwing forms, aligned or not, and as 1B by the
    // nothrow forms, while 100 is reported unchanged.
    const Case cases[] = {
        {&PlainNewOfZero, "Trying to allocate: 4B with 16 alignment. MemoryLabel: NewDelete\n"
                          "Allocation happened at: Line:0 in Overloaded New\n"},
        {&ArrayNewOfZero, "Trying to allocate: 4B with 16 alignment. MemoryLabel: NewDelete\n"
                          "Allocation happened at: Line:0 in Overloaded New[]\n"},
        {&NoThrowNewOfZero, "Trying to allocate: 1B with 16 alignment. MemoryLabel: NewDelete\n"
                            "Allocation happened at: Line:0 in Overloaded New\n"},
        {&NoThrowArrayNewOfZero, "Trying to allocate: 1B with 16 alignment. MemoryLabel: NewDelete\n"
                                 "Allocation happened at: Line:0 in Overloaded New[]\n"},
        {&AlignedNewOfZero, "Trying to allocate: 4B with 64 alignment. MemoryLabel: NewDelete\n"
                            "Allocation happened at: Line:0 in Overloaded New\n"},
        {&AlignedArrayNewOf100, "Trying to allocate: 100B with 128 alignment. MemoryLabel: NewDelete\n"
                                "Allocation happened at: Line:0 in Overloaded New[]\n"},
    };
    BaseAllocator* newDelete = manager.GetAllocator(kMemNewDelete);
    for (const Case& c : cases)
    {
        // A new instance for each case, because one instance refuses only once.
        FailFirstAllocator failFirst(newDelete);
        testing::internal::CaptureStdout();
        // Through a volatile pointer: the compiler may not assume the replaced operator's result.
        NewFunction volatile function = c.function;
        // The swap spans just the one call. The label must point back at the real allocator before
        // failFirst is destroyed at the end of the iteration, and before the string work below,
        // which may use operator new itself.
        manager.SetLabelAllocator(kMemNewDelete, &failFirst);
        void* result = function();
        manager.SetLabelAllocator(kMemNewDelete, newDelete);
        const std::string out = testing::internal::GetCapturedStdout();
        // The throwing forms return null here as well, instead of raising std::bad_alloc.
        EXPECT_EQ(result, nullptr);
        EXPECT_EQ(out.find(std::string("Could not allocate memory: System out of memory!\n") + c.expected), 0u)
            << out;
    }
}

TEST(GlobalAllocation, ForcedFailurePrintsOneReportWithEveryAllocator)
{
    MemoryManager& manager = StartedManager();
    TestAllocator failing("Failing");
    failing.failAllocate = true;
    const MemLabelId label = manager.RegisterCustomAllocator(&failing);
    testing::internal::CaptureStdout();
    EXPECT_EQ(MallocWithLabel(1000, label, 16, "Forced.cpp", 3), nullptr);
    const std::string out = testing::internal::GetCapturedStdout();
    // The allocator is a local of this test, so its slot in the longer-lived manager has to be
    // given up before it goes out of scope.
    manager.UnregisterCustomAllocator(label);

    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test.
    EXPECT_EQ(out.rfind("Could not allocate memory: System out of memory!\nTrying to allocate: 1000B", 0), 0u);
    EXPECT_NE(out.find("[ Failing ] used: 0B | peak: 0B | reserved: 0B \n"), std::string::npos);
    // Only the names are compared, as the byte counts depend on what the process has allocated so
    // far.
    for (int i = 0; i < manager.GetAllocatorCount(); ++i)
    {
        const std::string line = std::string("[ ") + manager.GetAllocatorAtIndex(i)->GetName() + " ] used: ";
        EXPECT_NE(out.find(line), std::string::npos) << line;
    }
}
