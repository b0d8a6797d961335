#pragma once
// Retargeting: an evaluated human pose (muscles, finger and translation values, body root and goals
// in normalised human space) becomes the local transforms of the character's human skeleton.
#include "Runtime/Animation/animcore/AvatarConstant.h"
#include "Runtime/Animation/animcore/HumanPose.h"
#include "Runtime/Animation/animcore/HumanoidKernels.h"
#include "Runtime/Animation/animcore/SkeletonPose.h"

namespace animcore
{
// The 21 translation values added to the bones' local translations, along the parent bones' frames.
void HumanApplyTDoF(const HumanConstant& human, const HumanPose& pose, const SkeletonPose& defaultPose,
                    SkeletonPose& local, SkeletonPose& global);
} // namespace animcore
