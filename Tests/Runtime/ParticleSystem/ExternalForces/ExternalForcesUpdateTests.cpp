/*
 * Runs force fields and wind over small sets of particles through
 * ExternalForcesModule::ApplySources and checks the velocities left behind. The first tests place
 * particles by hand and compare with values worked out from the settings. The later ones fill two
 * equal storages, send one through the four-wide loops and the other through ForceFieldOneByOne,
 * and compare the results, mostly bit for bit. The fixture owns one ForceFieldData that a test
 * sets up before it calls Field, since the entry takes its shape from the data at that moment.
 */
#include <gtest/gtest.h>
#include <cmath>
#include <random>
#include <vector>
#include "Runtime/BaseClasses/IWind.h"
#include "Runtime/ParticleSystem/ForceFieldData.h"
#include "Runtime/ParticleSystem/Modules/ExternalForcesModule.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/ParticleSystem/ParticleStorage.h"
#include "Tests/Runtime/ParticleSystem/ExternalForces/ExternalForcesScalarForm.h"
#include "Tests/Runtime/ParticleSystem/ModuleTestParticles.h"

namespace
{
// Particles on the x axis at the given distances, at rest, with room for the last group of four.
void PlaceOnX(ParticleStorage& p, std::initializer_list<float> distances)
{
    // The capacity goes past the count because whole groups of four are loaded even when the last
    // one is partly filled.
    p.reserve(distances.size() + 4);
    p.resize(distances.size());
    size_t i = 0;
    for (float x : distances)
    {
        // Clearing both velocities lets a test call this again on the same storage without
        // carrying over the result of an earlier Apply.
        for (int c = 0; c < 3; ++c)
        {
            p.position[c][i] = 0.0f;
            p.velocity[c][i] = 0.0f;
            p.animatedVelocity[c][i] = 0.0f;
        }
        p.position[0][i] = x;
        p.startSize[0][i] = 1.0f;
        // Seeds differ between particles (77, 154, 231 and so on), so random settings give each
        // its own draw, and the same index gets the same seed on every call.
        p.randomSeed[i] = 77u * static_cast<uint32_t>(i + 1);
        ++i;
    }
}

// With identity matrices, simulation space and world space are the same, so an entry's matrix
// takes field space straight to the particles' space. The bounds matter too: a source that does
// not reach them is skipped.
ExternalForcesFrame WorldFrame()
{
    ExternalForcesFrame frame;
    frame.worldSpace = true;
    frame.localToWorld.SetIdentity();
    frame.worldToLocal.SetIdentity();
    frame.boundsMin = Vector3f(-10.0f, -10.0f, -10.0f);
    frame.boundsMax = Vector3f(10.0f, 10.0f, 10.0f);
    return frame;
}

class ExternalForcesUpdateTest : public ::testing::Test
{
protected:
    void SetUp() override { m_Data = ForceFieldData::Create(kMemParticles); }
    void TearDown() override { m_Data->Release(); }

    // The entry borrows m_Data without a reference of its own, so it must not be used after
    // TearDown. Set the shape before this call, as kind is a copy of it.
    ForceSourceEntry Field() const
    {
        ForceSourceEntry entry{};
        entry.matrix.SetIdentity();
        entry.kind = static_cast<uint16_t>(m_Data->shape);
        entry.data = m_Data;
        return entry;
    }
    void Apply(const ForceSourceEntry& entry, ParticleStorage& p, float multiplier = 1.0f)
    {
        // Steps of one second and a default multiplier of 1 make the change in velocity equal to
        // the force, so expected values can be read straight from the settings. The stride of 0
        // reuses these four steps for every group.
        const float steps[4] = {1.0f, 1.0f, 1.0f, 1.0f};
        ExternalForcesModule::ApplySources(&entry, 1, WorldFrame(), multiplier, p, 0, p.count(), steps, 0);
    }
    // A force along x that equals t, the normalised distance in the range.
    void ForceEqualsT()
    {
        // The reset curve is the line from 0 to 1.
        m_Data->forceX.Reset(kMinMaxCurveCurve, 1.0f);
        // The polynomial form has to be built after Reset changes the curve, and the flag records
        // whether that build succeeded.
        m_Data->forceX.SetPolynomialValid(m_Data->forceX.BuildCurves());
    }

