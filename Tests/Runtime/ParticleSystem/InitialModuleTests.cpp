/*
 * Checks the module that gives new particles their starting values. The tests cover reading and
 * writing its settings, including older layouts and out-of-range values, and its three ways of
 * starting particles: a plain batch, records partly filled by a script, and replayed emission
 * batches. Particles are made in groups of four from a generator held by the module, so results
 * depend on the number and order of draws. Several tests replay those draws with a second
 * generator to predict the seeds.
 */
#include <gtest/gtest.h>
#include <cstring>
#include <vector>
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/ParticleSystem/Modules/InitialModuleTransfer.h"
#include "Runtime/ParticleSystem/ParticleSystemEmitParams.h"
#include "Runtime/ParticleSystem/ParticleStorage.h"
#include "Runtime/ParticleSystem/ParticleSystemReadOnlyState.h"
#include "Runtime/ParticleSystem/ParticleSystemState.h"
#include "Tests/Runtime/Serialize/TransferFunctions/StreamTestSupport.h"
#include "Tests/Runtime/Serialize/TransferFunctions/TypeTreeTestSupport.h"

namespace
{
class InitialModuleTest : public ::testing::Test
{
protected:
    void SetUp() override { EnsureCommonStringTable(); }
};

// An initial-module record of an older version: the fields up to the switches, then a float
// modifier and, for version 1, the inherit velocity.
struct OldInitialModule
{
    int32_t version = 2;
    bool enabled = false;
    MinMaxCurve startRotation;
    int32_t maxNumParticles = -5;
    bool storesModifier = true;
    float gravityModifier = 0.5f;
    float inheritVelocity = 0.3f;

    static const char* GetTypeString() { return "InitialModule"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(version);
        transfer.Transfer(enabled, "enabled");
        transfer.Align();
        transfer.Transfer(startRotation, "startRotation");
        transfer.Transfer(maxNumParticles, "maxNumParticles");
        if (version <= 1)
            transfer.Transfer(inheritVelocity, "inheritVelocity");
        if (storesModifier)
            transfer.Transfer(gravityModifier, "gravityModifier");
    }
};

// Draws come from the module's own generator, which moves on with the call. Starting particles
// twice therefore continues one random sequence.
void StartParticles(InitialModule& initial, ParticleStorage& particles, size_t count)
{
    particles.reserve(32);
    particles.resize(count);
    initial.Start(particles, initial.random, Matrix4x4f::identity, 0, count, 0.0f);
}
} // namespace

TEST_F(InitialModuleTest, OldRecordsConvertAndClamp)
{
    struct Case
    {
        int32_t version;
        bool storesModifier;
        float modifier, legacyInheritVelocity;
    };
    const Case cases[] = {{2, true, 0.5f, 0.0f}, {2, false, 0.0f, 0.0f}, {1, true, 0.5f, 0.3f}};
    for (const Case& c : cases)
    {
        OldInitialModule old;
        old.version = c.version;
        old.storesModifier = c.storesModifier;
        old.startRotation.Reset(kMinMaxCurveScalar, 2000.0f);
        InitialModule initial;
        // The target begins with a different curve mode and value. A record without a modifier
        // must therefore reset the curve to a scalar 0 rather than leave the old 3 in place.
        initial.gravityModifier.Reset(kMinMaxCurveTwoScalars, 3.0f);
        initial.SetEnabled(false);
        TypeTree tree;
        // The tree describes the old record's layout. The converting read matches its fields to
        // the module's, which a plain stream read could not do.
        GenerateTree(old, tree);
        ASSERT_TRUE(ReadConverting(tree, WriteStream(old), initial));
        // The stored limit of -5 is raised to 0, and the rotation of 2000 is held to 1745.3292.
        EXPECT_EQ(0, initial.maxNumParticles);
        EXPECT_EQ(1745.3292f, initial.startRotation.GetScalar());
        EXPECT_EQ(kMinMaxCurveScalar, initial.gravityModifier.GetMode()) << c.version;
        EXPECT_EQ(c.modifier, initial.gravityModifier.GetScalar()) << c.version;
        // The value 0.3 is stored by version 1 alone; for version 2 the module reports 0.
        EXPECT_EQ(c.legacyInheritVelocity, initial.legacyInheritVelocity);
        EXPECT_FALSE(initial.GetEnabled()) << "the stored value is read";
    }
}

