#pragma once
#include <cstddef>
#include <cstdint>
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Runtime/BaseClasses/ListNode.h"
#include "Runtime/BaseClasses/ScriptingGCHandle.h"

class MonoBehaviour;
class Object;
class AsyncOperation;

// One running coroutine of a behaviour: the managed enumerator it steps and how it waits for its
// next step. Every pending wake-up owns one reference (a delayed call, the continuation link of the
// coroutine it waits for, an asynchronous operation's completion callback) and a running step holds
// one more; list membership owns none. The last reference frees the record unless a managed
// VuruzEngine.Coroutine still points at it. Main thread only.
class Coroutine
{
public:
    Coroutine();
    ~Coroutine();
    Coroutine(const Coroutine&) = delete;
    Coroutine& operator=(const Coroutine&) = delete;

    // One step: MoveNext, then Current decides the next wake-up. False when the record was freed
    // during the step; hadException (when given) tells whether MoveNext or Current threw.
    bool Run(bool* hadException = nullptr);
    void HandleYieldedValue(ScriptingObjectPtr value);
    // Unlinks the record from its behaviour and drops the counts its waits hold. The caller has
    // already cancelled the pending delayed wake-ups.
    void Stop();

    // The delayed-call callback of every wake-up; 1 when the wake-up's count is to be released.
    static int ContinueCoroutine(Object* behaviour, void* userData);
    // The wake-ups' clean-up: drops one count, freeing the record at 0 (unless managed-held).
    static void RemoveReference(void* userData);
    // The managed Coroutine object's finaliser, on the main thread.
    static void Release(Coroutine* coroutine);
    // The finaliser's entry from any thread: off the main thread the record is queued, since it is
    // shared with the scheduler and freeing it there would race the main thread.
    static void ReleaseFromAnyThread(Coroutine* coroutine);
    // Runs the releases queued by other threads. Main thread only; the coroutine entry points and
    // every wake-up call it, and the player loop may call it once per frame.
    static void ProcessDeferredReleases();
    static size_t GetDeferredReleaseCount();
    // Once the finalizer thread has stopped for good: frees the records that managed objects still
    // hold and clears those objects' pointers, so a finalizer after a restart finds nothing to free.
    static void ReleaseManagedHeldAtShutdown();

    // Compare functions of the delayed-call manager, with the record of a pending wake-up first.
    static int MatchesMethodName(void* recordUserData, void* name);
    static int MatchesEnumerator(void* recordUserData, void* enumerator);
    static int MatchesRecord(void* recordUserData, void* record);

    bool IsInList() const { return m_ListNode.IsInList(); }
    ScriptingObjectPtr GetEnumerator() const { return m_Enumerator.Resolve(); }
    const char* GetMethodName() const;

    void AddReference() { ++m_RefCount; }
    // Schedules the next step through the delayed-call manager, taking no count of its own.
    void ScheduleWakeUp(uint32_t mode, float delay);

    ListNode<Coroutine> m_ListNode;
    ScriptingGCHandle m_Enumerator;
    ScriptingMethodPtr m_Method;
    ScriptingMethodPtr m_MoveNext;
    ScriptingMethodPtr m_Current;
    MonoBehaviour* m_Behaviour;
    int32_t m_RefCount;
    uint8_t m_IsReferencedByMono;
    uint8_t m_DoneRunning;
    // The managed object that holds the record; set while m_IsReferencedByMono is.
    ScriptingObjectPtr m_ManagedObject;
    Coroutine* m_ContinueWhenFinished;
    Coroutine* m_WaitingFor;
    AsyncOperation* m_AsyncOperation;
    uint8_t m_IsIEnumeratorCoroutine;
};

// Delayed-call modes of the wake-ups.
constexpr uint32_t kCoroutineNextFrameMode = 2 | 8;
constexpr uint32_t kCoroutineFixedStepMode = 1;
constexpr uint32_t kCoroutineEndOfFrameMode = 32;

// Null for null; otherwise marks the record managed-held and wraps it in a new VuruzEngine.Coroutine.
ScriptingObjectPtr CreateManagedCoroutine(Coroutine* coroutine);
// The record of a managed VuruzEngine.Coroutine, or null.
Coroutine* GetCoroutineFromManaged(ScriptingObjectPtr managedCoroutine);
