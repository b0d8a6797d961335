#include "Platform/VO2ROD/GarbageCollector.h"
#include <algorithm>
#include <atomic>
#include <cstring>
#include <thread>
#include <gc/gc.h>
#include <gc/gc_inline.h>
#include <sched.h>
#include <unistd.h>
#include "Platform/VO2ROD/FinalizerThread.h"
#include "Platform/VO2ROD/ManagedObjects.h"
#include "Platform/VO2ROD/ScriptingClass.h"
#include "Runtime/Allocator/LeakChecked.h"
#include "Runtime/Logging/LogAssert.h"
#ifdef VURUZ_LEAK_CHECKED
#include <cstdlib>
#include <gc/gc_mark.h>
#endif

namespace
{
std::atomic<bool> s_Initialized{false};
// Set once other threads may register and the marking threads run.
std::atomic<bool> s_ThreadsAllowed{false};
// bdwgc collects once about a third of the roots and live heap has been allocated: with a small heap
// that is every few hundred KiB, and each collection stops every thread and wakes the markers.
// Short-lived objects are the common case, so let at least this much go by between collections.
constexpr size_t kMinBytesBetweenCollections = 4 * 1024 * 1024;
// bdwgc's default is a marker per core, all woken at every collection while the world waits for the
// last one to run. Past four they add more waiting than marking, on a large live heap too, and they
// compete with the job workers. GC_MARKERS in the environment still decides when set.
constexpr unsigned kMaxMarkers = 4;
// Never destroyed: at process exit the thread may still wait on it.
FinalizerThread& s_FinalizerThread = *new FinalizerThread();

// Unregisters at thread exit: bdwgc would otherwise try to stop a thread that no longer exists.
struct ThreadRegistration
{
    bool registered = false;
    bool ownsRegistration = false;
    ~ThreadRegistration()
    {
        if (ownsRegistration)
            GC_unregister_my_thread();
    }
};
thread_local ThreadRegistration t_Registration;
// Per thread, so that counting costs no shared write.
thread_local int64_t t_AllocationCount = 0;

// The cores this process may run on: under an affinity mask, markers beyond them only wait for
// each other while the world is stopped.
unsigned UsableCores()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof(set), &set) == 0 && CPU_COUNT(&set) > 0)
        return static_cast<unsigned>(CPU_COUNT(&set));
    const unsigned cores = std::thread::hardware_concurrency();
    return cores == 0 ? 1u : cores;
}

// Objects of up to 64 bytes are cleared with a few fixed stores instead of a call: the collector
// hands out whole granules of 16 bytes, so the stores may run on to the end of the last granule.
static_assert(GC_GRANULE_BYTES == 16, "the small clear writes whole granules");
inline void ClearAfterClassWord(char* memory, size_t size)
{
    constexpr size_t kWord = sizeof(ScriptingClass*);
    if (size > 64)
    {
        std::memset(memory + kWord, 0, size - kWord);
        return;
    }
    std::memset(memory + kWord, 0, 16 - kWord);
    if (size > 16)
        std::memset(memory + 16, 0, 16);
    if (size > 32)
        std::memset(memory + 32, 0, 16);
    if (size > 48)
        std::memset(memory + 48, 0, 16);
}

void NotifyFinalizers()
{
    s_FinalizerThread.Notify();
}

#ifdef VURUZ_LEAK_CHECKED
// The leak checker does not scan the collector's heap, so engine blocks that managed objects own, and
// that their finalizers free, would look lost at exit. What the heap still holds after a last
// collection, objects waiting for their finalizers included, becomes a root of the check. The walk
// goes through the heap's blocks in address order: neighbouring objects make one region.
struct ExposedRange
{
    char* begin = nullptr;
    char* end = nullptr;

    void Flush()
    {
        if (begin != end)
            __lsan_register_root_region(begin, static_cast<size_t>(end - begin));
        begin = end = nullptr;
    }
};

void ExposeObject(void* object, size_t bytes, void* context)
{
    ExposedRange& range = *static_cast<ExposedRange*>(context);
    char* start = static_cast<char*>(object);
    if (start != range.end)
    {
        range.Flush();
        range.begin = start;
    }
    range.end = start + bytes;
}

void* ExposeHeapAndCheck(void*)
{
    ExposedRange range;
    GC_enumerate_reachable_objects_inner(&ExposeObject, &range);
    range.Flush();
    // Still under the allocation lock: no thread makes a managed object between the walk and the
    // check, which therefore sees every native block the heap holds. The check at the end of the
    // process does not run again.
    __lsan_do_leak_check();
    return nullptr;
}

void ExposeManagedHeapAtExit()
{
    // No finalizer runs any more: the collection below only marks, and what it finds to finalize
    // stays held, as it would at the end of the process.
    s_FinalizerThread.Stop();
    GC_gcollect();
    GC_call_with_alloc_lock(&ExposeHeapAndCheck, nullptr);
}
#endif
} // namespace

