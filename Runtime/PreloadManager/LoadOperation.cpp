/*
 * Loads a list of objects on one thread while the main thread integrates finished ones in slices.
 * Perform drives the persistent manager, whose callback for each object sorts it into the upload
 * queue, the integration queue or neither; objects still waiting after the load are queued at the
 * end. IntegrateTimeSliced drains both queues, uploads first, and IntegrateMainThread frees them.
 * Null queue pointers then mean that no sliced work is left.
 */
#include "Runtime/PreloadManager/LoadOperation.h"
#include <algorithm>
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Utilities/AbsoluteTime.h"

namespace
{
LoadUploadHooks s_UploadHooks = {};

// Reading fills progress up to here; Perform reports 1 only after the remaining objects are
// queued.
constexpr float kLoadedProgress = 0.9f;

// Heavy assets whose awake can run while the rest of the scene is still reading.
bool IntegratesTimeSliced(const Object& object)
{
    return object.IsDerivedFrom(&TypeRecords::AnimationClip) || object.IsDerivedFrom(&TypeRecords::Texture) ||
           object.IsDerivedFrom(&TypeRecords::AudioClip) || object.IsDerivedFrom(&TypeRecords::Mesh);
}

double ElapsedMilliseconds(uint64_t start)
{
    return AbsoluteTimeToMilliseconds(GetMonotonicAbsoluteTime() - start);
}
} // namespace

void SetLoadUploadHooks(const LoadUploadHooks& hooks)
{
    s_UploadHooks = hooks;
}

const LoadUploadHooks& GetLoadUploadHooks()
{
    return s_UploadHooks;
}

LoadOperation::LoadOperation(MemLabelId label)
    : PreloadManagerOperation(label), m_InstanceIDs(label), m_LoadFlag(1),
      m_IntegrationQueue(VZ_NEW(IntegrationQueue<int32_t>, kMemSerialization)(kMemSerialization)),
      m_UploadQueue(VZ_NEW(IntegrationQueue<PendingUploadEntry>, kMemSerialization)(kMemSerialization)),
      m_AfterLoadCallback{&LoadOperation::OnObjectLoaded, this}, m_LoadProgress(0.0f)
{
}

LoadOperation::~LoadOperation()
{
    FreeIntegrationQueues();
}

void LoadOperation::FreeIntegrationQueues()
{
    if (m_IntegrationQueue != nullptr)
        VZ_DELETE(m_IntegrationQueue, kMemSerialization);
    if (m_UploadQueue != nullptr)
        VZ_DELETE(m_UploadQueue, kMemSerialization);
    // Cleared because the destructor calls this again after IntegrateMainThread has run.
    m_IntegrationQueue = nullptr;
    m_UploadQueue = nullptr;
}

void LoadOperation::OnObjectLoaded(Object& object, void* userData)
{
    LoadOperation& operation = *static_cast<LoadOperation*>(userData);
    operation.PublishLoadProgress();
    uint64_t fence = 0;
    uint64_t fenceFlags = 0;
    if (s_UploadHooks.getPendingUpload != nullptr && s_UploadHooks.getPendingUpload(object, &fence, &fenceFlags))
    {
        if (operation.m_UploadQueue != nullptr)
            operation.m_UploadQueue->Push(PendingUploadEntry{fence, fenceFlags, object.GetInstanceID()});
        // Returns even if the upload queue is gone: an object with a running upload must not reach
        // the other queue, where no fence is checked.
        return;
    }
    if (IntegratesTimeSliced(object) && operation.m_IntegrationQueue != nullptr)
        operation.m_IntegrationQueue->Push(object.GetInstanceID());
}

void LoadOperation::InitializeLoadProgress(LoadProgress& progress, float objectCount)
{
    m_LoadProgress = 0.0f;
    // The record points at this operation's progress value and callback, so the operation must
    // outlive its use.
    progress.progressOut = &m_LoadProgress;
    progress.scale = kLoadedProgress;
    progress.total = objectCount;
    progress.current = 0.0f;
    progress.afterLoadCallbacks = &m_AfterLoadCallback;
    progress.afterLoadCallbackCount = 1;
}

void LoadOperation::PublishLoadProgress()
{
    // The cap keeps rounding in the running sum from showing more than the loading share.
    SetProgress(std::min(m_LoadProgress, kLoadedProgress));
}

void LoadOperation::QueueThreadedObjects()
{
    if (m_IntegrationQueue == nullptr)
        return;
    dynamic_array<int32_t> pending(kMemTempAlloc);
    GetPersistentManager().CollectThreadedObjects(pending);
    for (size_t i = 0; i < pending.size(); ++i)
        m_IntegrationQueue->Push(pending[i]);
}

void LoadOperation::Perform()
{
    LoadProgress progress;
    InitializeLoadProgress(progress, static_cast<float>(m_InstanceIDs.size()));
    GetPersistentManager().LoadObjectsThreaded(m_InstanceIDs.data(), static_cast<int32_t>(m_InstanceIDs.size()),
                                               &progress, true);
    PublishLoadProgress();
    QueueThreadedObjects();
    SetProgress(1.0f);
}

bool LoadOperation::IntegrateTimeSliced(int budgetMilliseconds)
{
    // True tells the caller that nothing is left to integrate.
    if (m_IntegrationQueue == nullptr || m_UploadQueue == nullptr)
        return true;
    PersistentManager& persistentManager = GetPersistentManager();
    const uint64_t start = GetMonotonicAbsoluteTime();
    // The budget is tested between objects, not within one: with 5 ms, an object begun at 4 ms
    // that takes 10 ends the slice at 14. A budget of 0 integrates nothing and only reports
    // whether the queues are empty.
    while (ElapsedMilliseconds(start) < budgetMilliseconds)
    {
        const PendingUploadEntry* entry = m_UploadQueue->Peek();
        if (entry == nullptr)
            break;
        // Never wait on the upload: the next call tries again, and queue A waits with it.
        const bool uploaded = s_UploadHooks.isUploadComplete == nullptr ||
                              s_UploadHooks.isUploadComplete(entry->fence, entry->fenceFlags);
        // The lock is tried only once the upload is done. If either test fails, the entry stays at
        // the front for the next call.
        if (!uploaded || !persistentManager.TryLockIntegration())
            return false;
        // Copied before Pop, after which the producer may overwrite the slot.
        const int32_t instanceID = entry->instanceID;
        m_UploadQueue->Pop();
        persistentManager.IntegrateObject(instanceID);
    }
    // Measured from the same start, so this queue gets only the time the uploads left over.
    while (ElapsedMilliseconds(start) < budgetMilliseconds)
    {
        const int32_t* entry = m_IntegrationQueue->Peek();
        if (entry == nullptr)
            break;
        if (!persistentManager.TryLockIntegration())
            return false;
        const int32_t instanceID = *entry;
        m_IntegrationQueue->Pop();
        persistentManager.IntegrateObject(instanceID);
    }
    // Either loop may have stopped on time rather than on an empty queue, so both are checked
    // again.
    return m_UploadQueue->IsEmpty() && m_IntegrationQueue->IsEmpty();
}

void LoadOperation::IntegrateMainThread()
{
    FreeIntegrationQueues();
}
