/*
 * Maps a mesh's bones to nodes of the skeleton of an Animator above the renderer, and builds the
 * job records that compute skin matrices from them. CreateSkinMatrixJob binds on demand and then
 * reuses the result. While bound, the object listens for the Animator's destruction, since it
 * keeps a plain pointer to it. Unbinding waits for pending work before it frees the index array,
 * because job records point straight into that array.
 */
#include "Runtime/Graphics/Mesh/SkinnedMeshSkeletonBinding.h"
#include <string>
#include <vector>
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Animation/Animator/Animator.h"
#include "Runtime/Animation/IAnimation.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ModuleInterfaceRegistry.h"
#include "Runtime/BaseClasses/ObjectEventList.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/Mesh/SkinMatrixJob.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Transform/SkinnedMeshHierarchyCache.h"
#include "Runtime/Transform/Transform.h"
#include "Runtime/Utilities/CRC32.h"

const char* const kBonesDoNotMatchBindposeMessage = "Bones do not match bindpose.";
const char* const kSkinMatricesAlignmentMessage = "Skin matrices must be 16-byte aligned";

namespace
{
// One hook shared by all bindings; while it is null, CreateSkinMatrixJob returns no job.
SkinnedMeshSkeletonBinding::SkinMatrixCallback s_SkinMatrixCallback = nullptr;

// The Animator on the transform's game object or the nearest ancestor's, and its transform.
Vuruz::Component* FindAnimatorAbove(Transform* transform, Transform*& animatorTransform)
{
    // The search starts at the transform itself. When nothing is found animatorTransform is left
    // untouched, so callers set it to null first.
    for (Transform* t = transform; t != nullptr; t = t->GetParent())
    {
        GameObject* gameObject = t->GetGameObjectPtr();
        Vuruz::Component* animator = gameObject != nullptr ? gameObject->QueryComponentByType(&TypeRecords::Animator)
                                                           : nullptr;
        if (animator != nullptr)
        {
            animatorTransform = t;
            return animator;
        }
    }
    return nullptr;
}

// The CRC-32 of the path "a/b/c" from below `root` down to `transform`; 0 when transform is not under root.
uint32_t HashRelativePath(Transform& transform, Transform& root)
{
    // Names are gathered from the leaf upwards and joined in reverse: for Spine under Hips under
    // the root the list is {Spine, Hips} and the path "Hips/Spine". The root's own name is left
    // out.
    std::vector<const char*> names;
    Transform* t = &transform;
    for (; t != nullptr && t != &root; t = t->GetParent())
        names.push_back(t->GetName());
    // The walk passed the top of the hierarchy without meeting root.
    if (t == nullptr)
        return 0;
    std::string path;
    for (size_t i = names.size(); i > 0; --i)
    {
        path += names[i - 1];
        if (i > 1)
            path += '/';
    }
    uint32_t crc = Crc32Begin();
    Crc32Update(crc, path.data(), path.data() + path.size());
    return Crc32End(crc);
}
} // namespace

void SkinnedMeshSkeletonBinding::SetSkinMatrixCallback(SkinMatrixCallback callback)
{
    s_SkinMatrixCallback = callback;
}

SkinnedMeshSkeletonBinding::SkinMatrixCallback SkinnedMeshSkeletonBinding::GetSkinMatrixCallback()
{
    return s_SkinMatrixCallback;
}

SkinnedMeshSkeletonBinding::SkinnedMeshSkeletonBinding()
    : m_Animator(nullptr), m_BoneIndices(kMemAnimation), m_RootBoneIndex(0), m_DirtyCache(nullptr),
      m_DirtyRenderer(nullptr)
{
}

SkinnedMeshSkeletonBinding::~SkinnedMeshSkeletonBinding()
{
    // The Animator's event list holds this object's address, so it must be taken out before the
    // object goes away.
    UnbindSkeleton();
}

// Neither pointer is owned. Both must be set for an unbind to mark the renderer dirty.
void SkinnedMeshSkeletonBinding::SetDirtyTarget(SkinnedMeshHierarchyCache* cache,
                                                const SkinnedMeshRendererBinding* renderer)
{
    m_DirtyCache = cache;
    m_DirtyRenderer = renderer;
}

void SkinnedMeshSkeletonBinding::OnAnimatorEvent(void* userData, Object*, int32_t eventCode)
{
    // UnbindSkeleton takes this same callback off the Animator's list, so the removal happens from
    // within the notification.
    if (eventCode == kObjectWillBeDestroyedEvent)
        static_cast<SkinnedMeshSkeletonBinding*>(userData)->UnbindSkeleton();
}

