/*
 * Counts the calls made to the four humanoid kernels, in one record that the whole process shares.
 * A test clears the record, installs the table of recorders, runs the code that calls the kernels,
 * then reads the counts and the arguments kept. Two recorders also give their caller a known
 * result, a copied pose or a hint position, while the other two only count.
 */
#include "Tests/Runtime/Animation/animcore/HumanoidKernelsRecorder.h"

using namespace animcore;

HumanoidKernelCalls& RecordedHumanoidKernelCalls()
{
    // Built on first use and kept until the program ends, so counts add up across tests until one
    // resets the record.
    static HumanoidKernelCalls calls;
    return calls;
}

namespace
{
// As the real kernel does first: the goal pose starts as the evaluated pose.
void RecordPoseToSkeletonPose(const HumanConstant&, HumanPose& evaluated, const HumanPose* source,
                              const xform& avatarX, HumanPose& goalPose, SkeletonPose&, SkeletonPose&)
{
    HumanoidKernelCalls& calls = RecordedHumanoidKernelCalls();
    ++calls.poseToSkeleton;
    // Only the address is kept, for comparison; the record does not own the pose.
    calls.source = source;
    calls.avatarX = avatarX;
    HumanPoseCopy(goalPose, evaluated, false);
}

void RecordSolveIK(const HumanConstant&, const HumanPose&, SkeletonPose&, SkeletonPose&, SkeletonPose&)
{
    ++RecordedHumanoidKernelCalls().solveIK;
}

// Goal g's hint lies at (g + 1, 0, 0) beyond the root's global position.
float3 RecordGoalHintPosition(const HumanConstant&, const SkeletonPose& global, int32_t goal)
{
    ++RecordedHumanoidKernelCalls().hintPosition;
    return global.m_X[0].t + float3(static_cast<float>(goal + 1), 0.0f, 0.0f);
}

void RecordApplyTwists(const HumanConstant&, SkeletonPose&, SkeletonPose&)
{
    ++RecordedHumanoidKernelCalls().applyTwists;
}
} // namespace

const HumanoidKernelTable& HumanoidKernelRecorders()
{
    // The entries are matched by position, so their order must follow the table's members.
    static const HumanoidKernelTable recorders = {&RecordPoseToSkeletonPose, &RecordSolveIK, &RecordGoalHintPosition,
                                                  &RecordApplyTwists};
    return recorders;
}
