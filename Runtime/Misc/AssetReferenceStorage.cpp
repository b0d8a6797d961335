#include "Runtime/Misc/AssetReferenceStorage.h"
#include "Runtime/Misc/GarbageCollectSharedAssets.h"
#include "Runtime/Utilities/GlobalCallbacks.h"
#include "Runtime/Utilities/LazyStaticObject.h"
#include "Runtime/Utilities/RegisterStaticInitialization.h"

namespace
{
LazyStatic<AssetReferenceStorage> s_Storage(kMemAssetReference, "AssetReferenceStorage", "Managers");

void MarkStoredAssets(UnusedAssetsMarkingContext* context)
{
    if (AssetReferenceStorage* storage = s_Storage.GetIfCreated())
        storage->MarkReferencedAssets(context);
}

void CreateAtStaticInit(void*)
{
    CreateAssetReferenceStorage();
}

void DestroyAtStaticCleanup(void*)
{
    DestroyAssetReferenceStorage();
}

StaticInitRegistration s_StorageLifetime(&CreateAtStaticInit, &DestroyAtStaticCleanup);
} // namespace

AssetReferenceStorage::AssetReferenceStorage(MemLabelId label) : m_Counts(label) {}

void AssetReferenceStorage::Retain(int32_t instanceID)
{
    if (instanceID == 0)
        return;
    if (int32_t* count = m_Counts.FindOrInsertValue(instanceID))
        ++*count;
}

void AssetReferenceStorage::Release(int32_t instanceID)
{
    if (instanceID == 0)
        return;
    core::hash_map<int32_t, int32_t>::iterator it = m_Counts.find(instanceID);
    if (it != m_Counts.end() && --it->value <= 0)
        m_Counts.erase(it);
}

int32_t AssetReferenceStorage::GetReferenceCount(int32_t instanceID) const
{
    const HashMapBucket<int32_t, int32_t>* bucket = m_Counts.FindBucket(instanceID);
    return bucket != nullptr ? bucket->value : 0;
}

void AssetReferenceStorage::MarkReferencedAssets(UnusedAssetsMarkingContext* context)
{
    for (core::hash_map<int32_t, int32_t>::iterator it = m_Counts.begin(); it != m_Counts.end(); ++it)
        MarkObjectAsUsed(context, it->key);
}

AssetReferenceStorage& GetAssetReferenceStorage()
{
    return s_Storage.Get();
}

void CreateAssetReferenceStorage()
{
    s_Storage.Get();
    CallbackArray<UnusedAssetsMarkingContext*>& roots = GetGlobalCallbacks().unloadUnusedAssets;
    if (!roots.IsRegistered(&MarkStoredAssets))
        roots.Register(&MarkStoredAssets);
}

void DestroyAssetReferenceStorage()
{
    GetGlobalCallbacks().unloadUnusedAssets.Unregister(&MarkStoredAssets);
}
