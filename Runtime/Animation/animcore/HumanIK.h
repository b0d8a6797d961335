#pragma once
// The humanoid IK pass: look-at (body, head, eyes), limb position goals with stretch and hints, and
// limb rotation goals, bending a humanoid skeleton pose towards a human pose's IK requests.
#include <cstdint>
#include "Runtime/Animation/animcore/AvatarConstant.h"
#include "Runtime/Animation/animcore/HumanoidKernels.h"
#include "Runtime/Animation/animcore/SkeletonPose.h"

namespace animcore
{
// A rotation to apply on the left of the bone's global rotation so that the look point along axis
// of the eye frame turns towards target, scaled by weight.
float4 LookAtRotation(const xform& bone, const float3& eye, const float4& eyeFrame, const float3& axis,
                      const float3& target, float weight);
void LimbStretch(const Skeleton& skeleton, int32_t top, int32_t middle, int32_t end, const float3& target,
                 float amount, SkeletonPose& local, SkeletonPose& global);
void TwoBoneIK(const Skeleton& skeleton, int32_t top, int32_t middle, int32_t end, const float3& goal,
               SkeletonPose& local, SkeletonPose& global, float weight);
void LimbHintRotate(const Skeleton& skeleton, int32_t top, int32_t middle, int32_t end, const float3& hint,
                    SkeletonPose& local, SkeletonPose& global, float weight, float threshold);
void HumanSetGoalRotation(const HumanConstant& human, const float4& rotation, int32_t goal, SkeletonPose& local,
                          SkeletonPose& global, SkeletonPose& scratch);
// (1 - k)^4 through the fast log2 and exp2 approximations.
float FastPow4(float base);
} // namespace animcore
