/*
 * Resets, copies and mask-filters whole pose records, and converts translation values stored in an
 * older order. The two resets differ in reach: HumanPoseReset clears the complete record, while
 * HumanPoseResetValues spares goal weights, hints and the hands' extra fields. A caller holding a
 * mask can use HumanPoseCopyMasked throughout, as it hands the full mask on to the plain copy.
 * Neither copy writes the hands' grab transforms or scalars, so a destination keeps its own.
 */
#include "Runtime/Animation/animcore/HumanPose.h"

namespace animcore
{
namespace
{
void ResetGoal(HumanGoal& goal)
{
    goal.m_X = XformIdentity();
    goal.m_WeightT = 0.0f;
    goal.m_WeightR = 0.0f;
    goal.m_HintT = float3(0.0f, 0.0f, 0.0f);
    goal.m_HintWeightT = 0.0f;
}

void CopyFingers(HandPose& destination, const HandPose& source)
{
    for (int i = 0; i < kHandDoFCount; ++i)
        destination.m_DoFArray[i] = source.m_DoFArray[i];
}

void CopyValues(HumanPose& destination, const HumanPose& source)
{
    for (int i = 0; i < kHumanMuscleCount; ++i)
        destination.m_DoFArray[i] = source.m_DoFArray[i];
    CopyFingers(destination.m_LeftHandPose, source.m_LeftHandPose);
    CopyFingers(destination.m_RightHandPose, source.m_RightHandPose);
    for (int i = 0; i < kHumanTDoFCount; ++i)
        destination.m_TDoFArray[i] = source.m_TDoFArray[i];
}
} // namespace

void HandPoseReset(HandPose& hand)
{
    hand.m_GrabX = XformIdentity();
    for (float& v : hand.m_DoFArray)
        v = 0.0f;
    hand.m_Override = 0.0f;
    hand.m_CloseOpen = 0.0f;
    hand.m_InOut = 0.0f;
    hand.m_Grab = 0.0f;
}

HumanPose& HumanPoseReset(HumanPose& pose)
{
    pose.m_RootX = XformIdentity();
    pose.m_LookAtPosition = float3(0.0f, 0.0f, 0.0f);
    pose.m_LookAtWeight = float4(0.0f, 0.0f, 0.0f, 0.0f);
    for (HumanGoal& goal : pose.m_GoalArray)
        ResetGoal(goal);
    HandPoseReset(pose.m_LeftHandPose);
    HandPoseReset(pose.m_RightHandPose);
    for (float& v : pose.m_DoFArray)
        v = 0.0f;
    for (float3& v : pose.m_TDoFArray)
        v = float3(0.0f, 0.0f, 0.0f);
    return pose;
}

// Goal weights, hints, grab transforms and hand scalars survive this call, so it cannot stand in
// for HumanPoseReset on a record that was never initialised.
void HumanPoseResetValues(HumanPose& pose)
{
    pose.m_RootX = XformIdentity();
    pose.m_LookAtPosition = float3(0.0f, 0.0f, 0.0f);
    pose.m_LookAtWeight = float4(0.0f, 0.0f, 0.0f, 0.0f);
    for (HumanGoal& goal : pose.m_GoalArray)
        goal.m_X = XformIdentity();
    for (float& v : pose.m_DoFArray)
        v = 0.0f;
    for (float& v : pose.m_LeftHandPose.m_DoFArray)
        v = 0.0f;
    for (float& v : pose.m_RightHandPose.m_DoFArray)
        v = 0.0f;
    for (float3& v : pose.m_TDoFArray)
        v = float3(0.0f, 0.0f, 0.0f);
}

// With skipRootAndGoals set, destination keeps its own root, look-at and goals.
// HumanPoseToSkeletonPose relies on that to keep a root and goals it has already scaled.
void HumanPoseCopy(HumanPose& destination, const HumanPose& source, bool skipRootAndGoals)
{
    if (!skipRootAndGoals)
    {
        destination.m_RootX = source.m_RootX;
        destination.m_LookAtPosition = source.m_LookAtPosition;
        destination.m_LookAtWeight = source.m_LookAtWeight;
        for (int g = 0; g < kHumanGoalCount; ++g)
            destination.m_GoalArray[g] = source.m_GoalArray[g];
    }
    CopyValues(destination, source);
}

// The comparison is exact: a mask with an extra bit above 82 is not full, although it selects
// every part.
bool HumanPoseMaskIsFull(const HumanPoseMask& mask)
{
    return mask.word0 == 0xFFFFFFFFu && mask.word1 == 0xFFFFFFFFu && mask.word2 == kHumanPoseMaskFullWord2;
}

void HumanPoseCopyMasked(HumanPose& destination, const HumanPose& source, const HumanPoseMask& mask)
{
    // Only the exact full mask takes the plain copy; any stray bit means a layer's mask, which never
    // carries look-at or goal weights across.
    if (HumanPoseMaskIsFull(mask))
    {
        HumanPoseCopy(destination, source, false);
        return;
    }
    // Parts outside the mask are overwritten with zero or identity, not left as they were;
    // ForEachMasked in the arithmetic code does the opposite.
    for (int i = 0; i < kHumanMuscleCount; ++i)
        destination.m_DoFArray[i] = mask.Test(kMaskDoFStartIndex + i) ? source.m_DoFArray[i] : 0.0f;
    const bool left = mask.Test(kMaskLeftHand), right = mask.Test(kMaskRightHand);
    for (int i = 0; i < kHandDoFCount; ++i)
    {
        destination.m_LeftHandPose.m_DoFArray[i] = left ? source.m_LeftHandPose.m_DoFArray[i] : 0.0f;
        destination.m_RightHandPose.m_DoFArray[i] = right ? source.m_RightHandPose.m_DoFArray[i] : 0.0f;
    }
    for (int g = 0; g < kHumanGoalCount; ++g)
        destination.m_GoalArray[g].m_X = mask.Test(kMaskGoalStartIndex + g) ? source.m_GoalArray[g].m_X : XformIdentity();
    destination.m_RootX = mask.Test(kMaskRootIndex) ? source.m_RootX : XformIdentity();
    for (int t = 0; t < kHumanTDoFCount; ++t)
        destination.m_TDoFArray[t] =
            mask.Test(kMaskTDoFStartIndex + t) ? source.m_TDoFArray[t] : float3(0.0f, 0.0f, 0.0f);
}

HumanPoseMask HumanPoseMaskFull()
{
    return HumanPoseMask{0xFFFFFFFFu, 0xFFFFFFFFu, kHumanPoseMaskFullWord2};
}

bool HumanPoseMaskLeftFoot(const HumanPoseMask& mask)
{
    return mask.Test(kMaskGoalStartIndex + 0);
}

bool HumanPoseMaskRightFoot(const HumanPoseMask& mask)
{
    return mask.Test(kMaskGoalStartIndex + 1);
}

void HumanPoseUpgradeTDoF(HumanPose& pose, size_t storedCount)
{
    // More than 20 stored values means the current 21-slot order, so nothing may move.
    if (storedCount > 20)
        return;
    // Clearing has to come before the moves. With 8 stored values, slots 8 to 20 become zero and
    // then 17, 13 and 9 are filled from 7, 6 and 5; clearing afterwards would wipe them.
    for (size_t i = storedCount; i < kHumanTDoFCount; ++i)
        pose.m_TDoFArray[i] = float3(0.0f, 0.0f, 0.0f);
    pose.m_TDoFArray[17] = pose.m_TDoFArray[7];
    pose.m_TDoFArray[13] = pose.m_TDoFArray[6];
    // Slot 5 is both a source and a target, so slot 9 must take its value before slot 4 is copied
    // over it.
    pose.m_TDoFArray[9] = pose.m_TDoFArray[5];
    pose.m_TDoFArray[5] = pose.m_TDoFArray[4];
}
} // namespace animcore