    ForceFieldData* m_Data = nullptr;
};

TEST_F(ExternalForcesUpdateTest, ASphereActsWithinItsRangeAtTheNormalisedDistance)
{
    m_Data->rangeStart = 2.0f;
    m_Data->rangeEnd = 4.0f;
    ForceEqualsT();
    ParticleStorage p(kMemParticles);
    PlaceOnX(p, {1.0f, 3.0f, 5.0f, 4.0f, 2.0f});
    Apply(Field(), p);
    // With a range of 2 to 4, t is (distance - 2) / 2: distance 3 gives 0.5 and 4 gives 1, so the
    // outer edge still counts as inside. Distance 2 gives 0, while 1 and 5 lie outside. The fifth
    // particle falls in a second, partly filled group.
    const float expected[] = {0.0f, 0.5f, 0.0f, 1.0f, 0.0f};
    for (size_t i = 0; i < 5; ++i)
    {
        EXPECT_NEAR(expected[i], p.velocity[0][i], 1e-5f) << i;
        EXPECT_EQ(0.0f, p.velocity[1][i]) << i;
    }
    // Multiplier 0 moves nothing.
    PlaceOnX(p, {3.0f});
    Apply(Field(), p, 0.0f);
    EXPECT_EQ(0.0f, p.velocity[0][0]);
}

TEST_F(ExternalForcesUpdateTest, ARangeOfOneDistanceGivesTOneNotNaN)
{
    m_Data->rangeStart = 2.0f;
    // Equal ends make the normalised distance 0 / 0 for a particle exactly at 2. It must come out
    // as 1, so the force there is 1, and the particles on either side stay outside.
    m_Data->rangeEnd = 2.0f;
    ForceEqualsT();
    ParticleStorage p(kMemParticles);
    PlaceOnX(p, {2.0f, 1.0f, 3.0f});
    Apply(Field(), p);
    EXPECT_NEAR(1.0f, p.velocity[0][0], 1e-5f);
    EXPECT_EQ(0.0f, p.velocity[0][1]);
    EXPECT_EQ(0.0f, p.velocity[0][2]);
}

TEST_F(ExternalForcesUpdateTest, ShapesDecideWhoIsInside)
{
    // Each pair sits on either side of a shape's limit. The flat face of the hemisphere at y = 0
    // belongs to it, but the end of the cylinder at half its length of 2, y = 1, does not. The box
    // is measured axis by axis: (0.9, 0.9, 0.9) is about 1.56 from the centre, yet inside a range
    // end of 1.
    const struct
    {
        int32_t shape;
        float rangeEnd;
        Vector3f position;
        bool inside;
    } cases[] = {
        {kForceFieldHemisphere, 2.0f, Vector3f(0.0f, -0.1f, 1.0f), false},
        {kForceFieldHemisphere, 2.0f, Vector3f(0.0f, 0.0f, 1.0f), true},
        {kForceFieldCylinder, 2.0f, Vector3f(1.0f, 1.0f, 0.0f), false},
        {kForceFieldCylinder, 2.0f, Vector3f(1.0f, 0.99f, 0.0f), true},
        {kForceFieldBox, 1.0f, Vector3f(0.9f, 0.9f, 0.9f), true},
        {kForceFieldBox, 1.0f, Vector3f(1.1f, 0.0f, 0.0f), false},
    };
    for (const auto& c : cases)
    {
        m_Data->shape = c.shape;
        m_Data->rangeStart = 0.0f;
        m_Data->rangeEnd = c.rangeEnd;
        m_Data->cylinderLength = 2.0f;
        // A constant force of 1 along y turns the y velocity into a plain inside or outside flag,
        // 1 or 0.
        m_Data->forceY.Reset(kMinMaxCurveScalar, 1.0f);
        ParticleStorage p(kMemParticles);
        PlaceOnX(p, {0.0f});
        for (int axis = 0; axis < 3; ++axis)
            p.position[axis][0] = c.position[axis];
        Apply(Field(), p);
        EXPECT_EQ(c.inside ? 1.0f : 0.0f, p.velocity[1][0]) << c.shape << " " << c.position.y;
    }
}

TEST_F(ExternalForcesUpdateTest, GravityTurnsAtTheReverseDistanceAndDragStopsAtRest)
{
    m_Data->rangeEnd = 10.0f;
    // Gravity pulls towards the distance 0.5 * 10 = 5 rather than the centre. The particle at 7 is
    // drawn inwards to -1 and the one at 3 is pushed outwards to +1. At the centre there is no
    // direction to push in, so the velocity must stay 0 instead of turning into NaN.
    m_Data->gravityReverseFraction = 0.5f;
    m_Data->gravityStrength.Reset(kMinMaxCurveScalar, 1.0f);
    ParticleStorage p(kMemParticles);
    PlaceOnX(p, {7.0f, 3.0f, 0.0f});
    Apply(Field(), p);
    EXPECT_NEAR(-1.0f, p.velocity[0][0], 1e-5f);
    EXPECT_NEAR(1.0f, p.velocity[0][1], 1e-5f);
    EXPECT_EQ(0.0f, p.velocity[0][2]);

    // Gravity goes back to zero so that drag is the only effect in the second half.
    m_Data->gravityStrength.Reset(kMinMaxCurveScalar, 0.0f);
    // A drag this strong over a one second step would overshoot and reverse the motion if it were
    // not limited to stopping the particle.
    m_Data->drag.Reset(kMinMaxCurveScalar, 50.0f);
    PlaceOnX(p, {1.0f, 20.0f});
    p.velocity[0][0] = 3.0f;
    p.animatedVelocity[1][0] = 2.0f;
    p.velocity[0][1] = 3.0f;
    Apply(Field(), p);
    EXPECT_EQ(0.0f, p.velocity[0][0]);
    // Drag acts on the sum of the velocity and the animated velocity. The animated part of 2 along
    // y is not changed, so the velocity has to become -2 for the total to reach zero.
    EXPECT_EQ(-2.0f, p.velocity[1][0]);
    // Outside, in a group with one inside: its velocity stays to the bit.
    EXPECT_EQ(3.0f, p.velocity[0][1]);
}

// Each effect leaves the particles outside to the bit, a -0 velocity too, though particles inside
// share their groups of lanes.
TEST_F(ExternalForcesUpdateTest, ParticlesOutsideKeepANegativeZeroVelocityBesideParticlesInside)
{
    // One effect is on in each row, so a failure names the effect that touched an outside lane.
    const struct
    {
        float force, gravity, orbit, drag;
    } cases[] = {
        {1.0f, 0.0f, 0.0f, 0.0f}, {0.0f, 2.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.5f, 0.0f}, {0.0f, 0.0f, 0.0f, 0.5f}};
    m_Data->rangeStart = 1.0f;
    m_Data->rangeEnd = 5.0f;
    for (const auto& c : cases)
    {
        m_Data->forceX.Reset(kMinMaxCurveScalar, c.force);
        m_Data->gravityStrength.Reset(kMinMaxCurveScalar, c.gravity);
        m_Data->orbitSpeed.Reset(kMinMaxCurveScalar, c.orbit);
        m_Data->orbitBlend.Reset(kMinMaxCurveScalar, 0.5f);
        m_Data->drag.Reset(kMinMaxCurveScalar, c.drag);
        ParticleStorage p(kMemParticles);
        // One inside at each end, beyond the range or short of its start between them.
        PlaceOnX(p, {2.0f, 9.0f, 9.0f, 9.0f, 0.5f, 9.0f, 9.0f, 9.0f, 9.0f, 0.5f, 9.0f, 9.0f, 9.0f, 9.0f, 9.0f, -2.0f});
        for (size_t i = 0; i < p.count(); ++i)
        {
            // The offset in z moves every particle off the x axis without changing who is inside:
            // x = 2 gives a distance of about 2.06, x = 0.5 about 0.71, short of the start at 1,
            // and x = 9 about 9.01.
            p.position[2][i] = 0.5f;
            for (int axis = 0; axis < 3; ++axis)
                p.velocity[axis][i] = -0.0f;
        }
        // The two inside particles need some speed, or drag would have nothing to slow and the
        // last check would fail for that row.
        p.velocity[0][0] = p.velocity[0][15] = 1.0f;
        Apply(Field(), p);
        // 0x80000000 is the bit pattern of -0. Adding +0 to -0 gives +0, so a loop that adds a
        // masked zero to outside lanes changes the bits, though a float comparison would still
        // call the two equal.
        const std::vector<uint32_t> negativeZero(p.count() - 2, 0x80000000u);
        for (int axis = 0; axis < 3; ++axis)
        {
            const std::vector<uint32_t> bits = ArrayBits(p.velocity[axis], p.count());
            // The first and last particles are the inside ones and are left out of the comparison.
            EXPECT_EQ(negativeZero, std::vector<uint32_t>(bits.begin() + 1, bits.end() - 1))
                << c.force << " " << c.gravity << " " << c.orbit << " " << c.drag << " axis " << axis;
        }
        EXPECT_NE(1.0f, p.velocity[0][0]);
    }
}

TEST_F(ExternalForcesUpdateTest, SphericalWindFallsOffToItsRadius)
{
    // Wind takes its strength, radius and mode from the entry itself, so data stays null and the
    // fixture's field plays no part.
    ForceSourceEntry wind{};
    wind.matrix.SetIdentity();
    wind.kind = kWindSourceShape;
    wind.windMode = WindSource::kSpherical;
    wind.windStrength = 4.0f;
    wind.windRadius = 2.0f;
    ParticleStorage p(kMemParticles);
    PlaceOnX(p, {0.0f, 1.0f, 2.0f, 3.0f});
    Apply(wind, p);
    // The value at distance 1 is 4 * (1 - (1 / 2)^2) = 3. At the centre the wind has no direction
    // and gives 0, at the radius it has faded to 0, and beyond it nothing acts.
    const float expected[] = {0.0f, 3.0f, 0.0f, 0.0f};
    for (size_t i = 0; i < 4; ++i)
        EXPECT_NEAR(expected[i], p.velocity[0][i], 1e-5f) << i;

    // A sphere that misses the bounds acts on none; directional wind on every particle.
    wind.matrix.SetTranslate(Vector3f(30.0f, 0.0f, 0.0f));
    // The sphere now spans x from 28 to 32, while the frame's bounds end at 10.
    PlaceOnX(p, {0.0f, 1.0f});
    Apply(wind, p);
    EXPECT_EQ(0.0f, p.velocity[0][1]);
    // The matrix still lies far outside the bounds, which must not matter to directional wind. It
    // blows along the z axis of the entry, and the skipped sphere left the velocities at 0, so the
    // result is exactly 4.
    wind.windMode = WindSource::kDirectional;
    Apply(wind, p);
    EXPECT_EQ(4.0f, p.velocity[2][0]);
    EXPECT_EQ(4.0f, p.velocity[2][1]);
}

TEST_F(ExternalForcesUpdateTest, RandomForcesStayWithTheParticle)
{
    m_Data->rangeEnd = 100.0f;
    m_Data->forceX.Reset(kMinMaxCurveTwoScalars, 1.0f);
    // The two ends of -1 and 1 give each particle its own force between them.
    m_Data->forceX.SetMinScalar(-1.0f);
    m_Data->forceZ.Reset(kMinMaxCurveTwoScalars, 1.0f);
    m_Data->forceZ.SetMinScalar(-1.0f);
    m_Data->randomTilt = Vector2f(0.5f, 0.5f);
    ParticleStorage p(kMemParticles);
    PlaceOnX(p, {1.0f, 2.0f, 3.0f, 4.0f, 5.0f});
    Apply(Field(), p);
    // A copy is needed because the second Apply adds to the same velocities.
    std::vector<float> first(p.velocity[0].begin(), p.velocity[0].end());
    for (size_t i = 0; i < 5; ++i)
    {
        EXPECT_LE(std::fabs(first[i]), 1.0f);
        // Force x and force z have the same limits, so equal results would mean that both axes
        // share one random number.
        EXPECT_NE(p.velocity[0][i], p.velocity[2][i]) << i;
    }
    // Nothing is reset in between. The random draws must repeat for the same particle, so the
    // second step adds the same force and the velocity doubles; a fresh draw per call would break
    // this.
    Apply(Field(), p);
    for (size_t i = 0; i < 5; ++i)
        EXPECT_FLOAT_EQ(2.0f * first[i], p.velocity[0][i]) << i;
}
} // namespace

