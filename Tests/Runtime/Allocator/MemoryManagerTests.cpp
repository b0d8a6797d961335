/*
 * Tests the memory manager's routing, fallback, reallocation, reporting and shutdown rules on a
 * private manager for each test. StartUp installs hooks that build recording test allocators, or
 * none at all, and then starts the manager. The tests allocate through it, make chosen allocators
 * fail, and ask the allocators who owns a block. The hooks are plain functions, so they share
 * their record with the tests through one global pointer, which the fixture sets and clears. A
 * count of foreign pointers in each test allocator shows whether a block was passed to an
 * allocator that does not own it.
 */
#include "Runtime/Allocator/MemoryManager.h"
#include <gtest/gtest.h>
#include <climits>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include "Runtime/Allocator/MemoryMacros.h"
#include "Tests/Runtime/Allocator/AllocatorTestSupport.h"

namespace
{
constexpr int kNullOk = kAllocateOptionReturnNullIfOutOfMemory;

// What the hooks saw; the hooks are plain functions, so they report through here.
struct HookLog
{
    // The arena allocators get this counter's address when they are created, and a test expects 3
    // after shutdown.
    int destroyed = 0;
    // -1 means that the debug hook has not been called.
    int guardMode = -1;
    bool hasDebugOption = false;
    // Null while hasDebugOption is true stands for an option given without a value.
    const char* debugOptionValue = nullptr;
    std::vector<std::pair<size_t, int32_t>> stackRequests; // size, fallback label
    // Owned by the fixture and built without the destroyed counter, so shutdown does not count it.
    TestAllocator stackAllocator{"STACK"};
};
// Valid only while a fixture exists; the hooks below use it without a check.
HookLog* s_Hooks = nullptr;

// Adds the default allocator at index 0 and the graphics one at index 1. The blanket assignment
// must come before the texture label, or it would overwrite that route.
void InitializeTestDefaults(MemoryManager& manager)
{
    TestAllocator* def = manager.NewInArena<TestAllocator>("ALLOC_DEFAULT", &s_Hooks->destroyed);
    TestAllocator* gfx = manager.NewInArena<TestAllocator>("ALLOC_GFX", &s_Hooks->destroyed);
    manager.AddAllocator(def);
    manager.AddAllocator(gfx);
    manager.SetAllFixedLabelsAllocator(def);
    manager.SetLabelAllocator(kMemTexture, gfx);
}

// The allocator is only returned, not added here: the manager appends it to its list, where a test
// finds it at index 2.
BaseAllocator* CreateTestThreadTemporary(MemoryManager& manager)
{
    return manager.NewInArena<TestAllocator>("ALLOC_TEMP_THREAD", &s_Hooks->destroyed);
}

BaseAllocator* CreateTestDebug(MemoryManager& manager, int guardMode)
{
    s_Hooks->guardMode = guardMode;
    return manager.NewInArena<TestAllocator>("ALLOC_DEBUG", &s_Hooks->destroyed);
}

// Each thread is given the same object, which is enough here because the tests look only at the
// recorded size and fallback label.
BaseAllocator* CreateTestStack(MemoryManager&, size_t size, MemLabelId fallback)
{
    s_Hooks->stackRequests.emplace_back(size, fallback.identifier);
    return &s_Hooks->stackAllocator;
}

// False reports the option as absent. The value is written only on success, and may then be null.
bool FindTestOption(const char* name, const char** value)
{
    if (!s_Hooks->hasDebugOption || std::strcmp(name, "debugallocator") != 0)
        return false;
    *value = s_Hooks->debugOptionValue;
    return true;
}

// Replacements that create nothing: every label stays with the boot allocator.
void InitializeNothing(MemoryManager&) {}
BaseAllocator* CreateNoThreadTemporary(MemoryManager&) { return nullptr; }

bool IsAligned(const void* p, size_t alignment) { return reinterpret_cast<uintptr_t>(p) % alignment == 0; }
} // namespace

// The test framework builds a new fixture for each test, so each one begins with a manager that
// has not started and an empty hook record.
class MemoryManagerTest : public ::testing::Test
{
protected:
    MemoryManagerTest() { s_Hooks = &hooks; }
    ~MemoryManagerTest() override
    {
        // The manager goes first, because its arena allocators hold a pointer into hooks and its
        // hooks read s_Hooks.
        local.reset();
        s_Hooks = nullptr;
    }

    // The engine's own allocators are tested on the engine's manager (their thread-local slot is
    // process-wide); a local manager gets test allocators, or none.
    void StartUp(bool withAllocators = true)
    {
        MemoryManagerHooks h;
        if (withAllocators)
        {
            h.initializeDefaultAllocators = &InitializeTestDefaults;
            h.createDebugAllocator = &CreateTestDebug;
            h.createThreadTemporaryAllocator = &CreateTestThreadTemporary;
            h.createStackAllocator = &CreateTestStack;
            h.findCommandLineOption = &FindTestOption;
        }
        else
        {
            h.initializeDefaultAllocators = &InitializeNothing;
            h.createThreadTemporaryAllocator = &CreateNoThreadTemporary;
        }
        // The hooks must be in place before ThreadInitialize, which is the call that uses them.
        mm.SetHooks(h);
        mm.ThreadInitialize(1 << 20);
    }

