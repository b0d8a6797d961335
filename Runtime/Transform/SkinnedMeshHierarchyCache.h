#pragma once
#include <cstdint>
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Transform/SkinnedMeshHierarchyEntry.h"
#include "Runtime/Utilities/DynamicArray.h"

class Transform;

// What the bone calculations read of a skinned mesh renderer.
struct SkinnedMeshRendererBinding
{
    int32_t cacheIndex = -1;
    const PPtr<Transform>* bones = nullptr;
    uint32_t boneCount = 0;
    // Bone count of the renderer's mesh.
    uint32_t meshBoneCount = 0;
    // The renderer's own transform (null without a game object).
    Transform* transform = nullptr;
};

// Handed to the animation system for a renderer whose mesh has bones but which has no bone
// references. Allocated with kMemTempJobAlloc; the callback owns it and frees it with that label.
struct SkinnedMeshBoneMatrixRequest
{
    const SkinnedMeshRendererBinding* renderer;
    Transform* transform;
    uint32_t meshBoneCount;
};

// Registered by the animation system; null when absent.
typedef void (*SkinnedMeshBoneMatrixCallback)(SkinnedMeshBoneMatrixRequest* request, Matrix4x4f* out, uint32_t count);

// The skinned-mesh manager's cache of bone hierarchies, filed in a hash by root key, and the bone
// and skin matrix calculations over it.
class SkinnedMeshHierarchyCache
{
public:
    static constexpr uint32_t kBucketCount = 1024;

    SkinnedMeshHierarchyCache();
    ~SkinnedMeshHierarchyCache();
    SkinnedMeshHierarchyCache(const SkinnedMeshHierarchyCache&) = delete;
    SkinnedMeshHierarchyCache& operator=(const SkinnedMeshHierarchyCache&) = delete;

    static uint32_t GetBucket(int32_t key);

    // Takes ownership of entry (allocated with kMemDefault), files it for the renderer, clears the
    // renderer's dirty bit and makes both change systems interested. Returns the cache index.
    int32_t AddEntry(SkinnedMeshRendererBinding& renderer, SkinnedMeshHierarchyEntry* entry);
    void MarkDirty(const SkinnedMeshRendererBinding& renderer);
    void RemoveEntry(int32_t index);

    bool GetBoneWorldMatrices(const SkinnedMeshRendererBinding& renderer, Matrix4x4f* out, uint32_t count);
    bool CalculateSkinMatrices(const SkinnedMeshRendererBinding& renderer, const Matrix4x4f& base,
                               const Matrix4x4f* bindPoses, Matrix4x4f* out, uint32_t count);

    bool IsDirty(int32_t index) const;
    uint32_t GetDirtyCount() const { return m_DirtyCount; }
    const SkinnedMeshHierarchyEntry* GetEntry(int32_t index) const { return m_Entries[index]; }
    int32_t GetBucketHead(uint32_t bucket) const { return m_BucketHeads[bucket]; }
    int32_t GetNextIndex(int32_t index) const;

    int32_t GetRootSystem() const { return m_RootSystem; }
    int32_t GetRendererSystem() const { return m_RendererSystem; }
    void SetChangeSystems(int32_t rootSystem, int32_t rendererSystem);

    static void SetBoneMatrixCallback(SkinnedMeshBoneMatrixCallback callback);
    static SkinnedMeshBoneMatrixCallback GetBoneMatrixCallback();

private:
    void SetInterest(Transform* transform, int32_t system, bool interested);
    void SetDirtyBit(int32_t index, bool dirty);
    bool HasCleanEntry(const SkinnedMeshRendererBinding& renderer) const;
    void StoreNext(int32_t index, int32_t value);

    dynamic_array<uint32_t> m_DirtyBits;
    uint32_t m_DirtyCount;
    dynamic_array<SkinnedMeshHierarchyEntry*> m_Entries;
    dynamic_array<const SkinnedMeshRendererBinding*> m_Owners;
    int32_t m_BucketHeads[kBucketCount];
    dynamic_array<int32_t> m_NextIndices;
    int32_t m_RootSystem;
    int32_t m_RendererSystem;
};

// R[0] = root; R[i] = R[parent[i]] * M(t, q, s) for the cached local values of transform i.
void CalculateCachedHierarchyMatrices(const SkinnedMeshHierarchyEntry& entry, const Matrix4x4f& root, Matrix4x4f* out);
// The local matrix of one cached transform: twelve floats, translation, quaternion, scale.
void CachedTransformToMatrix(const float* trs, Matrix4x4f& out);
