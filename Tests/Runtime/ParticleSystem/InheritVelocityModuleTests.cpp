/*
 * Checks how particles take over a share of their emitter's velocity. In the initial mode the
 * share goes into the lasting velocity once, at birth; in the current mode it goes into the
 * animated velocity on update, scaled by the curve at the particle's age. The fixture sets up an
 * enabled module in a world-space system, and the last test compares the four-wide loops bit for
 * bit with a scalar version.
 */
#include <gtest/gtest.h>
#include "Runtime/ParticleSystem/Modules/InheritVelocityModule.h"
#include "Runtime/ParticleSystem/ParticleSystemReadOnlyState.h"
#include "Runtime/ParticleSystem/ParticleSystemState.h"
#include "Tests/Runtime/ParticleSystem/ModuleTestParticles.h"
#include "Tests/Runtime/ParticleSystem/ParticleModuleScalarForms.h"

namespace
{
class InheritVelocityModuleTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        settings.moveWithTransform = kSimulationSpaceWorld;
        state.emitterVelocity = Vector3f(1.0f, 0.0f, 0.0f);
        module.SetEnabled(true);
    }

    // One particle at rest at an age.
    void One(ParticleStorage& p, float agePercent)
    {
        FillMovingParticles(p, 1);
        // The filler gives the particles motion of their own. Clearing the three velocities leaves
        // the module's contribution as the sole value a test reads.
        for (int c = 0; c < 3; ++c)
            p.velocity[c][0] = p.animatedVelocity[c][0] = p.emitterVelocity[c][0] = 0.0f;
        p.agePercent[0] = agePercent;
    }

    ParticleSystemReadOnlyState settings;
    ParticleSystemState state;
    InheritVelocityModule module;
};
} // namespace

TEST_F(InheritVelocityModuleTest, AConstantInitialShareIsAddedOnceAtBirth)
{
    module.m_Curve.Reset(kMinMaxCurveScalar, 2.0f);
    ParticleStorage p(kMemTempAlloc);
    One(p, 0.0f);
    module.ApplyAtBirth(p, 0, 1, state.emitterVelocity);
    // A share of 2 times the emitter's velocity (1, 0, 0) gives (2, 0, 0).
    EXPECT_EQ(Vector3f(2.0f, 0.0f, 0.0f), Vector3f(p.velocity[0][0], p.velocity[1][0], p.velocity[2][0]));
    p.agePercent[0] = 40.0f;
    module.Update(settings, state, p, 0, 1);
    // An update later in life must leave both velocities alone, or the share would be counted
    // again on each frame.
    EXPECT_EQ(0.0f, p.animatedVelocity[0][0]);
    EXPECT_EQ(2.0f, p.velocity[0][0]);
}

TEST_F(InheritVelocityModuleTest, TheCurrentModeTakesTheCurvesShareAtTheParticlesAge)
{
    module.m_Mode = kInheritVelocityCurrent;
    module.m_Curve.Reset(kMinMaxCurveCurve, 1.0f);
    Keyframe falling[] = {Keyframe(0.0f, 1.0f), Keyframe(1.0f, 0.0f)};
    // Slopes of -1 at both ends make the curve a straight line from 1 to 0, so its value at half
    // the lifetime is exactly 0.5.
    falling[0].outSlope = falling[1].inSlope = -1.0f;
    AnimationCurve& curve = module.m_Curve.GetOrCreateMaxCurve();
    curve.AssignKeys(falling, falling + 2);
    // The keys were replaced directly, so cached evaluations are dropped and the polynomial form
    // is rebuilt before use. Otherwise the update could still sample the curve as Reset left it.
    curve.InvalidateCache();
    module.m_Curve.SetPolynomialValid(module.m_Curve.BuildCurves());
    ParticleStorage p(kMemTempAlloc);
    One(p, 50.0f);
    state.emitterVelocity = Vector3f(4.0f, -2.0f, 8.0f);
    // Birth adds nothing in this mode.
    module.ApplyAtBirth(p, 0, 1, state.emitterVelocity);
    EXPECT_EQ(0.0f, p.velocity[0][0]);
    module.Update(settings, state, p, 0, 1);
    // Half of (4, -2, 8) is expected: (2, -1, 4).
    for (int c = 0; c < 3; ++c)
        EXPECT_NEAR(state.emitterVelocity[c] * 0.5f, p.animatedVelocity[c][0], 1e-5f) << c;
}

TEST_F(InheritVelocityModuleTest, LocalAndCustomSystemsAreLeftAlone)
{
    module.m_Curve.Reset(kMinMaxCurveCurve, 3.0f);
    for (int32_t space : {int32_t(kSimulationSpaceLocal), int32_t(2)})
        for (int32_t mode : {int32_t(kInheritVelocityInitial), int32_t(kInheritVelocityCurrent)})
        {
            settings.moveWithTransform = space;
            module.m_Mode = mode;
            ParticleStorage p(kMemTempAlloc);
            FillMovingParticles(p, 9);
            // Comparing the bits catches even a change of sign on a zero. Nine particles cover two
            // full groups of four and a remainder.
            const std::vector<uint32_t> before = ArrayBits(p.animatedVelocity[0], 9);
            module.Update(settings, state, p, 0, 9);
            EXPECT_EQ(before, ArrayBits(p.animatedVelocity[0], 9)) << space << " " << mode;
        }
}

TEST_F(InheritVelocityModuleTest, FourWideLoopsEqualTheirScalarFormFromAnyStart)
{
    // 301 is one more than a multiple of four. Starts of 1, 2 and 3 fall inside a group and 8
    // falls on a boundary, so partial groups occur at either end of the range.
    const size_t count = 301;
    state.emitterVelocity = Vector3f(3.0f, -1.5f, 0.25f);
    for (int32_t mode : {int32_t(kInheritVelocityInitial), int32_t(kInheritVelocityCurrent)})
        for (int form = 0; form < 5; ++form)
            for (size_t first : {size_t(1), size_t(2), size_t(3), size_t(8)})
            {
                module.m_Mode = mode;
                MakeCurveForm(module.m_Curve, form, 1.0f);
                ParticleStorage wide(kMemTempAlloc), scalar(kMemTempAlloc);
                FillMovingParticles(wide, count);
                FillMovingParticles(scalar, count);
                module.Update(settings, state, wide, first, count);
                InheritVelocityOneByOne(module, scalar, first, count, state.emitterVelocity, true);
                // The whole array is compared, including particles before the start, so a wide
                // loop that touches them fails too. Equal bits also mean the two forms must do
                // their arithmetic in the same order.
                for (int c = 0; c < 3; ++c)
                    EXPECT_EQ(ArrayBits(scalar.animatedVelocity[c], count), ArrayBits(wide.animatedVelocity[c], count))
                        << "mode " << mode << " form " << form << " from " << first << " axis " << c;
            }
}
