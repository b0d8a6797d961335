/*
 * Tests the garbage-collected heap through the scripting API: handles, finalizers, class flags,
 * thread attachment, the clearing of reused memory and heap growth. The collector treats any
 * matching word on a stack as a pointer, so where an object has to die, a short-lived thread
 * creates it and just handles or ids come out. A collection on a cleared stack follows, and then
 * the test looks at what is left. The heap and the finalizer record are shared by all the tests,
 * so they compare differences or filter by id where earlier work could show.
 */
#include <gtest/gtest.h>
#include <gc/gc.h>
#include <algorithm>
#include <cstring>
#include <string>
#include <thread>
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Platform/VO2ROD/ScriptingClass.h"
#include "Tests/Platform/VO2ROD/TestClasses.h"

namespace
{
class GarbageCollector : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureRuntimeStarted();
        // Words left behind by earlier calls could look like live references and keep a dead
        // object from being collected.
        ClearStackBelowCaller();
    }
};

// Each run of the finalizer test uses its own ids: an object of an earlier run that the collector
// kept for a while may be finalized during a later one.
int32_t s_FinalizerRun = 0;
} // namespace

TEST_F(GarbageCollector, WeakHandleReadsNullOnceItsTargetIsUnreachable)
{
    // Handles are plain numbers and do not keep their targets alive, so this vector may outlive
    // the objects.
    std::vector<uint32_t> weak;
    OnShortLivedThread([&] {
        for (int i = 0; i < 8; ++i)
        {
            ScriptingObject* object = scripting_object_new(VO2ROD_CLASS(VuruzTests_Thrower));
            weak.push_back(scripting_gchandle_new_weakref(object, false));
            // Shows that the handle worked while the object was in use; otherwise a handle that
            // always reads null would pass the checks below.
            EXPECT_EQ(object, scripting_gchandle_get_target(weak.back()));
        }
    });
    CollectOnClearedStack();
    for (uint32_t handle : weak)
    {
        EXPECT_EQ(nullptr, scripting_gchandle_get_target(handle));
        // A weak handle whose target has died still takes up its slot until it is freed.
        scripting_gchandle_free(handle);
    }
}

TEST_F(GarbageCollector, StrongHandleKeepsItsTargetAndWeakHandlesToIt)
{
    // Just these two numbers leave the thread, so the strong handle is what keeps the object
    // through the collections.
    uint32_t strong = 0;
    uint32_t weak = 0;
    OnShortLivedThread([&] {
        ScriptingObject* object = scripting_object_new(VO2ROD_CLASS(VuruzTests_Shape));
        // The string is reachable through this field alone. It survives if the collector also
        // scans the object that the handle holds.
        reinterpret_cast<VuruzTests_Shape*>(object)->name = scripting_string_new("kept");
        strong = scripting_gchandle_new(object, false);
        weak = scripting_gchandle_new_weakref(object, false);
    });
    for (int i = 0; i < 3; ++i)
    {
        // Calls the collector directly for a full collection, in each of three rounds, so that
        // surviving once by chance is not enough.
        GC_gcollect();
        // Churn so that freed memory would be reused.
        for (int j = 0; j < 1000; ++j)
            scripting_string_new("churn churn churn churn");
    }
    ScriptingObject* target = scripting_gchandle_get_target(strong);
    ASSERT_NE(nullptr, target);
    // Had the object been freed, the new strings could have taken its memory; the class and the
    // name would then no longer match.
    EXPECT_EQ(VO2ROD_CLASS(VuruzTests_Shape), target->klass);
    EXPECT_EQ("kept", scripting_string_to_utf8(reinterpret_cast<VuruzTests_Shape*>(target)->name));
    EXPECT_EQ(target, scripting_gchandle_get_target(weak));

    scripting_gchandle_free(strong);
    // A freed handle reads null at once, with no collection in between.
    EXPECT_EQ(nullptr, scripting_gchandle_get_target(strong));
    scripting_gchandle_free(weak);
}