    // Returns the first listed allocator with this name, or null. The cast holds because StartUp
    // lists only test allocators; registered custom allocators lie beyond GetAllocatorCount and
    // are not searched.
    TestAllocator* Named(const char* name)
    {
        for (int i = 0; i < mm.GetAllocatorCount(); ++i)
            if (std::strcmp(mm.GetAllocatorAtIndex(i)->GetName(), name) == 0)
                return static_cast<TestAllocator*>(mm.GetAllocatorAtIndex(i));
        return nullptr;
    }

    // Asks for an alignment of 16 and a report on failure unless the caller says otherwise.
    void* Alloc(size_t size, MemLabelId label, int options = 0, size_t alignment = 16)
    {
        return mm.Allocate(size, alignment, label, options, "Test.cpp", 1);
    }

    // Declared before local, so it is destroyed after the manager that points into it.
    HookLog hooks;
    std::unique_ptr<LocalMemoryManager> local = std::make_unique<LocalMemoryManager>();
    // Bound once to the first manager. A test that replaces local must use a reference of its own
    // from then on.
    MemoryManager& mm = **local;
};

TEST_F(MemoryManagerTest, BootAllocatorServesEveryLabelUntilStartUp)
{
    EXPECT_FALSE(mm.IsInitialized());
    EXPECT_FALSE(mm.IsActive());
    EXPECT_STREQ(mm.GetBootAllocator()->GetName(), "IOS new_delete");
    // 150 is the first custom id, with nothing registered, and -3 is no valid id at all. Both are
    // served, since the label does not matter before start-up.
    for (MemLabelId label : {kMemDefault, kMemTempAlloc, kMemTexture, MemLabelId(150), MemLabelId(-3)})
    {
        void* p = Alloc(24, label);
        ASSERT_NE(p, nullptr);
        EXPECT_TRUE(mm.GetBootAllocator()->Contains(p));
        mm.Deallocate(p, label);
        EXPECT_FALSE(mm.GetBootAllocator()->Contains(p));
    }
}

TEST_F(MemoryManagerTest, StartUpWithoutAllocatorsLeavesTheBootAllocatorOnEveryLabel)
{
    StartUp(false);
    EXPECT_TRUE(mm.IsInitialized());
    EXPECT_TRUE(mm.IsActive());
    EXPECT_EQ(mm.GetAllocatorCount(), 0);
    EXPECT_EQ(mm.GetThreadTemporaryAllocator(), nullptr);
    // The assertion stops at the first wrong label instead of repeating the failure for the rest.
    for (int id = 0; id < kMemLabelCount; ++id)
        ASSERT_EQ(mm.GetAllocator(MemLabelId(id)), mm.GetBootAllocator()) << id;

    // TempAlloc without a thread temporary allocator goes to TempOverflow and frees under TempAlloc.
    void* p = Alloc(64, kMemTempAlloc);
    EXPECT_TRUE(mm.GetBootAllocator()->Contains(p));
    mm.Deallocate(p, kMemTempAlloc);
    EXPECT_FALSE(mm.GetBootAllocator()->Contains(p));
}

TEST_F(MemoryManagerTest, RoutesEachLabelToItsAllocator)
{
    StartUp();
    TestAllocator* def = Named("ALLOC_DEFAULT");
    TestAllocator* gfx = Named("ALLOC_GFX");
    TestAllocator* temp = Named("ALLOC_TEMP_THREAD");
    // The pointers are used without further checks below, so a missing allocator must end the test
    // here.
    ASSERT_TRUE(def && gfx && temp);
    // Two allocators come from the defaults hook and the third is the thread temporary one.
    EXPECT_EQ(mm.GetAllocatorCount(), 3);
    EXPECT_EQ(mm.GetAllocatorAtIndex(2), temp);

    struct Case
    {
        MemLabelId label;
        BaseAllocator* expected;
    };
    const Case cases[] = {{kMemDefault, def}, {kMemTexture, gfx}, {kMemBootstrap, mm.GetBootAllocator()},
                          {kMemTempAlloc, temp}, {kMemTempOverflow, def}, {kMemNewDelete, def}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(GetMemLabelName(c.label));
        void* p = Alloc(48, c.label);
        EXPECT_TRUE(c.expected->Contains(p));
        mm.Deallocate(p, c.label);
        EXPECT_FALSE(c.expected->Contains(p));
    }
    // Zero shows that no test allocator was handed a pointer it did not own, even just to try it.
    EXPECT_EQ(def->foreignPointerCalls + gfx->foreignPointerCalls + temp->foreignPointerCalls, 0);
}

