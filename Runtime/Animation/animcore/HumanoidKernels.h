#pragma once
// The humanoid kernels the avatar steps hand a pose to. They belong to the humanoid solver, which
// defines them; the avatar steps only call them, through a table, and only for a constant with a
// humanoid.
#include <cstdint>
#include "Runtime/Animation/animcore/AnimcoreMath.h"
#include "Runtime/Animation/animcore/HumanPose.h"
#include "Runtime/Animation/animcore/SkeletonPose.h"

namespace animcore
{
struct HumanConstant;

// Copies evaluated into goalPose with its root and goals expressed for avatarX and the humanoid's
// scale (source, when given, is the unretargeted pose), and writes the muscle values as the local
// and global transforms of the human skeleton.
void HumanPoseToSkeletonPose(const HumanConstant& human, HumanPose& evaluated, const HumanPose* source,
                             const xform& avatarX, HumanPose& goalPose, SkeletonPose& local, SkeletonPose& global);
// Applies the goals and look-at of goalPose to the human skeleton poses.
void HumanSolveIK(const HumanConstant& human, const HumanPose& goalPose, SkeletonPose& local, SkeletonPose& global,
                  SkeletonPose& work);
// The hint position for goal 0..3 from the global human skeleton pose.
float3 HumanGoalHintPosition(const HumanConstant& human, const SkeletonPose& global, int32_t goal);
// The adjustment pass over the limbs' twist bones of pose, before it is copied to the avatar.
void HumanApplyTwists(const HumanConstant& human, SkeletonPose& pose, SkeletonPose& work);

// What the avatar steps call in place of the kernels above; a test can put recorders there.
struct HumanoidKernelTable
{
    decltype(&HumanPoseToSkeletonPose) poseToSkeletonPose;
    decltype(&HumanSolveIK) solveIK;
    decltype(&HumanGoalHintPosition) goalHintPosition;
    decltype(&HumanApplyTwists) applyTwists;
};
// Null puts the solver's own kernels back. Only while no evaluation runs.
void SetHumanoidKernels(const HumanoidKernelTable* kernels);
} // namespace animcore
