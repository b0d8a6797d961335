#include "Runtime/Mono/AsyncOperation.h"
#include <mutex>
#include <vector>
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Threads/DeferredReleaseQueue.h"
#include "Runtime/Threads/Thread.h"

namespace
{
// Operations whose managed object the finaliser thread collected, waiting for the main thread.
DeferredReleaseQueue<AsyncOperation>& GetDeferredReleases()
{
    static DeferredReleaseQueue<AsyncOperation>* releases = new DeferredReleaseQueue<AsyncOperation>();
    return *releases;
}

void ReleaseManagedLinkAndReference(AsyncOperation* operation)
{
    operation->ReleaseManagedObject();
    operation->Release();
}
} // namespace

void AsyncOperation::Release()
{
    if (m_RefCount.fetch_sub(1, std::memory_order_acq_rel) != 1)
        return;
    const MemLabelId label = m_Label;
    this->~AsyncOperation();
    VZ_FREE(label, this);
}

bool AsyncOperation::SetCoroutineCallback(CoroutineCallback callback, Object* behaviour, void* userData,
                                          CleanupFunction cleanup)
{
    if (m_CoroutineCallback != nullptr)
        return false;
    m_CoroutineCallback = callback;
    m_CoroutineBehaviour = behaviour;
    m_CoroutineUserData = userData;
    m_CoroutineCleanup = cleanup;
    return true;
}

void AsyncOperation::ClearCoroutineCallback()
{
    m_CoroutineCallback = nullptr;
    m_CoroutineBehaviour = nullptr;
    m_CoroutineUserData = nullptr;
    m_CoroutineCleanup = nullptr;
}

void AsyncOperation::InvokeCoroutine()
{
    // Completions run on the main thread each frame: a good moment to finish the finaliser's releases.
    ProcessDeferredReleases();
    CoroutineCallback callback = m_CoroutineCallback;
    if (callback == nullptr)
        return;
    Object* behaviour = m_CoroutineBehaviour;
    void* userData = m_CoroutineUserData;
    CleanupFunction cleanup = m_CoroutineCleanup;
    // Cleared first: the clean-up may free the coroutine, which clears the callback of its operation.
    ClearCoroutineCallback();
    if (callback(behaviour, userData) == 1 && cleanup != nullptr)
        cleanup(userData);
}

void AsyncOperation::SetManagedObject(ScriptingObjectPtr managed)
{
    m_ManagedObject.Release();
    m_ManagedObject.Acquire(managed, kGCHandleWeak);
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