TEST_F(MemoryManagerTest, TempAllocOverflowsWhenTheThreadAllocatorRefuses)
{
    StartUp();
    TestAllocator* temp = Named("ALLOC_TEMP_THREAD");
    temp->failAllocate = true;
    void* p = Alloc(48, kMemTempAlloc);
    // The refused request moves on to TempOverflow, which the default allocator serves. The free
    // below still names TempAlloc and has to find that owner.
    EXPECT_TRUE(Named("ALLOC_DEFAULT")->Contains(p));
    mm.Deallocate(p, kMemTempAlloc);
    EXPECT_FALSE(Named("ALLOC_DEFAULT")->Contains(p));
    EXPECT_EQ(Named("ALLOC_DEFAULT")->foreignPointerCalls, 0);
}

TEST_F(MemoryManagerTest, AllocatorsReceiveSizeAtLeastOneAndAlignmentAtLeastSixteen)
{
    StartUp();
    TestAllocator* def = Named("ALLOC_DEFAULT");
    struct Case
    {
        size_t size, alignment, expectedSize, expectedAlignment;
    };
    // Small values are raised and larger ones pass through: size 0 with alignment 4 arrives as 1
    // and 16, while 5 with 32 arrives unchanged.
    const Case cases[] = {{0, 4, 1, 16}, {1, 1, 1, 16}, {5, 16, 5, 16}, {5, 32, 5, 32}, {5, 64, 5, 64}, {5, 4096, 5, 4096}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.size << " " << c.alignment);
        void* p = Alloc(c.size, kMemDefault, 0, c.alignment);
        EXPECT_EQ(def->lastSize, c.expectedSize);
        EXPECT_EQ(def->lastAlignment, c.expectedAlignment);
        EXPECT_TRUE(IsAligned(p, c.expectedAlignment));
        // Reallocation has to raise the alignment by the same rule; for the first case the
        // allocator must again see 16, not 4.
        void* q = mm.Reallocate(p, 100, c.alignment, kMemDefault, 0, "Test.cpp", 1);
        EXPECT_EQ(def->lastAlignment, c.expectedAlignment);
        mm.Deallocate(q, kMemDefault);
    }
}

TEST_F(MemoryManagerTest, OversizedRequestsLogOverflowAndReachNoAllocator)
{
    StartUp();
    TestAllocator* def = Named("ALLOC_DEFAULT");
    // The allocator refuses, so the request that passes the overflow check is counted as a call
    // without trying to obtain that much memory.
    def->failAllocate = true;
    // size + 15 + 65537 is the largest sum that still fits in 64 bits at the boundary below.
    const size_t boundary = SIZE_MAX - 15 - 65537;
    struct Case
    {
        size_t size;
        int options;
        bool overflows;
        int32_t mode;
    };
    // boundary + 15 + 65537 equals SIZE_MAX, and one byte more would wrap to 0. A mode of -1 means
    // that no overflow entry was logged.
    const Case cases[] = {{SIZE_MAX, 0, true, kLogModeError},
                          {SIZE_MAX, kNullOk, true, kLogModeScriptingWarning},
                          {boundary + 1, 0, true, kLogModeError},
                          {boundary, kNullOk, false, -1}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.size << " options " << c.options);
        const int callsBefore = def->allocateCalls;
        LogRecorder log;
        EXPECT_EQ(Alloc(c.size, kMemDefault, c.options), nullptr);
        // An overflowing size must be turned away before the allocator is called; the boundary
        // size must reach it exactly once.
        EXPECT_EQ(def->allocateCalls - callsBefore, c.overflows ? 0 : 1);
        EXPECT_EQ(log.ModeOf("Overflow in memory allocator."), c.mode);
    }

    void* p = mm.GetBootAllocator()->Allocate(16, 16);
    def->failAllocate = false;
    void* q = Alloc(16, kMemDefault);
    for (int options : {0, kNullOk})
    {
        LogRecorder log;
        EXPECT_EQ(mm.Reallocate(q, SIZE_MAX - 8, 16, kMemDefault, options, "Test.cpp", 1), nullptr);
        EXPECT_EQ(log.ModeOf("Overflow in memory allocator."), options ? kLogModeScriptingWarning : kLogModeError);
        // The size is rejected before the old block is touched, so q remains owned and usable.
        EXPECT_TRUE(def->Contains(q));
    }
    mm.Deallocate(q, kMemDefault);
    mm.GetBootAllocator()->Deallocate(p);
}

