/*
 * Checks per-asset reference counts, first on a storage used alone and then as something that
 * keeps assets alive through the unused-asset collection. The collection case counts one of two
 * materials, then alternates releases with collections to see at which count the asset goes.
 */
#include "Runtime/Misc/AssetReferenceStorage.h"
#include <gtest/gtest.h>
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/Misc/GarbageCollectSharedAssets.h"
#include "Tests/Runtime/Misc/Resources/ResourcesTestSupport.h"

namespace
{
bool IsLoaded(int32_t instanceID)
{
    return InstanceIDToObjectMap::find(instanceID) != nullptr;
}

TEST(AssetReferenceStorageTest, CountsDropTheirEntryAtZeroAndIgnoreTheNullID)
{
    AssetReferenceStorage storage(kMemAssetReference);
    storage.Retain(0);
    storage.Release(0);
    storage.Release(42); // never counted
    EXPECT_EQ(0u, storage.GetCount());

    storage.Retain(42);
    storage.Retain(42);
    storage.Retain(7);
    EXPECT_EQ(2, storage.GetReferenceCount(42));
    EXPECT_EQ(2u, storage.GetCount());
    storage.Release(42);
    EXPECT_EQ(1, storage.GetReferenceCount(42));
    storage.Release(42);
    EXPECT_EQ(0, storage.GetReferenceCount(42));
    EXPECT_EQ(1u, storage.GetCount());
    // The entry of 42 is already gone, so a surplus release must neither go negative nor touch the
    // count of 7.
    storage.Release(42);
    EXPECT_EQ(1, storage.GetReferenceCount(7));
}

class AssetReferenceStorageCollectionTest : public ResourcesFixture
{
};

TEST_F(AssetReferenceStorageCollectionTest, ACountedAssetSurvivesTheUnusedAssetCollectionUntilItsLastRelease)
{
    CreateAssetReferenceStorage();
    AssetReferenceStorage& storage = GetAssetReferenceStorage();
    // IDs are kept instead of pointers, because the collection may delete the objects and a lookup
    // by ID still works then.
    const int32_t held = Make(&TypeRecords::Material)->GetInstanceID();
    const int32_t loose = Make(&TypeRecords::Material)->GetInstanceID();
    storage.Retain(held);
    storage.Retain(held);

    UnloadUnusedAssetsImmediate(false, false);
    EXPECT_TRUE(IsLoaded(held));
    EXPECT_FALSE(IsLoaded(loose));

    // Two retains were made, so this release leaves a count of 1 and the asset has to stay.
    storage.Release(held);
    UnloadUnusedAssetsImmediate(false, false);
    EXPECT_TRUE(IsLoaded(held));

    storage.Release(held);
    UnloadUnusedAssetsImmediate(false, false);
    EXPECT_FALSE(IsLoaded(held));

    // Unhooked, a count no longer keeps its asset.
    DestroyAssetReferenceStorage();
    const int32_t late = Make(&TypeRecords::Material)->GetInstanceID();
    storage.Retain(late);
    UnloadUnusedAssetsImmediate(false, false);
    EXPECT_FALSE(IsLoaded(late));
    storage.Release(late);
}
} // namespace
