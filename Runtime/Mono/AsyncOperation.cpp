/*
 * Runs the completion, cancellation and release of a reference-counted operation that a coroutine
 * and a managed object may both be attached to. Completion clears the coroutine callback before
 * calling it, then notifies the managed object and drops the strong handle. Finaliser requests
 * made off the main thread are queued, and the queue is drained on the main thread at the next
 * completion, main-thread finaliser call or explicit ProcessDeferredReleases.
 */
#include "Runtime/Mono/AsyncOperation.h"
#include <cstring>
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Scripting/CoreScriptingClasses.h"
#include "Runtime/Scripting/ScriptingInvocation.h"
#include "Runtime/Threads/DeferredReleaseQueue.h"
#include "Runtime/Threads/Thread.h"

namespace
{
// Operations whose managed object the finaliser thread collected, waiting for the main thread.
DeferredReleaseQueue<AsyncOperation>& GetDeferredReleases()
{
    // Never deleted, so a push from another thread during process exit still finds the queue.
    static DeferredReleaseQueue<AsyncOperation>* releases = new DeferredReleaseQueue<AsyncOperation>();
    return *releases;
}

void ReleaseManagedLinkAndReference(AsyncOperation* operation)
{
    // The link goes first, because Release may destroy the operation.
    operation->ReleaseManagedObject();
    operation->Release();
}
} // namespace

void AsyncOperation::Release()
{
    // fetch_sub returns the count before the decrement, so 1 means this was the last reference.
    // The acquire-release order makes other threads' earlier writes visible to the destructor.
    if (m_RefCount.fetch_sub(1, std::memory_order_acq_rel) != 1)
        return;
    // Copied out because the member no longer exists once the destructor has run.
    const MemLabelId label = m_Label;
    this->~AsyncOperation();
    VZ_FREE(label, this);
}

void AsyncOperation::SetCoroutineCallback(CoroutineCallback callback, Object* behaviour, void* userData,
                                          CleanupFunction cleanup)
{
    m_CoroutineCallback = callback;
    m_CoroutineBehaviour = PPtr<Object>(behaviour);
    m_CoroutineUserData = userData;
    m_CoroutineCleanup = cleanup;
}

void AsyncOperation::CancelCoroutineCallback()
{
    if (m_CoroutineCallback == nullptr)
        return;
    // Copied and cleared before the call, so a clean-up that cancels again finds nothing to run
    // twice.
    CleanupFunction cleanup = m_CoroutineCleanup;
    void* userData = m_CoroutineUserData;
    SetCoroutineCallback(nullptr, nullptr, nullptr, nullptr);
    if (cleanup != nullptr)
        cleanup(userData);
}

void AsyncOperation::InvokeCompletionEvent()
{
    // Completions run on the main thread each frame: a good moment to finish the finaliser's releases.
    ProcessDeferredReleases();
    // The woken coroutine may drop the last other reference.
    Retain();
    if (CoroutineCallback callback = m_CoroutineCallback)
    {
        const PPtr<Object> behaviour = m_CoroutineBehaviour;
        void* userData = m_CoroutineUserData;
        CleanupFunction cleanup = m_CoroutineCleanup;
        // Forgotten first: the woken coroutine may yield again or be stopped, and a stop must not run
        // the clean-up a second time.
        SetCoroutineCallback(nullptr, nullptr, nullptr, nullptr);
        // A destroyed behaviour skips the callback, but the clean-up below still runs so that the
        // user data is not left behind.
        if (Object* object = behaviour.Dereference())
            callback(object, userData);
        if (cleanup != nullptr)
            cleanup(userData);
    }
    if (ScriptingObjectPtr managed = m_ManagedObject.Resolve())
    {
        if (ScriptingMethodPtr method = GetCoreScriptingClasses().asyncOperation_InvokeCompletionEvent)
        {
            ScriptingInvocation invocation(managed, method);
            invocation.Invoke();
        }
        m_ManagedObject.Release();
    }
    // This may be the last reference, so no member may be touched after it.
    Release();
}

ScriptingObjectPtr AsyncOperation::CreateManagedObject(ScriptingClassPtr klass)
{
    ScriptingObjectPtr managed = klass != nullptr ? scripting_object_new(klass) : nullptr;
    if (managed == nullptr)
        return nullptr;
    AsyncOperation* self = this;
    // Stores the native pointer directly behind the object header. No reference is taken here, yet
    // ReleaseFromManagedFinalizer drops one, so the caller has to account for it.
    std::memcpy(reinterpret_cast<char*>(managed) + sizeof(ScriptingObject), &self, sizeof(self));
    SetManagedObject(managed);
    return managed;
}

void AsyncOperation::SetManagedObject(ScriptingObjectPtr managed)
{
    m_ManagedObject.Release();
    m_ManagedObject.AcquireStrong(managed);
}

void AsyncOperation::ReleaseManagedObject()
{
    m_ManagedObject.Release();
}

void AsyncOperation::ReleaseFromManagedFinalizer(AsyncOperation* operation)
{
    if (operation == nullptr)
        return;
    if (CurrentThreadIsMainThread())
    {
        ProcessDeferredReleases();
        ReleaseManagedLinkAndReference(operation);
        return;
    }
    GetDeferredReleases().Push(operation);
}

void AsyncOperation::ProcessDeferredReleases()
{
    if (!CurrentThreadIsMainThread())
        return;
    GetDeferredReleases().Drain(&ReleaseManagedLinkAndReference);
}

size_t AsyncOperation::GetDeferredReleaseCount()
{
    return GetDeferredReleases().Count();
}