TEST_F(InitialModuleTest, WritesEnabledAndHeldValuesAndReadsThemBack)
{
    InitialModule initial;
    initial.SetEnabled(false);
    initial.startLifetime.Reset(kMinMaxCurveTwoScalars, 0.0f);
    initial.startSpeed.Reset(kMinMaxCurveScalar, 250000.0f);
    initial.randomizeRotationDirection = 1.5f;
    initial.size3D = true;
    initial.maxNumParticles = 2147483647;
    const std::vector<uint8_t> bytes = WriteStream(initial);
    // The first byte is the enabled switch. It is written as 1 although the module was disabled
    // just above.
    EXPECT_EQ(1u, bytes[0]);
    // Writing also clamps the module being written: its own speed drops from 250000 to 100000, not
    // just the stored copy.
    EXPECT_EQ(100000.0f, initial.startSpeed.GetScalar());
    InitialModule read;
    ASSERT_TRUE(ReadStream(bytes, read));
    EXPECT_TRUE(read.GetEnabled());
    // Both ends of the two-scalar lifetime are raised from 0 to 0.0001, so neither can lead to a
    // division by zero.
    EXPECT_EQ(0.0001f, read.startLifetime.GetScalar());
    EXPECT_EQ(0.0001f, read.startLifetime.GetMinScalar());
    EXPECT_EQ(1.0f, read.randomizeRotationDirection);
    EXPECT_TRUE(read.size3D);
    EXPECT_EQ(2147483647, read.maxNumParticles);
    TypeTree tree;
    GenerateTree(initial, tree);
    InitialModule converted;
    ASSERT_TRUE(ReadConverting(tree, bytes, converted));
    EXPECT_EQ(100000.0f, converted.startSpeed.GetScalar());
    InitialModule truncated;
    // Cutting off the last six bytes must make the read report failure.
    EXPECT_FALSE(ReadStream(std::vector<uint8_t>(bytes.begin(), bytes.end() - 6), truncated));
}

TEST_F(InitialModuleTest, DefaultsStartWhiteUnitParticlesAlongTheForwardAxis)
{
    InitialModule initial;
    ParticleStorage particles(kMemParticles);
    StartParticles(initial, particles, 5);
    for (size_t i = 0; i < 5; ++i)
    {
        // The inverse is stored, so 0.2 stands for a lifetime of 5 seconds.
        EXPECT_EQ(0.2f, particles.invStartLifetime[i]);
        EXPECT_EQ(1.0f, particles.startSize[0][i]);
        EXPECT_EQ(0.0f, particles.rotation[2][i]);
        EXPECT_EQ(0.0f, particles.agePercent[i]);
        EXPECT_EQ(ColorRGBA32(255, 255, 255, 255), particles.color[i]);
        EXPECT_EQ(0.0f, particles.velocity[0][i]);
        EXPECT_EQ(0.0f, particles.velocity[1][i]);
        EXPECT_EQ(1.0f, particles.velocity[2][i]);
    }
    // Batches start anywhere in a group; the last group stays in a store with three to spare.
    for (size_t first : {1u, 2u, 3u})
    {
        ParticleStorage exact(kMemParticles);
        // Groups begin at the start index, so the last one can pass the end. From index 3 the
        // groups start at 3, 7 and so on up to 31, and the last writes slots 31 to 34. That fits a
        // reservation of 35 exactly.
        exact.reserve(32 + 3);
        exact.resize(32);
        exact.startSize[0][first - 1] = 7.0f;
        initial.Start(exact, initial.random, Matrix4x4f::identity, first, 32, 0.0f);
        // The particle just before the start must keep its marker size.
        EXPECT_EQ(7.0f, exact.startSize[0][first - 1]);
        EXPECT_EQ(1.0f, exact.startSize[0][31]);
    }
    // Lifetimes of 0 or below live 100000 times faster than a second.
    initial.startLifetime.Reset(kMinMaxCurveScalar, 0.0f);
    StartParticles(initial, particles, 5);
    EXPECT_EQ(100000.0f, particles.invStartLifetime[0]);
}

