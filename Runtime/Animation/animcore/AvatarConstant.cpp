/*
 * Assembles, checks, empties and frees the constant that describes a character. Creation stores
 * the given skeletons and poses as they are and allocates just the index maps between skeletons,
 * so destruction frees those maps and the constant alone. A constant that arrives through a
 * reading transfer goes through the consistency check instead, and is emptied when it fails, so
 * evaluation can index poses and maps without checking bounds again.
 */
#include "Runtime/Animation/animcore/AvatarConstant.h"
#include <cstring>
#include <new>
#include "Runtime/Serialize/TransferFunctions/ConvertingReadTransfer.h"

namespace animcore
{
namespace
{
// Returns null both for a count of 0 and for a failed allocation; callers treat the two alike and
// leave the map empty.
int32_t* NewIndexArray(uint32_t count, memory::RuntimeBaseAllocator& allocator)
{
    if (count == 0)
        return nullptr;
    int32_t* array = static_cast<int32_t*>(allocator.Allocate(static_cast<size_t>(count) * sizeof(int32_t), 4));
    if (array != nullptr)
        std::memset(array, 0, static_cast<size_t>(count) * sizeof(int32_t));
    return array;
}

void FreeIndexArray(const OffsetPtr<int32_t>& array, memory::RuntimeBaseAllocator& allocator)
{
    if (!array.IsNull())
        allocator.Deallocate(array.Get());
}
} // namespace

namespace
{
// A missing skeleton counts as one with no nodes, so poses and maps that belong to it pass the
// checks only when they are empty too.
uint32_t NodeCount(const Skeleton* skeleton)
{
    return skeleton != nullptr ? skeleton->m_Count : 0;
}

// A pose may be absent or empty, but one that has transforms must match the skeleton exactly; a
// pose that is merely longer is refused as well.
bool PoseFits(const SkeletonPose* pose, uint32_t nodeCount)
{
    return pose == nullptr || pose->m_Count == 0 || (pose->m_Count == nodeCount && !pose->m_X.IsNull());
}

// The source skeleton gives the required length and the target skeleton bounds the entries. With 2
// source and 3 target nodes, {2, -1} passes, while {3, 0} fails on its first entry and {0} fails
// on its length.
bool MapFits(uint32_t count, const OffsetPtr<int32_t>& map, uint32_t sourceCount, uint32_t targetCount)
{
    if (count == 0)
        return true;
    if (count != sourceCount || map.IsNull())
        return false;
    // The count is widened to 64 bits for the comparison: against an unsigned 32-bit value, -1
    // would turn into 4294967295 and every unmapped node would be rejected.
    for (uint32_t i = 0; i < count; ++i)
        if (map[i] < -1 || map[i] >= static_cast<int64_t>(targetCount))
            return false;
    return true;
}
} // namespace

bool IsAvatarConstantConsistent(const AvatarConstant& constant)
{
    const uint32_t avatarCount = NodeCount(constant.m_AvatarSkeleton.Get());
    const HumanConstant* human = constant.m_HumanConstant.Get();
    const uint32_t humanCount = human != nullptr ? NodeCount(human->m_Skeleton.Get()) : 0;
    const uint32_t chainCount = NodeCount(constant.m_RootMotionChain.Get());
    // Both human maps are checked with source and target swapped. The last two terms bound the
    // root-motion node; without avatar nodes the only index that passes is -1.
    return PoseFits(constant.m_AvatarSkeletonPose.Get(), avatarCount) &&
           PoseFits(constant.m_RestPose.Get(), avatarCount) &&
           (human == nullptr || PoseFits(human->m_SkeletonPose.Get(), humanCount)) &&
           PoseFits(constant.m_RootMotionChainPose.Get(), chainCount) &&
           MapFits(constant.m_HumanNodeToAvatarNodeCount, constant.m_HumanNodeToAvatarNode, humanCount, avatarCount) &&
           MapFits(constant.m_AvatarNodeToHumanNodeCount, constant.m_AvatarNodeToHumanNode, avatarCount, humanCount) &&
           MapFits(constant.m_RootMotionChainToAvatarNodeCount, constant.m_RootMotionChainToAvatarNode, chainCount,
                   avatarCount) &&
           constant.m_RootMotionNodeIndex >= -1 &&
           constant.m_RootMotionNodeIndex < static_cast<int64_t>(avatarCount);
}

// Each count is reset together with its array, so the result passes IsAvatarConstantConsistent.
// Nothing is freed here.
void ClearAvatarConstant(AvatarConstant& constant)
{
    constant.m_AvatarSkeleton.Set(nullptr);
    constant.m_AvatarSkeletonPose.Set(nullptr);
    constant.m_RestPose.Set(nullptr);
    constant.m_AuxiliaryCount = 0;
    constant.m_AuxiliaryArray.Set(nullptr);
    constant.m_HumanConstant.Set(nullptr);
    constant.m_HumanNodeToAvatarNodeCount = 0;
    constant.m_HumanNodeToAvatarNode.Set(nullptr);
    constant.m_AvatarNodeToHumanNodeCount = 0;
    constant.m_AvatarNodeToHumanNode.Set(nullptr);
    // Zero would name the first avatar node, which an empty skeleton does not have.
    constant.m_RootMotionNodeIndex = -1;
    constant.m_RootMotionNodeX = XformIdentity();
    constant.m_RootMotionChain.Set(nullptr);
    constant.m_RootMotionChainPose.Set(nullptr);
    constant.m_RootMotionChainToAvatarNodeCount = 0;
    constant.m_RootMotionChainToAvatarNode.Set(nullptr);
}

bool AvatarHasHuman(const AvatarConstant& constant)
{
    const HumanConstant* human = constant.m_HumanConstant.Get();
    return human != nullptr && !human->m_Skeleton.IsNull() && human->m_Skeleton->m_Count > 0;
}

// Null is returned only when the constant itself cannot be allocated. If an index array cannot be,
// its map stays null with count 0, a state the consistency check accepts.
AvatarConstant* CreateAvatarConstant(Skeleton* avatarSkeleton, SkeletonPose* avatarSkeletonPose,
                                     SkeletonPose* restPose, HumanConstant* human, Skeleton* rootMotionChain,
                                     int32_t rootMotionNodeIndex, const xform& rootMotionNodeX,
                                     memory::RuntimeBaseAllocator& allocator)
{
    void* storage = allocator.Allocate(sizeof(AvatarConstant), 16);
    if (storage == nullptr)
        return nullptr;
    std::memset(storage, 0, sizeof(AvatarConstant));
    AvatarConstant* constant = new (storage) AvatarConstant();
    constant->m_AvatarSkeleton.Set(avatarSkeleton);
    constant->m_AvatarSkeletonPose.Set(avatarSkeletonPose);
    constant->m_RestPose.Set(restPose);
    constant->m_HumanConstant.Set(human);
    constant->m_RootMotionChain.Set(rootMotionChain);
    constant->m_RootMotionNodeIndex = rootMotionNodeIndex;
    constant->m_RootMotionNodeX = rootMotionNodeX;

    const Skeleton* humanSkeleton = human != nullptr ? human->m_Skeleton.Get() : nullptr;
    // A human constant without a skeleton gets no maps at all: it fails this test, and the
    // root-motion branch requires that there is no human constant.
    if (human != nullptr && humanSkeleton != nullptr && avatarSkeleton != nullptr)
    {
        if (int32_t* humanToAvatar = NewIndexArray(humanSkeleton->m_Count, allocator))
        {
            SkeletonBuildIndexMap(humanToAvatar, *humanSkeleton, *avatarSkeleton);
            constant->m_HumanNodeToAvatarNode.Set(humanToAvatar);
            // Pointer and count are set together and only after the map is filled, because a count
            // without an array would fail MapFits.
            constant->m_HumanNodeToAvatarNodeCount = humanSkeleton->m_Count;
            if (int32_t* avatarToHuman = NewIndexArray(avatarSkeleton->m_Count, allocator))
            {
                // The inverse is derived from the forward map, so that one has to be complete
                // first.
                InvertIndexMap(avatarToHuman, humanToAvatar, *humanSkeleton, *avatarSkeleton);
                constant->m_AvatarNodeToHumanNode.Set(avatarToHuman);
                constant->m_AvatarNodeToHumanNodeCount = avatarSkeleton->m_Count;
            }
        }
    }
    else if (human == nullptr && rootMotionNodeIndex != -1 && rootMotionChain != nullptr && avatarSkeleton != nullptr)
    {
        // The chain map is needed only when a root-motion node was named; otherwise the map stays
        // empty even if a chain was passed.
        if (int32_t* chainToAvatar = NewIndexArray(rootMotionChain->m_Count, allocator))
        {
            SkeletonBuildIndexMap(chainToAvatar, *rootMotionChain, *avatarSkeleton);
            constant->m_RootMotionChainToAvatarNode.Set(chainToAvatar);
            constant->m_RootMotionChainToAvatarNodeCount = rootMotionChain->m_Count;
        }
    }
    return constant;
}

void RegisterAvatarConstantFieldRenames()
{
    // The type name has to match GetTypeString and the last argument the name used in Transfer, so
    // renaming either there means changing it here.
    RegisterFieldRename("AvatarConstant", "m_Skeleton", "m_AvatarSkeleton");
    RegisterFieldRename("AvatarConstant", "m_SkeletonPose", "m_AvatarSkeletonPose");
}

void DestroyAvatarConstant(AvatarConstant* constant, memory::RuntimeBaseAllocator& allocator)
{
    if (constant == nullptr)
        return;
    // The maps go before the constant because the pointers to them are stored inside it.
    FreeIndexArray(constant->m_HumanNodeToAvatarNode, allocator);
    FreeIndexArray(constant->m_AvatarNodeToHumanNode, allocator);
    FreeIndexArray(constant->m_RootMotionChainToAvatarNode, allocator);
    allocator.Deallocate(constant);
}
} // namespace animcore