// Every shape with tilt and all five effects, in a field turned and scaled, against the settings
// read one particle at a time.
TEST_F(ExternalForcesUpdateTest, FourWideLoopsFollowTheSettingsOneParticleAtATime)
{
    m_Data->rangeStart = 0.5f;
    m_Data->rangeEnd = 6.0f;
    m_Data->cylinderLength = 5.0f;
    m_Data->gravityReverseFraction = 0.3f;
    m_Data->randomTilt = Vector2f(0.2f, 0.1f);
    MakeCurveForm(m_Data->forceX, 1, 1.0f);
    MakeCurveForm(m_Data->forceY, 2, 0.5f);
    MakeCurveForm(m_Data->forceZ, 3, -1.0f);
    MakeCurveForm(m_Data->gravityStrength, 4, 2.0f);
    m_Data->orbitSpeed.Reset(kMinMaxCurveScalar, 3.0f);
    MakeCurveForm(m_Data->orbitBlend, 1, 0.2f);
    m_Data->flowBlend.Reset(kMinMaxCurveScalar, 0.3f);
    m_Data->flowSpeed.Reset(kMinMaxCurveScalar, 2.0f);
    m_Data->flowWidth = 2;
    m_Data->flowHeight = 3;
    m_Data->flowDepth = 2;
    // The grid holds 2 * 3 * 2 = 12 voxels, and the list must match that product. The first two
    // channels vary from voxel to voxel, so a wrong index shows up in the flow.
    for (int i = 0; i < 12; ++i)
        m_Data->flowVoxels.push_back(ColorRGBAf(0.1f * i, 1.0f - 0.05f * i, 0.5f, 1.0f));
    MakeCurveForm(m_Data->drag, 1, 0.4f);
    m_Data->dragScalesWithSize = true;
    m_Data->dragScalesWithSpeed = true;

    Matrix4x4f field;
    field.SetTRS(Vector3f(1.0f, -2.0f, 0.5f), Quaternionf(0.2f, 0.3f, 0.1f, 0.927f), Vector3f(1.5f, 1.0f, 2.0f));
    // The simulation runs in world space with identity matrices, so the field's own matrix already
    // maps field to simulation space. The scalar form needs both directions passed in, while
    // ApplySources gets only the entry's matrix.
    Matrix4x4f simToField, fieldToSim = field;
    InvertMatrix3x4(field, simToField);
    const float steps[4] = {0.02f, 0.02f, 0.02f, 0.02f};
    for (int shape = kForceFieldSphere; shape <= kForceFieldBox; ++shape)
    {
        m_Data->shape = shape;
        // All three are filled from the same seed: one for the loops, one for the scalar form, and
        // one left alone to show which velocities changed. The count of 203 leaves a last group of
        // three.
        ParticleStorage loop(kMemParticles), reference(kMemParticles), before(kMemParticles);
        for (ParticleStorage* p : {&loop, &reference, &before})
            FillMovingParticles(*p, 203, 7u + shape);
        for (ParticleStorage* p : {&loop, &reference})
            for (size_t i = 0; i < p->count(); ++i)
                for (int c = 0; c < 3; ++c)
                {
                    // Drawing the particles closer to the origin puts more of them in reach of the
                    // field. The untouched storage skips this, as only its velocities are read.
                    p->position[c][i] *= 0.25f;
                    p->startSize[0][i] = 0.5f + 0.01f * static_cast<float>(i % 7);
                }
        ForceSourceEntry entry = Field();
        entry.matrix = field;
        ExternalForcesFrame frame = WorldFrame();
        ExternalForcesModule::ApplySources(&entry, 1, frame, 0.75f, loop, 0, loop.count(), steps, 0);
        ForceFieldOneByOne(shape, reference, 0, reference.count(), simToField, fieldToSim, *m_Data, 0.02f, 0.75f);
        size_t moved = 0;
        for (size_t i = 0; i < loop.count(); ++i)
            for (int c = 0; c < 3; ++c)
            {
                const float expected = reference.velocity[c][i];
                // The tolerance is absolute up to a size of 1 and relative above it, so an
                // expected 20 allows 0.0002.
                EXPECT_NEAR(expected, loop.velocity[c][i], 1e-5f * std::max(1.0f, std::fabs(expected)))
                    << "shape " << shape << " particle " << i << " axis " << c;
                moved += loop.velocity[c][i] != before.velocity[c][i] ? 1 : 0;
            }
        // Guards against a pass in which no particle was inside and both forms left everything
        // alone.
        EXPECT_GT(moved, 30u) << shape;
    }
}

