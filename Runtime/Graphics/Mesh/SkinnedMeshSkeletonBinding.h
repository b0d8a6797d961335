#pragma once
#include <cstdint>
#include "Runtime/Jobs/JobFence.h"
#include "Runtime/Utilities/DynamicArray.h"

class Animator;
class Mesh;
class Object;
class SkinnedMeshHierarchyCache;
class Transform;
struct SkinMatrixJob;
struct SkinnedMeshRendererBinding;

// How a skinned renderer's bones map onto the skeleton of the Animator above it, and the job record
// through which the animation module writes its skin matrices. Main thread; the pending fence covers
// the last job that reads the bone indices.
class SkinnedMeshSkeletonBinding
{
public:
    // The animation module's writer of skin matrices; it takes over the record.
    typedef void (*SkinMatrixCallback)(SkinMatrixJob* job);
    static void SetSkinMatrixCallback(SkinMatrixCallback callback);
    static SkinMatrixCallback GetSkinMatrixCallback();

    SkinnedMeshSkeletonBinding();
    ~SkinnedMeshSkeletonBinding();
    SkinnedMeshSkeletonBinding(const SkinnedMeshSkeletonBinding&) = delete;
    SkinnedMeshSkeletonBinding& operator=(const SkinnedMeshSkeletonBinding&) = delete;

    // Where an unbinding is recorded: the renderer's dirty bit in the skinned-mesh manager.
    void SetDirtyTarget(SkinnedMeshHierarchyCache* cache, const SkinnedMeshRendererBinding* renderer);

    // Drops the old binding, then binds the mesh's bones for the renderer's transform. Logs
    // "Bones do not match bindpose." (with the mesh) when their counts differ; stays unbound then.
    void BindSkeleton(Mesh* mesh, Transform* rendererTransform);
    void UnbindSkeleton();
    // Null without bone indices or without the animation module's callback.
    SkinMatrixJob* CreateSkinMatrixJob(Mesh* mesh, Transform* rendererTransform, float* output, int32_t boneCount,
                                       bool withMeshData, int32_t firstFlag);

    Animator* GetAnimator() const { return m_Animator; }
    const dynamic_array<uint16_t>& GetBoneIndices() const { return m_BoneIndices; }
    int32_t GetRootBoneIndex() const { return m_RootBoneIndex; }
    JobFence& GetPendingFence() { return m_PendingFence; }

private:
    static void OnAnimatorEvent(void* userData, Object* sender, int32_t eventCode);

    Animator* m_Animator;
    dynamic_array<uint16_t> m_BoneIndices;
    int32_t m_RootBoneIndex;
    JobFence m_PendingFence;
    SkinnedMeshHierarchyCache* m_DirtyCache;
    const SkinnedMeshRendererBinding* m_DirtyRenderer;
};

extern const char* const kBonesDoNotMatchBindposeMessage;
extern const char* const kSkinMatricesAlignmentMessage;
