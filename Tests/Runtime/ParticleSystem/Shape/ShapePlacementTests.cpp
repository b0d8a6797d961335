/*
 * Checks where new particles are placed and which way they leave, shape by shape. Typically a test
 * sets up a ShapeModule, runs it through Place and reads the particle arrays back one component at
 * a time. Random draws come from the stream held in the module, so tests of random shapes either
 * assert a geometric rule that holds for whatever was drawn, or reseed and compare two runs.
 * Optional storage such as 3D rotation is switched on before the particles are started.
 */
#include <gtest/gtest.h>
#include <cmath>
#include <vector>
#include "Tests/Runtime/ParticleSystem/Shape/ShapeTestSupport.h"

namespace
{
struct ArcCase
{
    const char* name;
    int32_t mode;
    float arcDegrees;
    // Phases count full turns, not fractions of the arc. With a 90 degree arc, phase 0.3 is 108
    // degrees: loop mode wraps it to 18, while ping-pong folds it back to 72. Phase 0.2 is 72
    // degrees and fits as it is.
    float phaseStart;
    float phaseEnd;
    size_t count;
    ShapeEmissionTiming timing;
    // One expected angle per particle, in emission order; its size must equal count.
    std::vector<float> degrees;
};

class ShapeArcModeTest : public ::testing::TestWithParam<ArcCase>
{
};

// A thin circle puts every particle on the unit rim, so its angle is the placement angle.
TEST_P(ShapeArcModeTest, PlacesTheAngleOfItsMode)
{
    const ArcCase& c = GetParam();
    ShapeModule module;
    module.type = kShapeCircle;
    module.radiusThickness = 0.0f;
    module.arc.value = c.arcDegrees;
    module.arc.mode = c.mode;
    // The end of the step comes first in Phase and the start second, the reverse of the order in
    // ArcCase.
    module.m_ArcPhase = ShapeModule::Phase{c.phaseEnd, c.phaseStart};
    ParticleStorage particles(kMemParticles);
    Place(module, particles, c.count, c.timing);
    ASSERT_EQ(c.degrees.size(), particles.count());
    for (size_t i = 0; i < c.degrees.size(); ++i)
    {
        // The empty-arc cases have no length to wrap a phase into, so a division by the arc would
        // show up here as NaN.
        ASSERT_FALSE(std::isnan(particles.position[0][i]));
        EXPECT_NEAR(c.degrees[i], DegreesAround(particles, i), 0.05f) << "particle " << i;
    }
}

// Timing k = 1, g = 0: the first particle was born at the step's end, the second at its start.
INSTANTIATE_TEST_SUITE_P(
    Modes, ShapeArcModeTest,
    ::testing::Values(ArcCase{"BurstFullCircle", 3, 360.0f, 0, 0, 4, {0, 0}, {0, 90, 180, 270}},
                      ArcCase{"BurstHalfCircle", 3, 180.0f, 0, 0, 3, {0, 0}, {0, 90, 180}},
                      ArcCase{"BurstSingle", 3, 180.0f, 0, 0, 1, {0, 0}, {0}},
                      ArcCase{"LoopEndAndStart", 1, 90.0f, 0.2f, 0.3f, 2, {1, 0}, {18, 72}},
                      ArcCase{"PingPongFolds", 2, 90.0f, 0.3f, 0.3f, 1, {0, 0}, {72}},
                      ArcCase{"LoopEmptyArc", 1, 0.0f, 0.2f, 0.3f, 2, {1, 0}, {0, 0}},
                      ArcCase{"PingPongEmptyArc", 2, 0.0f, 0.2f, 0.3f, 2, {1, 0}, {0, 0}}),
    [](const ::testing::TestParamInfo<ArcCase>& info) { return std::string(info.param.name); });

TEST(ShapePlacementTest, EdgeBurstSpreadRunsTheWholeEdge)
{
    ShapeModule module;
    module.type = kShapeSingleSidedEdge;
    module.radius.value = 1.0f;
    module.radius.mode = 3;
    ParticleStorage particles(kMemParticles);
    Place(module, particles, 5);
    // Five particles include both ends of an edge from -radius to +radius, so the gap is 2 / (5 -
    // 1) = 0.5.
    const float expected[5] = {-1.0f, -0.5f, 0.0f, 0.5f, 1.0f};
    for (size_t i = 0; i < 5; ++i)
    {
        EXPECT_NEAR(expected[i], particles.position[0][i], 1e-5f);
        EXPECT_FLOAT_EQ(1.0f, particles.velocity[1][i]);
    }
}

TEST(ShapePlacementTest, RandomSpreadKeepsAnglesOnItsSteps)
{
    ShapeModule module;
    module.type = kShapeCircle;
    module.radiusThickness = 0.0f;
    // A spread of 0.25 on the default 360 degree arc leaves steps of 90 degrees.
    module.arc.spread = 0.25f;
    ParticleStorage particles(kMemParticles);
    Place(module, particles, 64);
    for (size_t i = 0; i < particles.count(); ++i)
    {
        const float degrees = DegreesAround(particles, i);
        // std::remainder gives the signed distance to the nearest multiple, so 89.99 counts as
        // -0.01 off a step. std::fmod would return 89.99 and fail.
        EXPECT_NEAR(0.0f, std::remainder(degrees, 90.0f), 0.05f) << degrees;
    }
}

TEST(ShapePlacementTest, ShapeRotationTurnsAboutY)
{
    ShapeModule module;
    module.m_Rotation = Vector3f(0, 90, 0);
    float m[3][4];
    BuildShapeMatrix(module, Vector3f(1, 1, 1), m);
    // Rotation is in degrees. A quarter turn about y carries +x to -z, so 0.5 on x ends at -0.5 on
    // z; column 3 of the matrix adds the translation.
    const float p[3] = {0.5f, 0.0f, 0.0f};
    const float expected[3] = {0.0f, 0.0f, -0.5f};
    for (int r = 0; r < 3; ++r)
        EXPECT_NEAR(expected[r], m[r][0] * p[0] + m[r][1] * p[1] + m[r][2] * p[2] + m[r][3], 1e-6f);
}

TEST(ShapePlacementTest, BoxFamilyStaysOnItsCubeAndLeavesForward)
{
    for (int32_t type : {kShapeBox, kShapeBoxShell, kShapeBoxEdge})
    {
        ShapeModule module;
        module.type = type;
        module.m_Scale = Vector3f(2, 1, 1);
        ParticleStorage particles(kMemParticles);
        Place(module, particles, 200);
        for (size_t i = 0; i < particles.count(); ++i)
        {
            // Dividing x by its scale of 2 brings the box back to a unit cube, with each
            // coordinate between -0.5 and 0.5.
            const float x = particles.position[0][i] / 2.0f, y = particles.position[1][i], z = particles.position[2][i];
            int onFace = 0;
            for (float v : {x, y, z})
            {
                ASSERT_LE(std::fabs(v), 0.5f + 1e-6f);
                onFace += std::fabs(std::fabs(v) - 0.5f) < 1e-6f;
            }
            // A shell point needs one coordinate at 0.5 in magnitude and an edge point two. These
            // are lower limits, because a shell point may also land on an edge or a corner.
            const int wanted = type == kShapeBox ? 0 : (type == kShapeBoxShell ? 1 : 2);
            EXPECT_LE(wanted, onFace) << "type " << type;
            EXPECT_FLOAT_EQ(1.0f, particles.velocity[2][i]);
        }
    }
}

TEST(ShapePlacementTest, SphereThinShellSitsOnItsRadiusAndHemisphereAboveZero)
{
    for (int32_t type : {kShapeSphere, kShapeHemisphere})
    {
        ShapeModule module;
        module.type = type;
        module.radius.value = 2.0f;
        // Zero thickness leaves no depth to draw from, so the distance from the origin must equal
        // the radius of 2.
        module.radiusThickness = 0.0f;
        ParticleStorage particles(kMemParticles);
        Place(module, particles, 100);
        for (size_t i = 0; i < particles.count(); ++i)
        {
            const float x = particles.position[0][i], y = particles.position[1][i], z = particles.position[2][i];
            EXPECT_NEAR(2.0f, std::sqrt(x * x + y * y + z * z), 2e-3f);
            if (type == kShapeHemisphere)
            {
                EXPECT_LE(-1e-6f, z);
            }
        }
    }
}

TEST(ShapePlacementTest, LegacyTypeLeavesTheCoreStart)
{
    ShapeModule module;
    module.type = kShapeHemisphereShell;
    ParticleStorage particles(kMemParticles);
    // This type has no placement of its own, so the particles must keep exactly what
    // StartParticles wrote: the origin and a velocity of 1 along z.
    Place(module, particles, 3);
    for (size_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ(0.0f, particles.position[0][i]);
        EXPECT_EQ(1.0f, particles.velocity[2][i]);
    }
}

TEST(ShapePlacementTest, RectangleNeverWritesAxesWhileOtherShapesDo)
{
    for (int32_t type : {kShapeRectangle, kShapeBox})
    {
        ShapeModule module;
        module.type = type;
        module.sphericalDirectionAmount = 1.0f;
        ParticleStorage particles(kMemParticles);
        particles.enableAxisOfRotation();
        StartParticles(particles, 0, 4);
        // The marker 7 has to be written between starting and placing the particles. Place does
        // both in one call, so this test calls PlaceParticles itself.
        for (size_t i = 0; i < 4; ++i)
            particles.axisOfRotation[2][i] = 7.0f;
        ParticleSystemState state;
        state.shapeScale = Vector3f(1, 1, 1);
        PlaceParticles(module, state, particles, ShapeEmissionTiming{0, 0}, IdentityFrame(), 0, true, 4);
        for (size_t i = 0; i < 4; ++i)
            EXPECT_EQ(type == kShapeRectangle, particles.axisOfRotation[2][i] == 7.0f) << "type " << type;
    }
}

TEST(ShapePlacementTest, AlignToForwardAddsHalfATurnOfYaw)
{
    ShapeModule module;
    module.type = kShapeBox;
    module.alignToDirection = true;
    ParticleStorage particles(kMemParticles);
    // StartParticles clears the rotation arrays only if 3D rotation is already on, so this must
    // come before Place.
    particles.enable3DRotation();
    Place(module, particles, 2);
    for (size_t i = 0; i < 2; ++i)
    {
        EXPECT_NEAR(0.0f, particles.rotation[0][i], 1e-6f);
        EXPECT_NEAR(3.1415927f, particles.rotation[1][i], 1e-5f);
    }
}

TEST(ShapePlacementTest, RandomPositionMovesByExactlyItsAmount)
{
    ShapeModule module;
    module.type = kShapeRectangle;
    ParticleStorage reference(kMemParticles), moved(kMemParticles);
    module.ResetSeed(3);
    module.randomPositionAmount = 0.0f;
    Place(module, reference, 4);
    // Reseeding replays the same draws, so the two placements differ by the random offset alone,
    // and its length must be the amount, 2.
    module.ResetSeed(3);
    module.randomPositionAmount = 2.0f;
    Place(module, moved, 4);
    for (size_t i = 0; i < 4; ++i)
    {
        float d2 = 0.0f;
        for (int a = 0; a < 3; ++a)
            d2 += (moved.position[a][i] - reference.position[a][i]) * (moved.position[a][i] - reference.position[a][i]);
        EXPECT_NEAR(2.0f, std::sqrt(d2), 2e-3f);
    }
}

TEST(ShapePlacementTest, TheSameSeedPlacesTheSameParticles)
{
    std::vector<float> first;
    for (int run = 0; run < 2; ++run)
    {
        ShapeModule module;
        module.type = kShapeDonut;
        module.randomDirectionAmount = 0.5f;
        module.ResetSeed(7);
        ParticleStorage particles(kMemParticles);
        // Thirteen is not a multiple of the four lanes of the random stream, so an incomplete last
        // group is compared too.
        Place(module, particles, 13);
        std::vector<float> values;
        for (size_t i = 0; i < particles.count(); ++i)
            for (int a = 0; a < 3; ++a)
            {
                values.push_back(particles.position[a][i]);
                values.push_back(particles.velocity[a][i]);
            }
        if (run == 0)
            first = values;
        else
            EXPECT_EQ(first, values);
    }
}
} // namespace
