#include "Runtime/Mono/AsyncOperation.h"
#include "Runtime/Allocator/MemoryMacros.h"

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
