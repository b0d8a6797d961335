/*
 * Runs GenerateParticleQuads twice over one random scene, first a particle at a time and then
 * four-wide, and fails on the first mismatch. Each case picks the settings that take part;
 * FillScene turns them and a seeded random source into particles, parameters and buffers, and
 * Generate captures the vertices of one run. The scene is filled once per set and then read by
 * both runs. One random source serves all the sets of a case, so adding or moving a draw changes
 * every scene after it.
 */
#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>
#include "Runtime/Math/Quaternion.h"
#include "Runtime/ParticleSystem/ParticleSystemGeometryJob/ParticleBillboardGeneration.h"
#include "Runtime/ParticleSystem/ParticleSystemRenderer/ParticleSortEntry.h"
#include "Tests/Runtime/ParticleSystem/Geometry/ParticleGeometryTestScene.h"

namespace
{
// The table at the end fills this by position, so the order of the fields is the order of its
// columns. The name becomes the suffix of the test's name, which GoogleTest wants unique and made
// of letters, digits and underscores.
struct QuadPathCase
{
    const char* name;
    int32_t alignment;
    bool shadowPass;
    bool sheet;
    bool flip;
    bool sorted;
    bool sizeLimits;
    bool currentSize;
};

class ParticleBillboardQuads4Test : public ::testing::TestWithParam<QuadPathCase>
{
};

// Mostly ordinary values, now and then one of the awkward ones.
float Pick(std::mt19937& random, float low, float high)
{
    // A byte comparison tells -0.0f from 0.0f, which == doesn't. Squared, 1e-20f drops to about
    // 1e-40, below the smallest normal float, and 1e30f overflows to infinity. None of these heed
    // the range asked for, so even a size can come out as NaN or just below zero.
    const float awkward[] = {0.0f, -0.0f, std::numeric_limits<float>::quiet_NaN(), 1e-20f, -1e-20f, 1e30f};
    if (random() % 11 == 0)
        return awkward[random() % 6];
    return std::uniform_real_distribution<float>(low, high)(random);
}

Vector3f PickVector(std::mt19937& random, float low, float high)
{
    return Vector3f(Pick(random, low, high), Pick(random, low, high), Pick(random, low, high));
}

void FillScene(ParticleGeometryTestScene& scene, const QuadPathCase& which, std::mt19937& random)
{
    ParticleStorage& particles = scene.particles;
    const size_t count = particles.count();
    if (which.currentSize)
        particles.enableCurrentSize();
    for (size_t i = 0; i < count; ++i)
    {
        for (int axis = 0; axis < 3; ++axis)
        {
            particles.position[axis][i] = Pick(random, -50.0f, 50.0f);
            particles.velocity[axis][i] = Pick(random, -5.0f, 5.0f);
        }
        particles.rotation[2][i] = Pick(random, -40.0f, 40.0f);
        particles.startSize[0][i] = Pick(random, 0.0f, 4.0f);
        if (which.currentSize)
            particles.currentSize[0][i] = Pick(random, 0.0f, 4.0f);
        // About one particle in nine sits at exactly 100, and others run on to 110, past the end
        // of their life.
        particles.agePercent[i] = random() % 9 == 0 ? 100.0f : Pick(random, 0.0f, 110.0f);
        particles.randomSeed[i] = uint32_t(random());
    }
    // Colours and frames are set up to the whole group: with 5 particles, entries 5 to 7 get
    // values too, so reading four at once meets no unset ones.
    for (size_t i = 0; i < RoundUpToFour(count); ++i)
    {
        const uint32_t color = uint32_t(random());
        std::memcpy(&scene.buffers->colors[i], &color, 4);
        scene.buffers->sheetFrames[i] = Pick(random, -0.2f, 1.2f);
    }

    ParticleGeometryParams& params = scene.job.params;
    // i + i / 3 steps over every fourth element: 0 to 11 become 0, 1, 2, 4, 5, 6, 8 and so on up
    // to 14. The skipped ones get 0, 0, 0 and 1 below, which keeps the matrix affine.
    for (int i = 0; i < 12; ++i)
        params.systemMatrix.m_Data[i + i / 3] = Pick(random, -2.0f, 2.0f);
    params.systemMatrix.m_Data[3] = params.systemMatrix.m_Data[7] = params.systemMatrix.m_Data[11] = 0.0f;
    params.systemMatrix.m_Data[15] = 1.0f;
    params.cameraRight = PickVector(random, -1.0f, 1.0f);
    params.cameraUp = PickVector(random, -1.0f, 1.0f);
    params.cameraBack = PickVector(random, -1.0f, 1.0f);
    // With w fixed at 1 the quaternion can't be all zero when it's normalized.
    params.cameraRotation = Normalize(Quaternionf(Pick(random, -1, 1), Pick(random, -1, 1), Pick(random, -1, 1), 1));
    params.systemRotation = Normalize(Quaternionf(Pick(random, -1, 1), Pick(random, -1, 1), Pick(random, -1, 1), 1));
    params.systemScale = PickVector(random, 0.5f, 2.0f);
    params.normalBend = PickVector(random, -1.0f, 1.0f);
    params.normalCornerFactor = Pick(random, -1.0f, 1.0f);
    for (float& d : params.depthRow)
        d = Pick(random, -1.0f, 1.0f);
    if (which.sizeLimits)
    {
        params.minSizeScale = Pick(random, -0.1f, 0.1f);
        params.minSizeOffset = Pick(random, -1.0f, 1.0f);
        params.maxSizeScale = Pick(random, -0.1f, 0.1f);
        params.maxSizeOffset = random() % 3 == 0 ? -1.0f : Pick(random, -1.0f, 3.0f);
    }
    params.flags = 0;
    if (which.shadowPass)
        params.flags |= kParticleGeometryShadowPass;
    if (which.sheet)
    {
        // The unshifted 3 and the 2 at the tiles-Y shift multiply to the six frames set below, so
        // the three numbers have to change together.
        params.flags |= kParticleGeometrySheetAnimation | 3u | (2u << kParticleGeometryTilesYShift) |
                        (1u << kParticleGeometryUVChannelShift);
        params.sheetFrameCount = 6.0f;
    }
    if (which.flip)
        params.flags |= kParticleGeometryFlip;
    // The draw stands after the &&, so only the local cases use up a random number here.
    if (which.alignment == ParticleSystemRenderAlignment::kLocal && random() % 2 == 0)
        params.flags |= kParticleGeometryLocalUnscaled;

    ParticleRendererFields& fields = scene.job.settings.fields;
    fields.renderMode = ParticleSystemRenderMode::kBillboard;
    fields.renderAlignment = which.alignment;
    fields.allowRoll = random() % 2 == 0;
    fields.shadowBias = Pick(random, 0.0f, 1.0f);
    fields.flip = Vector3f(Pick(random, 0.0f, 1.0f), Pick(random, 0.0f, 1.0f), 0.0f);

    if (which.sorted)
    {
        // The scene's first buffers are freed before the pointer to them is replaced. Their
        // colours and frames go with them, so the new buffers are filled again below.
        FreeParticleSortBuffers(scene.buffers);
        ParticleSortBuffers* sorted = AllocateParticleSortBuffers(count, true, true);
        std::vector<uint32_t> order(count);
        for (size_t i = 0; i < count; ++i)
            order[i] = uint32_t(i);
        std::shuffle(order.begin(), order.end(), random);
        for (size_t i = 0; i < RoundUpToFour(count); ++i)
        {
            // The tail repeats the last particle: with 5 particles, entries 5 to 7 all hold
            // order[4], which is a valid index.
            sorted->order[i].index = order[std::min(i, count - 1)];
            sorted->order[i].key = 0.0f;
            const uint32_t color = uint32_t(random());
            std::memcpy(&sorted->colors[i], &color, 4);
            sorted->sheetFrames[i] = Pick(random, -0.2f, 1.2f);
        }
        scene.buffers = sorted;
    }
}

std::vector<uint8_t> Generate(ParticleGeometryTestScene& scene, bool fourWide)
{
    // One spare vertex past the end shows that neither path writes there.
    std::vector<uint8_t> bytes((RoundUpToFour(scene.particles.count()) * 4 + 1) * sizeof(ParticleTestVertex), 0xa5);
    GenerateParticleQuads(bytes.data(), scene.job.params, scene.job.settings, scene.modules, scene.particles,
                          *scene.buffers, fourWide);
    return bytes;
}

// Which vertex and field a byte offset falls in, for the failure message.
std::string DescribeOffset(size_t offset)
{
    // Nine fields of four bytes each. Offset 112 is vertex 3 with 4 bytes left over, so particle
    // 0, corner 3, field 1, which is y.
    const char* fields[] = {"x", "y", "z", "nx", "ny", "nz", "color", "u", "v"};
    const size_t vertex = offset / sizeof(ParticleTestVertex);
    return "particle " + std::to_string(vertex / 4) + " corner " + std::to_string(vertex % 4) + " " +
           fields[offset % sizeof(ParticleTestVertex) / 4];
}

// Byte for byte, but for which NaN a NaN is.
TEST_P(ParticleBillboardQuads4Test, FourAtATimeWritesTheBytesOfOneAtATime)
{
    std::mt19937 random(20261220u);
    // Sets 0 to 11 hold 1 to 12 particles, sets 12 to 199 hold 13 to 132, and set 200 holds 30001,
    // one more than a multiple of four.
    for (int set = 0; set < 201; ++set)
    {
        // Every tail length, groups enough for the four-wide loop to run several times, and last a
        // system whose quads outgrow the caches, which the four-wide loop writes past them.
        const size_t count = set == 200 ? 30001 : set < 12 ? size_t(set + 1) : size_t(13 + random() % 120);
        ParticleGeometryTestScene scene(count);
        FillScene(scene, GetParam(), random);
        const std::vector<uint8_t> oneAtATime = Generate(scene, false);
        const std::vector<uint8_t> fourAtATime = Generate(scene, true);
        ASSERT_EQ(0xa5, oneAtATime.back());
        const size_t offset = FindVertexMismatch(oneAtATime, fourAtATime);
        if (offset == oneAtATime.size())
            continue;
        uint32_t expected, actual;
        std::memcpy(&expected, &oneAtATime[offset], 4);
        std::memcpy(&actual, &fourAtATime[offset], 4);
        FAIL() << "set " << set << " of " << count << ": " << DescribeOffset(offset) << std::hex << " 0x" << expected
               << " one at a time, 0x" << actual << " four at a time";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Paths, ParticleBillboardQuads4Test,
    ::testing::Values(
        QuadPathCase{"View", ParticleSystemRenderAlignment::kView, false, false, false, false, false, false},
        QuadPathCase{"ViewSizeLimits", ParticleSystemRenderAlignment::kView, false, false, false, false, true, true},
        QuadPathCase{"ViewSheetFlipSorted", ParticleSystemRenderAlignment::kView, false, true, true, true, true, false},
        QuadPathCase{"World", ParticleSystemRenderAlignment::kWorld, false, true, false, false, false, false},
        QuadPathCase{"LocalSorted", ParticleSystemRenderAlignment::kLocal, false, false, true, true, false, true},
        QuadPathCase{"FacingInAShadowPass", ParticleSystemRenderAlignment::kFacing, true, false, false, false, true,
                     false},
        QuadPathCase{"ViewShadowSheetSorted", ParticleSystemRenderAlignment::kView, true, true, false, true, false,
                     false}),
    [](const ::testing::TestParamInfo<QuadPathCase>& info) { return std::string(info.param.name); });
} // namespace