TEST_F(InitialModuleTest, PerAxisSizesDrawTwiceMoreAndResetsLeaveTheGeneratorAlone)
{
    // Returns the seeds of the second group after two runs of eight particles with a reset between
    // them. The reset also clears the per-axis switch, so it is set again; if the reset touched
    // the generator as well, the seeds would not match a single unbroken sequence.
    const auto seedsOfSecondGroup = [](bool size3D) {
        InitialModule initial;
        initial.SetRandomSeed(11);
        initial.size3D = size3D;
        ParticleStorage particles(kMemParticles);
        particles.enable3DSize();
        StartParticles(initial, particles, 8);
        initial.ResetToDefaults();
        initial.size3D = size3D;
        StartParticles(initial, particles, 8);
        return std::vector<uint32_t>(particles.randomSeed.begin(), particles.randomSeed.begin() + 8);
    };
    // A group makes five draws, seven with per-axis sizes; its seed is the first. Two groups per
    // call, two calls: the fourth group's seed is draw 3 * draws + 1.
    for (int draws : {5, 7})
    {
        Rand4 random;
        random.SetSeed(11);
        // Three groups precede the wanted one, so its seed is draw 16 with five draws a group and
        // draw 22 with seven.
        for (int draw = 0; draw < 3 * draws + 1; ++draw)
            random.Next();
        const std::vector<uint32_t> seeds = seedsOfSecondGroup(draws == 7);
        for (int lane = 0; lane < 4; ++lane)
            EXPECT_EQ(random.w[lane], seeds[4 + lane]) << draws;
    }
}

TEST_F(InitialModuleTest, EmitParamsFillWhatTheScriptLeftOnePropertyAtATime)
{
    InitialModule initial;
    initial.SetRandomSeed(5);
    initial.startColor.Reset(kMinMaxGradientGradient);
    const GradientColorKey keys[] = {{ColorRGBAf(1.0f, 1.0f, 1.0f), 0.0f}, {ColorRGBAf(0.0f, 0.0f, 1.0f), 1.0f}};
    initial.startColor.GetOrCreateMaxGradient().SetColorKeys(keys, 2);
    initial.startLifetime.Reset(kMinMaxCurveScalar, -1.0f);
    ParticleSystemReadOnlyState settings;
    settings.lengthInSec = 4.0f;
    ParticleSystemState state;
    state.playbackTime = 2.0f;
    ParticleStorage particles(kMemParticles);
    ParticleSystemEmitParams params;
    // Clearing the structure marks every property as not given by the script. The rotation is then
    // marked as given, so the module must keep it.
    std::memset(&params, 0, sizeof(params));
    params.rotationSet = true;
    std::vector<ParticleSystemParticle> records(8);
    for (ParticleSystemParticle& r : records)
        r.rotation = Vector3f(0.0f, 0.0f, 4.0f);
    Matrix4x4f emitter;
    emitter.SetScale(Vector3f(1.0f, 1.0f, 2.0f));
    initial.StartFromEmitParams(settings, state, particles, emitter, params, records.data(), 8);
    // Size, colour, then seed, each over both groups: the seeds are the fifth and sixth draws.
    Rand4 random;
    random.SetSeed(5);
    for (int draw = 0; draw < 5; ++draw)
        random.Next();
    for (size_t i = 0; i < 8; ++i)
    {
        // The second group's seed is the next draw, so the generator moves on once when the loop
        // reaches it.
        if (i == 4)
            random.Next();
        EXPECT_EQ(random.w[i % 4], records[i].randomSeed) << i;
        EXPECT_EQ(4.0f, records[i].rotation.z) << "given";
        // The forward axis as the frame carries it, not made unit.
        EXPECT_EQ(Vector3f(0.0f, 0.0f, 2.0f), records[i].velocity);
        // The gradient at half the system's length.
        EXPECT_NEAR(128, records[i].startColor.r, 1) << i;
        EXPECT_EQ(255, records[i].startColor.b) << i;
        // A negative lifetime is raised to a tiny positive one, and the remaining lifetime starts
        // out equal to it.
        EXPECT_EQ(0.00001f, records[i].startLifetime);
        EXPECT_EQ(0.00001f, records[i].remainingLifetime);
    }

    params.startLifetimeSet = true;
    records[0].startLifetime = 3.0f;
    records[0].remainingLifetime = 0.5f;
    initial.StartFromEmitParams(settings, state, particles, emitter, params, records.data(), 1);
    // With the lifetime given by the script, the remaining time is still set from it: the 0.5 in
    // the record is replaced by 3.
    EXPECT_EQ(3.0f, records[0].remainingLifetime);
}

