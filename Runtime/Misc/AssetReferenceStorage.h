#pragma once
#include <cstddef>
#include <cstdint>
#include "Runtime/Allocator/MemoryLabels.h"
#include "Runtime/Misc/ReferenceCountedIDSet.h"

struct UnusedAssetsMarkingContext;

// Counted references to assets held from outside the object graph (the asset references of
// animation playables): the unused-asset collection keeps every asset with a count.
class AssetReferenceStorage
{
public:
    explicit AssetReferenceStorage(MemLabelId label);

    // The holder's side of taking an asset; an ID of 0 is ignored.
    void Retain(int32_t instanceID) { m_Counts.Add(instanceID); }
    // Gives back one count; the entry goes at 0. An ID of 0, or one without an entry, is ignored.
    void Release(int32_t instanceID) { m_Counts.Remove(instanceID); }
    // 0 for an asset without an entry.
    int32_t GetReferenceCount(int32_t instanceID) const { return m_Counts.GetReferenceCount(instanceID); }
    size_t GetCount() const { return m_Counts.size(); }

    // Marks every counted asset as used in the collection.
    void MarkReferencedAssets(UnusedAssetsMarkingContext* context);

private:
    ReferenceCountedIDSet m_Counts;
};

// The process's storage, made at static initialisation (or on first use) and freed at static clean-up.
AssetReferenceStorage& GetAssetReferenceStorage();
// Make the storage and hook it into the unused-asset collection (once); the static lists run them.
void CreateAssetReferenceStorage();
void DestroyAssetReferenceStorage();
