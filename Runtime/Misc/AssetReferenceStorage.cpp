/*
 * Keeps one lazily made storage of counted asset IDs and hooks it into the unused-asset collection
 * as a source of used objects. Static initialisation creates the storage and registers the
 * callback, and static clean-up unregisters it.
 */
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
    // A collection must not create the storage just to find it empty.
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

void AssetReferenceStorage::MarkReferencedAssets(UnusedAssetsMarkingContext* context)
{
    // The lambda captures nothing, so it converts to a plain function pointer; the marking context
    // travels through the void pointer instead.
    m_Counts.ForEachID([](void* marking, int32_t id)
                       { MarkObjectAsUsed(static_cast<UnusedAssetsMarkingContext*>(marking), id); },
                       context);
}

AssetReferenceStorage& GetAssetReferenceStorage()
{
    // Does not register the marking callback; CreateAssetReferenceStorage does that.
    return s_Storage.Get();
}

void CreateAssetReferenceStorage()
{
    s_Storage.Get();
    CallbackArray<UnusedAssetsMarkingContext*>& roots = GetGlobalCallbacks().unloadUnusedAssets;
    // Guards against a second registration when this is called again.
    if (!roots.IsRegistered(&MarkStoredAssets))
        roots.Register(&MarkStoredAssets);
}

void DestroyAssetReferenceStorage()
{
    GetGlobalCallbacks().unloadUnusedAssets.Unregister(&MarkStoredAssets);
}
