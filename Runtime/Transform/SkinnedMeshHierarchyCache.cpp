/*
 * Keeps copies of bone hierarchies in numbered slots, chains the slots into hash buckets by root
 * key, and computes bone and skin matrices from them. AddEntry files a copy under a renderer's
 * cache index, and MarkDirty flags that index and drops the copy. CalculateSkinMatrices works from
 * a clean entry when it can and otherwise goes through GetBoneWorldMatrices, which reads the live
 * bones or hands the work to a registered callback. The cache owns its entries but only points to
 * the renderer bindings.
 */
#include "Runtime/Transform/SkinnedMeshHierarchyCache.h"
#include <atomic>
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Math/MatrixKernels.h"
#include "Runtime/Transform/Transform.h"
#include "Runtime/Transform/TransformChangeDispatch.h"
#include "Runtime/Utilities/HashTableHashers.h"

namespace
{
// Shared by all cache instances, as the setter and getter are static.
SkinnedMeshBoneMatrixCallback s_BoneMatrixCallback = nullptr;

// Up to this many transforms the scratch matrices live on the stack.
constexpr uint32_t kStackMatrixCount = 31;

// Fills out from the entry, through a scratch array sized for the whole cached hierarchy.
void CopyCachedBoneMatrices(const SkinnedMeshHierarchyEntry& entry, const Matrix4x4f& root, Matrix4x4f* out,
                            uint32_t count, const Matrix4x4f* bindPoses)
{
    // Every transform of the entry gets a matrix, not just the bones, because a child is computed
    // from its parent's result. An entry of 31 transforms still fits the stack array; one of 32
    // takes the heap.
    alignas(16) Matrix4x4f stackMatrices[kStackMatrixCount];
    dynamic_array<Matrix4x4f> heapMatrices(kMemTempAlloc);
    Matrix4x4f* scratch = stackMatrices;
    if (entry.transformCount > kStackMatrixCount)
    {
        // The elements may start uninitialized because CalculateCachedHierarchyMatrices writes all
        // of them before the loop below reads one.
        heapMatrices.resize_uninitialized(entry.transformCount, true);
        scratch = heapMatrices.data();
    }
    CalculateCachedHierarchyMatrices(entry, root, scratch);
    for (uint32_t k = 0; k < count; ++k)
    {
        // Bones have their own order, and boneToTransform leads from bone k to its transform. The
        // bind pose is multiplied on the right, so it acts on a vertex first.
        const Matrix4x4f& world = scratch[entry.boneToTransform[k]];
        if (bindPoses != nullptr)
            MultiplyMatrices4x4Ref(&world, &bindPoses[k], &out[k]);
        else
            out[k] = world;
    }
}
} // namespace

// The matrix is stored by columns, with the translation in elements 12 to 14. Floats 3 and 11 are
// padding and are not read. The quaternion must have unit length for these formulas to give a pure
// rotation.
void CachedTransformToMatrix(const float* trs, Matrix4x4f& out)
{
    const float tx = trs[0], ty = trs[1], tz = trs[2];
    const float qx = trs[4], qy = trs[5], qz = trs[6], qw = trs[7];
    const float sx = trs[8], sy = trs[9], sz = trs[10];

    // Each rotation column is multiplied by its own axis scale, so scaling acts before rotation.
    // With quaternion (0, 0, 0, 1) and scale (2, 3, 4) the diagonal becomes 2, 3, 4, 1.
    out.m_Data[0] = (1.0f - 2.0f * (qy * qy + qz * qz)) * sx;
    out.m_Data[1] = 2.0f * (qx * qy + qw * qz) * sx;
    out.m_Data[2] = 2.0f * (qx * qz - qw * qy) * sx;
    out.m_Data[3] = 0.0f;
    out.m_Data[4] = 2.0f * (qx * qy - qw * qz) * sy;
    out.m_Data[5] = (1.0f - 2.0f * (qx * qx + qz * qz)) * sy;
    out.m_Data[6] = 2.0f * (qy * qz + qw * qx) * sy;
    out.m_Data[7] = 0.0f;
    out.m_Data[8] = 2.0f * (qx * qz + qw * qy) * sz;
    out.m_Data[9] = 2.0f * (qy * qz - qw * qx) * sz;
    out.m_Data[10] = (1.0f - 2.0f * (qx * qx + qy * qy)) * sz;
    out.m_Data[11] = 0.0f;
    out.m_Data[12] = tx;
    out.m_Data[13] = ty;
    out.m_Data[14] = tz;
    out.m_Data[15] = 1.0f;
}

