#pragma once
// A humanoid bone's limit frame turns up to three normalised values (about -1..1) into a local
// rotation and back; built on it: keeping a bone's axis while its twist changes, sharing a limb
// bone's twist with its child, and moving an end bone's twist onto its middle bone.
#include <cstdint>
#include "Runtime/Animation/animcore/AvatarConstant.h"
#include "Runtime/Animation/animcore/SkeletonPose.h"

namespace animcore
{
enum SkeletonAxesType
{
    kAxesTangents = 0,     // per-component half-angle tangents
    kAxesSwingTwist = 1,   // swing after twist
    kAxesTwistSwing = 2,   // twist after swing
    kAxesEuler = 3         // Euler angles, x first
};

// The limit-space rotation of local rotation q, and back.
float4 AxesToLimitSpace(const SkeletonAxes& axes, const float4& q);
float4 AxesFromLimitSpace(const SkeletonAxes& axes, const float4& k);

float4 SkeletonGetDoF(const Skeleton& skeleton, const SkeletonPose& local, int32_t node);
void SkeletonSetDoF(const Skeleton& skeleton, SkeletonPose& local, const float4& values, int32_t node);
// Turns *newRotation so the bone points where oldRotation pointed it, keeping its twist; returns it,
// or fallback (leaving it alone) for a node without limit frame.
float4 SkeletonKeepAxis(const Skeleton& skeleton, const float4& oldRotation, float4& newRotation, int32_t node,
                        const float4& fallback);

// Moves (1 - weight) of human bone a's twist into its child b.
void HumanTwistShare(const HumanConstant& human, SkeletonPose& local, SkeletonPose& global, int32_t a, int32_t b,
                     float weight);
// The four twist settings on the eight limb pairs; nothing for a constant the solver cannot run on.
void HumanApplyTwists(const HumanConstant& human, SkeletonPose& pose, SkeletonPose& work);
void HumanEndTwistRelax(const HumanConstant& human, SkeletonPose& local, SkeletonPose& global, int32_t middle,
                        int32_t end, int32_t iterations, float toleranceDegrees);
} // namespace animcore
