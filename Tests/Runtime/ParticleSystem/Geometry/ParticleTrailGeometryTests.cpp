/*
 * Checks how many strip vertices particle trails reserve and that the generation fills that
 * reservation without going past it. Counting and generating are separate steps that must agree:
 * the count sizes the buffer and is then handed to the generator. The ribbon tests run the two
 * together on a buffer filled with a known byte, so untouched memory can be told from written
 * vertices.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Runtime/Graphics/StripGeometry.h"
#include "Runtime/ParticleSystem/ParticleSystemGeometryJob/ParticleTrailGeometry.h"
#include "Tests/Runtime/ParticleSystem/Geometry/ParticleGeometryTestScene.h"

namespace
{
// Starts from the settings of a default trail module, so fields not set here keep values the
// module itself would produce.
ParticleTrailSettings RibbonSettings(int32_t ribbons, bool attach, bool split)
{
    ParticleTrailSettings settings = ReadParticleTrailSettings(TrailModule());
    settings.mode = kParticleTrailRibbon;
    settings.ribbonCount = ribbons;
    settings.attachRibbonsToTransform = attach;
    settings.splitSubEmitterRibbons = split;
    return settings;
}

// One set of ribbon options with the vertex count they should reserve.
struct RibbonCountCase
{
    const char* name;
    size_t particles;
    int32_t ribbons;
    bool attach;
    bool split;
    uint32_t vertices;
};

class ParticleRibbonCountTest : public ::testing::TestWithParam<RibbonCountCase>
{
};

TEST_P(ParticleRibbonCountTest, ReservesTwoVerticesAPointAndAPairARibbon)
{
    const RibbonCountCase& c = GetParam();
    ParticleGeometryTestScene scene(c.particles);
    EXPECT_EQ(c.vertices, CountParticleTrailVertices(RibbonSettings(c.ribbons, c.attach, c.split), scene.particles));
}

// Ten points in three ribbons take 10 * 2 + 3 * 2 = 26 vertices. Attaching adds one point per
// ribbon, 3 * 2 more, for 32. Splitting doubles either figure, to 52 and 64. Two particles cannot
// fill five ribbons, so the ribbon count drops to 2 and the result is 2 * 2 + 2 * 2 = 8.
INSTANTIATE_TEST_SUITE_P(Ribbons, ParticleRibbonCountTest,
                         ::testing::Values(RibbonCountCase{"Loose", 10, 3, false, false, 26},
                                           RibbonCountCase{"Attached", 10, 3, true, false, 32},
                                           RibbonCountCase{"LooseSplit", 10, 3, false, true, 52},
                                           RibbonCountCase{"AttachedSplit", 10, 3, true, true, 64},
                                           RibbonCountCase{"FewerParticlesThanRibbons", 2, 5, false, false, 8}),
                         [](const ::testing::TestParamInfo<RibbonCountCase>& info)
                         { return std::string(info.param.name); });

TEST(ParticleTrailCountTest, PerParticleTrailsTakeTwoVerticesAStoredPointAndFourMore)
{
    ParticleGeometryTestScene scene(3);
    scene.particles.enableTrailHistory();
    scene.particles.trailHistory.entryCount[0] = 2;
    scene.particles.trailHistory.entryCount[1] = 0;
    scene.particles.trailHistory.entryCount[2] = 5;
    ParticleTrailSettings settings = ReadParticleTrailSettings(TrailModule());
    settings.mode = kParticleTrailPerParticle;
    // Two stored points need 2 * 2 + 4 = 8 vertices and five need 2 * 5 + 4 = 14. The particle
    // without history adds nothing, not even the extra four.
    EXPECT_EQ(8u + 14u, CountParticleTrailVertices(settings, scene.particles));
}

class ParticleRibbonGeometryTest : public ::testing::Test
{
protected:
    // Runs one generation with identity transforms, so vertices come out in the particles' own
    // coordinates. The vertex count is what the generator is told, while room is the real size of
    // the buffer and may be larger to leave a guard behind the reservation.
    std::vector<uint8_t> Generate(ParticleGeometryTestScene& scene, const ParticleTrailSettings& settings,
                                  uint32_t vertexCount, size_t room)
    {
        ParticleTrailJobData trail;
        trail.label = kMemParticles;
        trail.particles = &scene.particles;
        trail.modules = &scene.modules;
        trail.settings = settings;
        trail.stripTransform = Matrix4x4f::identity;
        trail.outputTransform = Matrix4x4f::identity;
        trail.localToWorld = Matrix4x4f::identity;
        trail.renderScale = Vector3f(1, 1, 1);
        trail.shadowBias = 0.0f;
        trail.isMeshMode = 0;
        trail.pointsNeedWorldTransform = 0;
        // The job's share, dropped by the generation.
        scene.particles.acquireShare();
        // The fill byte marks memory the generator has not written.
        std::vector<uint8_t> vertices(room * kStripVertexSize, 0xcd);
        GenerateParticleTrailGeometry(trail, vertices.data(), vertexCount);
        // The generation gives up its share and clears the pointer. Without the share acquired
        // above, it would release the one the scene still relies on.
        EXPECT_EQ(nullptr, trail.particles);
        return vertices;
    }
};

TEST_F(ParticleRibbonGeometryTest, ThreeRibbonsOfTenParticlesFillTheirReservationExactly)
{
    ParticleGeometryTestScene scene(10);
    for (size_t i = 0; i < 10; ++i)
    {
        scene.particles.position[0][i] = float(i);
        // Age grows with the index, from 0 to 90 percent, so the particle at x = 9 is the oldest.
        scene.particles.agePercent[i] = float(10 * i);
    }
    const ParticleTrailSettings settings = RibbonSettings(3, false, false);
    const uint32_t reserved = CountParticleTrailVertices(settings, scene.particles);
    const std::vector<uint8_t> vertices = Generate(scene, settings, reserved, reserved + 1);
    // The oldest particle (the last one) starts the first ribbon, its vertex repeated.
    float first[3], second[3];
    std::memcpy(first, vertices.data(), 12);
    std::memcpy(second, vertices.data() + kStripVertexSize, 12);
    // A repeated vertex makes triangles without area, which lets several ribbons share one strip
    // without visible joins.
    EXPECT_EQ(first[0], second[0]);
    EXPECT_NEAR(9.0f, first[0], 0.6f);
    // The byte right after the 26 reserved vertices must still hold the fill value.
    EXPECT_EQ(0xcd, vertices[reserved * kStripVertexSize]);
}

TEST_F(ParticleRibbonGeometryTest, ARibbonOfOneParticleStaysDegenerateAtTheOrigin)
{
    ParticleGeometryTestScene scene(1);
    scene.particles.position[0][0] = 5.0f;
    // One point and one ribbon reserve 2 + 2 = 4 vertices, yet a single point has no direction to
    // draw along.
    const std::vector<uint8_t> vertices = Generate(scene, RibbonSettings(1, false, false), 4, 4);
    for (int v = 0; v < 4; ++v)
    {
        float position[3];
        uint32_t color;
        std::memcpy(position, vertices.data() + v * kStripVertexSize, 12);
        std::memcpy(&color, vertices.data() + v * kStripVertexSize + 12, 4);
        // The particle is at x = 5, so a zero shows that the vertices are filled with a neutral
        // value instead of being left at the fill byte or built from the particle.
        EXPECT_EQ(0.0f, position[0]);
        EXPECT_EQ(0xffffffffu, color);
    }
}
} // namespace
