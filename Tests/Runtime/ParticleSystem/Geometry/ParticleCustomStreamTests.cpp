#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>
#include "Runtime/ParticleSystem/ParticleSystemGeometryJob/ParticleBillboardGeneration.h"
#include "Runtime/ParticleSystem/ParticleSystemRandom.h"
#include "Tests/Runtime/Logging/TestLogRecorder.h"
#include "Tests/Runtime/ParticleSystem/Geometry/ParticleGeometryTestScene.h"

namespace
{
size_t CountLogged(const TestLogRecorder& log, const std::string& text)
{
    size_t n = 0;
    for (const TestLogRecorder::Entry& e : log.Entries())
        n += e.message.find(text) != std::string::npos;
    return n;
}

std::vector<uint8_t> GenerateCustom(ParticleGeometryTestScene& scene, const std::vector<uint8_t>& streams,
                                    size_t vertexBytes)
{
    scene.job.settings.fields.useCustomVertexStreams = true;
    std::memcpy(scene.job.settings.vertexStreams, streams.data(), streams.size());
    std::vector<uint8_t> vertices(RoundUpToFour(scene.particles.count()) * 4 * vertexBytes + 1, 0xee);
    GenerateParticleQuads(vertices.data(), scene.job.params, scene.job.settings, scene.modules, scene.particles,
                          *scene.buffers);
    return vertices;
}

float FloatAt(const std::vector<uint8_t>& bytes, size_t offset)
{
    float value;
    std::memcpy(&value, bytes.data() + offset, 4);
    return value;
}

// Position, colour, then the block: the corner's uv and one stable random value, 28 bytes a vertex.
TEST(ParticleCustomStreamTest, TheBlockFollowsTheListedStandardChannels)
{
    ParticleGeometryTestScene scene(1);
    const std::vector<uint8_t> vertices =
        GenerateCustom(scene,
                       {ParticleSystemVertexStream::kPosition, ParticleSystemVertexStream::kColor,
                        ParticleSystemVertexStream::kUV, ParticleSystemVertexStream::kStableRandomX, 45},
                       28);
    const float random = RandomFromSeed(scene.particles.randomSeed[0] + 1068538453u);
    for (size_t corner = 0; corner < 4; ++corner)
    {
        const size_t v = corner * 28;
        EXPECT_EQ(0, std::memcmp(&scene.buffers->colors[0], &vertices[v + 12], 4));
        EXPECT_EQ(random, FloatAt(vertices, v + 24));
    }
    EXPECT_EQ(1.0f, FloatAt(vertices, 28 + 16));
    EXPECT_EQ(1.0f, FloatAt(vertices, 28 + 20));
    EXPECT_EQ(0.0f, FloatAt(vertices, 3 * 28 + 16));
    EXPECT_EQ(0xee, vertices[4 * 4 * 28]);
}

TEST(ParticleCustomStreamTest, CentreAndVertexIndexAreWrittenPerCorner)
{
    ParticleGeometryTestScene scene(1);
    scene.particles.position[1][0] = 7.0f;
    const std::vector<uint8_t> vertices =
        GenerateCustom(scene,
                       {ParticleSystemVertexStream::kPosition, ParticleSystemVertexStream::kCenter,
                        ParticleSystemVertexStream::kVertexID, 45},
                       28);
    for (size_t corner = 0; corner < 4; ++corner)
    {
        EXPECT_EQ(7.0f, FloatAt(vertices, corner * 28 + 16));
        EXPECT_EQ(float(corner), FloatAt(vertices, corner * 28 + 24));
    }
}

TEST(ParticleCustomStreamTest, AnUnknownIdIsReportedEachCallAndTakesNoRoom)
{
    TestLogRecorder log;
    ParticleGeometryTestScene scene(1);
    const std::vector<uint8_t> streams = {ParticleSystemVertexStream::kPosition, 50,
                                          ParticleSystemVertexStream::kAgePercent, 45};
    std::vector<uint8_t> vertices = GenerateCustom(scene, streams, 16);
    EXPECT_EQ(0.5f, FloatAt(vertices, 12));
    GenerateCustom(scene, streams, 16);
    EXPECT_EQ(2u, CountLogged(log, "Unexpected Particle System vertex stream (50)"));
}
} // namespace
