/*
 * Checks mesh particle generation from the single transform up to whole vertex and index buffers.
 * The first tests build one particle's transform and compare its axes, translation and normals
 * with values worked out by hand. The later ones fill a scene, attach a test mesh and run the
 * generator, then look at where the output stops, whether two stream settings give the same bytes,
 * and whether the vertices agree with transforms built one at a time. A mesh has to be attached
 * and its channels filled before the generator runs, and random input comes from fixed seeds.
 */
#include <gtest/gtest.h>
#include <algorithm>
#include <cstring>
#include <limits>
#include <random>
#include <vector>
#include "Runtime/Graphics/Mesh/SharedMeshData.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/ParticleSystem/ParticleSystemGeometryJob/ParticleBillboardGeneration.h"
#include "Runtime/ParticleSystem/ParticleSystemGeometryJob/ParticleMeshGeneration.h"
#include "Tests/Runtime/ParticleSystem/Geometry/ParticleGeometryTestScene.h"

namespace
{
// The tolerance is absolute and applied per component, so a failure shows which axis is off and
// rounding in the rotation math does not matter.
void ExpectVector(const Vector3f& expected, const Vector3f& actual)
{
    EXPECT_NEAR(expected.x, actual.x, 1e-5f);
    EXPECT_NEAR(expected.y, actual.y, 1e-5f);
    EXPECT_NEAR(expected.z, actual.z, 1e-5f);
}

// Holds a single particle of size 2 at x = 3 under world alignment. Tests change the scene first
// and then call Build, which reads the scene's current state, so one test can build several
// transforms in a row.
class ParticleMeshTransformTest : public ::testing::Test
{
protected:
    ParticleMeshTransformTest() : scene(1)
    {
        scene.job.settings.fields.renderMode = ParticleSystemRenderMode::kMesh;
        scene.job.settings.fields.renderAlignment = ParticleSystemRenderAlignment::kWorld;
        scene.particles.startSize[0][0] = 2.0f;
        scene.particles.position[0][0] = 3.0f;
        scene.job.meshExtent = Vector3f(1, 1, 1);
    }
    // Builds the transform of particle 0 with a roll of zero.
    MeshParticleTransform Build()
    {
        MeshParticleTransform transform;
        BuildMeshParticleTransform(scene.job, 0, 0.0f, transform);
        return transform;
    }