// The out array must hold transformCount matrices; an empty entry writes nothing, not even the
// root.
void CalculateCachedHierarchyMatrices(const SkinnedMeshHierarchyEntry& entry, const Matrix4x4f& root, Matrix4x4f* out)
{
    if (entry.transformCount == 0)
        return;
    // The caller's matrix replaces transform 0, whose cached local values are not used.
    out[0] = root;
    // A single pass is enough only because parentIndices[i] is below i, so the parent's matrix is
    // finished by the time it is read.
    for (uint32_t i = 1; i < entry.transformCount; ++i)
    {
        Matrix4x4f local;
        CachedTransformToMatrix(entry.transformData.data() + entry.transformOffsets[i], local);
        MultiplyMatrices4x4Ref(&out[entry.parentIndices[i]], &local, &out[i]);
    }
}

SkinnedMeshHierarchyCache::SkinnedMeshHierarchyCache()
    : m_DirtyBits(kMemDefault), m_DirtyCount(0), m_Entries(kMemDefault), m_Owners(kMemDefault),
      m_NextIndices(kMemDefault), m_RootSystem(-1), m_RendererSystem(-1)
{
    // In heads and links alike, -1 marks the end of a chain.
    for (uint32_t b = 0; b < kBucketCount; ++b)
        m_BucketHeads[b] = -1;
}

// Only frees: at tear-down the renderers and transforms may already be gone, and with them the
// interest bits there would be to clear.
SkinnedMeshHierarchyCache::~SkinnedMeshHierarchyCache()
{
    for (size_t i = 0; i < m_Entries.size(); ++i)
        VZ_DELETE(m_Entries[i], kMemDefault);
}

// The mask keeps the low ten bits and works only while kBucketCount is a power of two: a hash of
// 1029 lands in bucket 5.
uint32_t SkinnedMeshHierarchyCache::GetBucket(int32_t key)
{
    return HashInteger32(static_cast<uint32_t>(key)) & (kBucketCount - 1);
}

// Set the systems before adding entries. A system of -1 makes SetInterest do nothing, and entries
// filed earlier are not revisited.
void SkinnedMeshHierarchyCache::SetChangeSystems(int32_t rootSystem, int32_t rendererSystem)
{
    m_RootSystem = rootSystem;
    m_RendererSystem = rendererSystem;
}

void SkinnedMeshHierarchyCache::SetBoneMatrixCallback(SkinnedMeshBoneMatrixCallback callback)
{
    s_BoneMatrixCallback = callback;
}

SkinnedMeshBoneMatrixCallback SkinnedMeshHierarchyCache::GetBoneMatrixCallback()
{
    return s_BoneMatrixCallback;
}

bool SkinnedMeshHierarchyCache::IsDirty(int32_t index) const
{
    // Index 37 is bit 5 of word 1. An index past the stored words reads as clean, and so does -1,
    // which becomes a huge word number.
    const size_t word = static_cast<size_t>(index) >> 5;
    return word < m_DirtyBits.size() && (m_DirtyBits[word] & (1u << (index & 31))) != 0;
}

// The array grows until the word exists, so the index must not be negative. Testing the old bit
// first keeps m_DirtyCount equal to the number of set bits when the same state is set twice.
void SkinnedMeshHierarchyCache::SetDirtyBit(int32_t index, bool dirty)
{
    const size_t word = static_cast<size_t>(index) >> 5;
    while (m_DirtyBits.size() <= word)
        m_DirtyBits.push_back(0u);
    const uint32_t bit = 1u << (index & 31);
    const bool wasSet = (m_DirtyBits[word] & bit) != 0;
    if (dirty && !wasSet)
    {
        m_DirtyBits[word] |= bit;
        ++m_DirtyCount;
    }
    else if (!dirty && wasSet)
    {
        m_DirtyBits[word] &= ~bit;
        --m_DirtyCount;
    }
}

