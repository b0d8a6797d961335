/*
 * Names the fingers, phalanges and finger muscles, resets and copies hand poses, and writes a
 * hand's finger values into skeleton bones. The name tables, the value array and the bone indices
 * share one finger order, so they must change together.
 */
#include "Runtime/Animation/animcore/HandPoseKernels.h"
#include "Runtime/Animation/animcore/SkeletonDoF.h"

namespace animcore
{
namespace hand
{
const char* FingerName(uint32_t index)
{
    static const char* const kNames[5] = {"Thumb", "Index", "Middle", "Ring", "Little"};
    return kNames[index];
}

const char* PhalangeName(uint32_t index)
{
    static const char* const kNames[3] = {"Proximal", "Intermediate", "Distal"};
    return kNames[index];
}

const char* FingerMuscleName(uint32_t index)
{
    static const char* const kNames[4] = {"1 Stretched", "Spread", "2 Stretched", "3 Stretched"};
    return kNames[index];
}

void HandPoseInit(HandPose& pose)
{
    pose.m_GrabX = XformIdentity();
    for (float& value : pose.m_DoFArray)
        value = 0.0f;
    pose.m_Override = 0.0f;
    pose.m_CloseOpen = 0.0f;
    pose.m_InOut = 0.0f;
    pose.m_Grab = 0.0f;
}

void HandPoseCopyDoF(const HandPose& source, HandPose& destination)
{
    for (int i = 0; i < kHandDoFCount; ++i)
        destination.m_DoFArray[i] = source.m_DoFArray[i];
}

void HandPoseToSkeletonPose(const int32_t* boneIndices, const Skeleton& skeleton, const HandPose& pose,
                            SkeletonPose& local)
{
    // Muscle column of each phalange's stretch; column 1 is the spread. The distal bone of finger
    // 1 is bone 3 * 1 + 2 = 5 and reads value 4 * 1 + 3 = 7.
    static const int32_t kStretch[3] = {0, 2, 3};
    for (int32_t f = 0; f < 5; ++f)
        for (int32_t p = 0; p < 3; ++p)
        {
            const int32_t node = boneIndices[3 * f + p];
            if (node < 0)
                continue;
            // Only the proximal bone spreads; the other two get 0.
            const float spread = p == 0 ? pose.m_DoFArray[4 * f + 1] : 0.0f;
            const float stretch = pose.m_DoFArray[4 * f + kStretch[p]];
            SkeletonSetDoF(skeleton, local, float4(0.0f, spread, stretch, 0.0f), node);
        }
}
} // namespace hand
} // namespace animcore
