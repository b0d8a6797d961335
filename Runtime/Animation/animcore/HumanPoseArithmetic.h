#pragma once
// Arithmetic on human poses: compose, difference, scale, mirror, the zero-accumulate-fill cycle of
// a weighted mix, and the masked layer operations. Look-at, goal weights and hints, and the hands'
// grab transforms and scalars are never touched. An output may be one of the inputs.
#include "Runtime/Animation/animcore/HumanPose.h"

namespace animcore
{
void HumanPoseCompose(HumanPose& out, const HumanPose& a, const HumanPose& b);
// a relative to b.
void HumanPoseDifference(HumanPose& out, const HumanPose& a, const HumanPose& b);
void HumanPoseScale(HumanPose& out, const HumanPose& a, float weight);
void HumanPoseMirror(HumanPose& pose);
void HumanPoseZero(HumanPose& pose);
void HumanPoseAccumulate(HumanPose& accumulator, const HumanPose& pose, float weight);
void HumanPoseFillIdentity(HumanPose& pose, const float* weightSum);
void HumanPoseApplyMask(HumanPose& pose, const HumanPoseMask& mask);
void HumanPoseBlendMasked(HumanPose& pose, const HumanPose& other, const HumanPoseMask& mask, float weight);
void HumanPoseAddMasked(HumanPose& pose, const HumanPose& other, const HumanPoseMask& mask, float weight);
} // namespace animcore
