#pragma once
#include <cstdint>
#include "Runtime/Animation/animcore/HumanoidKernels.h"

// The humanoid kernels belong to the humanoid solver; the avatar steps' tests put these recorders
// in their place, so that the steps' humanoid paths show which kernel they hand what.
struct HumanoidKernelCalls
{
    int poseToSkeleton = 0;
    const animcore::HumanPose* source = nullptr;
    animcore::xform avatarX = animcore::XformIdentity();
    int solveIK = 0;
    int hintPosition = 0;
    int applyTwists = 0;
};

// Cleared by each test that reads it.
HumanoidKernelCalls& RecordedHumanoidKernelCalls();
// The recorders, for animcore::SetHumanoidKernels.
const animcore::HumanoidKernelTable& HumanoidKernelRecorders();
