#pragma once
// The relocatable description of an animated character: its skeleton and rest poses, its optional
// humanoid description and the root-motion chain of a generic character.
#include <cstdint>
#include <type_traits>
#include "Runtime/Animation/animcore/AnimcoreMath.h"
#include "Runtime/Animation/animcore/BlobArray.h"
#include "Runtime/Animation/animcore/OffsetPtr.h"
#include "Runtime/Animation/animcore/RuntimeBaseAllocator.h"
#include "Runtime/Animation/animcore/Skeleton.h"
#include "Runtime/Animation/animcore/SkeletonPose.h"
#include "Runtime/Animation/animcore/StaticVectorTransfer.h"

namespace animcore
{
// The humanoid description; the fields here are those the avatar steps read, the rest belongs to
// the humanoid solver.
enum
{
    kHumanBoneCount = 55, // 25 body bones, then 15 finger bones per hand, left hand first
    kHumanBodyBoneCount = 25,
    kHandBoneCount = 15
};

struct HumanConstant
{
    OffsetPtr<Skeleton> m_Skeleton;
    OffsetPtr<SkeletonPose> m_SkeletonPose;
    float m_HumanScale;
    float m_FootSpacing;
    // What the humanoid solver reads on top: the root rotation the body frame is measured
    // against, the skeleton node of every human bone (-1 = absent), the body bones' masses, the
    // hint offset of the knees, the twist shares and limb stretch, and which optional parts exist.
    xform m_RootX;
    int32_t m_HumanBoneIndex[kHumanBoneCount];
    float m_HumanBoneMass[kHumanBodyBoneCount];
    float m_Scale;
    float m_ArmTwist;
    float m_ForeArmTwist;
    float m_UpperLegTwist;
    float m_LegTwist;
    float m_ArmStretch;
    float m_LegStretch;
    bool m_HasLeftHand;
    bool m_HasRightHand;
    bool m_HasTDoF;

    HumanConstant();

    static const char* GetTypeString() { return "HumanConstant"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Skeleton, "m_Skeleton");
        transfer.Transfer(m_SkeletonPose, "m_SkeletonPose");
        transfer.Transfer(m_HumanScale, "m_HumanScale");
        transfer.Transfer(m_FootSpacing, "m_FootSpacing");
        transfer.Transfer(m_RootX, "m_RootX");
        // The memory-image copy carries the inline arrays with the record.
        if constexpr (!std::is_same<TransferFunction, BlobImageWrite>::value)
        {
            TransferStaticVector(transfer, m_HumanBoneIndex, "m_HumanBoneIndex");
            TransferStaticVector(transfer, m_HumanBoneMass, "m_HumanBoneMass");
        }
        transfer.Transfer(m_Scale, "m_Scale");
        transfer.Transfer(m_ArmTwist, "m_ArmTwist");
        transfer.Transfer(m_ForeArmTwist, "m_ForeArmTwist");
        transfer.Transfer(m_UpperLegTwist, "m_UpperLegTwist");
        transfer.Transfer(m_LegTwist, "m_LegTwist");
        transfer.Transfer(m_ArmStretch, "m_ArmStretch");
        transfer.Transfer(m_LegStretch, "m_LegStretch");
        transfer.Transfer(m_HasLeftHand, "m_HasLeftHand");
        transfer.Transfer(m_HasRightHand, "m_HasRightHand");
        transfer.Transfer(m_HasTDoF, "m_HasTDoF");
        transfer.Align();
    }
};

struct AvatarConstant;
bool IsAvatarConstantConsistent(const AvatarConstant& constant);
void ClearAvatarConstant(AvatarConstant& constant);