TEST_F(GarbageCollector, HandleEdges)
{
    EXPECT_EQ(nullptr, scripting_gchandle_get_target(0));
    // Neither 0, which stands for no handle, nor a value with all bits set names a slot. Both must
    // read null and not index outside the table.
    EXPECT_EQ(nullptr, scripting_gchandle_get_target(0xFFFFFFFFu));
    scripting_gchandle_free(0); // nothing happens
    // A weak handle to null is still a real handle: it is not 0, it reads null and it has to be
    // freed.
    uint32_t empty = scripting_gchandle_new_weakref(nullptr, false);
    EXPECT_NE(0u, empty);
    EXPECT_EQ(nullptr, scripting_gchandle_get_target(empty));
    scripting_gchandle_free(empty);
    // Freed slots are reused and start empty.
    ScriptingObject* object = scripting_object_new(VO2ROD_CLASS(VuruzTests_Thrower));
    uint32_t first = scripting_gchandle_new(object, false);
    scripting_gchandle_free(first);
    // If this handle gets the slot just freed, the old object must not show through.
    uint32_t second = scripting_gchandle_new(nullptr, false);
    EXPECT_EQ(nullptr, scripting_gchandle_get_target(second));
    scripting_gchandle_free(second);
}

TEST_F(GarbageCollector, FinalizerRunsOnTheFinalizerThreadAndNotAfterSuppressFinalize)
{
    // The first run uses 10 to 15 and the second 20 to 25, so the ranges of six never overlap. The
    // start is even in every run, which the test for odd ids below relies on.
    const int32_t first = 10 * ++s_FinalizerRun;
    // Finalizers already queued by earlier collections run before this test looks.
    scripting_gc_wait_for_pending_finalizers();
    // Empties the record after the wait; the other way round, finalizers still queued could add
    // entries once it had been emptied.
    TakeFinalizerRecords();
    OnShortLivedThread([&] {
        for (int32_t id = first; id < first + 6; ++id)
        {
            ScriptingObject* object = scripting_object_new(VO2ROD_CLASS(VuruzTests_Finalizable));
            reinterpret_cast<VuruzTests_Finalizable*>(object)->id = id;
            // Odd ids are suppressed: with first = 10, the objects 11, 13 and 15 must stay silent,
            // while 10, 12 and 14 are finalized.
            if (id % 2 == 1)
                scripting_gc_suppress_finalize(object);
        }
    });
    CollectOnClearedStack();
    // The collection just queues the finalizers; they run on a thread of their own, so the record
    // is complete after this wait.
    scripting_gc_wait_for_pending_finalizers();
    std::vector<int32_t> ids;
    for (const FinalizerRecord& record : TakeFinalizerRecords())
    {
        // The thread is checked for every record, even one from an earlier run, whereas the ids
        // are filtered to this run.
        EXPECT_EQ("finalizer", record.threadName) << record.id;
        if (record.id >= first && record.id < first + 6)
            ids.push_back(record.id);
    }
    // Objects found dead together may be finalized in any order, so the ids are sorted before the
    // comparison. A duplicate would still show up.
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ((std::vector<int32_t>{first, first + 2, first + 4}), ids) << "each once, none suppressed";
}

