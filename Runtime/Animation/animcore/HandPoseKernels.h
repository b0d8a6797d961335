#pragma once
// The hand's vocabulary, its default pose, and its 20 finger values applied to the 15 finger bones
// of a skeleton pose (bone b is phalange b % 3 of finger b / 3; value m is muscle m % 4 of finger m / 4).
#include <cstdint>
#include "Runtime/Animation/animcore/HumanPose.h"
#include "Runtime/Animation/animcore/SkeletonPose.h"

namespace animcore
{
namespace hand
{
const char* FingerName(uint32_t index);
const char* PhalangeName(uint32_t index);
const char* FingerMuscleName(uint32_t index);

void HandPoseInit(HandPose& pose);
// The 20 finger values only.
void HandPoseCopyDoF(const HandPose& source, HandPose& destination);
// boneIndices: the 15 skeleton nodes of the hand's bones, -1 where absent.
void HandPoseToSkeletonPose(const int32_t* boneIndices, const Skeleton& skeleton, const HandPose& pose,
                            SkeletonPose& local);
} // namespace hand
} // namespace animcore
