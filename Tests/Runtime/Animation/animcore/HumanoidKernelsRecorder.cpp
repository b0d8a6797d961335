#include "Tests/Runtime/Animation/animcore/HumanoidKernelsRecorder.h"

HumanoidKernelCalls& RecordedHumanoidKernelCalls()
{
    static HumanoidKernelCalls calls;
    return calls;
}

namespace animcore
{
// As the real kernel does first: the goal pose starts as the evaluated pose.
void HumanPoseToSkeletonPose(const HumanConstant&, HumanPose& evaluated, const HumanPose* source,
                             const xform& avatarX, HumanPose& goalPose, SkeletonPose&, SkeletonPose&)
{
    HumanoidKernelCalls& calls = RecordedHumanoidKernelCalls();
    ++calls.poseToSkeleton;
    calls.source = source;
    calls.avatarX = avatarX;
    HumanPoseCopy(goalPose, evaluated, false);
}

void HumanSolveIK(const HumanConstant&, const HumanPose&, SkeletonPose&, SkeletonPose&, SkeletonPose&)
{
    ++RecordedHumanoidKernelCalls().solveIK;
}

// Goal g's hint lies at (g + 1, 0, 0) beyond the root's global position.
float3 HumanGoalHintPosition(const HumanConstant&, const SkeletonPose& global, int32_t goal)
{
    ++RecordedHumanoidKernelCalls().hintPosition;
    return global.m_X[0].t + float3(static_cast<float>(goal + 1), 0.0f, 0.0f);
}

void HumanApplyTwists(const HumanConstant&, SkeletonPose&, SkeletonPose&)
{
    ++RecordedHumanoidKernelCalls().applyTwists;
}
} // namespace animcore
