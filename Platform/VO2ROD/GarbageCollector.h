#pragma once
#include <cstddef>
#include <cstdint>

struct ScriptingClass;
struct ScriptingObject;

// The managed heap over bdwgc. Objects with references come from the scanned heap; strings and
// arrays of reference-free elements from the atomic heap, which the collector never scans.
namespace GarbageCollector
{
// GC_INIT and the collector settings, then the marking threads, after which other threads may
// register; idempotent. Must first run on the main thread.
void Initialize();
// GC_INIT and the settings alone, for a start-up that makes no other managed thread yet; Initialize,
// on the same thread, completes it. A thread created while a shared library loads waits for the
// loading to end: the markers are better started later.
void InitializeHeap();
bool IsInitialized();

// Zero-filled, the header's class set. Null when the heap is exhausted.
ScriptingObject* AllocateObject(ScriptingClass* klass);
ScriptingObject* AllocateSized(ScriptingClass* klass, size_t size, bool hasReferences);
// From the atomic heap with only the class set: for a caller that writes every other byte itself.
ScriptingObject* AllocatePointerFreeUncleared(ScriptingClass* klass, size_t size);
// Managed objects, strings and arrays the calling thread has asked for so far: tests and benchmarks
// use the difference to show that a path allocates nothing.
int64_t GetThreadAllocationCount();
// Memory that is scanned and never collected, for roots kept outside managed objects.
void* AllocateRoot(size_t size);
void FreeRoot(void* memory);

void Collect();
int64_t GetHeapSize();
int64_t GetUsedSize();

// Finalizers run on the "finalizer" thread.
void RegisterForFinalization(ScriptingObject* object);
void SuppressFinalize(ScriptingObject* object);
// Blocks until the finalizers pending now have run; returns at once on the finalizer thread itself.
void WaitForPendingFinalizers();
void StartFinalizerThread();
void StopFinalizerThread();
bool IsFinalizerThread();

// The calling thread's stack becomes a root. Threads registered here are unregistered at exit.
bool RegisterCurrentThread();
bool IsCurrentThreadRegistered();
} // namespace GarbageCollector