void SkinnedMeshSkeletonBinding::BindSkeleton(Mesh* mesh, Transform* rendererTransform)
{
    // Dropping the earlier binding first keeps the callback from being registered twice.
    UnbindSkeleton();
    if (mesh == nullptr)
        return;
    // Name hashes and bind poses are parallel arrays, one entry per bone, so unequal sizes rule
    // out a binding.
    const size_t boneCount = mesh->GetBoneNameHashes().size();
    if (boneCount != mesh->GetSharedMeshData().bindPoses.size())
    {
        ErrorStringObject(kBonesDoNotMatchBindposeMessage, mesh->GetInstanceID());
        return;
    }
    Transform* animatorTransform = nullptr;
    Vuruz::Component* animatorObject = FindAnimatorAbove(rendererTransform, animatorTransform);
    IAnimation* animation = GetIAnimation();
    if (animatorObject == nullptr || animation == nullptr)
        return;
    Animator& animator = *static_cast<Animator*>(animatorObject);
    // From here on the object counts as bound, even if a lookup below fails. The index array is
    // then empty, and CreateSkinMatrixJob returns null without searching again until the skeleton
    // is unbound or bound anew.
    m_Animator = &animator;
    animatorObject->GetEventList().Add(&SkinnedMeshSkeletonBinding::OnAnimatorEvent, this);
    if (animatorTransform == rendererTransform)
        m_RootBoneIndex = 0;
    else
    {
        // The hash stored with the mesh takes precedence; the renderer's own path below the
        // Animator stands in when that is 0.
        uint32_t rootHash = mesh->GetRootBoneNameHash();
        if (rootHash == 0)
            rootHash = HashRelativePath(*rendererTransform, *animatorTransform);
        uint16_t rootIndex = 0;
        if (rootHash == 0 || !animation->PopulateSkeletonIndices(animator, &rootHash, 1, &rootIndex))
            return;
        m_RootBoneIndex = rootIndex;
    }
    m_BoneIndices.resize_uninitialized(boneCount);
    // All bones must be found: a failed lookup discards the whole array, and its emptiness is what
    // later marks the binding as unusable.
    if (boneCount != 0 &&
        !animation->PopulateSkeletonIndices(animator, mesh->GetBoneNameHashes().data(), boneCount, m_BoneIndices.data()))
        m_BoneIndices.clear_dealloc();
}

void SkinnedMeshSkeletonBinding::UnbindSkeleton()
{
    // Makes repeated calls harmless; the index array is filled only while m_Animator is set.
    if (m_Animator == nullptr)
        return;
    m_Animator->GetEventList().Remove(&SkinnedMeshSkeletonBinding::OnAnimatorEvent, this);
    // Must come before the array is freed, as a running job may still read the indices through its
    // record.
    SyncFence(m_PendingFence);
    m_BoneIndices.clear_dealloc();
    m_Animator = nullptr;
    if (m_DirtyCache != nullptr && m_DirtyRenderer != nullptr)
        m_DirtyCache->MarkDirty(*m_DirtyRenderer);
}

SkinMatrixJob* SkinnedMeshSkeletonBinding::CreateSkinMatrixJob(Mesh* mesh, Transform* rendererTransform, float* output,
                                                               int32_t boneCount, bool withMeshData,
                                                               int32_t firstFlag)
{
    // Also retries after an earlier attempt that found no Animator or had mismatched bones.
    if (m_Animator == nullptr)
        BindSkeleton(mesh, rendererTransform);
    if (m_BoneIndices.empty() || s_SkinMatrixCallback == nullptr || m_Animator == nullptr)
        return nullptr;
    Transform* animatorTransform = nullptr;
    FindAnimatorAbove(rendererTransform, animatorTransform);
    // The record is handed over to the job: with release set, the job frees it and drops the mesh
    // reference taken below.
    SkinMatrixJob* job = VZ_NEW(SkinMatrixJob, kMemTempJobAlloc)();
    job->animator = m_Animator;
    // Borrowed, not copied; boneCount must not exceed the number of indices bound from the mesh.
    job->boneIndices = m_BoneIndices.data();
    job->rootBoneIndex = m_RootBoneIndex;
    job->boneCount = boneCount;
    job->sharedMeshData = withMeshData && mesh != nullptr ? mesh->AcquireSharedMeshData() : nullptr;
    job->worldSpace = firstFlag;
    const TransformAccess access =
        animatorTransform != nullptr ? animatorTransform->GetTransformAccess() : TransformAccess{nullptr, 0};
    job->hierarchy = access.hierarchy;
    job->transformIndex = access.index;
    job->release = 1;
    // A misaligned output is reported but the job is still returned. An address ending in
    // hexadecimal 8, for instance, leaves 8 after the mask and is logged.
    if ((reinterpret_cast<uintptr_t>(output) & 15u) != 0)
        ErrorString(kSkinMatricesAlignmentMessage);
    job->matrices = output;
    return job;
}
