#pragma once
// Checks and fixtures for the animcore kernels' tests: the humanoid of HumanoidFixture.h and small
// dense clips with chosen human attributes.
#include <cmath>
#include <memory>
#include <vector>
#include <gtest/gtest.h>
#include "Runtime/Animation/animcore/AvatarConstant.h"
#include "Runtime/Animation/animcore/ClipMusclePrecompute.h"
#include "Runtime/Animation/animcore/HeapAllocator.h"
#include "Runtime/Animation/animcore/HumanTraits.h"
#include "Runtime/Animation/animcore/KernelMath.h"
#include "Runtime/Animation/animcore/SkeletonPose.h"
#include "Tests/Fixtures/Animation/HumanoidFixture.h"

namespace animcore_test
{
using namespace animcore;

// Quaternions normalised through the hardware reciprocal-square-root estimate can miss the exact value
// by an ulp or two, and by how much differs between processors; an identity may read w = 0.99999994.
constexpr float kNormalisedRotationTolerance = 2.5e-7f;

inline void ExpectNear3(const float3& expected, const float3& actual, float tolerance)
{
    EXPECT_NEAR(expected.x, actual.x, tolerance);
    EXPECT_NEAR(expected.y, actual.y, tolerance);
    EXPECT_NEAR(expected.z, actual.z, tolerance);
}

inline void ExpectNear4(const float4& expected, const float4& actual, float tolerance)
{
    EXPECT_NEAR(expected.x, actual.x, tolerance);
    EXPECT_NEAR(expected.y, actual.y, tolerance);
    EXPECT_NEAR(expected.z, actual.z, tolerance);
    EXPECT_NEAR(expected.w, actual.w, tolerance);
}

// Same rotation (q or -q).
inline void ExpectSameRotation(const float4& expected, const float4& actual, float tolerance)
{
    const float sign = Dot4(expected, actual) < 0.0f ? -1.0f : 1.0f;
    ExpectNear4(expected, actual * sign, tolerance);
}

// A dense clip of `frames` frames at one frame per second (so time t is frame t), one curve per
// column of values, and its muscle constant with the given attributes driven by curves 0, 1, ...
struct TestClip
{
    memory::HeapAllocator allocator;
    std::vector<float> samples;
    Clip clip;
    ClipMuscleConstant* constant = nullptr;

    TestClip(const std::vector<int32_t>& attributes, const std::vector<std::vector<float>>& frames,
             float sampleRate = 1.0f)
    {
        const uint32_t curves = static_cast<uint32_t>(attributes.size());
        for (const std::vector<float>& frame : frames)
            samples.insert(samples.end(), frame.begin(), frame.end());
        if (curves != 0)
        {
            clip.m_DenseClip.m_FrameCount = static_cast<int32_t>(frames.size());
            clip.m_DenseClip.m_CurveCount = curves;
            clip.m_DenseClip.m_SampleRate = sampleRate;
            clip.m_DenseClip.m_BeginTime = 0.0f;
            clip.m_DenseClip.m_SampleArraySize = static_cast<uint32_t>(samples.size());
            clip.m_DenseClip.m_SampleArray.Set(samples.data());
        }
        constant = CreateClipMuscleConstant(&clip, allocator);
        for (uint32_t i = 0; i < curves; ++i)
            constant->m_IndexArray[attributes[i]] = static_cast<int32_t>(i);
    }
    ~TestClip()
    {
        if (constant != nullptr)
        {
            allocator.DeallocateIfNotNull(constant->m_ValueArrayDelta.Get());
            constant->~ClipMuscleConstant();
            allocator.Deallocate(constant);
        }
    }
    TestClip(const TestClip&) = delete;
    TestClip& operator=(const TestClip&) = delete;

    void Precompute(bool humanoid)
    {
        InitClipMuscleDeltaValues(*constant, humanoid);
        InitClipMuscleAverageSpeed(*constant, 20);
    }
};
} // namespace animcore_test