TEST_F(GarbageCollector, ClassesWithoutFinalizeOverrideAreNotRegistered)
{
    EXPECT_TRUE(VO2ROD_CLASS(VuruzTests_Finalizable)->hasFinalizer);
    EXPECT_FALSE(VO2ROD_CLASS(VuruzTests_Thrower)->hasFinalizer);
    EXPECT_FALSE(VO2ROD_CLASS(System_Object)->hasFinalizer);
    // Strings and primitive arrays come from the atomic heap; arrays of references do not.
    EXPECT_FALSE(VO2ROD_CLASS(System_String)->hasReferences);
    // The flag follows the element type: integers hold no pointers and need no scan, while strings
    // are references.
    EXPECT_FALSE(scripting_array_class_get(VO2ROD_CLASS(System_Int32), 1)->hasReferences);
    EXPECT_TRUE(scripting_array_class_get(VO2ROD_CLASS(System_String), 1)->hasReferences);
    EXPECT_TRUE(VO2ROD_CLASS(VuruzTests_Shape)->hasReferences);
    // An array class named by a field type is made while the classes are still being built.
    ScriptingClass* samples = scripting_class_get_field_from_name(VO2ROD_CLASS(VuruzTests_Circle), "samples")->type->klass;
    // The same pointer is expected, so one array class serves the field type and a later lookup by
    // element and rank.
    EXPECT_EQ(scripting_array_class_get(VO2ROD_CLASS(System_Single), 1), samples);
    EXPECT_FALSE(samples->hasReferences);
    EXPECT_EQ(VO2ROD_CLASS(System_Array)->vtable, samples->vtable);
    // Two empty tables would also compare equal above. This makes sure that the array class got a
    // filled one.
    EXPECT_FALSE(samples->vtable.empty());
    EXPECT_FALSE(VO2ROD_CLASS(VuruzTests_Vector2)->hasReferences);
}

TEST_F(GarbageCollector, HeapAndUsedSizesAreConsistent)
{
    int64_t heap = scripting_gc_get_heap_size();
    int64_t used = scripting_gc_get_used_size();
    EXPECT_GT(heap, 0);
    EXPECT_GT(used, 0);
    EXPECT_LE(used, heap);
}

TEST_F(GarbageCollector, AttachedThreadsHaveAManagedThreadObject)
{
    EXPECT_TRUE(scripting_thread_is_attached());
    // Both start with the value opposite to the one expected, so a worker that did not set them
    // would fail the checks.
    bool before = true;
    bool after = false;
    ScriptingObject* thread = nullptr;
    std::thread worker([&] {
        before = scripting_thread_is_attached();
        thread = scripting_thread_attach(scripting_domain_get());
        after = scripting_thread_is_attached();
        EXPECT_EQ(thread, scripting_thread_attach(scripting_domain_get())) << "attaching twice changes nothing";
    });
    // The join has to come before the checks, because the worker writes these variables without a
    // lock.
    worker.join();
    EXPECT_FALSE(before);
    EXPECT_TRUE(after);
    ASSERT_NE(nullptr, thread);
    EXPECT_EQ(VO2ROD_CLASS(System_Threading_Thread), thread->klass);
}

namespace
{
ScriptingObject* NewString(size_t units)
{
    // Each 'a' is one UTF-8 byte and one UTF-16 unit, so the count of characters is the count of
    // units.
    return &scripting_string_new(std::string(units, 'a').c_str())->object;
}
ScriptingObject* NewArray(ScriptingClass* element, uint32_t elementSize, uintptr_t length)
{
    return &scripting_array_new(element, elementSize, length)->object;
}

// One kind of allocation with its layout: how to make it, its size in bytes and the range that the
// constructor fills. The function pointer takes lambdas without captures, so each one carries its
// own length.
struct ReuseRow
{
    const char* what;
    ScriptingObject* (*make)();
    size_t size;
    // What the constructor itself writes (lengths, units); every other byte past the class word reads zero.
    size_t writtenFrom;
    // The end is exclusive. For a string of 1 unit, the length takes bytes 16 to 19 and the unit
    // 20 and 21, so 22 ends the range and the terminator at 22 and 23 must read zero.
    size_t writtenTo;
};
} // namespace

