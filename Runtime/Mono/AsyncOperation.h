#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include "Runtime/Allocator/MemoryLabels.h"
#include "Runtime/BaseClasses/ScriptingGCHandle.h"

class Object;

// The least of an asynchronous operation that a coroutine can wait for: an atomic reference count,
// the is-done query and one coroutine completion callback. Loading operations derive from it; the
// last Release destroys the operation and frees it with the label it was allocated under.
class AsyncOperation
{
public:
    typedef int (*CoroutineCallback)(Object* behaviour, void* userData);
    typedef void (*CleanupFunction)(void* userData);

    explicit AsyncOperation(MemLabelId label) : m_Label(label), m_RefCount(1) {}
    AsyncOperation(const AsyncOperation&) = delete;
    AsyncOperation& operator=(const AsyncOperation&) = delete;

    virtual bool IsDone() const = 0;

    void Retain() { m_RefCount.fetch_add(1, std::memory_order_relaxed); }
    void Release();
    int32_t GetReferenceCount() const { return m_RefCount.load(std::memory_order_acquire); }

    bool HasCoroutineCallback() const { return m_CoroutineCallback != nullptr; }
    // Once only; a second callback is refused (false).
    bool SetCoroutineCallback(CoroutineCallback callback, Object* behaviour, void* userData, CleanupFunction cleanup);
    // Forgets the callback without calling it.
    void ClearCoroutineCallback();
    // On completion, on the main thread: runs the callback once, then its clean-up when it answers 1.
    void InvokeCoroutine();

    // The managed AsyncOperation that stands for this operation, held weakly so that its finaliser
    // can run; setting a new one drops the old link.
    void SetManagedObject(ScriptingObjectPtr managed);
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
    Object* m_CoroutineBehaviour = nullptr;
    void* m_CoroutineUserData = nullptr;
    CleanupFunction m_CoroutineCleanup = nullptr;
    ScriptingGCHandle m_ManagedObject;
};