TEST_F(MemoryManagerTest, BlocksFromBeforeStartUpAreFreedAndMovedByTheBootAllocator)
{
    // Both blocks are taken before StartUp, so the boot allocator owns them although the label is
    // routed elsewhere later.
    void* freed = Alloc(32, kMemDefault);
    char* moved = static_cast<char*>(Alloc(32, kMemDefault));
    std::strcpy(moved, "before start-up");
    StartUp();
    TestAllocator* def = Named("ALLOC_DEFAULT");
    TestAllocator* gfx = Named("ALLOC_GFX");

    // The texture label now belongs to ALLOC_GFX, which must not see this pointer.
    mm.Deallocate(freed, kMemTexture);
    EXPECT_FALSE(mm.GetBootAllocator()->Contains(freed));

    // The boot block cannot be resized by the default allocator, so its contents are copied to a
    // new block there and the old one is given back to the boot allocator.
    char* q = static_cast<char*>(mm.Reallocate(moved, 4000, 16, kMemDefault, 0, "Test.cpp", 1));
    EXPECT_STREQ(q, "before start-up");
    EXPECT_TRUE(def->Contains(q));
    EXPECT_FALSE(mm.GetBootAllocator()->Contains(moved));
    EXPECT_EQ(def->foreignPointerCalls + gfx->foreignPointerCalls, 0);
    mm.Deallocate(q, kMemDefault);
}

TEST_F(MemoryManagerTest, FreeOfAPointerNoAllocatorOwnsIsLoggedAndLeftAlone)
{
    StartUp();
    alignas(16) char stackBuffer[64];
    // Through a volatile, so the optimiser does not follow the pointer into the test allocator's
    // free, which no owner check lets it reach.
    char* volatile foreign = stackBuffer;
    // The labels include fixed ones, 150 with nothing registered, and ids outside the table on
    // both sides. Each must end in the same logged refusal.
    for (MemLabelId label : {kMemDefault, kMemTexture, kMemNewDelete, MemLabelId(150), MemLabelId(9000), MemLabelId(-1)})
    {
        SCOPED_TRACE(label.identifier);
        LogRecorder log;
        mm.Deallocate(foreign, label);
        EXPECT_EQ(log.ModeOf("Could not free memory: pointer "), kLogModeError);
    }
    EXPECT_EQ(Named("ALLOC_DEFAULT")->foreignPointerCalls + Named("ALLOC_GFX")->foreignPointerCalls, 0);
}

TEST_F(MemoryManagerTest, BootAllocatorOnTemporaryLabelsRefusesForeignPointers)
{
    // Temporary labels free directly through their allocator; the boot allocator must not pass on
    // what it does not own.
    StartUp(false);
    alignas(16) char stackBuffer[64];
    for (MemLabelId label : {kMemTempAlloc, kMemTempOverflow, kMemTempJobAlloc})
    {
        LogRecorder log;
        mm.Deallocate(stackBuffer, label);
        EXPECT_EQ(log.ModeOf("Could not free memory: pointer "), kLogModeError);
    }
}

TEST_F(MemoryManagerTest, FailedTemporaryReallocationMovesTheBlockByCopy)
{
    StartUp();
    TestAllocator* def = Named("ALLOC_DEFAULT");
    TestAllocator* temp = Named("ALLOC_TEMP_THREAD");
    char* p = static_cast<char*>(Alloc(32, kMemTempAlloc));
    ASSERT_TRUE(temp->Contains(p));
    std::strcpy(p, "temporary contents");
    // Only reallocation fails; plain allocation from the same allocator would still succeed.
    temp->failReallocate = true;

    char* q = static_cast<char*>(mm.Reallocate(p, 4096, 16, kMemTempAlloc, 0, "Test.cpp", 1));
    ASSERT_NE(q, nullptr);
    EXPECT_STREQ(q, "temporary contents");
    // The replacement comes from TempOverflow, which the default allocator serves, and not from a
    // second request to the thread's allocator.
    EXPECT_TRUE(def->Contains(q));
    EXPECT_FALSE(temp->Contains(p));
    EXPECT_EQ(def->foreignPointerCalls, 0); // the overflow allocator never saw the stack block
    mm.Deallocate(q, kMemTempAlloc);
    EXPECT_FALSE(def->Contains(q));
}

TEST_F(MemoryManagerTest, ReallocationUnderAnotherLabelCopiesAndFreesThroughTheOwner)
{
    StartUp();
    TestAllocator* def = Named("ALLOC_DEFAULT");
    TestAllocator* gfx = Named("ALLOC_GFX");
    char* p = static_cast<char*>(Alloc(16, kMemTexture));
    std::strcpy(p, "texture bytes");

    // The new block fails: null, and the old block stays where it was.
    def->failAllocate = true;
    // Null is accepted here, so that the expected failure prints no report.
    EXPECT_EQ(mm.Reallocate(p, 64, 16, kMemDefault, kNullOk, "Test.cpp", 1), nullptr);
    EXPECT_TRUE(gfx->Contains(p));
    def->failAllocate = false;

    char* q = static_cast<char*>(mm.Reallocate(p, 64, 16, kMemDefault, 0, "Test.cpp", 1));
    EXPECT_STREQ(q, "texture bytes");
    EXPECT_TRUE(def->Contains(q));
    EXPECT_FALSE(gfx->Contains(p));
    EXPECT_EQ(def->foreignPointerCalls + gfx->foreignPointerCalls, 0);
    mm.Deallocate(q, kMemDefault);
}