// Jobs walk the chains while the main thread edits them.
int32_t SkinnedMeshHierarchyCache::GetNextIndex(int32_t index) const
{
    std::atomic_thread_fence(std::memory_order_seq_cst);
    const int32_t next = m_NextIndices[index];
    std::atomic_thread_fence(std::memory_order_seq_cst);
    return next;
}

void SkinnedMeshHierarchyCache::StoreNext(int32_t index, int32_t value)
{
    std::atomic_thread_fence(std::memory_order_seq_cst);
    m_NextIndices[index] = value;
    std::atomic_thread_fence(std::memory_order_seq_cst);
}

void SkinnedMeshHierarchyCache::SetInterest(Transform* transform, int32_t system, bool interested)
{
    // Without a transform, a registered system, a dispatcher or a hierarchy there is nowhere to
    // record the interest, and the call is skipped.
    TransformChangeDispatch* dispatch = GetTransformChangeDispatch();
    if (transform == nullptr || system < 0 || dispatch == nullptr)
        return;
    TransformHierarchy* hierarchy = transform->GetTransformHierarchyNoSync();
    if (hierarchy != nullptr)
        dispatch->SetSystemInterested(*hierarchy, transform->GetTransformIndex(), system, interested);
}

// The binding is kept by pointer and read again in RemoveEntry, so it must stay at its address
// while the entry exists.
int32_t SkinnedMeshHierarchyCache::AddEntry(SkinnedMeshRendererBinding& renderer, SkinnedMeshHierarchyEntry* entry)
{
    // The first empty slot is reused. Slots never move, so the cache indices held by other
    // renderers stay valid; the entry, owner and link arrays grow together.
    int32_t index = -1;
    for (size_t i = 0; i < m_Entries.size() && index < 0; ++i)
    {
        if (m_Entries[i] == nullptr)
            index = static_cast<int32_t>(i);
    }
    if (index < 0)
    {
        index = static_cast<int32_t>(m_Entries.size());
        m_Entries.push_back(nullptr);
        m_Owners.push_back(nullptr);
        m_NextIndices.push_back(-1);
    }
    m_Entries[index] = entry;
    m_Owners[index] = &renderer;
    const uint32_t bucket = GetBucket(entry->key);
    // The link is stored before the head moves, so a walk that starts at the new head finds the
    // rest of the chain.
    StoreNext(index, m_BucketHeads[bucket]);
    m_BucketHeads[bucket] = index;
    // A reused slot may still carry the bit that MarkDirty set on it.
    SetDirtyBit(index, false);
    renderer.cacheIndex = index;
    SetInterest(entry->rootTransform, m_RootSystem, true);
    SetInterest(renderer.transform, m_RendererSystem, true);
    return index;
}

void SkinnedMeshHierarchyCache::MarkDirty(const SkinnedMeshRendererBinding& renderer)
{
    if (renderer.cacheIndex == -1)
        return;
    // The bit outlives the entry: IsDirty keeps reporting the slot until AddEntry fills it again.
    SetDirtyBit(renderer.cacheIndex, true);
    RemoveEntry(renderer.cacheIndex);
}

// Unlinks the slot from its bucket, drops the change interest, then deletes the entry. A slot that
// is already empty is left alone.
void SkinnedMeshHierarchyCache::RemoveEntry(int32_t index)
{
    SkinnedMeshHierarchyEntry* entry = m_Entries[index];
    if (entry == nullptr)
        return;

    const uint32_t bucket = GetBucket(entry->key);
    if (m_BucketHeads[bucket] == index)
    {
        m_BucketHeads[bucket] = GetNextIndex(index);
    }
    else
    {
        // The chain is linked one way, so the predecessor has to be searched for. Removing 2 from
        // 4, 2, 7 finds slot 4 and links it to 7.
        for (int32_t link = m_BucketHeads[bucket]; link >= 0; link = GetNextIndex(link))
        {
            if (GetNextIndex(link) == index)
            {
                StoreNext(link, GetNextIndex(index));
                break;
            }
        }
    }
    // Cleared only after the neighbour has taken over the link; earlier, the tail of the chain
    // would be lost.
    StoreNext(index, -1);

    // Several renderers can share one root. Its interest may go only with the last entry of that
    // key, and equal keys share a bucket, so searching this chain is enough.
    bool keyStillUsed = false;
    for (int32_t link = m_BucketHeads[bucket]; link >= 0 && !keyStillUsed; link = GetNextIndex(link))
        keyStillUsed = m_Entries[link]->key == entry->key;
    if (!keyStillUsed)
        SetInterest(entry->rootTransform, m_RootSystem, false);
    if (m_Owners[index] != nullptr)
        SetInterest(m_Owners[index]->transform, m_RendererSystem, false);

    // Deleted last, because the key and the root transform are read above. The slot stays as null
    // for AddEntry to reuse.
    VZ_DELETE(entry, kMemDefault);
    m_Entries[index] = nullptr;
}

