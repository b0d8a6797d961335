#include "Runtime/Mono/AsyncOperation.h"
#include <mutex>
#include <vector>
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Threads/Thread.h"

namespace
{
// Operations whose managed object the finaliser thread collected, waiting for the main thread.
struct DeferredReleases
{
    std::mutex lock;
    std::vector<AsyncOperation*> operations;
};

DeferredReleases& GetDeferredReleases()
{
    static DeferredReleases* releases = new DeferredReleases();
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
    DeferredReleases& releases = GetDeferredReleases();
    std::lock_guard<std::mutex> guard(releases.lock);
    releases.operations.push_back(operation);
}

void AsyncOperation::ProcessDeferredReleases()
{
    if (!CurrentThreadIsMainThread())
        return;
    DeferredReleases& releases = GetDeferredReleases();
    std::vector<AsyncOperation*> operations;
    {
        std::lock_guard<std::mutex> guard(releases.lock);
        if (releases.operations.empty())
            return;
        operations.swap(releases.operations);
    }
    for (AsyncOperation* operation : operations)
        ReleaseManagedLinkAndReference(operation);
}

size_t AsyncOperation::GetDeferredReleaseCount()
{
    DeferredReleases& releases = GetDeferredReleases();
    std::lock_guard<std::mutex> guard(releases.lock);
    return releases.operations.size();
}