TEST_F(MemoryManagerTest, ReallocationEdgeCases)
{
    StartUp();
    TestAllocator* def = Named("ALLOC_DEFAULT");
    // With a null pointer, reallocation behaves as an allocation.
    void* fresh = mm.Reallocate(nullptr, 40, 16, kMemDefault, 0, "Test.cpp", 1);
    EXPECT_TRUE(def->Contains(fresh));
    // With size 0 it behaves as a free, and the null result is not a failure.
    EXPECT_EQ(mm.Reallocate(fresh, 0, 16, kMemDefault, 0, "Test.cpp", 1), nullptr);
    EXPECT_FALSE(def->Contains(fresh));

    // A failed reallocation under TempOverflow of its own block: reported, null, block kept.
    void* p = Alloc(40, kMemTempOverflow);
    def->failReallocate = true;
    testing::internal::CaptureStdout();
    // TempOverflow has no further fallback, so unlike TempAlloc above the block is not moved when
    // its allocator refuses.
    EXPECT_EQ(mm.Reallocate(p, 80, 16, kMemTempOverflow, 0, "Test.cpp", 1), nullptr);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out.rfind("Could not allocate memory: System out of memory!\n", 0), 0u);
    EXPECT_TRUE(def->Contains(p));
    mm.Deallocate(p, kMemTempOverflow);

    // Nobody owns it: nothing is copied from it or freed.
    alignas(16) char stackBuffer[64];
    LogRecorder log;
    EXPECT_EQ(mm.Reallocate(stackBuffer, 80, 16, kMemDefault, 0, "Test.cpp", 1), nullptr);
    EXPECT_EQ(log.ModeOf("Could not free memory: pointer "), kLogModeError);
    EXPECT_EQ(def->foreignPointerCalls, 0);
}

TEST_F(MemoryManagerTest, CustomAllocatorSlotsFormAFreeList)
{
    StartUp();
    TestAllocator a("A"), b("B"), c("C");
    // Custom ids start at 150 and slots are filled upwards.
    EXPECT_EQ(mm.RegisterCustomAllocator(&a).identifier, 150);
    EXPECT_EQ(mm.RegisterCustomAllocator(&b).identifier, 151);
    EXPECT_EQ(mm.GetCustomAllocatorCount(), 2);
    EXPECT_EQ(mm.GetAllocator(MemLabelId(151)), &b);
    // Custom allocators are indexed after the listed ones, so slot 1 is found at the list count
    // plus 1.
    EXPECT_EQ(mm.GetAllocatorAtIndex(mm.GetAllocatorCount() + 1), &b);

    // A block of a custom allocator freed under a fixed label still finds its owner.
    void* p = Alloc(24, MemLabelId(150));
    EXPECT_TRUE(a.Contains(p));
    mm.Deallocate(p, kMemDefault);
    EXPECT_FALSE(a.Contains(p));

    mm.UnregisterCustomAllocator(MemLabelId(150));
    mm.UnregisterCustomAllocator(MemLabelId(150)); // already free: no effect
    EXPECT_EQ(mm.GetAllocator(MemLabelId(150)), nullptr);
    // The emptied slot stays in the index range as a null, and b keeps its place; code that walks
    // the indexes has to expect such gaps.
    EXPECT_EQ(mm.GetAllocatorAtIndex(mm.GetAllocatorCount()), nullptr);
    EXPECT_EQ(mm.GetCustomAllocatorCount(), 1);
    EXPECT_EQ(Alloc(24, MemLabelId(150), kNullOk), nullptr);
    // The freed slot is taken before a new one, so the id is 150 and not 152.
    EXPECT_EQ(mm.RegisterCustomAllocator(&c).identifier, 150);

    // The first id works out to 662. Ids above and below the custom range must give null rather
    // than reach outside the table.
    for (int32_t id : {149 + 1 + 512, 100000, -5})
        EXPECT_EQ(mm.GetAllocator(MemLabelId(id)), nullptr) << id;

    // Starts at 2 for b in slot 1 and c in slot 0. The same allocator may fill many slots, and -1
    // says that none is left.
    int registered = 2;
    while (mm.RegisterCustomAllocator(&c).identifier != -1)
        ++registered;
    EXPECT_EQ(registered, MemoryManager::kCustomAllocatorSlots);
}

