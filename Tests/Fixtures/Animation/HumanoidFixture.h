#pragma once
// A T-pose humanoid of 25 body bones, every bone with a limit frame whose x axis runs along it,
// built in code for the humanoid kernels' tests and benchmarks.
#include <cmath>
#include <vector>
#include "Runtime/Animation/animcore/AvatarConstant.h"
#include "Runtime/Animation/animcore/HumanTraits.h"
#include "Runtime/Animation/animcore/KernelMath.h"
#include "Runtime/Animation/animcore/SkeletonPose.h"

namespace animcore_test
{
using namespace animcore;

inline float4 AxisAngleQ(const float3& axis, float angle)
{
    return float4(axis.x * std::sin(angle * 0.5f), axis.y * std::sin(angle * 0.5f), axis.z * std::sin(angle * 0.5f),
                  std::cos(angle * 0.5f));
}

// Poses over a skeleton that live as long as the owner (their entries are plain vectors).
struct PoseStorage
{
    std::vector<xform> entries;
    SkeletonPose pose;

    explicit PoseStorage(size_t count) : entries(count, XformIdentity())
    {
        pose.m_Count = static_cast<uint32_t>(count);
        pose.m_X.Set(entries.data());
    }
    PoseStorage(const PoseStorage&) = delete;
    PoseStorage& operator=(const PoseStorage&) = delete;
};

// The rotation that turns x onto the direction bone b points in.
inline float4 BoneFrame(int32_t bone)
{
    const float h = 0.70710678f;
    switch (bone)
    {
    case kLeftUpperLeg:
    case kRightUpperLeg:
    case kLeftLowerLeg:
    case kRightLowerLeg:
        return float4(-0.5f, 0.5f, -0.5f, 0.5f); // down, bending (z) about the world x
    case kSpine:
    case kChest:
    case kUpperChest:
    case kNeck:
    case kHead:
        return float4(0, 0, h, h); // up
    case kLeftShoulder:
    case kLeftUpperArm:
    case kLeftLowerArm:
    case kLeftHand:
        return float4(0, 1, 0, 0); // out to the left (-x)
    case kLeftFoot:
    case kRightFoot:
    case kLeftToes:
    case kRightToes:
    case kLeftEye:
    case kRightEye:
    case kJaw:
        return float4(0, -h, 0, h); // forward (+z)
    default:
        return QuatIdentity();
    }
}

// Node 0 is the root; human bone b is node b + 1. Legs hang down -y, arms reach out along -x (left)
// and +x (right), the face looks along +z. Limits are +-1 radian on every axis, the feet are 0.1 long.
struct TestHumanoid
{
    static constexpr uint32_t kNodeCount = kHumanBodyBoneCount + 1;

    std::vector<SkeletonNode> nodes;
    std::vector<uint32_t> ids;
    std::vector<SkeletonAxes> axes;
    Skeleton skeleton;
    PoseStorage defaults{kNodeCount};
    PoseStorage local{kNodeCount};
    PoseStorage global{kNodeCount};
    PoseStorage scratch{kNodeCount};
    HumanConstant human;

    TestHumanoid()
    {
        static const float kOffsets[kHumanBodyBoneCount][3] = {
            {0, 1, 0},         {-0.1f, 0, 0},     {0.1f, 0, 0},      {0, -0.45f, 0},   {0, -0.45f, 0},
            {0, -0.45f, 0},    {0, -0.45f, 0},    {0, 0.1f, 0},      {0, 0.15f, 0},    {0, 0.15f, 0},
            {0, 0.15f, 0},     {0, 0.1f, 0},      {-0.05f, 0.1f, 0}, {0.05f, 0.1f, 0}, {-0.1f, 0, 0},
            {0.1f, 0, 0},      {-0.3f, 0, 0},     {0.3f, 0, 0},      {-0.25f, 0, 0},   {0.25f, 0, 0},
            {0, -0.05f, 0.1f}, {0, -0.05f, 0.1f}, {-0.03f, 0.05f, 0.08f}, {0.03f, 0.05f, 0.08f}, {0, -0.02f, 0.05f}};
        nodes.resize(kNodeCount);
        ids.resize(kNodeCount);
        axes.resize(kHumanBodyBoneCount);
        nodes[0] = SkeletonNode{-1, -1};
        ids[0] = 0;
        for (int32_t bone = 0; bone < kHumanBodyBoneCount; ++bone)
        {
            const int32_t parentBone = kHumanBoneParent[bone];
            nodes[bone + 1] = SkeletonNode{parentBone < 0 ? 0 : parentBone + 1, bone};
            ids[bone + 1] = 1000u + static_cast<uint32_t>(bone);
            SkeletonAxes& a = axes[bone];
            // The frame's x axis runs along the bone; values of 0 give the T-pose (pre = post).
            a.m_PostQ = BoneFrame(bone);
            a.m_PreQ = a.m_PostQ;
            a.m_Sgn = float4(1, 1, 1, 1);
            a.m_LimitMin = float4(-1, -1, -1, 0);
            a.m_LimitMax = float4(1, 1, 1, 0);
            a.m_Length = (bone == kLeftFoot || bone == kRightFoot) ? 0.1f : 0.0f;
            a.m_Type = 0;
            defaults.entries[bone + 1].t = float3(kOffsets[bone][0], kOffsets[bone][1], kOffsets[bone][2]);
            human.m_HumanBoneIndex[bone] = bone + 1;
        }
        skeleton.m_Count = kNodeCount;
        skeleton.m_Node.Set(nodes.data());
        skeleton.m_ID.Set(ids.data());
        skeleton.m_AxesCount = static_cast<uint32_t>(axes.size());
        skeleton.m_AxesArray.Set(axes.data());
        human.m_Skeleton.Set(&skeleton);
        human.m_SkeletonPose.Set(&defaults.pose);
        human.m_Scale = 1.0f;
        ResetPoses();
    }
    TestHumanoid(const TestHumanoid&) = delete;
    TestHumanoid& operator=(const TestHumanoid&) = delete;

    int32_t Node(int32_t bone) const { return human.m_HumanBoneIndex[bone]; }
    void ResetPoses()
    {
        SkeletonPoseCopy(defaults.pose, local.pose);
        SkeletonPoseLocalToGlobal(skeleton, local.pose, global.pose);
        SkeletonPoseCopy(global.pose, scratch.pose);
    }
    void UpdateGlobal() { SkeletonPoseLocalToGlobal(skeleton, local.pose, global.pose); }
    const float3& Position(int32_t bone) const { return global.entries[Node(bone)].t; }
};

} // namespace animcore_test
