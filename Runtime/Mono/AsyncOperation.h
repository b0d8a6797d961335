#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include "Runtime/Allocator/MemoryLabels.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Runtime/BaseClasses/ScriptingGCHandle.h"

class Object;

// An asynchronous operation that a coroutine can wait for: an atomic reference count, progress and
// priority queries, one coroutine completion callback and the managed VuruzEngine.AsyncOperation
// that stands for it. Loading operations derive from it; the last Release destroys the operation
// and frees it with the label it was allocated under.
class AsyncOperation
{
public:
    typedef int (*CoroutineCallback)(Object* behaviour, void* userData);
    typedef void (*CleanupFunction)(void* userData);

    explicit AsyncOperation(MemLabelId label) : m_Label(label), m_RefCount(1) {}
    AsyncOperation(const AsyncOperation&) = delete;
    AsyncOperation& operator=(const AsyncOperation&) = delete;

    virtual bool IsDone() const = 0;
    virtual float GetProgress() const = 0;
    virtual int GetPriority() const { return 0; }
    virtual void SetPriority(int) {}
    virtual bool GetAllowSceneActivation() const { return true; }
    virtual void SetAllowSceneActivation(bool) {}
    // Once, on the main thread, when the operation completes: wakes the waiting coroutine, then
    // tells the managed object and lets it go.
    virtual void InvokeCompletionEvent();

    void Retain() { m_RefCount.fetch_add(1, std::memory_order_relaxed); }
    void Release();
    int32_t GetReferenceCount() const { return m_RefCount.load(std::memory_order_acquire); }

    bool HasCoroutineCallback() const { return m_CoroutineCallback != nullptr; }
    // The behaviour is kept as its instance ID, so a behaviour destroyed meanwhile is not called.
    // All four null forget a waiting coroutine.
    void SetCoroutineCallback(CoroutineCallback callback, Object* behaviour, void* userData, CleanupFunction cleanup);
    // When a callback is set: runs its clean-up without the callback and forgets it.
    void CancelCoroutineCallback();

    // The managed AsyncOperation that stands for this operation, held strongly until completion so
    // that a script's completion handler stays reachable; setting a new one drops the old link.
    void SetManagedObject(ScriptingObjectPtr managed);
    // A new object of the managed class (an AsyncOperation whose first field holds the native
    // pointer) that stands for this operation from now on; null, and nothing bound, without one.
    ScriptingObjectPtr CreateManagedObject(ScriptingClassPtr klass);
    void ReleaseManagedObject();
    ScriptingObjectPtr GetManagedObject() const { return m_ManagedObject.Resolve(); }

    // What the managed finaliser asks for: drop the managed link, then one reference. Off the main
    // thread (the finaliser thread) both wait for the main thread, since the last release runs the
    // operation's destructor.
    static void ReleaseFromManagedFinalizer(AsyncOperation* operation);
    // Runs the waiting releases; does nothing off the main thread.
    static void ProcessDeferredReleases();
    static size_t GetDeferredReleaseCount();

protected:
    virtual ~AsyncOperation() { m_ManagedObject.Release(); }

private:
    MemLabelId m_Label;
    std::atomic<int32_t> m_RefCount;
    CoroutineCallback m_CoroutineCallback = nullptr;
    CleanupFunction m_CoroutineCleanup = nullptr;
    void* m_CoroutineUserData = nullptr;
    PPtr<Object> m_CoroutineBehaviour;
    ScriptingGCHandle m_ManagedObject;
};