// Memory a collection took back comes out cleared past the class word in both heaps, whatever its
// last owner left there.
TEST_F(GarbageCollector, ReusedMemoryComesBackCleared)
{
    // Array elements start at byte 32, after the length at 24 to 31. So int[8] is 32 + 8 * 4 = 64
    // bytes and byte[33] is 65. Strings take 20 + 2 * units + 2 bytes, which gives 64 for 21
    // units. The rows cover several sizes, both with and without references.
    const ReuseRow rows[] = {
        {"string of 1 unit", [] { return NewString(1); }, 24, 16, 22},
        {"string of 21 units", [] { return NewString(21); }, 64, 16, 62},
        {"string of 117 units", [] { return NewString(117); }, 256, 16, 254},
        {"string of 3 non-ASCII units", [] { return &scripting_string_new("\xC3\xA9\xE6\x96\x87\xC3\xA9")->object; },
         28, 16, 26},
        {"byte[1]", [] { return NewArray(VO2ROD_CLASS(System_Byte), 1, 1); }, 33, 24, 32},
        {"byte[15]", [] { return NewArray(VO2ROD_CLASS(System_Byte), 1, 15); }, 47, 24, 32},
        {"byte[31]", [] { return NewArray(VO2ROD_CLASS(System_Byte), 1, 31); }, 63, 24, 32},
        {"byte[33]", [] { return NewArray(VO2ROD_CLASS(System_Byte), 1, 33); }, 65, 24, 32},
        {"int[0]", [] { return NewArray(VO2ROD_CLASS(System_Int32), 4, 0); }, 32, 24, 32},
        {"int[8]", [] { return NewArray(VO2ROD_CLASS(System_Int32), 4, 8); }, 64, 24, 32},
        {"int[56]", [] { return NewArray(VO2ROD_CLASS(System_Int32), 4, 56); }, 256, 24, 32},
        {"string[4]", [] { return NewArray(VO2ROD_CLASS(System_String), 8, 4); }, 64, 24, 32},
        {"string[28]", [] { return NewArray(VO2ROD_CLASS(System_String), 8, 28); }, 256, 24, 32},
    };
    constexpr int kCount = 2048;
    for (const ReuseRow& row : rows)
    {
        OnShortLivedThread([&] {
            for (int i = 0; i < kCount; ++i)
            {
                char* bytes = reinterpret_cast<char*>(row.make());
                // The fill starts after the class word, so the object keeps its class. 0xA5 is not
                // zero, so any byte left over from this pass is counted below.
                std::memset(bytes + sizeof(ScriptingClass*), 0xA5, row.size - sizeof(ScriptingClass*));
            }
        });
        // The thread and its stack are gone by now, so the filled objects are garbage and their
        // memory can be handed out again.
        CollectOnClearedStack();
        ScriptingClass* klass = row.make()->klass;
        int dirty = 0;
        // As many objects are made as were filled, so that many of them land in memory taken back
        // from the first pass.
        for (int i = 0; i < kCount; ++i)
        {
            const char* bytes = reinterpret_cast<const char*>(row.make());
            EXPECT_EQ(klass, reinterpret_cast<const ScriptingObject*>(bytes)->klass) << row.what;
            // Checks the bytes before and after the written range, which takes in the second
            // header word, the string terminator and the array elements. They are counted, so that
            // a failure gives one message per row and not one per byte.
            for (size_t at = sizeof(ScriptingClass*); at < row.size; ++at)
                if ((at < row.writtenFrom || at >= row.writtenTo) && bytes[at] != 0)
                    ++dirty;
        }
        EXPECT_EQ(0, dirty) << row.what;
    }
}

// Garbage alone does not grow the heap: collections keep pace with it.
TEST_F(GarbageCollector, GarbageChurnKeepsTheHeapBounded)
{
    // Earlier tests may already have grown the heap, so just the growth from here on is measured.
    const int64_t before = scripting_gc_get_heap_size();
    OnShortLivedThread([] {
        // 256 MiB of garbage in objects of 256 bytes, half of them scanned.
        for (int i = 0; i < (1 << 19); ++i)
        {
            // Both arrays take 32 + 224 = 256 bytes. The integers need no scan and the string
            // references do, so both kinds of memory are churned equally.
            NewArray(VO2ROD_CLASS(System_Int32), 4, 56);
            NewArray(VO2ROD_CLASS(System_String), 8, 28);
        }
    });
    // The limit is 64 MiB, a quarter of what the loop allocates, so the test fails if most of the
    // garbage is kept.
    EXPECT_LT(scripting_gc_get_heap_size() - before, int64_t(64) << 20);
}