bool SkinnedMeshHierarchyCache::HasCleanEntry(const SkinnedMeshRendererBinding& renderer) const
{
    // The order matters: the index is checked against -1 and the array size before the entry is
    // read.
    return renderer.cacheIndex != -1 && !IsDirty(renderer.cacheIndex) &&
           static_cast<size_t>(renderer.cacheIndex) < m_Entries.size() && m_Entries[renderer.cacheIndex] != nullptr;
}

bool SkinnedMeshHierarchyCache::GetBoneWorldMatrices(const SkinnedMeshRendererBinding& renderer, Matrix4x4f* out,
                                                     uint32_t count)
{
    // False only for a renderer without bone references whose mesh does have bones; that case goes
    // to the callback.
    if (renderer.boneCount > 0 || renderer.meshBoneCount == 0)
    {
        if (!HasCleanEntry(renderer))
        {
            // Reading live bones needs a reference for each requested matrix, and a request for
            // none counts as failure.
            if (count == 0 || renderer.boneCount < count)
                return false;
            // Missing bones become identity. If none can be resolved the result is false, although
            // out has been filled.
            bool anyBone = false;
            for (uint32_t k = 0; k < count; ++k)
            {
                Transform* bone = renderer.bones[k].Dereference();
                if (bone != nullptr)
                {
                    bone->GetLocalToWorldMatrix(out[k]);
                    anyBone = true;
                }
                else
                {
                    out[k].SetIdentity();
                }
            }
            return anyBone;
        }
        const SkinnedMeshHierarchyEntry& entry = *m_Entries[renderer.cacheIndex];
        if (entry.boneCapacity < count)
            return false;
        CopyCachedBoneMatrices(entry, Matrix4x4f::identity, out, count, nullptr);
        // The valid flag is consulted after the copy, so out has been written even when this
        // returns false.
        return entry.valid != 0;
    }

    if (s_BoneMatrixCallback == nullptr || renderer.transform == nullptr)
        return false;
    SkinnedMeshBoneMatrixRequest* request = VZ_NEW(SkinnedMeshBoneMatrixRequest, kMemTempJobAlloc)();
    request->renderer = &renderer;
    request->transform = renderer.transform;
    request->meshBoneCount = renderer.meshBoneCount;
    s_BoneMatrixCallback(request, out, count);
    // True means that the callback was called; its own outcome is not reported here.
    return true;
}

// Each result is base * bone * bindPose. A clean entry takes base as its root matrix, so the
// products down the tree already contain it; otherwise base is multiplied in afterwards.
bool SkinnedMeshHierarchyCache::CalculateSkinMatrices(const SkinnedMeshRendererBinding& renderer,
                                                      const Matrix4x4f& base, const Matrix4x4f* bindPoses,
                                                      Matrix4x4f* out, uint32_t count)
{
    if (HasCleanEntry(renderer) && (renderer.boneCount > 0 || renderer.meshBoneCount == 0))
    {
        const SkinnedMeshHierarchyEntry& entry = *m_Entries[renderer.cacheIndex];
        if (entry.boneCapacity < count)
            return false;
        CopyCachedBoneMatrices(entry, base, out, count, bindPoses);
        return entry.valid != 0;
    }
    if (!GetBoneWorldMatrices(renderer, out, count))
        return false;
    if (bindPoses != nullptr)
    {
        MultiplyMatrixArrayWithBase4x4(&base, out, bindPoses, out, count);
        return true;
    }
    // Without bind poses they count as identity.
    for (uint32_t k = 0; k < count; ++k)
    {
        // Copied because out[k] is both an operand and the target of the product.
        const Matrix4x4f world = out[k];
        MultiplyMatrices4x4Ref(&base, &world, &out[k]);
    }
    return true;
}