struct alignas(16) AvatarConstant
{
    OffsetPtr<Skeleton> m_AvatarSkeleton;
    OffsetPtr<SkeletonPose> m_AvatarSkeletonPose;
    OffsetPtr<SkeletonPose> m_RestPose;
    uint32_t m_AuxiliaryCount;
    OffsetPtr<uint32_t> m_AuxiliaryArray;
    OffsetPtr<HumanConstant> m_HumanConstant;
    uint32_t m_HumanNodeToAvatarNodeCount;
    OffsetPtr<int32_t> m_HumanNodeToAvatarNode;
    uint32_t m_AvatarNodeToHumanNodeCount;
    OffsetPtr<int32_t> m_AvatarNodeToHumanNode;
    int32_t m_RootMotionNodeIndex;
    xform m_RootMotionNodeX;
    OffsetPtr<Skeleton> m_RootMotionChain;
    OffsetPtr<SkeletonPose> m_RootMotionChainPose;
    uint32_t m_RootMotionChainToAvatarNodeCount;
    OffsetPtr<int32_t> m_RootMotionChainToAvatarNode;

    static const char* GetTypeString() { return "AvatarConstant"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_AvatarSkeleton, "m_AvatarSkeleton");
        transfer.Transfer(m_AvatarSkeletonPose, "m_AvatarSkeletonPose");
        transfer.Transfer(m_RestPose, "m_RestPose");
        TransferBlobArray(transfer, m_AuxiliaryCount, m_AuxiliaryArray, "m_AuxiliaryArray");
        transfer.Transfer(m_HumanConstant, "m_HumanConstant");
        TransferBlobArray(transfer, m_HumanNodeToAvatarNodeCount, m_HumanNodeToAvatarNode, "m_HumanNodeToAvatarNode");
        TransferBlobArray(transfer, m_AvatarNodeToHumanNodeCount, m_AvatarNodeToHumanNode, "m_AvatarNodeToHumanNode");
        transfer.Transfer(m_RootMotionNodeIndex, "m_RootMotionNodeIndex");
        transfer.Transfer(m_RootMotionNodeX, "m_RootMotionNodeX");
        transfer.Transfer(m_RootMotionChain, "m_RootMotionChain");
        transfer.Transfer(m_RootMotionChainPose, "m_RootMotionChainPose");
        TransferBlobArray(transfer, m_RootMotionChainToAvatarNodeCount, m_RootMotionChainToAvatarNode,
                          "m_RootMotionChainToAvatarNode");
        if constexpr (IsReadingTransfer<TransferFunction>::value)
        {
            if (!IsAvatarConstantConsistent(*this))
                ClearAvatarConstant(*this);
        }
    }
};

// Whether the evaluation steps stay inside the constant's arrays: each pose is empty or has one
// transform per node of its skeleton, each index map is empty or has one entry per node of its
// source skeleton naming -1 or a node of its target skeleton, and the root-motion node is -1 or an
// avatar node.
bool IsAvatarConstantConsistent(const AvatarConstant& constant);
// The empty constant of an animator without avatar: every pointer null, every count 0, root-motion
// node -1. What the pointers held stays with the allocator.
void ClearAvatarConstant(AvatarConstant& constant);

// Older stored avatars named the avatar skeleton and its pose "m_Skeleton" and "m_SkeletonPose";
// registered once at start-up so that converting reads find them.
void RegisterAvatarConstantFieldRenames();

// A humanoid counts as present only with a human skeleton of at least one node.
bool AvatarHasHuman(const AvatarConstant& constant);

// Every pointer may be null. Builds the index maps between the human and avatar skeletons (with a
// humanoid) or from the root-motion chain to the avatar (without one, when rootMotionNodeIndex is
// not -1). Null when the allocator gives no memory.
AvatarConstant* CreateAvatarConstant(Skeleton* avatarSkeleton, SkeletonPose* avatarSkeletonPose,
                                     SkeletonPose* restPose, HumanConstant* human, Skeleton* rootMotionChain,
                                     int32_t rootMotionNodeIndex, const xform& rootMotionNodeX,
                                     memory::RuntimeBaseAllocator& allocator);
// Frees the index arrays creation made, then the constant; what it points at stays.
void DestroyAvatarConstant(AvatarConstant* constant, memory::RuntimeBaseAllocator& allocator);
} // namespace animcore