TEST_F(MemoryManagerTest, DebugAllocatorOptionRoutesEveryLabelToIt)
{
    struct Case
    {
        const char* value;
        int guardMode;
    };
    // "10" selects mode 1, so it is not read as the number ten, while "x" and a missing value
    // select mode 2.
    const Case cases[] = {{nullptr, 2}, {"", 2}, {"0", 0}, {"1", 1}, {"2", 2}, {"x", 2}, {"10", 1}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.value ? c.value : "(none)");
        // Each case needs a manager that has not started. Replacing local destroys the one mm
        // refers to, hence the separate reference.
        local = std::make_unique<LocalMemoryManager>();
        MemoryManager& manager = **local;
        hooks.hasDebugOption = true;
        hooks.debugOptionValue = c.value;
        hooks.stackRequests.clear();
        MemoryManagerHooks h;
        h.initializeDefaultAllocators = &InitializeTestDefaults;
        h.createDebugAllocator = &CreateTestDebug;
        h.createThreadTemporaryAllocator = &CreateTestThreadTemporary;
        h.createStackAllocator = &CreateTestStack;
        h.findCommandLineOption = &FindTestOption;
        manager.SetHooks(h);
        manager.ThreadInitialize(1 << 20);

        EXPECT_TRUE(manager.IsDebugMode());
        EXPECT_EQ(hooks.guardMode, c.guardMode);
        ASSERT_EQ(manager.GetAllocatorCount(), 2);
        EXPECT_STREQ(manager.GetAllocatorAtIndex(0)->GetName(), "ALLOC_DEBUG");
        EXPECT_STREQ(manager.GetAllocatorAtIndex(1)->GetName(), "ALLOC_TEMP_THREAD");
        for (int id = 0; id < kMemLabelCount; ++id)
            ASSERT_STREQ(manager.GetAllocator(MemLabelId(id))->GetName(), "ALLOC_DEBUG") << id;
        // No stack allocator is requested in debug mode, so TempAlloc has no per-thread route of
        // its own.
        EXPECT_TRUE(hooks.stackRequests.empty());
    }
}

TEST_F(MemoryManagerTest, ThreadInitializeGivesEachThreadAStackAllocatorWithItsFallback)
{
    StartUp();
    // The join makes the second request complete before the record is read, and fixes the order of
    // the two entries.
    std::thread([&] { mm.ThreadInitialize(65536); }).join();
    ASSERT_EQ(hooks.stackRequests.size(), 2u);
    // The main thread's 1048576 byte request names TempJobAlloc as fallback; the other thread's
    // 65536 byte one names TempOverflow.
    EXPECT_EQ(hooks.stackRequests[0], std::make_pair(size_t(1) << 20, int32_t(TempJobAllocId)));
    EXPECT_EQ(hooks.stackRequests[1], std::make_pair(size_t(65536), int32_t(TempOverflowId)));
    TestAllocator* temp = Named("ALLOC_TEMP_THREAD");
    ASSERT_EQ(temp->threadInitializedWith.size(), 2u);
    EXPECT_EQ(temp->threadInitializedWith[0], &hooks.stackAllocator);
}

TEST_F(MemoryManagerTest, OnlyTheMainThreadsCleanupShutsTheManagerDown)
{
    StartUp();
    TestAllocator* def = Named("ALLOC_DEFAULT");
    // A cleanup on another thread is passed on to the listed allocators but destroys none of them.
    std::thread([&] { mm.ThreadCleanup(); }).join();
    EXPECT_TRUE(mm.IsActive());
    EXPECT_EQ(def->threadCleanupCalls, 1);
    EXPECT_EQ(hooks.destroyed, 0);

    // Taken before the shutdown, so that its free below arrives after its allocator has been
    // destroyed.
    void* early = Alloc(16, kMemTexture);
    mm.ThreadCleanup();
    EXPECT_FALSE(mm.IsActive());
    // The three are the default, graphics and thread temporary allocators.
    EXPECT_EQ(hooks.destroyed, 3);
    EXPECT_EQ(mm.GetAllocatorCount(), 0);
    EXPECT_EQ(mm.GetThreadTemporaryAllocator(), nullptr);
    for (int id = 0; id < kMemLabelCount; ++id)
        ASSERT_EQ(mm.GetAllocator(MemLabelId(id)), mm.GetBootAllocator()) << id;

    void* p = Alloc(16, kMemDefault);
    EXPECT_TRUE(mm.GetBootAllocator()->Contains(p));
    mm.Deallocate(p, kMemDefault);
    // The allocator that owned it is gone: a late free is dropped without a word.
    LogRecorder log;
    mm.Deallocate(early, kMemTexture);
    EXPECT_TRUE(log.entries.empty());
}

