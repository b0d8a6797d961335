#pragma once
#include <cstdint>
#include "Runtime/Animation/animcore/HumanoidKernels.h"

// The humanoid kernels belong to the humanoid solver; this test program defines them as recorders,
// so that the avatar steps' humanoid paths show which kernel they hand what.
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
