/*
 * Checks the skin matrix computation against a two-node pose and three bones, one of which names a
 * node outside the pose. The fixture owns the arrays that the input record points to, so a test
 * changes one input field and calls the function again. Expected values are read straight from the
 * flat float output, sixteen per bone, and a log recorder shows whether the call complained.
 */
#include "Runtime/Animation/Director/AnimatorSkinMatrices.h"
#include <gtest/gtest.h>
#include <cstring>
#include "Runtime/Math/Matrix4x4.h"
#include "Tests/Runtime/Logging/TestLogRecorder.h"

using animcore::float3;
using animcore::float4;
using animcore::xform;

namespace
{
xform Pose(float3 t, float4 q)
{
    xform x = animcore::XformIdentity();
    x.t = t;
    x.q = q;
    return x;
}

struct SkinFixture
{
    SkinFixture()
    {
        const float half = std::sqrt(0.5f);
        // With half = sin 45 = cos 45 this is a quarter turn about y, which takes the x axis to
        // -z. That is why the second pose, at z = -1, lies one unit along the root's own x.
        pose[0] = Pose(float3(10, 0, 0), float4(0, half, 0, half)); // root: turned 90 degrees about y
        pose[1] = Pose(float3(10, 0, -1), float4(0, half, 0, half)); // one unit along the root's x
        input.globalPose = pose;
        input.poseCount = 2;
        input.boneIndices = bones;
        input.rootBoneIndex = 0;
        input.boneCount = 3;
    }
    xform pose[2];
    int32_t bones[3] = {0, 1, 7}; // the last names no node
    SkinMatrixInput input;
};
} // namespace

TEST(AnimatorSkinMatricesTest, MatricesAreRootRelativeOrWorld)
{
    SkinFixture f;
    alignas(16) float out[48];
    TestLogRecorder log;
    ComputeSkinMatrices(f.input, out);
    EXPECT_TRUE(log.Entries().empty());
    // Bone 1 relative to the root: one unit along x, no turn.
    EXPECT_NEAR(1.0f, out[16 + 12], 1e-5f);
    EXPECT_NEAR(0.0f, out[16 + 14], 1e-5f);
    EXPECT_NEAR(1.0f, out[16 + 0], 1e-5f);
    EXPECT_NEAR(1.0f, out[32 + 0], 1e-6f) << "an unknown bone gets the identity";
    EXPECT_EQ(1.0f, out[32 + 15]);

    f.input.worldSpace = true;
    ComputeSkinMatrices(f.input, out);
    EXPECT_NEAR(10.0f, out[16 + 12], 1e-5f);
    EXPECT_NEAR(-1.0f, out[16 + 14], 1e-5f);
    EXPECT_NEAR(-1.0f, out[16 + 2], 1e-5f) << "the turn is kept in world space: x goes to -z";
}

TEST(AnimatorSkinMatricesTest, MisalignedOutputIsLoggedAndStillWrittenWhole)
{
    SkinFixture f;
    alignas(16) float aligned[48];
    ComputeSkinMatrices(f.input, aligned);

    // The 192 bytes of matrices start at offset 4 of 208, which leaves 4 guard bytes in front and
    // 12 behind.
    alignas(16) unsigned char storage[48 * sizeof(float) + 16];
    std::memset(storage, 0xCD, sizeof(storage));
    float* misaligned = reinterpret_cast<float*>(storage + 4);
    TestLogRecorder log;
    ComputeSkinMatrices(f.input, misaligned);
    ASSERT_EQ(1u, log.Entries().size());
    EXPECT_EQ("Skin matrices must be 16-byte aligned", log.Entries()[0].message);
    EXPECT_EQ(0, std::memcmp(aligned, storage + 4, sizeof(aligned))) << "the same matrices, bit for bit";
    EXPECT_EQ(0xCD, storage[4 + sizeof(aligned)]) << "nothing written past the last matrix";
    EXPECT_EQ(0xCD, storage[3]);
}

TEST(AnimatorSkinMatricesTest, WithoutAPoseEveryMatrixIsTheIdentity)
{
    SkinFixture f;
    f.input.globalPose = nullptr;
    alignas(16) float out[48];
    // Cleared first, so the ones on the diagonal can only come from the call.
    std::memset(out, 0, sizeof(out));
    TestLogRecorder log;
    ComputeSkinMatrices(f.input, out);
    ASSERT_EQ(1u, log.Entries().size());
    EXPECT_EQ("no animated pose. thread failure.", log.Entries()[0].message);
    // Indices 0, 5, 10 and 15 are the diagonal, hence the test on i % 5.
    for (int bone = 0; bone < 3; ++bone)
        for (int i = 0; i < 16; ++i)
            EXPECT_EQ(i % 5 == 0 ? 1.0f : 0.0f, out[bone * 16 + i]) << bone << " " << i;
}