TEST_F(MemoryManagerTest, FrameMaintenanceReachesEveryListedAllocator)
{
    StartUp();
    mm.FrameMaintenance(false);
    mm.FrameMaintenance(true);
    for (const char* name : {"ALLOC_DEFAULT", "ALLOC_GFX", "ALLOC_TEMP_THREAD"})
        EXPECT_EQ(Named(name)->frameMaintenance, (std::vector<bool>{false, true})) << name;
    mm.ThreadTemporaryFrameMaintenance(true);
    // Two calls came through FrameMaintenance and the third from the call above, which must leave
    // the default allocator at two.
    EXPECT_EQ(Named("ALLOC_TEMP_THREAD")->frameMaintenance.size(), 3u);
    EXPECT_EQ(Named("ALLOC_DEFAULT")->frameMaintenance.size(), 2u);
}

TEST_F(MemoryManagerTest, CorrespondingThreadLabel)
{
    StartUp();
    // Only TempAlloc is translated. Other ids, even 200 and -1, come back unchanged.
    const std::pair<int32_t, int32_t> cases[] = {
        {TempAllocId, TempJobAllocId}, {DefaultId, DefaultId}, {200, 200}, {-1, -1}, {TempJobAllocId, TempJobAllocId}};
    for (const auto& c : cases)
        EXPECT_EQ(mm.GetCorrespondingThreadLabel(MemLabelId(c.first)).identifier, c.second) << c.first;
}

TEST_F(MemoryManagerTest, TotalsSumBootListAndCustomAllocators)
{
    StartUp();
    TestAllocator custom("Custom");
    const MemLabelId customLabel = mm.RegisterCustomAllocator(&custom);
    void* a = Alloc(100, kMemDefault);
    void* b = Alloc(50, kMemTexture);
    void* c = Alloc(7, customLabel);
    // 100 + 50 + 7 = 157 across two listed allocators and one custom one; the boot allocator holds
    // nothing here.
    EXPECT_EQ(mm.GetTotalAllocatedMemory(), 157u);
    // Three blocks are live, and each adds one kOverhead to the reserved total.
    EXPECT_EQ(mm.GetTotalReservedMemory(), 157u + 3 * TestAllocator::kOverhead);
    mm.Deallocate(a, kMemDefault);
    mm.Deallocate(b, kMemTexture);
    mm.Deallocate(c, customLabel);
    EXPECT_EQ(mm.GetTotalAllocatedMemory(), 0u);
    // The peak keeps the 100 bytes although the block has been freed.
    EXPECT_EQ(Named("ALLOC_DEFAULT")->GetPeakAllocatedBytes(), 100u);
}

TEST_F(MemoryManagerTest, OutOfMemoryReportListsEveryAllocator)
{
    StartUp();
    TestAllocator failing("Failing");
    failing.failAllocate = true;
    TestAllocator spare("Spare");
    mm.RegisterCustomAllocator(&spare);
    const MemLabelId failingLabel = mm.RegisterCustomAllocator(&failing);
    // One custom allocator remains, but it sits in slot 1. A report that walked only as many slots
    // as the count would miss it.
    mm.UnregisterCustomAllocator(MemLabelId(150)); // the failing one now sits beyond the custom count
    // Gives the default allocator's line known figures: 100B used, and 108B reserved with the test
    // allocator's 8 bytes of overhead.
    void* held = Alloc(100, kMemDefault);

    LogRecorder log;
    testing::internal::CaptureStdout();
    // Alignment 4 is asked for, and the report names the 16 that was really requested from the
    // allocator.
    EXPECT_EQ(mm.Allocate(10, 4, failingLabel, 0, "Game/Level.cpp", 42), nullptr);
    const std::string out = testing::internal::GetCapturedStdout();

    // The report's own 32 KB buffer is a TempAlloc block, live while the report is written.
    const std::string expected = "Could not allocate memory: System out of memory!\n"
                                 "Trying to allocate: 10B with 16 alignment. MemoryLabel: Custom\n"
                                 "Allocation happened at: Line:42 in Game/Level.cpp\n"
                                 "Memory overview\n\n"
                                 "[ ALLOC_DEFAULT ] used: 100B | peak: 100B | reserved: 108B \n"
                                 "[ ALLOC_GFX ] used: 0B | peak: 0B | reserved: 0B \n"
                                 "[ ALLOC_TEMP_THREAD ] used: 32768B | peak: 32768B | reserved: 32776B \n"
                                 "[ Failing ] used: 0B | peak: 0B | reserved: 0B \n";
    // Only the start is compared, since more output may follow the report.
    EXPECT_EQ(out.substr(0, expected.size()), expected);
    ASSERT_FALSE(log.entries.empty());
    EXPECT_EQ(log.entries.back().message, expected);
    EXPECT_EQ(log.entries.back().mode, kLogModeError);
    // The report's buffer must have been returned once the report is out.
    EXPECT_EQ(Named("ALLOC_TEMP_THREAD")->GetAllocatedBytes(), 0u);

    // The caller accepting null gets no report.
    testing::internal::CaptureStdout();
    EXPECT_EQ(mm.Allocate(10, 4, failingLabel, kNullOk, "Game/Level.cpp", 42), nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStdout().find("Could not allocate memory"), std::string::npos);
    mm.Deallocate(held, kMemDefault);
}