namespace GarbageCollector
{
void InitializeHeap()
{
    if (s_Initialized.load())
        return;
    // bdwgc keeps the thread that initialises it registered for good: any other thread would exit
    // still registered, and the next collection would abort signalling it.
    if (gettid() != getpid())
    {
        PrintfError("The managed heap must be started on the main thread");
        return;
    }
    GC_set_markers_count(std::min(UsableCores(), kMaxMarkers));
    GC_INIT();
    // Never run finalizers inside an allocation: the finalizer thread runs them when told.
    GC_set_finalize_on_demand(1);
    GC_set_finalizer_notifier(&NotifyFinalizers);
    GC_set_min_bytes_allocd(kMinBytesBetweenCollections);
    t_Registration.registered = true; // GC_INIT registers the thread it runs on
    s_Initialized.store(true);
#ifdef VURUZ_LEAK_CHECKED
    std::atexit(&ExposeManagedHeapAtExit);
#endif
}

void Initialize()
{
    InitializeHeap();
    // Starts the marking threads; from the thread that started the heap, as bdwgc requires.
    if (s_Initialized.load() && !s_ThreadsAllowed.load() && gettid() == getpid())
    {
        GC_allow_register_threads();
        s_ThreadsAllowed.store(true);
    }
}

bool IsInitialized()
{
    return s_Initialized.load();
}

ScriptingObject* AllocateSized(ScriptingClass* klass, size_t size, bool hasReferences)
{
    // Straight to the kind: the thread's own free lists, no lock unless a list must be refilled.
    ++t_AllocationCount;
    void* memory;
    if (hasReferences)
        memory = GC_malloc_kind(size, GC_I_NORMAL);
    else
    {
        // The atomic heap hands out uncleared memory.
        memory = GC_malloc_kind(size, GC_I_PTRFREE);
        // The class word is written below; clear only what follows it.
        if (memory != nullptr && size > sizeof(ScriptingClass*))
            ClearAfterClassWord(static_cast<char*>(memory), size);
    }
    if (memory == nullptr)
        return nullptr;
    ScriptingObject* object = static_cast<ScriptingObject*>(memory);
    object->klass = klass;
    if (klass->hasFinalizer)
        RegisterForFinalization(object);
    return object;
}

ScriptingObject* AllocatePointerFreeUncleared(ScriptingClass* klass, size_t size)
{
    ++t_AllocationCount;
    ScriptingObject* object = static_cast<ScriptingObject*>(GC_malloc_kind(size, GC_I_PTRFREE));
    if (object == nullptr)
        return nullptr;
    object->klass = klass;
    if (klass->hasFinalizer)
        RegisterForFinalization(object);
    return object;
}

int64_t GetThreadAllocationCount()
{
    return t_AllocationCount;
}

ScriptingObject* AllocateObject(ScriptingClass* klass)
{
    return AllocateSized(klass, klass->instanceSize, klass->hasReferences);
}

void* AllocateRoot(size_t size)
{
    return GC_MALLOC_UNCOLLECTABLE(size);
}

void FreeRoot(void* memory)
{
    GC_FREE(memory);
}

void Collect()
{
    GC_gcollect();
}

int64_t GetHeapSize()
{
    return static_cast<int64_t>(GC_get_heap_size());
}

int64_t GetUsedSize()
{
    return static_cast<int64_t>(GC_get_heap_size() - GC_get_free_bytes());
}

static void RunFinalizer(void* object, void*)
{
    FinalizerThread::FinalizeObject(static_cast<ScriptingObject*>(object));
}

void RegisterForFinalization(ScriptingObject* object)
{
    GC_register_finalizer_no_order(object, &RunFinalizer, nullptr, nullptr, nullptr);
}

void SuppressFinalize(ScriptingObject* object)
{
    if (object != nullptr)
        GC_register_finalizer_no_order(object, nullptr, nullptr, nullptr, nullptr);
}

void WaitForPendingFinalizers()
{
    s_FinalizerThread.WaitForPending();
}

void StartFinalizerThread()
{
    s_FinalizerThread.Start();
}

void StopFinalizerThread()
{
    s_FinalizerThread.Stop();
}

bool IsFinalizerThread()
{
    return s_FinalizerThread.IsCurrentThread();
}

bool RegisterCurrentThread()
{
    if (t_Registration.registered)
        return true;
    if (GC_thread_is_registered())
    {
        t_Registration.registered = true;
        return true;
    }
    GC_stack_base base;
    if (GC_get_stack_base(&base) != GC_SUCCESS)
        return false;
    int result = GC_register_my_thread(&base);
    if (result != GC_SUCCESS && result != GC_DUPLICATE)
        return false;
    t_Registration.registered = true;
    t_Registration.ownsRegistration = result == GC_SUCCESS;
    return true;
}

bool IsCurrentThreadRegistered()
{
    return t_Registration.registered;
}
} // namespace GarbageCollector