TEST_F(InitialModuleTest, ReplayedParticlesStartAtTheirAgeAndDeadGroupsAreNotMade)
{
    InitialModule initial;
    initial.startLifetime.Reset(kMinMaxCurveScalar, 1.0f);
    ParticleSystemReadOnlyState settings;
    settings.lengthInSec = 5.0f;
    ParticleStorage particles(kMemParticles);
    // The three extra slots leave room for a group that starts partway through the storage and
    // passes its end.
    particles.reserve(32 + 3);
    // These optional arrays are switched on before the resize so that the replay has somewhere to
    // write the emitter's velocity and the rotation axis.
    particles.enableEmitterVelocity();
    particles.enableAxisOfRotation();
    particles.resize(32);
    const Vector3f emitterVelocity(1.0f, 2.0f, 3.0f);
    // Spaced 0.2 s apart and half a second old: lanes 0-2 live, lane 3 has died, the second group too.
    ParticleSystemEmissionBatch record{1.0f, 0.5f, 0.0f, 0.2f, 8, 8};
    size_t index = 0;
    // With a lifetime of 1 second, the first group's ages are 0.5, 0.7, 0.9 and 1.1 seconds. It is
    // made whole because some lanes are alive. The second group begins at 0.5 + 4 * 0.2 = 1.3
    // seconds and is skipped, so 4 is returned instead of 8.
    EXPECT_EQ(4u, initial.StartReplayed(settings, particles, Matrix4x4f::identity, emitterVelocity, record, index));
    EXPECT_EQ(4u, index);
    // Lane 3 is stored at 110 percent. A replay can thus leave particles past the end of their
    // life in the storage, and code that reads it has to expect ages above 100.
    const float ages[] = {50.0f, 70.0f, 90.0f, 110.0f};
    for (size_t i = 0; i < 4; ++i)
    {
        EXPECT_NEAR(ages[i], particles.agePercent[i], 1e-4f) << i;
        EXPECT_EQ(1.0f, particles.invStartLifetime[i]);
        EXPECT_EQ(emitterVelocity.y, particles.emitterVelocity[1][i]);
        EXPECT_EQ(1.0f, particles.axisOfRotation[2][i]);
        EXPECT_EQ(1.0f, particles.velocity[2][i]);
    }
    // All dead: nothing is written and the index stays.
    record.age = 2.0f;
    EXPECT_EQ(0u, initial.StartReplayed(settings, particles, Matrix4x4f::identity, emitterVelocity, record, index));
    EXPECT_EQ(4u, index);
    // Unspaced and new: six particles from the running index, lifetimes of 0 live a millionth of a second.
    initial.startLifetime.Reset(kMinMaxCurveScalar, 0.0f);
    record = ParticleSystemEmissionBatch{1.0f, -1.0f, 0.0f, 0.0f, 6, 0};
    // Six particles go to indices 4 to 9. The count returned and the running index advance by 6,
    // although the work is done in groups of four.
    EXPECT_EQ(6u, initial.StartReplayed(settings, particles, Matrix4x4f::identity, emitterVelocity, record, index));
    EXPECT_EQ(10u, index);
    // This path holds a zero lifetime to a smaller minimum than the plain start, which gave an
    // inverse of 100000 for the same curve.
    EXPECT_EQ(1000000.0f, particles.invStartLifetime[9]);
    // The batch's age of -1 counts as newly born, so the stored age is 0 and not negative.
    EXPECT_EQ(0.0f, particles.agePercent[9]);
}