TEST_F(MemoryManagerTest, OutOfMemoryReportFallsBackToAStackBuffer)
{
    StartUp();
    // With both refusing, neither TempAlloc nor its overflow can supply the large report buffer.
    Named("ALLOC_DEFAULT")->failAllocate = true;
    Named("ALLOC_TEMP_THREAD")->failAllocate = true;
    struct Case
    {
        std::string file;
        std::string expected;
    };
    // The short file name still fits in the small buffer with the full request details. With 600
    // characters it does not, and just the first line is left. The allocator overview is missing
    // in both cases.
    const Case cases[] = {
        {"Short.cpp", "Could not allocate memory: System out of memory!\nTrying to allocate: 8B with 16 alignment. "
                      "MemoryLabel: Default\nAllocation happened at: Line:7 in Short.cpp\n"},
        {std::string(600, 'f'), "Could not allocate memory: System out of memory!\n"},
    };
    for (const Case& c : cases)
    {
        LogRecorder log;
        testing::internal::CaptureStdout();
        EXPECT_EQ(mm.Allocate(8, 16, kMemDefault, 0, c.file.c_str(), 7), nullptr);
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(out.substr(0, c.expected.size()), c.expected);
        EXPECT_EQ(out.find("Memory overview"), std::string::npos);
        ASSERT_FALSE(log.entries.empty());
        EXPECT_EQ(log.entries.back().message, c.expected);
    }
}

namespace
{
// The listener is a plain function, so its manager and label reach it through these two variables.
MemoryManager* s_AllocatingListenerManager = nullptr;
MemLabelId s_AllocatingListenerLabel;

// A log listener that needs memory, as a real one formatting text would.
void AllocatingLogListener(const LogRecord&, LogType, bool)
{
    // In the test below this label's allocator refuses, so the request fails while the first
    // failure is still being logged.
    void* p = s_AllocatingListenerManager->Allocate(64, 16, s_AllocatingListenerLabel, 0, "Listener.cpp", 1);
    s_AllocatingListenerManager->Deallocate(p, s_AllocatingListenerLabel);
}
} // namespace

TEST_F(MemoryManagerTest, AllocationFailingWhileTheReportIsLoggedIsNotReportedAgain)
{
    StartUp();
    TestAllocator failing("Failing");
    failing.failAllocate = true;
    s_AllocatingListenerManager = &mm;
    s_AllocatingListenerLabel = mm.RegisterCustomAllocator(&failing);
    GetGlobalCallbacks().logCallbacks.Register(&AllocatingLogListener);
    testing::internal::CaptureStdout();
    EXPECT_EQ(mm.Allocate(8, 16, s_AllocatingListenerLabel, 0, "Test.cpp", 1), nullptr);
    const std::string out = testing::internal::GetCapturedStdout();
    // The callback list is global; leaving the listener in it would let later log entries use this
    // test's manager after its destruction.
    GetGlobalCallbacks().logCallbacks.Unregister(&AllocatingLogListener);
    // One call is the test's own request and the other is the listener's.
    EXPECT_EQ(failing.allocateCalls, 2); // the listener's request failed once, quietly

    // Once the report is done, the next failure is reported again, and exactly as often.
    testing::internal::CaptureStdout();
    EXPECT_EQ(mm.Allocate(8, 16, s_AllocatingListenerLabel, 0, "Test.cpp", 1), nullptr);
    const std::string plain = testing::internal::GetCapturedStdout();
    // Counts the places where the phrase starts, moving on one character after each match. The two
    // captures are compared with each other because one report may appear in the output more than
    // once.
    auto count = [](const std::string& text) {
        size_t n = 0;
        for (size_t at = text.find("Could not allocate"); at != std::string::npos; at = text.find("Could not allocate", at + 1))
            ++n;
        return n;
    };
    EXPECT_EQ(plain.find("Could not allocate memory"), 0u);
    // Equal counts show that the listener's failure added no report of its own to the first run.
    EXPECT_EQ(count(out), count(plain));
}

// Each statement runs in a child process, so the fatal exit does not end the test program. The
// first arena, 256 bytes, is too small to create a manager in; the second case asks a working
// manager for the full default arena size in one piece.
TEST(MemoryManagerArenaDeathTest, RunningPastTheArenaIsFatal)
{
    EXPECT_DEATH(
        {
            alignas(64) static char tiny[256];
            MemoryManager::CreateInArena(tiny, sizeof(tiny));
        },
        "arena exhausted");
    EXPECT_DEATH(
        {
            LocalMemoryManager manager;
            manager->AllocateInArena(MemoryManager::kDefaultArenaSize, 16);
        },
        "arena exhausted");
}
