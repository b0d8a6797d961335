/*
 * Checks the nine skinning kernels byte for byte against a scalar reference, then a few small
 * cases with values worked by hand. FillInfluences writes random bone records and BlendedMatrix
 * reads them back to form the weighted matrix of a vertex, so both must agree on the record
 * layout. Sources end at an unreadable page and destinations sit between guards, which catches
 * reads and writes outside the given ranges.
 */
#include "Runtime/Math/SkinningKernels.h"
#include <gtest/gtest.h>
#include <random>
#include <vector>
#include "Tests/Runtime/Math/MathTestSupport.h"

using mathtest::GuardedDestination;
using mathtest::PageEndBuffer;

namespace
{
// Describes one kernel under test: bones is the number of influences per vertex, and stride the
// bytes per vertex in both source and destination.
struct Kernel
{
    SkinVerticesFunc fn;
    int bones;
    int stride;
    const char* name;
};
// Strides add up the channels: 12 bytes of position, 12 more for a normal makes 24, and a
// four-float tangent makes 40.
const Kernel kKernels[] = {
    {SkinVertices1BoneP, 1, 12, "1P"},  {SkinVertices1BonePN, 1, 24, "1PN"},  {SkinVertices1BonePNT, 1, 40, "1PNT"},
    {SkinVertices2BonesP, 2, 12, "2P"}, {SkinVertices2BonesPN, 2, 24, "2PN"}, {SkinVertices2BonesPNT, 2, 40, "2PNT"},
    {SkinVertices4BonesP, 4, 12, "4P"}, {SkinVertices4BonesPN, 4, 24, "4PN"}, {SkinVertices4BonesPNT, 4, 40, "4PNT"},
};

size_t InfluenceSize(int bones)
{
    return bones == 1 ? sizeof(SkinInfluence1) : bones == 2 ? sizeof(SkinInfluence2) : sizeof(SkinInfluence4);
}

// Copying bytes works at any alignment, which a cast to Vector3f* would not guarantee.
void Put(uint8_t* p, const Vector3f& v) { std::memcpy(p, &v, sizeof(v)); }
Vector3f Get3(const uint8_t* p)
{
    Vector3f v;
    std::memcpy(&v, p, sizeof(v));
    return v;
}

void FillInfluences(std::mt19937& rng, int bones, int boneCount, uint8_t* out, int count)
{
    // Both ends of this distribution are inclusive, hence the minus one.
    std::uniform_int_distribution<uint32_t> index(0, boneCount - 1);
    for (int i = 0; i < count; ++i)
    {
        uint8_t* p = out + i * InfluenceSize(bones);
        if (bones == 1)
        {
            // With one bone there is no weight to store, so the record is just the index.
            const SkinInfluence1 in = {index(rng)};
            std::memcpy(p, &in, sizeof(in));
            continue;
        }
        float weights[4];
        uint32_t indices[4];
        for (int k = 0; k < bones; ++k)
        {
            // The weights are drawn independently and need not sum to 1, so a kernel that
            // normalised them would fail the comparison.
            weights[k] = mathtest::RandomFloat(rng, 0.0f, 1.0f);
            indices[k] = index(rng);
        }
        std::memcpy(p, weights, 4 * bones);
        // The indices follow the weights. With two bones the weights take bytes 0 to 7 and the
        // indices bytes 8 to 15.
        std::memcpy(p + 4 * bones, indices, 4 * bones);
    }
}

// Here boneCount is the number of influences per vertex, whereas in FillInfluences it is the size
// of the bone array.
Matrix4x4f BlendedMatrix(const Matrix4x4f* bones, int boneCount, const uint8_t* influence)
{
    if (boneCount == 1)
    {
        uint32_t index;
        std::memcpy(&index, influence, 4);
        return bones[index];
    }
    float weights[4];
    uint32_t indices[4];
    std::memcpy(weights, influence, 4 * boneCount);
    std::memcpy(indices, influence + 4 * boneCount, 4 * boneCount);
    Matrix4x4f b;
    for (int e = 0; e < 16; ++e)
    {
        // Starts from the first product instead of from 0.0f, because 0.0f + -0.0f would turn a
        // negative zero positive and change the bits. The order of the additions matters for the
        // same exact comparison.
        float sum = weights[0] * bones[indices[0]][e];
        for (int k = 1; k < boneCount; ++k)
            sum = sum + weights[k] * bones[indices[k]][e];
        b[e] = sum;
    }
    return b;
}
}

