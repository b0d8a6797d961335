#pragma once
// The fixed tables of the human body: bone numbering, parents, masses, the muscles of each body
// bone, the limb goals and the translation DoF bones; and the check that a human constant maps what
// the humanoid solver reads without a presence test.
#include <cstdint>
#include "Runtime/Animation/animcore/AvatarConstant.h"

namespace animcore
{
enum HumanBone
{
    kHips = 0,
    kLeftUpperLeg,
    kRightUpperLeg,
    kLeftLowerLeg,
    kRightLowerLeg,
    kLeftFoot,
    kRightFoot,
    kSpine,
    kChest,
    kUpperChest,
    kNeck,
    kHead,
    kLeftShoulder,
    kRightShoulder,
    kLeftUpperArm,
    kRightUpperArm,
    kLeftLowerArm,
    kRightLowerArm,
    kLeftHand,
    kRightHand,
    kLeftToes,
    kRightToes,
    kLeftEye,
    kRightEye,
    kJaw,
    kLeftThumbProximal = 25, // 15 per hand, finger-major
    kRightThumbProximal = 40
};

struct HumanGoalBones
{
    int32_t goal, top, middle, end;
};

extern const int32_t kHumanBoneParent[kHumanBoneCount];
extern const float kHumanBoneMass[kHumanBodyBoneCount];
// Up to three children per bone 0..17, -1 past the last.
extern const int32_t kHumanBoneChildren[18][3];
// The three muscles of each body bone (-1 = none).
extern const int32_t kHumanBoneMuscles[kHumanBodyBoneCount][3];
extern const HumanGoalBones kHumanGoalBones[4];
extern const int32_t kHumanTDoFBone[21];

// The skeleton node of human bone b, -1 when the avatar lacks it.
inline int32_t HumanBoneNode(const HumanConstant& human, int32_t bone) { return human.m_HumanBoneIndex[bone]; }

// Whether the solver can run on this constant: a human skeleton and default pose of the same
// count, Hips, Spine, Head, the arms, legs, hands and feet mapped to nodes of it, the limbs with
// limit frames, and every other mapped bone inside the skeleton.
bool HumanConstantIsSolvable(const HumanConstant& human);

// The subtree mass of bone and of every body bone below it into out (55 entries); returns out[bone].
float HumanBoneSubtreeMass(int32_t bone, float* out);
} // namespace animcore
