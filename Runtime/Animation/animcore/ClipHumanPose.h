#pragma once
// A humanoid clip's pose: its curve values read through the channel table into a human pose, with
// loop blending, mirroring and the goals carried into the root's space.
#include "Runtime/Animation/animcore/ClipMotionOutput.h"
#include "Runtime/Animation/animcore/ClipMuscleConstant.h"
#include "Runtime/Animation/animcore/ClipRootMotion.h"

namespace animcore
{
// Writes the root, the goals' transforms, the muscles, finger values and translation DoF only.
void HumanPoseFromValues(const ClipMuscleConstant& constant, const float* values, HumanPose& pose);
void HumanPoseFromStartValues(const ClipMuscleConstant& constant, const ValueDelta* pairs, HumanPose& pose);
// After EvaluateClipRootMotion has written the state's root-local transform.
void EvaluateClipHumanPose(const ClipMuscleConstant& constant, const ClipMotionInput& input, const float* values,
                           const ClipMotionState& state, HumanPose& pose);
} // namespace animcore