TEST(SkinningKernels, EveryKernelMatchesReferenceWithinBounds)
{
    std::mt19937 rng(13);
    const int kBoneCount = 6;
    Matrix4x4f bones[kBoneCount];
    for (Matrix4x4f& m : bones)
        m = mathtest::RandomAffine(rng);

    for (const Kernel& k : kKernels)
    {
        for (int count : {1, 2, 9})
        {
            // Source and influences end at unreadable pages: reading ahead past the last record faults.
            PageEndBuffer source(k.stride * count);
            PageEndBuffer influences(InfluenceSize(k.bones) * count);
            mathtest::FillRandomFloats(rng, source.data(), source.size());
            FillInfluences(rng, k.bones, kBoneCount, influences.data(), count);
            GuardedDestination dest(k.stride * count);

            // The kernel gets no count; it has to stop when the source pointer reaches the end
            // passed as the third argument.
            k.fn(bones, source.data(), source.data() + k.stride * count, influences.data(), dest.data());
            EXPECT_TRUE(dest.GuardsIntact()) << k.name << " count " << count;

            for (int i = 0; i < count; ++i)
            {
                const Matrix4x4f b = BlendedMatrix(bones, k.bones, influences.data() + i * InfluenceSize(k.bones));
                const uint8_t* s = source.data() + i * k.stride;
                std::vector<uint8_t> expected(k.stride);
                // Positions take the translation of the blended matrix; normals and tangents below
                // go through MultiplyVector3, which leaves it out. Neither is renormalised.
                Put(expected.data(), b.MultiplyPoint3(Get3(s)));
                if (k.stride >= 24)
                    Put(expected.data() + 12, b.MultiplyVector3(Get3(s + 12)));
                if (k.stride == 40)
                {
                    Put(expected.data() + 24, b.MultiplyVector3(Get3(s + 24)));
                    // Tangent w is carried over unchanged from bytes 36 to 39 and must not be
                    // transformed.
                    std::memcpy(expected.data() + 36, s + 36, 4);
                }
                EXPECT_EQ(0, std::memcmp(expected.data(), dest.data() + i * k.stride, k.stride))
                    << k.name << " vertex " << i << " of " << count;
            }
        }
    }
}

TEST(SkinningKernels, HalfAndHalfBlendOfIdentityAndTranslation)
{
    Matrix4x4f bones[2];
    bones[0].SetIdentity();
    bones[1].SetTranslate(Vector3f(2, 0, 0));
    // Half the identity plus half a translation by 2 is a translation by 1, so x goes from 1 to 2
    // while the normal stays (0, 1, 0).
    const SkinInfluence2 influence = {{0.5f, 0.5f}, {0, 1}};
    const float src[6] = {1, 2, 3, 0, 1, 0};
    float dst[6];
    SkinVertices2BonesPN(bones, src, src + 6, &influence, dst);
    EXPECT_EQ(Vector3f(2, 2, 3), Vector3f(dst[0], dst[1], dst[2]));
    EXPECT_EQ(Vector3f(0, 1, 0), Vector3f(dst[3], dst[4], dst[5]));
}

TEST(SkinningKernels, WeightsAreNotNormalised)
{
    Matrix4x4f bones[1];
    bones[0].SetIdentity();
    // The weights sum to 0.75, so the blend is 0.75 times the identity and (4, 8, 12) becomes (3,
    // 6, 9). There is no division by the resulting w of 0.75.
    const SkinInfluence4 influence = {{0.25f, 0.25f, 0.25f, 0.0f}, {0, 0, 0, 0}};
    const float src[3] = {4, 8, 12};
    float dst[3];
    SkinVertices4BonesP(bones, src, src + 3, &influence, dst);
    EXPECT_EQ(Vector3f(3, 6, 9), Vector3f(dst[0], dst[1], dst[2]));
}

TEST(SkinningKernels, EmptyRangeWritesNothing)
{
    Matrix4x4f bone = Matrix4x4f::identity;
    const float src[3] = {1, 2, 3};
    const SkinInfluence1 influence = {0};
    // The destination has no bytes of its own, so writing even one vertex damages a guard. The
    // kernels must test for an empty range before their first write.
    GuardedDestination dest(0);
    for (const Kernel& k : kKernels)
        k.fn(&bone, src, src, &influence, dest.data());
    EXPECT_TRUE(dest.GuardsIntact());
}
