/*
 * Gathers objects until a batch is full, then turns the pointers into instance IDs and passes
 * those to DeleteObjectsInBatches. A partly filled batch stays where it is until the caller
 * commits it.
 */
#include "Runtime/Misc/BatchDelete.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/PersistentManagerHooks.h"
#include "Runtime/Misc/GarbageCollectSharedAssets.h"

void AddToBatchDelete(Object* object, BatchDelete& batch)
{
    if (object == nullptr)
        return;
    if (object->IsPersistent())
    {
        const PersistentManagerHooks& hooks = GetPersistentManagerHooks();
        if (hooks.makeObjectUnpersistent != nullptr)
            hooks.makeObjectUnpersistent(object->GetInstanceID(), 1);
    }
    if (batch.objects.size() >= batch.capacity)
    {
        // With 256 objects gathered, the 257th call commits those and then becomes the sole entry
        // of the next batch.
        CommitBatchDelete(batch);
        batch.capacity = 256;
    }
    batch.objects.push_back(object);
}

void CommitBatchDelete(BatchDelete& batch)
{
    // By instance ID: a clean-up earlier in the batch may already have destroyed a later object.
    dynamic_array<int32_t> instanceIDs(kMemGarbageCollector);
    instanceIDs.reserve(batch.objects.size());
    // Every ID is read before the first deletion starts.
    for (size_t i = 0; i < batch.objects.size(); ++i)
        instanceIDs.push_back(batch.objects[i]->GetInstanceID());
    batch.objects.clear();
    DeleteObjectsInBatches(instanceIDs.data(), instanceIDs.size());
}
