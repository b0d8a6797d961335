#pragma once
// The per-animator records that sit next to an AvatarConstant during evaluation: the frame's input,
// the avatar state that survives frames (and is blob-copied), the scratch poses of the humanoid
// steps, the evaluation output, and the per-clip result the playables blend.
#include <cstdint>
#include "Runtime/Animation/animcore/AnimcoreMath.h"
#include "Runtime/Animation/animcore/AvatarConstant.h"
#include "Runtime/Animation/animcore/ClipMotionOutput.h"
#include "Runtime/Animation/animcore/HumanPose.h"
#include "Runtime/Animation/animcore/RuntimeBaseAllocator.h"
#include "Runtime/Animation/animcore/SkeletonPose.h"
#include "Runtime/Animation/animcore/ValueArray.h"

namespace animcore
{
// The reserved fields here and below are carried for the Animator; no avatar step reads them.
struct AvatarEvalInput
{
    float deltaTime;
    int32_t reservedIndex;
    float reservedScale;
    float feetPivotWeight;
    uint8_t stabilizeFeet;
    uint8_t useSourcePose;
    uint8_t reserved2;
    uint8_t feetGoals;
    // The Animator's: the pose pass asked for an IK pass (a playable's IK-pass byte).
    uint8_t ikPass;
};

struct alignas(16) AvatarState
{
    xform m_AvatarX;
    xform m_LeftFootX;
    xform m_RightFootX;
    float3 m_Pivot;
    float m_PivotWeight;
    uint8_t firstEvaluation;
    uint8_t skeletonPoseReady;

    static const char* GetTypeString() { return "AvatarState"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_AvatarX, "m_AvatarX");
        transfer.Transfer(m_LeftFootX, "m_LeftFootX");
        transfer.Transfer(m_RightFootX, "m_RightFootX");
        transfer.Transfer(m_Pivot, "m_Pivot", kTransferUsingFlowMappingStyle);
        transfer.Transfer(m_PivotWeight, "m_PivotWeight");
        // The flags are frame state: blob copies keep them, stored forms do not carry them.
        if constexpr (IsBlobTransfer<TransferFunction>::value)
        {
            transfer.Transfer(firstEvaluation, "firstEvaluation");
            transfer.Transfer(skeletonPoseReady, "skeletonPoseReady");
        }
    }
};

struct AvatarScratch
{
    SkeletonPose* humanLocalPose;
    SkeletonPose* humanGlobalPose;
    SkeletonPose* humanWorkPose;
    xform predictedX;
    uint8_t ikHints;
    uint8_t ikEnabled;
    uint8_t reserved2;
};

struct AvatarEvalOutput
{
    ValueArray* values;
    ValueArrayMask* valuesMask;
    SkeletonPose* avatarPose;
    AffinePose* avatarAffinePose;
    ClipMotionOutput* motion;
    HumanPose* evaluatedPose;
    HumanPose* sourcePose;
    HumanPose* goalPose;
};

struct ClipEvalResult
{
    ValueArray* values;
    ValueArrayMask* valuesMask;
    ClipMotionOutput* motion;
    uint8_t flag;
    HumanPose* humanPose;
    HumanPose* baseHumanPose;
    int64_t reserved;
};

// Creation fails as a whole (null) when the allocator gives no memory; destroy functions accept null.
AvatarEvalInput* CreateAvatarEvalInput(memory::RuntimeBaseAllocator& allocator);
void DestroyAvatarEvalInput(AvatarEvalInput* input, memory::RuntimeBaseAllocator& allocator);
AvatarState* CreateAvatarState(memory::RuntimeBaseAllocator& allocator);
void DestroyAvatarState(AvatarState* state, memory::RuntimeBaseAllocator& allocator);
// The human poses exist only for a humanoid constant with an avatar skeleton.
AvatarScratch* CreateAvatarScratch(const AvatarConstant& constant, memory::RuntimeBaseAllocator& allocator);
void DestroyAvatarScratch(AvatarScratch* scratch, memory::RuntimeBaseAllocator& allocator);
// Without suppressAvatarPoses both avatar poses are made for an avatar skeleton with nodes; with
// it only the first, and only for a humanoid. The three human poses exist only for a humanoid.
AvatarEvalOutput* CreateAvatarEvalOutput(const AvatarConstant& constant, bool suppressAvatarPoses,
                                         memory::RuntimeBaseAllocator& allocator);
void DestroyAvatarEvalOutput(AvatarEvalOutput* output, memory::RuntimeBaseAllocator& allocator);
bool InitAvatarEvalOutputValues(AvatarEvalOutput& output, const ValueArrayConstant* constant,
                                memory::RuntimeBaseAllocator& allocator);
void ReleaseAvatarEvalOutputValues(AvatarEvalOutput& output, memory::RuntimeBaseAllocator& allocator);

ClipMotionOutput* CreateMotionResult(memory::RuntimeBaseAllocator& allocator);
void DestroyMotionResult(ClipMotionOutput* motion, memory::RuntimeBaseAllocator& allocator);
HumanPose* CreateHumanPose(memory::RuntimeBaseAllocator& allocator);
void DestroyHumanPose(HumanPose* pose, memory::RuntimeBaseAllocator& allocator);

// With withHumanPose a human pose, and a base human pose too unless bit 0 of flags is set.
ClipEvalResult* CreateClipEvalResult(const ValueArrayConstant* constant, bool withHumanPose, uint32_t flags,
                                     memory::RuntimeBaseAllocator& allocator);
void DestroyClipEvalResult(ClipEvalResult* result, memory::RuntimeBaseAllocator& allocator);
void ResetClipEvalResult(ClipEvalResult& result);
void ResetClipEvalHumanPoses(ClipEvalResult& result);
void CopyClipEvalMotion(const ClipEvalResult& from, ClipEvalResult& to, bool masked, const HumanPoseMask& mask);
void CopyClipEvalHumanPoses(const ClipEvalResult& from, ClipEvalResult& to, const HumanPoseMask& mask);
void CopyClipEvalResult(const ClipEvalResult& from, ClipEvalResult& to, bool humanoid, const HumanPoseMask& mask);

// The first evaluation lasts while no time has passed.
void ClearFirstEvaluation(AvatarState& state, float deltaTime);
} // namespace animcore
