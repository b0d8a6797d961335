/*
 * Holds the fixed tables that describe the human skeleton by bone number, together with the
 * defaults and the validity check of a character's bone mapping. The tables depend on each other
 * and on code elsewhere: mirroring, the pose mask and the translation upgrade all assume this slot
 * order. HumanConstantIsSolvable is the gate that lets retargeting index nodes and axes without
 * further checks.
 */
#include "Runtime/Animation/animcore/HumanTraits.h"

namespace animcore
{
// Each parent has a lower number than its child, so a walk in index order meets parents first. The
// plain numbers are finger bones: 26 hangs on 25 and 27 on 26, then bone 28 starts the next finger
// on the hand.
const int32_t kHumanBoneParent[kHumanBoneCount] = {
    -1, kHips, kHips, kLeftUpperLeg, kRightUpperLeg, kLeftLowerLeg, kRightLowerLeg, kHips, kSpine, kChest,
    kUpperChest, kNeck, kUpperChest, kUpperChest, kLeftShoulder, kRightShoulder, kLeftUpperArm, kRightUpperArm,
    kLeftLowerArm, kRightLowerArm, kLeftFoot, kRightFoot, kHead, kHead, kHead,
    // left fingers: proximal on the hand, then each phalange on the previous one
    kLeftHand, 25, 26, kLeftHand, 28, 29, kLeftHand, 31, 32, kLeftHand, 34, 35, kLeftHand, 37, 38,
    kRightHand, 40, 41, kRightHand, 43, 44, kRightHand, 46, 47, kRightHand, 49, 50, kRightHand, 52, 53};

// Indexed by body bone; eyes and jaw weigh nothing and fingers have no entry. The values add up to
// 82.5.
const float kHumanBoneMass[kHumanBodyBoneCount] = {12.0f, 10.0f, 10.0f, 4.0f, 4.0f, 0.8f, 0.8f, 2.5f, 12.0f,
                                                   12.0f, 1.0f,  4.0f,  0.5f, 0.5f, 2.0f, 2.0f, 1.5f, 1.5f,
                                                   0.5f,  0.5f,  0.2f,  0.2f, 0.0f, 0.0f, 0.0f};

// The rows stop at kRightLowerArm, so later bones must not be looked up here. An entry of -1 is an
// unused place.
const int32_t kHumanBoneChildren[18][3] = {
    {kLeftUpperLeg, kRightUpperLeg, kSpine}, {kLeftLowerLeg, -1, -1}, {kRightLowerLeg, -1, -1},
    {kLeftFoot, -1, -1}, {kRightFoot, -1, -1}, {kLeftToes, -1, -1}, {kRightToes, -1, -1}, {kChest, -1, -1},
    {kUpperChest, -1, -1}, {kNeck, kLeftShoulder, kRightShoulder}, {kHead, -1, -1}, {kLeftEye, kRightEye, kJaw},
    {kLeftUpperArm, -1, -1}, {kRightUpperArm, -1, -1}, {kLeftLowerArm, -1, -1}, {kRightLowerArm, -1, -1},
    {kLeftHand, -1, -1}, {kRightHand, -1, -1}};

// Each of the 55 muscles appears exactly once, and -1 marks a column without a muscle. A right leg
// muscle is its left twin plus 8, a right arm muscle plus 9, which HumanPoseMirror depends on.
const int32_t kHumanBoneMuscles[kHumanBodyBoneCount][3] = {
    {-1, -1, -1}, {21, 22, 23}, {29, 30, 31}, {24, -1, 25}, {32, -1, 33}, {26, 27, -1}, {34, 35, -1},
    {0, 1, 2},    {3, 4, 5},    {6, 7, 8},    {9, 10, 11},  {12, 13, 14}, {37, 38, -1}, {46, 47, -1},
    {39, 40, 41}, {48, 49, 50}, {42, -1, 43}, {51, -1, 52}, {44, 45, -1}, {53, 54, -1}, {28, -1, -1},
    {36, -1, -1}, {15, 16, -1}, {17, 18, -1}, {19, 20, -1}};

// Rows follow the goal order of HumanPose; after the goal's own bone comes the limb from its top
// to its end.
const HumanGoalBones kHumanGoalBones[4] = {{kLeftFoot, kLeftUpperLeg, kLeftLowerLeg, kLeftFoot},
                                           {kRightFoot, kRightUpperLeg, kRightLowerLeg, kRightFoot},
                                           {kLeftHand, kLeftUpperArm, kLeftLowerArm, kLeftHand},
                                           {kRightHand, kRightUpperArm, kRightLowerArm, kRightHand}};

// Slot i here is also m_TDoFArray[i] and mask bit 62 + i. The hips are absent, so every listed
// bone has a human parent.
const int32_t kHumanTDoFBone[21] = {kSpine,         kChest,        kUpperChest,   kNeck,         kHead,
                                    kLeftUpperLeg,  kLeftLowerLeg, kLeftFoot,     kLeftToes,     kRightUpperLeg,
                                    kRightLowerLeg, kRightFoot,    kRightToes,    kLeftShoulder, kLeftUpperArm,
                                    kLeftLowerArm,  kLeftHand,     kRightShoulder, kRightUpperArm, kRightLowerArm,
                                    kRightHand};

HumanConstant::HumanConstant()
    : m_HumanScale(1.0f), m_FootSpacing(0.0f), m_RootX(XformIdentity()), m_Scale(1.0f), m_ArmTwist(0.5f),
      m_ForeArmTwist(0.5f), m_UpperLegTwist(0.5f), m_LegTwist(0.5f), m_ArmStretch(0.05f), m_LegStretch(0.05f),
      m_HasLeftHand(false), m_HasRightHand(false), m_HasTDoF(false)
{
    // An index of -1 means unmapped, so a new constant fails HumanConstantIsSolvable until the
    // bones are assigned.
    for (int32_t& index : m_HumanBoneIndex)
        index = -1;
    for (int i = 0; i < kHumanBodyBoneCount; ++i)
        m_HumanBoneMass[i] = kHumanBoneMass[i];
}

// Chest, upper chest, neck, shoulders, toes, eyes, jaw and fingers may be unmapped; hips, spine,
// head and the twelve limb bones may not.
bool HumanConstantIsSolvable(const HumanConstant& human)
{
    const Skeleton* skeleton = human.m_Skeleton.Get();
    const SkeletonPose* pose = human.m_SkeletonPose.Get();
    // The default pose is indexed by skeleton node, so both counts must agree.
    if (skeleton == nullptr || pose == nullptr || skeleton->m_Count == 0 || pose->m_Count != skeleton->m_Count)
        return false;
    const int32_t count = static_cast<int32_t>(skeleton->m_Count);
    // Every index is range-checked before the later loops use it on m_Node: with 20 nodes, -1 and
    // 19 pass while 20 and -2 fail.
    for (int32_t bone = 0; bone < kHumanBoneCount; ++bone)
    {
        const int32_t node = human.m_HumanBoneIndex[bone];
        if (node < -1 || node >= count)
            return false;
    }
    static const int32_t kRequired[] = {kHips, kSpine, kHead};
    for (int32_t bone : kRequired)
        if (human.m_HumanBoneIndex[bone] < 0)
            return false;
    static const int32_t kLimbs[] = {kLeftUpperLeg, kRightUpperLeg, kLeftLowerLeg, kRightLowerLeg,
                                     kLeftFoot,     kRightFoot,     kLeftUpperArm, kRightUpperArm,
                                     kLeftLowerArm, kRightLowerArm, kLeftHand,     kRightHand};
    for (int32_t bone : kLimbs)
    {
        const int32_t node = human.m_HumanBoneIndex[bone];
        if (node < 0)
            return false;
        // Limb bones need valid axes because FootLength, for one, reads them unchecked.
        const int32_t axes = skeleton->m_Node[node].m_AxesId;
        if (axes < 0 || axes >= static_cast<int32_t>(skeleton->m_AxesCount))
            return false;
    }
    // The twist and IK chains write a limb bone's parent node.
    for (int32_t bone : kLimbs)
        if (skeleton->m_Node[human.m_HumanBoneIndex[bone]].m_ParentId < 0)
            return false;
    return true;
}

// Writes the totals of the bone and all its descendants into out, which is indexed by bone and
// needs room for the 25 body bones. From the left upper leg: 10 + 4 + 0.8 + 0.2 = 15. The bone
// must be a body bone, as fingers have no mass entry.
float HumanBoneSubtreeMass(int32_t bone, float* out)
{
    out[bone] = kHumanBoneMass[bone];
    // Hands, toes, eyes and jaw have no row in kHumanBoneChildren, so the recursion ends there.
    if (bone <= kRightLowerArm)
        for (int32_t child : kHumanBoneChildren[bone])
            if (child >= 0)
                out[bone] += HumanBoneSubtreeMass(child, out);
    return out[bone];
}
} // namespace animcore
