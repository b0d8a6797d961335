#pragma once
// Between a human pose and a humanoid skeleton pose: the body frame of a posed skeleton (the
// mass-weighted centre of the body bones and the body's orientation), the folding of muscles of
// bones the avatar lacks, the muscles set as bone rotations, and the goals' hint positions.
#include <cstdint>
#include "Runtime/Animation/animcore/AvatarConstant.h"
#include "Runtime/Animation/animcore/HumanPose.h"
#include "Runtime/Animation/animcore/SkeletonPose.h"

namespace animcore
{
// From a global pose of the human skeleton.
xform HumanComputeBodyX(const HumanConstant& human, const SkeletonPose& global);
float3 HumanBoneCenter(const HumanConstant& human, const SkeletonPose& global, int32_t bone);
float4 HumanBodyOrientation(const HumanConstant& human, const SkeletonPose& global);
void HumanFoldMissingBoneMuscles(const HumanConstant& human, HumanPose& pose);
void HumanSetBoneMuscles(const HumanConstant& human, const HumanPose& pose, SkeletonPose& local, int32_t bone);
void HumanPoseMusclesToSkeleton(const HumanConstant& human, const HumanPose& pose, SkeletonPose& local);
// The elbow for the hands, a point behind the knee for the feet; zero for a constant the solver
// cannot run on.
float3 HumanGoalHintPosition(const HumanConstant& human, const SkeletonPose& global, int32_t goal);
float4 HumanGoalAxisRotation(int32_t goal);
} // namespace animcore