// The four-wide loops may be rewritten for speed only if they keep the scalar form's bits: fields of
// every shape, turned, scaled and tilted at random, with constant and two-value settings (the
// curve forms evaluate four-wide in their own order), over random particles and counts.
TEST_F(ExternalForcesUpdateTest, FourWideLoopsGiveTheScalarFormsBitsOverRandomFields)
{
    // The fixed seed makes a build repeat the same fields, so the round number in a failure
    // message is enough to find the case again.
    std::mt19937 random(119);
    auto uniform = [&random](float low, float high) { return std::uniform_real_distribution<float>(low, high)(random); };
    auto setting = [&](MinMaxCurve& curve, float scale) {
        MakeCurveForm(curve, int(random() % 2), uniform(-scale, scale));
    };
    for (int round = 0; round < 400; ++round)
    {
        const int shape = int(random() % 4);
        m_Data->shape = shape;
        // Some rounds force the edges that random values would hardly hit: a range that starts at
        // the centre, and one whose ends are equal. In rounds divisible by 77, such as 0 and 77,
        // both hold and the range shrinks to the centre itself.
        m_Data->rangeStart = round % 7 == 0 ? 0.0f : uniform(0.0f, 3.0f);
        m_Data->rangeEnd = m_Data->rangeStart + (round % 11 == 0 ? 0.0f : uniform(0.5f, 12.0f));
        m_Data->cylinderLength = uniform(0.5f, 10.0f);
        m_Data->gravityReverseFraction = uniform(0.0f, 1.0f);
        // Two rounds in three have no tilt, so both the tilted and the untilted case are compared.
        m_Data->randomTilt = round % 3 == 0 ? Vector2f(uniform(0.0f, 0.5f), uniform(0.0f, 0.5f)) : Vector2f(0.0f, 0.0f);
        setting(m_Data->forceX, 3.0f);
        setting(m_Data->forceY, 3.0f);
        setting(m_Data->forceZ, 3.0f);
        setting(m_Data->gravityStrength, 4.0f);
        setting(m_Data->orbitSpeed, 3.0f);
        setting(m_Data->orbitBlend, 0.5f);
        setting(m_Data->drag, 2.0f);
        m_Data->dragScalesWithSize = random() % 2 == 0;
        m_Data->dragScalesWithSpeed = random() % 2 == 0;
        Matrix4x4f field;
        // Keeping w at 0.2 or more means the length can never be near zero when it is normalised.
        // The scales below stay at 0.5 or more for a like reason, as the matrix must have an
        // inverse.
        const Quaternionf turn = Normalize(
            Quaternionf(uniform(-1.0f, 1.0f), uniform(-1.0f, 1.0f), uniform(-1.0f, 1.0f), uniform(0.2f, 1.0f)));
        field.SetTRS(Vector3f(uniform(-3.0f, 3.0f), uniform(-3.0f, 3.0f), uniform(-3.0f, 3.0f)), turn,
                     Vector3f(uniform(0.5f, 2.0f), uniform(0.5f, 2.0f), uniform(0.5f, 2.0f)));
        Matrix4x4f simToField;
        InvertMatrix3x4(field, simToField);
        const float dt = uniform(0.001f, 0.1f), multiplier = uniform(0.1f, 3.0f);
        // Counts of 1 to 37 cover runs shorter than one group and last groups of every size.
        const size_t count = 1 + random() % 37;
        ParticleStorage loop(kMemParticles), reference(kMemParticles);
        // Drawn once before the loop, because both storages must start from identical particles.
        const uint32_t state = uint32_t(random());
        for (ParticleStorage* p : {&loop, &reference})
        {
            FillMovingParticles(*p, count, state);
            for (size_t i = 0; i < count; ++i)
            {
                for (int c = 0; c < 3; ++c)
                    p->position[c][i] *= 0.3f;
                p->startSize[0][i] = 0.25f + 0.1f * static_cast<float>(i % 9);
            }
        }
        ForceSourceEntry entry = Field();
        entry.matrix = field;
        const float steps[4] = {dt, dt, dt, dt};
        ExternalForcesFrame frame = WorldFrame();
        // The scalar form knows nothing of bounds, so they are made wide enough that ApplySources
        // does not skip a field that the reference still applies.
        frame.boundsMin = Vector3f(-100.0f, -100.0f, -100.0f);
        frame.boundsMax = Vector3f(100.0f, 100.0f, 100.0f);
        ExternalForcesModule::ApplySources(&entry, 1, frame, multiplier, loop, 0, count, steps, 0);
        ForceFieldOneByOne(shape, reference, 0, count, simToField, field, *m_Data, dt, multiplier);
        // Comparing bits also tells -0 from +0. The assertion ends the test at the first axis that
        // differs, so later rounds do not bury it.
        for (int c = 0; c < 3; ++c)
            ASSERT_EQ(ArrayBits(reference.velocity[c], count), ArrayBits(loop.velocity[c], count))
                << "round " << round << " shape " << shape << " axis " << c;
    }
}

