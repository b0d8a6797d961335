/*
 * Each ID is copied into a temporary record together with its class and storage location, looked
 * up under the persistent manager's lock. The records are sorted after the lock is released, and
 * the IDs are written back over the caller's array.
 */
#include "Runtime/PreloadManager/SortInstanceIDsByStorage.h"
#include <algorithm>
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/Serialize/PersistentManager.h"

namespace
{
struct StorageRecord
{
    int32_t instanceID;
    int32_t fileIndex;
    int64_t localID;
    int32_t key;
};

bool StoredEarlier(const StorageRecord& a, const StorageRecord& b)
{
    if (a.key != b.key)
        return a.key < b.key;
    if (a.fileIndex != b.fileIndex)
        return a.fileIndex < b.fileIndex;
    return a.localID < b.localID;
}
} // namespace

void SortInstanceIDsByStorage(dynamic_array<int32_t>& instanceIDs, bool onlyScripts)
{
    if (instanceIDs.empty())
        return;
    dynamic_array<StorageRecord> records(kMemTempAlloc);
    records.reserve(instanceIDs.size());
    PersistentManager* manager = GetPersistentManagerPtr();
    if (manager != nullptr)
        manager->Lock(kMutexLock);
    for (int32_t instanceID : instanceIDs)
    {
        // Without a manager no ID counts as a script, so onlyScripts then empties the list.
        const Vuruz::Type* stored = manager != nullptr ? manager->GetSerializedClass(instanceID) : nullptr;
        const bool isScript = stored != nullptr && stored->IsDerivedFrom(&TypeRecords::MonoScript);
        if (onlyScripts && !isScript)
            continue;
        // With no manager these values stay, so all records compare equal and the input order
        // survives.
        SerializedObjectIdentifier storage = {-1, 0};
        if (manager != nullptr)
            manager->GetRemapper().IDToFileAndLocalID(instanceID, storage);
        // The key outranks the file: a script in file 5 (key -1) comes before another asset in
        // file 2 (key 0).
        records.push_back(StorageRecord{instanceID, storage.serializedFileIndex, storage.localIdentifierInFile,
                                        isScript ? -1 : 0});
    }
    if (manager != nullptr)
        manager->Unlock(kMutexLock);
    // Stable: IDs without storage keep their order among themselves.
    std::stable_sort(records.begin(), records.end(), &StoredEarlier);
    // The array shrinks here when onlyScripts skipped some IDs.
    instanceIDs.resize_uninitialized(records.size());
    for (size_t i = 0; i < records.size(); ++i)
        instanceIDs[i] = records[i].instanceID;
}
