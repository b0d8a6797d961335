#pragma once
#include <cstdint>
#include "Runtime/PreloadManager/IntegrationQueue.h"
#include "Runtime/PreloadManager/PreloadManagerOperation.h"
#include "Runtime/Serialize/QueuedObject.h"
#include "Runtime/Utilities/DynamicArray.h"

class Object;

// What the loading operations need of the texture and mesh upload machinery, which is built above
// them: it installs these at its start-up. Null entries mean nothing is ever pending.
struct LoadUploadHooks
{
    // True when the object's data upload is still running; its fence and fence flags go out.
    bool (*getPendingUpload)(Object& object, uint64_t* fence, uint64_t* fenceFlags);
    bool (*isUploadComplete)(uint64_t fence, uint64_t fenceFlags);
};
void SetLoadUploadHooks(const LoadUploadHooks& hooks);
const LoadUploadHooks& GetLoadUploadHooks();

// A background load of a list of instance IDs. The loading thread hands each heavy object it
// finishes (textures, meshes, clips) to the integration queues; the main thread awakes them in time
// slices while loading goes on.
class LoadOperation : public PreloadManagerOperation
{
public:
    explicit LoadOperation(MemLabelId label);
    ~LoadOperation() override;

    void Perform() override;
    bool IntegrateTimeSliced(int budgetMilliseconds) override;
    void IntegrateMainThread() override;
    const char* GetDebugName() const override { return "LoadOperation"; }

    dynamic_array<int32_t>& GetInstanceIDs() { return m_InstanceIDs; }

    // The persistent manager's per-object callback (preload thread); userData is the operation.
    static void OnObjectLoaded(Object& object, void* userData);
    // A progress record that scales to 0.9, feeds this operation's progress and queues.
    void InitializeLoadProgress(LoadProgress& progress, float objectCount);
    // Moves every read but not yet integrated object into queue A, in awake order.
    void QueueThreadedObjects();

    IntegrationQueue<int32_t>* GetIntegrationQueue() { return m_IntegrationQueue; }
    IntegrationQueue<PendingUploadEntry>* GetUploadQueue() { return m_UploadQueue; }

protected:
    void FreeIntegrationQueues();
    void PublishLoadProgress();

private:
    dynamic_array<int32_t> m_InstanceIDs;
    [[maybe_unused]] uint8_t m_LoadFlag;
    IntegrationQueue<int32_t>* m_IntegrationQueue;
    IntegrationQueue<PendingUploadEntry>* m_UploadQueue;
    LoadProgress::AfterLoadCallback m_AfterLoadCallback;
    // Written by the persistent manager's progress record on the loading thread.
    float m_LoadProgress;
};