// Steps of each particle's own (a stride of 1) leave out the products made once per call for shared
// steps: random fields against the scalar form, one particle at a time with its step.
TEST_F(ExternalForcesUpdateTest, PerParticleStepsGiveTheScalarFormsBits)
{
    std::mt19937 random(523);
    auto uniform = [&random](float low, float high) { return std::uniform_real_distribution<float>(low, high)(random); };
    for (int round = 0; round < 120; ++round)
    {
        const int shape = int(random() % 4);
        m_Data->shape = shape;
        m_Data->rangeStart = uniform(0.0f, 2.0f);
        // The range is at least 1 wide here, as equal ends are covered by the random fields above.
        m_Data->rangeEnd = m_Data->rangeStart + uniform(1.0f, 10.0f);
        m_Data->cylinderLength = uniform(1.0f, 8.0f);
        m_Data->gravityReverseFraction = uniform(0.0f, 1.0f);
        for (MinMaxCurve* curve : {&m_Data->forceX, &m_Data->forceY, &m_Data->forceZ, &m_Data->gravityStrength,
                                   &m_Data->drag})
            MakeCurveForm(*curve, int(random() % 2), uniform(-3.0f, 3.0f));
        m_Data->dragScalesWithSpeed = random() % 2 == 0;
        m_Data->dragScalesWithSize = random() % 2 == 0;
        Matrix4x4f field;
        const Quaternionf turn = Normalize(
            Quaternionf(uniform(-1.0f, 1.0f), uniform(-1.0f, 1.0f), uniform(-1.0f, 1.0f), uniform(0.2f, 1.0f)));
        field.SetTRS(Vector3f(uniform(-2.0f, 2.0f), uniform(-2.0f, 2.0f), uniform(-2.0f, 2.0f)), turn,
                     Vector3f(uniform(0.5f, 2.0f), uniform(0.5f, 2.0f), uniform(0.5f, 2.0f)));
        Matrix4x4f simToField;
        InvertMatrix3x4(field, simToField);
        const float multiplier = uniform(0.1f, 3.0f);
        const size_t count = 1 + random() % 45;
        ParticleStorage loop(kMemParticles), reference(kMemParticles);
        const uint32_t state = uint32_t(random());
        for (ParticleStorage* p : {&loop, &reference})
        {
            FillMovingParticles(*p, count, state);
            for (size_t i = 0; i < count; ++i)
            {
                for (int c = 0; c < 3; ++c)
                    p->position[c][i] *= 0.3f;
                p->startSize[0][i] = 0.25f + 0.1f * static_cast<float>(i % 9);
            }
        }
        // Room for the lanes of the last group.
        std::vector<float> steps(count + 16);
        for (float& dt : steps)
            dt = uniform(0.001f, 0.1f);
        ForceSourceEntry entry = Field();
        entry.matrix = field;
        ExternalForcesFrame frame = WorldFrame();
        frame.boundsMin = Vector3f(-100.0f, -100.0f, -100.0f);
        frame.boundsMax = Vector3f(100.0f, 100.0f, 100.0f);
        // With a stride of 1, particle i takes steps[i] instead of sharing four values.
        ExternalForcesModule::ApplySources(&entry, 1, frame, multiplier, loop, 0, count, steps.data(), 1);
        // The scalar form accepts one step per call, so it runs on ranges of a single particle, i
        // to i + 1, each with its own step.
        for (size_t i = 0; i < count; ++i)
            ForceFieldOneByOne(shape, reference, i, i + 1, simToField, field, *m_Data, steps[i], multiplier);
        for (int c = 0; c < 3; ++c)
            ASSERT_EQ(ArrayBits(reference.velocity[c], count), ArrayBits(loop.velocity[c], count))
                << "round " << round << " shape " << shape << " axis " << c;
    }
}

