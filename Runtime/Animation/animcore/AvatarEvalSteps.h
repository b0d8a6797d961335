#pragma once
// The avatar-level evaluation steps the Animator runs once per evaluation, between the controller's
// value arrays and the pose kernels: values to and from skeleton poses, the root-motion chain of a
// generic character, root-motion integration with the feet-pivot correction, foot stabilisation,
// and the inverse-kinematics preparation and avatar copy of a humanoid.
#include <cstdint>
#include "Runtime/Animation/animcore/AvatarConstant.h"
#include "Runtime/Animation/animcore/AvatarEvalRecords.h"
#include "Runtime/Animation/animcore/SkeletonPose.h"
#include "Runtime/Animation/animcore/ValueArray.h"

namespace animcore
{
// Per avatar node: the value-array entries of its position, rotation and scale, -1 for none.
struct AvatarNodeBinding
{
    int32_t positionIndex;
    int32_t rotationIndex;
    int32_t scaleIndex;
};

// Nodes the human skeleton drives (avatarToHuman not -1) and, with skipRoot, node 0 are left alone;
// every other component comes from its value or else from the default pose.
void ValuesToSkeletonPose(const Skeleton& skeleton, const SkeletonPose& defaultPose, const ValueArray& values,
                          const AvatarNodeBinding* bindings, SkeletonPose& pose, const int32_t* avatarToHuman,
                          bool skipRoot);
void SkeletonPoseToValues(const Skeleton& skeleton, const SkeletonPose& pose, const AvatarNodeBinding* bindings,
                          ValueArray& values);
// Re-expresses the root-motion node of a generic character relative to rootX over the rest pose
// of the chain between them; work and global are poses of the chain.
void RebaseRootMotionChain(const AvatarConstant& constant, const AvatarNodeBinding* bindings, const xform& rootX,
                           ValueArray& values, SkeletonPose& work, SkeletonPose& global);
void PredictAvatarX(const AvatarConstant& constant, const AvatarEvalInput& input, AvatarState& state,
                    AvatarScratch& scratch, AvatarEvalOutput& output);
void IntegrateRootMotion(const AvatarConstant& constant, const AvatarEvalInput& input, AvatarEvalOutput& output,
                         AvatarState& state, AvatarScratch& scratch);
void RetargetAndStabilizeFeet(const AvatarConstant& constant, const AvatarEvalInput& input, AvatarEvalOutput& output,
                              AvatarState& state, AvatarScratch& scratch, bool useSourcePose);
void PrepareIK(const AvatarConstant& constant, AvatarEvalOutput& output, AvatarState& state, AvatarScratch& scratch,
               bool ikHints);
void RetargetToAvatarSkeleton(const AvatarConstant& constant, AvatarEvalOutput& output, AvatarState& state,
                              AvatarScratch& scratch);

// Moves the stored foot toward its goal no faster than the avatar's own motion allows (plus the
// clip's bias), then offsets the goal sideways by the foot spacing. left picks goal 0 and the left
// biases, otherwise goal 1 and the right ones.
void StabilizeFoot(const AvatarConstant& constant, const AvatarEvalInput& input, const AvatarEvalOutput& output,
                   AvatarState& state, const AvatarScratch& scratch, bool left);
} // namespace animcore