    ParticleGeometryTestScene scene;
};

TEST_F(ParticleMeshTransformTest, AWorldAlignedParticleOfSizeTwoScalesTheWorldAxes)
{
    const MeshParticleTransform transform = Build();
    // Only the first size row was set, yet all three axes come out with length 2: without 3D sizes
    // one value serves all of them. The normal's axis keeps length 1, so size does not reach the
    // normals.
    ExpectVector(Vector3f(2, 0, 0), transform.x);
    ExpectVector(Vector3f(0, 2, 0), transform.y);
    ExpectVector(Vector3f(0, 0, 2), transform.z);
    ExpectVector(Vector3f(3, 0, 0), transform.t);
    ExpectVector(Vector3f(1, 0, 0), transform.normal[0]);
}

TEST_F(ParticleMeshTransformTest, ThePivotFollowsTheSizeAndItsDepthComponentPointsBack)
{
    scene.job.settings.fields.pivot = Vector3f(1, 0, 0);
    // The pivot is measured in particle sizes: 3 + 1 * 2 = 5 along x.
    ExpectVector(Vector3f(5, 0, 0), Build().t);
    scene.job.settings.fields.pivot = Vector3f(0, 0, 1);
    // A positive depth moves the particle towards negative z, by the same factor of 2: 0 - 1 * 2 =
    // -2.
    ExpectVector(Vector3f(3, 0, -2), Build().t);
}

TEST_F(ParticleMeshTransformTest, AFullFlipOfXMirrorsTheInstanceButNotItsNormals)
{
    scene.job.settings.fields.flip = Vector3f(1, 0, 0);
    const MeshParticleTransform transform = Build();
    // The flip turns the x axis from 2 to -2, while the matching normal axis keeps its sign.
    ExpectVector(Vector3f(-2, 0, 0), transform.x);
    ExpectVector(Vector3f(1, 0, 0), transform.normal[0]);
}

TEST_F(ParticleMeshTransformTest, AParticleAtTheEndOfItsLifeCollapsesButKeepsItsRotation)
{
    // The scene starts particles at 50 percent of their life; at 100 the size becomes zero. The
    // normal axes still carry the rotation, so they stay unit vectors even though the instance has
    // no extent.
    scene.particles.agePercent[0] = 100.0f;
    const MeshParticleTransform transform = Build();
    ExpectVector(Vector3f(0, 0, 0), transform.x);
    ExpectVector(Vector3f(0, 1, 0), transform.normal[1]);
}

TEST_F(ParticleMeshTransformTest, VelocityAlignmentOfARisingParticleFacesUp)
{
    scene.job.settings.fields.renderAlignment = ParticleSystemRenderAlignment::kVelocity;
    // Only the direction of the velocity shows in the result: a speed of 4 still gives axes of
    // length 1, because the size is set to 1 here. The mesh's z axis turns to world up, x stays,
    // and y becomes -z, which keeps the basis right-handed.
    scene.particles.velocity[1][0] = 4.0f;
    scene.particles.startSize[0][0] = 1.0f;
    const MeshParticleTransform transform = Build();
    ExpectVector(Vector3f(1, 0, 0), transform.x);
    ExpectVector(Vector3f(0, 0, -1), transform.y);
    ExpectVector(Vector3f(0, 1, 0), transform.z);
}

TEST(ParticleMeshChoiceTest, AParticleKeepsItsMeshAndTheChoiceStaysInRange)
{
    std::vector<int> seen(4, 0);
    for (uint32_t seed = 0; seed < 400; ++seed)
    {
        const int32_t mesh = RandomMeshIndex(4, seed * 2654435761u);
        // These checks have to stop the test, because the value indexes the vector below.
        ASSERT_GE(mesh, 0);
        ASSERT_LT(mesh, 4);
        // The same seed has to give the same mesh on a second call, or a particle would change its
        // shape while it lives.
        EXPECT_EQ(mesh, RandomMeshIndex(4, seed * 2654435761u));
        ++seen[size_t(mesh)];
    }
    // An even spread would give each of the 4 meshes 100 of the 400 seeds; the bound of 50 leaves
    // room for chance but catches a mesh that is rarely chosen.
    for (int count : seen)
        EXPECT_GT(count, 50);
}

// A mesh of 300 vertices on 16-bit indices: 218 particles fit (65400 vertices), the 219th would not;
// in a layout of position and colour and in the default layout.
TEST(ParticleMeshCopyTest, CopiesStopBeforeTheSixteenBitVertexLimit)
{
    // The alpha member is the offset of the colour's last byte in a vertex. After a 12-byte
    // position the colour takes bytes 12 to 15, so it is 15; with a 12-byte normal in between it
    // is 27. The shorter stream list is padded with zeros, so five bytes can be copied for both.
    const struct
    {
        uint8_t streams[5];
        size_t stride, alpha;
    } layouts[] = {{{0, 3, 45}, 16, 15}, {{0, 1, 3, 4, 45}, 36, 27}};
    const uint32_t meshVertices = 300;
    // Has to stay above 218, or the particle count rather than the vertex limit would end the
    // copying.
    const size_t particles = 230;
    for (const auto& layout : layouts)
    {
        ParticleGeometryTestScene scene(particles);
        scene.job.settings.fields.renderMode = ParticleSystemRenderMode::kMesh;
        scene.job.settings.fields.renderAlignment = ParticleSystemRenderAlignment::kWorld;
        std::memcpy(scene.job.settings.vertexStreams, layout.streams, sizeof(layout.streams));

        std::vector<uint16_t> triangles(meshVertices);
        for (uint32_t i = 0; i < meshVertices; ++i)
            triangles[i] = uint16_t(i);
        const ParticleTestMesh mesh(scene, meshVertices, 1u << kShaderChannelVertex, triangles, kIndexFormat16);

        // Both buffers have room for all 230 particles and a little more, so a generator that ran
        // past the limit would still write inside them and show up as a changed fill value.
        std::vector<uint8_t> vertices(size_t(particles) * meshVertices * layout.stride + 16, 0xab);
        std::vector<uint16_t> indices(size_t(particles) * meshVertices + 1, 0xabab);
        GenerateMeshParticles(scene.job, *scene.buffers, vertices.data(), reinterpret_cast<uint8_t*>(indices.data()));
        // The mesh has one index per vertex, so 218 * 300 = 65400 is the end of both the vertices
        // and the indices.
        const size_t written = 218 * meshVertices;
        // The last vertex written holds the particle colour's alpha.
        EXPECT_EQ(255, vertices[(written - 1) * layout.stride + layout.alpha]) << layout.stride;
        EXPECT_EQ(0xab, vertices[written * layout.stride]) << layout.stride;
        // The last particle's indices are offset by the vertices before it: 217 * 300 + 299 =
        // 65399, which still fits in 16 bits.
        EXPECT_EQ(uint16_t(217 * meshVertices + 299), indices[written - 1]) << layout.stride;
        EXPECT_EQ(0xababu, indices[written]) << layout.stride;
    }
}
// The default layout has a copy of its own; it writes what the general stream walk writes for the
// same streams (which the custom layout takes, its UVs coming from the per-particle rows).
TEST(ParticleMeshCopyTest, TheDefaultLayoutWritesWhatTheStreamWalkWrites)
{
    const uint32_t meshVertices = 5;
    const size_t particles = 3;
    std::vector<uint8_t> written[2];
    // The flag doubles as the index of the result: 0 for the default layout, 1 for the custom one.
    // Nothing else may differ between the two passes.
    for (const bool custom : {false, true})
    {
        ParticleGeometryTestScene scene(particles);
        scene.job.settings.fields.renderMode = ParticleSystemRenderMode::kMesh;
        scene.job.settings.fields.renderAlignment = ParticleSystemRenderAlignment::kWorld;
        scene.job.settings.fields.useCustomVertexStreams = custom;
        const uint8_t streams[] = {0, 1, 3, 4, 45};
        std::memcpy(scene.job.settings.vertexStreams, streams, sizeof(streams));
        // Position and rotation differ from particle to particle, so output written in the wrong
        // order would not go unnoticed.
        for (size_t i = 0; i < particles; ++i)
        {
            scene.particles.position[0][i] = float(i) + 0.25f;
            scene.particles.rotation[2][i] = 0.3f * float(i + 1);
            scene.particles.startSize[0][i] = 1.5f;
        }
        const uint32_t channels = (1u << kShaderChannelVertex) | (1u << kShaderChannelNormal) |
                                  (1u << kShaderChannelColor) | (1u << kShaderChannelTexCoord0);
        const std::vector<uint16_t> triangles = {0, 1, 2, 2, 3, 4};
        const ParticleTestMesh mesh(scene, meshVertices, channels, triangles, kIndexFormat16);
        const VertexData& data = scene.job.meshes.meshes[0].renderingData.sharedData->vertexData;
        for (int channel : {kShaderChannelVertex, kShaderChannelNormal, kShaderChannelColor, kShaderChannelTexCoord0})
        {
            // The mesh constructor only sized the vertex data, so the channels are filled here,
            // through the pointer and stride the generator's source data really has.
            const StrideIterator it = data.MakeStrideIterator(channel);
            const size_t bytes = channel == kShaderChannelColor ? 4 : (channel == kShaderChannelTexCoord0 ? 8 : 12);
            for (uint32_t v = 0; v < meshVertices; ++v)
                for (size_t b = 0; b < bytes; ++b)
                    // Colours as bytes; floats between 0.5 and 1 that differ by vertex and component.
                    it.pointer[v * it.stride + b] = uint8_t(channel == kShaderChannelColor ? 40 * v + b
                                                            : (b & 3) == 3                 ? 0x3f
                                                            : (b & 3) == 2                 ? 0x80 + 8 * v + b
                                                                                           : 17 * v + b);
        }
        written[custom].assign(particles * meshVertices * 36, 0);
        std::vector<uint16_t> indices(particles * triangles.size());
        GenerateMeshParticles(scene.job, *scene.buffers, written[custom].data(),
                              reinterpret_cast<uint8_t*>(indices.data()));
    }
    EXPECT_EQ(written[0], written[1]);
    // Two untouched buffers would also be equal, so this makes sure that something other than
    // zeros was written.
    EXPECT_NE(std::vector<uint8_t>(written[0].size(), 0), written[0]);
}

// The same comparison over random meshes and particles, awkward floats included (NaN, signed zeros,
// huge values), with and without the optional channels, on a small mesh and on one of more than
// sixteen vertices; any NaN matches any NaN.
TEST(ParticleMeshCopyTest, TheDefaultLayoutWritesWhatTheStreamWalkWritesForAnyValues)
{
    // No optional channel, each one alone, then all three together; with two mesh sizes that makes
    // ten combinations.
    const uint32_t optional[] = {
        0u, 1u << kShaderChannelNormal, 1u << kShaderChannelColor, 1u << kShaderChannelTexCoord0,
        (1u << kShaderChannelNormal) | (1u << kShaderChannelColor) | (1u << kShaderChannelTexCoord0)};
    // The extremes also push the arithmetic out of range: 1e30 * 1e30 overflows a float to
    // infinity, and the square of -1e-30 underflows to zero.
    const float awkward[] = {0.0f, -0.0f, std::numeric_limits<float>::quiet_NaN(), 1e30f, -1e-30f};
    std::mt19937 random(116u);
    for (const uint32_t meshVertices : {7u, 37u})
    for (const uint32_t extra : optional)
    {
        const uint32_t channels = (1u << kShaderChannelVertex) | extra;
        const size_t particles = 9;
        // Drawn once per combination and outside the pass loop, so that both passes can restart
        // their own engine from it.
        const uint32_t seed = uint32_t(random());
        std::vector<uint8_t> written[2];
        for (const bool custom : {false, true})
        {
            // Both layouts see the same values.
            std::mt19937 values(seed);
            // About one value in eleven comes from the awkward list, the rest are uniform in the
            // range. Each call advances the engine, so both passes have to draw in the same order;
            // a draw made in only one of them would shift all the values after it.
            const auto pick = [&values, &awkward](float range)
            {
                if (values() % 11 == 0)
                    return awkward[values() % 5];
                return std::uniform_real_distribution<float>(-range, range)(values);
            };
            ParticleGeometryTestScene scene(particles);
            scene.job.settings.fields.renderMode = ParticleSystemRenderMode::kMesh;
            // View alignment, so that a skewed camera basis mixes all three axes.
            scene.job.settings.fields.renderAlignment = ParticleSystemRenderAlignment::kView;
            scene.job.settings.fields.useCustomVertexStreams = custom;
            const uint8_t streams[] = {0, 1, 3, 4, 45};
            std::memcpy(scene.job.settings.vertexStreams, streams, sizeof(streams));
            scene.job.params.cameraRight = Vector3f(pick(1.0f), pick(1.0f), pick(1.0f));
            scene.job.params.cameraUp = Vector3f(pick(1.0f), pick(1.0f), pick(1.0f));
            scene.job.params.cameraBack = Vector3f(pick(1.0f), pick(1.0f), pick(1.0f));
            for (size_t i = 0; i < particles; ++i)
            {
                for (int axis = 0; axis < 3; ++axis)
                    scene.particles.position[axis][i] = pick(20.0f);
                scene.particles.rotation[2][i] = pick(10.0f);
                // The range is symmetric, so negative sizes occur as well.
                scene.particles.startSize[0][i] = pick(3.0f);
            }
            // The highest index is 6, so the same triangles suit the 7-vertex and the 37-vertex
            // mesh. Vertices no triangle uses are still part of the comparison.
            const std::vector<uint16_t> triangles = {0, 1, 2, 2, 3, 4, 4, 5, 6};
            const ParticleTestMesh mesh(scene, meshVertices, channels, triangles, kIndexFormat16);
            const VertexData& data = scene.job.meshes.meshes[0].renderingData.sharedData->vertexData;
            for (int channel :
                 {kShaderChannelVertex, kShaderChannelNormal, kShaderChannelColor, kShaderChannelTexCoord0})
            {
                // The mask is the same in both passes, so leaving out a channel also skips the
                // same draws in both.
                if ((channels & (1u << channel)) == 0)
                    continue;
                const StrideIterator it = data.MakeStrideIterator(channel);
                for (uint32_t v = 0; v < meshVertices; ++v)
                {
                    uint8_t* vertex = it.pointer + v * it.stride;
                    if (channel == kShaderChannelColor)
                        for (int b = 0; b < 4; ++b)
                            vertex[b] = uint8_t(values());
                    else
                        for (int k = 0; k < (channel == kShaderChannelTexCoord0 ? 2 : 3); ++k)
                        {
                            const float f = pick(2.0f);
                            std::memcpy(vertex + 4 * k, &f, 4);
                        }
                }
            }
            written[custom].assign(particles * meshVertices * 36, 0);
            std::vector<uint16_t> indices(particles * triangles.size());
            GenerateMeshParticles(scene.job, *scene.buffers, written[custom].data(),
                                  reinterpret_cast<uint8_t*>(indices.data()));
        }
        // A full match returns the common size, so a smaller number in the failure message is the
        // offset of the first differing word.
        EXPECT_EQ(written[0].size(), FindVertexMismatch(written[0], written[1]))
            << "channels " << channels << " vertices " << meshVertices;
    }
}

// The view, world and local alignments build their transforms four particles at a time: the vertices
// written follow each drawn particle's own transform to the bit, over rotations about z, about an
// axis and in 3D, 3D sizes, flips, dead particles, a pivot, a draw order and counts off a multiple
// of four.
TEST(ParticleMeshCopyTest, VerticesFollowEachDrawnParticlesOwnTransform)
{
    // The counts leave different remainders after groups of four: 9 and 21 leave one particle, 10
    // leaves two, 7 leaves three and 8 none. The smallest is 5, so the special particles 2 and 3
    // set below exist in each case.
    const struct
    {
        int32_t alignment;
        bool rotation3D, axisOfRotation, size3D, sorted, alignToDirection;
        size_t particles;
    } cases[] = {
        {ParticleSystemRenderAlignment::kView, false, false, false, false, false, 9},
        {ParticleSystemRenderAlignment::kView, true, false, true, true, true, 7},
        {ParticleSystemRenderAlignment::kWorld, false, true, false, true, false, 10},
        {ParticleSystemRenderAlignment::kWorld, false, true, false, true, false, 21},
        {ParticleSystemRenderAlignment::kLocal, true, false, false, false, false, 8},
        {ParticleSystemRenderAlignment::kLocal, false, false, true, true, false, 5},
    };
    const uint32_t meshVertices = 3;
    std::mt19937 random(41u);
    const auto uniform = [&random](float low, float high) {
        return std::uniform_real_distribution<float>(low, high)(random);
    };
    for (const auto& c : cases)
    {
        ParticleGeometryTestScene scene(c.particles);
        ParticleStorage& p = scene.particles;
        scene.job.settings.fields.renderMode = ParticleSystemRenderMode::kMesh;
        scene.job.settings.fields.renderAlignment = c.alignment;
        scene.job.settings.fields.allowRoll = false;
        scene.job.settings.fields.flip = Vector3f(0.5f, 0.0f, 0.3f);
        scene.job.settings.fields.pivot = Vector3f(0.2f, -0.1f, 0.3f);
        scene.job.meshExtent = Vector3f(1.0f, 2.0f, 0.5f);
        // The components are not of unit length as written (their squares add up to 0.95 here), so
        // they are normalized before serving as rotations.
        scene.job.params.cameraRotation = Normalize(Quaternionf(0.1f, 0.2f, 0.3f, 0.9f));
        scene.job.params.systemRotation = Normalize(Quaternionf(-0.2f, 0.1f, 0.4f, 0.8f));
        scene.job.params.systemScale = Vector3f(1.5f, 0.5f, 2.0f);
        scene.job.params.cameraRight = Vector3f(0.9f, 0.1f, -0.2f);
        scene.job.params.cameraUp = Vector3f(-0.1f, 0.95f, 0.3f);
        scene.job.params.cameraBack = Vector3f(0.2f, -0.3f, 0.9f);
        scene.modules.shape.SetEnabled(c.alignToDirection);
        scene.modules.shape.alignToDirection = c.alignToDirection;
        // The optional rows are enabled before the loop that fills them, and the loop writes them
        // under the same flags.
        if (c.rotation3D)
            p.enable3DRotation();
        if (c.axisOfRotation)
            p.enableAxisOfRotation();
        if (c.size3D)
            p.enable3DSize();
        for (size_t i = 0; i < c.particles; ++i)
        {
            for (int axis = 0; axis < 3; ++axis)
            {
                p.position[axis][i] = uniform(-10.0f, 10.0f);
                if (c.rotation3D || axis == 2)
                    p.rotation[axis][i] = uniform(-7.0f, 7.0f);
                // Particle 3 gets an axis without a direction, to check that the grouped path
                // treats this case as the single transform does.
                if (c.axisOfRotation)
                    p.axisOfRotation[axis][i] = i == 3 ? 0.0f : uniform(-1.0f, 1.0f);
                if (c.size3D || axis == 0)
                    p.startSize[axis][i] = uniform(0.1f, 3.0f);
            }
            // Particle 2 is at the end of its life, so a collapsed particle shares a group of four
            // with living ones.
            p.agePercent[i] = i == 2 ? 100.0f : uniform(0.0f, 99.0f);
            p.randomSeed[i] = uint32_t(random());
        }
        // Three spare entries let a last group of four be read whole: 10 particles have 13
        // entries, enough for 12. The spares repeat the last drawn index, so they name an existing
        // particle.
        std::vector<ParticleSortEntry> order(c.particles + 3);
        for (size_t n = 0; n < order.size(); ++n)
            order[n].index = uint32_t((std::min(n, c.particles - 1) * 3 + 1) % c.particles);
        scene.buffers->order = c.sorted ? order.data() : nullptr;
        const std::vector<uint16_t> triangles = {0, 1, 2};
        const ParticleTestMesh mesh(scene, meshVertices, 1u << kShaderChannelVertex | 1u << kShaderChannelNormal,
                                    triangles, kIndexFormat16);
        const VertexData& data = scene.job.meshes.meshes[0].renderingData.sharedData->vertexData;
        // Plain copies of the mesh's values, from which the expected vertices are computed without
        // reading the mesh back.
        Vector3f corners[meshVertices], normals[meshVertices];
        for (uint32_t v = 0; v < meshVertices; ++v)
        {
            corners[v] = Vector3f(uniform(-1.0f, 1.0f), uniform(-1.0f, 1.0f), uniform(-1.0f, 1.0f));
            normals[v] = Vector3f(uniform(-1.0f, 1.0f), uniform(-1.0f, 1.0f), uniform(-1.0f, 1.0f));
            std::memcpy(data.MakeStrideIterator(kShaderChannelVertex).pointer +
                            v * data.MakeStrideIterator(kShaderChannelVertex).stride,
                        &corners[v].x, 12);
            std::memcpy(data.MakeStrideIterator(kShaderChannelNormal).pointer +
                            v * data.MakeStrideIterator(kShaderChannelNormal).stride,
                        &normals[v].x, 12);
        }
        std::vector<ParticleTestVertex> written(c.particles * meshVertices);
        std::vector<uint16_t> indices(c.particles * triangles.size());
        GenerateMeshParticles(scene.job, *scene.buffers, reinterpret_cast<uint8_t*>(written.data()),
                              reinterpret_cast<uint8_t*>(indices.data()));
        // The order vector is a local declared after the scene and so destroyed before it.
        // Clearing the pointer keeps the scene's destructor from handing over buffers that refer
        // to freed memory.
        scene.buffers->order = nullptr;
        // The generator takes no roll argument, so the roll for the reference transform is worked
        // out here: the camera's under view alignment, zero otherwise.
        const float roll = c.alignment == ParticleSystemRenderAlignment::kView
                               ? CameraRollAngle(scene.job.params.cameraRotation)
                               : 0.0f;
        for (size_t n = 0; n < c.particles; ++n)
        {
            // Output slot n holds the n-th drawn particle, so with a draw order the reference has
            // to be built for the particle that entry names.
            const size_t i = c.sorted ? order[n].index : n;
            MeshParticleTransform t;
            BuildMeshParticleTransform(scene.job, i, roll, t);
            for (uint32_t v = 0; v < meshVertices; ++v)
            {
                const Vector3f& q = corners[v];
                const Vector3f& m = normals[v];
                // The terms are added from left to right, with the translation last. Float
                // addition depends on its order, so regrouping this sum could change the last bit
                // and fail the exact comparison below.
                const Vector3f world = t.x * q.x + t.y * q.y + t.z * q.z + t.t;
                // Normals are directions, so no translation is added.
                const Vector3f normal = t.normal[0] * m.x + t.normal[1] * m.y + t.normal[2] * m.z;
                const ParticleTestVertex& out = written[n * meshVertices + v];
                EXPECT_EQ(0, std::memcmp(&world.x, out.position, 12))
                    << "alignment " << c.alignment << " drawn " << n << " vertex " << v << ": " << world.x << " "
                    << out.position[0];
                EXPECT_EQ(0, std::memcmp(&normal.x, out.normal, 12))
                    << "alignment " << c.alignment << " drawn " << n << " vertex " << v;
            }
        }
    }
}
} // namespace