// Long runs go through the effects a block of groups at a time: ranges that start off the first
// group, end inside a block and pass whole blocks of particles outside the field keep the scalar
// form's bits, and the particles before the range are left alone.
TEST_F(ExternalForcesUpdateTest, FourWideLoopsGiveTheScalarFormsBitsOverLongRanges)
{
    // The ranges differ in where they start and stop: 5 and 3 are not multiples of four, 64 is,
    // and 67 ends three particles into a group.
    const struct
    {
        int shape;
        bool tilted;
        size_t from, to;
    } cases[] = {
        {kForceFieldSphere, false, 0, 300}, {kForceFieldSphere, true, 5, 293},  {kForceFieldCylinder, false, 64, 260},
        {kForceFieldBox, true, 3, 131},     {kForceFieldHemisphere, false, 0, 67},
    };
    m_Data->rangeStart = 0.5f;
    m_Data->rangeEnd = 9.0f;
    m_Data->cylinderLength = 6.0f;
    m_Data->gravityReverseFraction = 0.4f;
    MakeCurveForm(m_Data->forceX, 1, 1.0f);
    MakeCurveForm(m_Data->forceY, 2, 0.5f);
    MakeCurveForm(m_Data->gravityStrength, 1, 2.0f);
    m_Data->orbitSpeed.Reset(kMinMaxCurveScalar, 3.0f);
    MakeCurveForm(m_Data->orbitBlend, 2, 0.2f);
    m_Data->flowBlend.Reset(kMinMaxCurveScalar, 0.3f);
    MakeCurveForm(m_Data->flowSpeed, 1, 2.0f);
    m_Data->flowWidth = 2;
    m_Data->flowHeight = 2;
    m_Data->flowDepth = 2;
    for (int i = 0; i < 8; ++i)
        m_Data->flowVoxels.push_back(ColorRGBAf(0.1f * i, 1.0f - 0.1f * i, 0.5f, 1.0f));
    MakeCurveForm(m_Data->drag, 1, 0.4f);
    m_Data->dragScalesWithSize = true;
    Matrix4x4f field;
    field.SetTRS(Vector3f(2.0f, -1.0f, 0.5f), Quaternionf(0.1f, 0.3f, 0.2f, 0.927f), Vector3f(1.0f, 1.5f, 1.0f));
    Matrix4x4f simToField;
    InvertMatrix3x4(field, simToField);
    for (const auto& c : cases)
    {
        m_Data->shape = c.shape;
        m_Data->randomTilt = c.tilted ? Vector2f(0.3f, 0.2f) : Vector2f(0.0f, 0.0f);
        ParticleStorage loop(kMemParticles), reference(kMemParticles), before(kMemParticles);
        for (ParticleStorage* p : {&loop, &reference, &before})
        {
            // All 300 particles are filled whatever the range is, so those before it hold real
            // velocities that a stray write would change. By index, 0 to 79 and 160 to 239 end up
            // near the centre, the others far out.
            FillMovingParticles(*p, 300, 31u + uint32_t(c.from));
            for (size_t i = 0; i < 300; ++i)
            {
                // Runs of 80 near the centre between runs of 80 far outside.
                const float spread = (i / 80) % 2 == 0 ? 0.3f : 3.0f;
                for (int axis = 0; axis < 3; ++axis)
                    p->position[axis][i] *= spread;
                p->startSize[0][i] = 0.5f + 0.1f * static_cast<float>(i % 5);
            }
        }
        ForceSourceEntry entry = Field();
        entry.matrix = field;
        const float steps[4] = {0.02f, 0.02f, 0.02f, 0.02f};
        ExternalForcesFrame frame = WorldFrame();
        frame.boundsMin = Vector3f(-100.0f, -100.0f, -100.0f);
        frame.boundsMax = Vector3f(100.0f, 100.0f, 100.0f);
        ExternalForcesModule::ApplySources(&entry, 1, frame, 0.8f, loop, c.from, c.to, steps, 0);
        ForceFieldOneByOne(c.shape, reference, c.from, c.to, simToField, field, *m_Data, 0.02f, 0.8f);
        size_t moved = 0;
        for (int axis = 0; axis < 3; ++axis)
        {
            // The comparison starts at 0 and not at c.from, which is how particles before the
            // range are shown to be left alone.
            ASSERT_EQ(ArrayBits(reference.velocity[axis], c.to), ArrayBits(loop.velocity[axis], c.to))
                << "shape " << c.shape << " from " << c.from << " axis " << axis;
            for (size_t i = 0; i < c.to; ++i)
                moved += loop.velocity[axis][i] != before.velocity[axis][i] ? 1 : 0;
        }
        // Counts changed components, three per particle: the range 0 to 300 needs more than 75, so
        // a field that reaches almost nothing does not pass.
        EXPECT_GT(moved, (c.to - c.from) / 4) << c.shape;
    }
}
