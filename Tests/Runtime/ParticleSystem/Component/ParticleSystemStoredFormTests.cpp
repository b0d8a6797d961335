/*
 * Checks how a system is written and read back: clamping, renamed fields, conversion of older
 * versions, seeds, field order and truncated input. Small records such as LegacySystem write just
 * chosen fields under a chosen version; MakeObjectBody turns a record or a live system into bytes
 * plus a type tree. The converting read matches stored fields to the system through that tree,
 * while the binary read takes bytes alone and so relies on the current layout. Results are read
 * from the system's settings, state and modules.
 */
#include <cmath>
#include <cstring>
#include <string>
#include <vector>
#include "Runtime/ParticleSystem/ParticleSystemModules.h"
#include "Runtime/ParticleSystem/ParticleSystemReadOnlyState.h"
#include "Runtime/ParticleSystem/ParticleSystemState.h"
#include "Tests/Fuzz/ParticleSystemStreamFuzzInput.h"
#include "Tests/Runtime/ParticleSystem/Component/ParticleSystemTestSupport.h"
#include "Tests/Runtime/Serialize/ObjectRoundTripSupport.h"
#include "Tests/Runtime/Serialize/TransferFunctions/StreamTestSupport.h"

namespace
{
// The initial module's record of older data: enabled, then the one float that version kept.
struct LegacyModule
{
    const char* typeName;
    const char* floatName;
    float value;
    bool enabled;

    static const char* GetTypeString() { return "InitialModule"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(enabled, "enabled");
        // Pads the one-byte bool so that the float starts on a four-byte boundary.
        transfer.Align();
        transfer.Transfer(value, floatName);
    }
};

// A stored system of any version: only the fields given, in their order.
struct LegacySystem
{
    // Version 6 keeps its settings as stored, so a test that leaves this alone sees clamping or
    // renaming without the conversions of older versions.
    int32_t version = 6;
    std::vector<std::pair<const char*, float>> floats;
    std::vector<std::pair<const char*, int32_t>> ints;
    std::vector<std::pair<const char*, bool>> flags;
    bool storesInitialModule = false;
    LegacyModule initialModule{"InitialModule", "inheritVelocity", 0.0f, true};

    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        // The version goes into the type tree, where the converting read finds it and picks the
        // conversions to run.
        transfer.SetVersion(version);
        for (auto& field : floats)
            transfer.Transfer(field.second, field.first);
        for (auto& field : ints)
            transfer.Transfer(field.second, field.first);
        for (auto& field : flags)
            transfer.Transfer(field.second, field.first);
        transfer.Align();
        // Left out unless asked for; a field missing from the tree keeps the value the new system
        // had before the read.
        if (storesInitialModule)
            transfer.Transfer(initialModule, "InitialModule");
    }
};

// The stored seed of a written system, read on its own.
struct StoredSeed
{
    // Starts at a value no test stores, so the 0 expected later has to come from the bytes.
    int32_t randomSeed = 12345;
    static const char* GetTypeString() { return "ParticleSystem"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(randomSeed, "randomSeed");
    }
};

class ParticleSystemStoredFormTest : public ParticleSystemTest
{
protected:
    ParticleSystem& ReadOld(LegacySystem& old)
    {
        // The record is written under the type name of the real object, then read into a new
        // system. The system stays with the fixture after the return, so callers may hold on to
        // references into it.
        const ObjectBody body = MakeObjectBody(old, "ParticleSystem");
        ParticleSystem& system = NewSystem();
        StoredBytes(body.bytes).ReadConverting(system, *body.tree);
        return system;
    }

    InstanceIDReferenceHooks m_References;
};

std::vector<std::string> ChildNames(const TypeTree& tree)
{
    std::vector<std::string> names;
    // Walks the siblings below the root, so fields nested inside a module are not listed.
    for (TypeTreeIterator node = tree.Root().Children(); !node.IsNull(); node = node.Next())
        names.push_back(node.Name());
    return names;
}
} // namespace

TEST_F(ParticleSystemStoredFormTest, StoredSettingsOutOfRangeReadAsTheirBounds)
{
    LegacySystem old;
    old.floats = {{"lengthInSec", 0.0f}, {"simulationSpeed", 250.0f}};
    // Values beyond either end land on the nearer bound: a stop action of 7 becomes 3, a culling
    // mode of -2 becomes 0. None of them makes the read fail.
    old.ints = {
        {"stopAction", 7}, {"cullingMode", -2}, {"ringBufferMode", 9}, {"moveWithTransform", 5}, {"scalingMode", -1}};
    const ParticleSystemReadOnlyState& s = ReadOld(old).GetReadOnlyState();
    EXPECT_EQ(0.05f, s.lengthInSec);
    EXPECT_EQ(100.0f, s.simulationSpeed);
    EXPECT_EQ(3, s.stopAction);
    EXPECT_EQ(0, s.cullingMode);
    EXPECT_EQ(2, s.ringBufferMode);
    EXPECT_EQ(2, s.moveWithTransform);
    EXPECT_EQ(0, s.scalingMode);
}

TEST_F(ParticleSystemStoredFormTest, TheOldSpeedNameLoadsIntoTheSimulationSpeedWithItsClamp)
{
    for (const auto& row : {std::pair<float, float>{2.5f, 2.5f}, {-1.0f, 0.0f}})
    {
        LegacySystem old;
        // The version is still 6, so the old name is accepted by name and not by version. 2.5
        // passes unchanged and -1 is raised to 0.
        old.floats = {{"speed", row.first}};
        EXPECT_EQ(row.second, ReadOld(old).GetReadOnlyState().simulationSpeed) << row.first;
    }
}

TEST_F(ParticleSystemStoredFormTest, AnAutomaticSeedIsWrittenAsZeroAndReadingKeepsTheSeedInMemory)
{
    ParticleSystem& written = NewSystem();
    written.GetReadOnlyState().autoRandomSeed = true;
    written.GetReadOnlyState().randomSeed = 1234;
    const ObjectBody body = MakeObjectBody(written);
    // Writing must put the 0 into the bytes without touching the live seed, which is still 1234.
    EXPECT_EQ(1234u, written.GetReadOnlyState().randomSeed);

    StoredSeed stored;
    // StoredSeed lists one field, so the converting read picks it out of the full record by name.
    ASSERT_TRUE(ReadConverting(*body.tree, body.bytes, stored));
    EXPECT_EQ(0, stored.randomSeed);
    ParticleSystem& read = NewSystem();
    // The stored 0 marks an automatic seed and is no seed itself: 777 has to survive, where a
    // plain copy would leave 0.
    read.GetReadOnlyState().randomSeed = 777;
    StoredBytes(body.bytes).ReadBinary(read);
    EXPECT_EQ(777u, read.GetReadOnlyState().randomSeed);
    EXPECT_TRUE(read.GetReadOnlyState().autoRandomSeed);

    // With the flag off the same system writes 1234 itself, and the reader takes it over.
    written.GetReadOnlyState().autoRandomSeed = false;
    ParticleSystem& manual = NewSystem();
    StoredBytes(MakeObjectBody(written).bytes).ReadBinary(manual);
    EXPECT_EQ(1234u, manual.GetReadOnlyState().randomSeed);
}

TEST_F(ParticleSystemStoredFormTest, OlderVersionsConvertTheirSettings)
{
    struct Case
    {
        const char* what;
        int32_t version;
        // Not const, because the loop sets the version just before the record is written. One
        // record can so serve two versions.
        LegacySystem* old;
        bool (*check)(const ParticleSystem&);
    };
    LegacySystem v3Seed99;
    v3Seed99.ints = {{"randomSeed", 99}};
    LegacySystem v3Seed0;
    v3Seed0.ints = {{"randomSeed", 0}};
    LegacySystem v4Local;
    v4Local.flags = {{"moveWithTransform", true}};
    LegacySystem v4World;
    v4World.flags = {{"moveWithTransform", false}};
    LegacySystem v1Delay;
    v1Delay.floats = {{"startDelay", 2.0f}};
    LegacySystem v1Inherit;
    v1Inherit.storesInitialModule = true;
    v1Inherit.initialModule.value = 0.5f;
    LegacySystem v1NoInherit;
    v1NoInherit.storesInitialModule = true;
    // The value stays 0, which must not switch the inherit velocity module on.
    LegacySystem v5Procedural;
    v5Procedural.ints = {{"cullingMode", 0}};
    LegacySystem v5Stopping;
    v5Stopping.ints = {{"stopAction", 1}, {"cullingMode", 0}};
    // The version decides what a stored value means. The version 4 flag turns around, true giving
    // 0 and false giving 1. In version 3 the seed decides the flag: 99 is manual, 0 automatic.
    // Version 5 replaces the stored culling mode by the outcome of the procedural test: a mode of
    // 0 becomes pause and catch up when the system qualifies, and always simulate when a stop
    // action of 1 rules it out. Read as version 6, the first of those records keeps its 0.
    const Case cases[] = {
        {"v3 seed 99 is manual", 3, &v3Seed99,
         [](const ParticleSystem& s)
         { return !s.GetReadOnlyState().autoRandomSeed && s.GetReadOnlyState().randomSeed == 99u; }},
        {"v3 seed 0 is automatic", 3, &v3Seed0,
         [](const ParticleSystem& s) { return s.GetReadOnlyState().autoRandomSeed; }},
        {"v4 true is local", 4, &v4Local,
         [](const ParticleSystem& s) { return s.GetReadOnlyState().moveWithTransform == 0; }},
        {"v4 false is world", 4, &v4World,
         [](const ParticleSystem& s) { return s.GetReadOnlyState().moveWithTransform == 1; }},
        {"v1 delay float is a constant", 1, &v1Delay,
         [](const ParticleSystem& s)
         {
             return s.GetReadOnlyState().startDelay.GetMode() == kMinMaxCurveScalar && s.GetStartDelay() == 2.0f &&
                    s.GetReadOnlyState().scalingMode == 2;
         }},
        {"v1 inherit velocity 0.5 enables the module", 1, &v1Inherit,
         [](const ParticleSystem& s)
         {
             const InheritVelocityModule& m = s.GetModules().inheritVelocity;
             return m.GetEnabled() && m.m_Curve.GetMode() == kMinMaxCurveScalar && m.m_Curve.GetScalar() == 0.5f;
         }},
        {"v1 inherit velocity 0 leaves the module", 1, &v1NoInherit,
         [](const ParticleSystem& s) { return !s.GetModules().inheritVelocity.GetEnabled(); }},
        {"v5 procedural culls as pause and catch up", 5, &v5Procedural,
         [](const ParticleSystem& s) { return s.GetReadOnlyState().cullingMode == kCullingPauseAndCatchup; }},
        {"v5 otherwise always simulates", 5, &v5Stopping,
         [](const ParticleSystem& s) { return s.GetReadOnlyState().cullingMode == kCullingAlwaysSimulate; }},
        {"v6 keeps its culling mode", 6, &v5Procedural,
         [](const ParticleSystem& s) { return s.GetReadOnlyState().cullingMode == kCullingAutomatic; }},
    };
    for (const Case& c : cases)
    {
        c.old->version = c.version;
        EXPECT_TRUE(c.check(ReadOld(*c.old))) << c.what;
    }
}

TEST_F(ParticleSystemStoredFormTest, AfterEveryReadTheProceduralTestIsRerunAndSpaceChangesAreNoted)
{
    ParticleSystem& written = NewSystem();
    written.GetReadOnlyState().moveWithTransform = kSimulationSpaceWorld;
    const ObjectBody body = MakeObjectBody(written);
    ParticleSystem& read = NewSystem();
    // The starting state is checked first, so the false below is known to come from the read.
    EXPECT_TRUE(read.GetState().supportsProcedural);
    StoredBytes(body.bytes).ReadBinary(read);
    EXPECT_FALSE(read.GetState().supportsProcedural);
    EXPECT_TRUE(read.GetState().proceduralDisabled);
    EXPECT_TRUE(read.GetState().transformSettingsChanged);
    // The counter-case: a system that reads back its own bytes sees the same space and must not
    // report a change.
    ParticleSystem& same = NewSystem();
    StoredBytes(MakeObjectBody(same).bytes).ReadBinary(same);
    EXPECT_FALSE(same.GetState().transformSettingsChanged);
}

TEST_F(ParticleSystemStoredFormTest, TheRecordsFollowTheSettingsWithTheTrailAfterTheLights)
{
    ParticleSystem& system = NewSystem();
    const std::vector<std::string> names = ChildNames(*MakeObjectBody(system).tree);
    // The order is part of the stored form: a binary read goes by position, so moving a field
    // would make it read the bytes of another. The whole lists are compared, so an added, missing
    // or swapped name fails.
    const std::vector<std::string> expected = {"m_GameObject",
                                               "lengthInSec",
                                               "simulationSpeed",
                                               "stopAction",
                                               "cullingMode",
                                               "ringBufferMode",
                                               "ringBufferLoopRange",
                                               "looping",
                                               "prewarm",
                                               "playOnAwake",
                                               "useUnscaledTime",
                                               "autoRandomSeed",
                                               "useRigidbodyForVelocity",
                                               "startDelay",
                                               "moveWithTransform",
                                               "moveWithCustomTransform",
                                               "scalingMode",
                                               "randomSeed",
                                               "InitialModule",
                                               "ShapeModule",
                                               "EmissionModule",
                                               "SizeModule",
                                               "RotationModule",
                                               "ColorModule",
                                               "UVModule",
                                               "VelocityModule",
                                               "InheritVelocityModule",
                                               "ForceModule",
                                               "ExternalForcesModule",
                                               "ClampVelocityModule",
                                               "NoiseModule",
                                               "SizeBySpeedModule",
                                               "RotationBySpeedModule",
                                               "ColorBySpeedModule",
                                               "CollisionModule",
                                               "TriggerModule",
                                               "SubModule",
                                               "LightsModule",
                                               "TrailModule",
                                               "CustomDataModule"};
    EXPECT_EQ(expected, names);
}

TEST_F(ParticleSystemStoredFormTest, ABinaryRoundTripKeepsTheSettingsAndModules)
{
    ParticleSystem& written = NewSystem();
    ParticleSystemReadOnlyState& s = written.GetReadOnlyState();
    s.lengthInSec = 2.5f;
    s.looping = false;
    // Needed for the seed check: with the automatic seed on, 0 would be stored in place of 42.
    s.autoRandomSeed = false;
    s.randomSeed = 42;
    s.ringBufferLoopRange = Vector2f(0.25f, 0.75f);
    written.SetStartDelay(1.5f);
    written.GetModules().shape.type = kShapeBox;
    written.GetModules().noise.SetEnabled(true);
    ParticleSystem& read = NewSystem();
    // No type tree is passed, so each value has to be read at the same position it was written.
    StoredBytes(MakeObjectBody(written).bytes).ReadBinary(read);
    const ParticleSystemReadOnlyState& r = read.GetReadOnlyState();
    EXPECT_EQ(2.5f, r.lengthInSec);
    EXPECT_FALSE(r.looping);
    EXPECT_EQ(42u, r.randomSeed);
    EXPECT_EQ(Vector2f(0.25f, 0.75f), r.ringBufferLoopRange);
    EXPECT_EQ(1.5f, read.GetStartDelay());
    EXPECT_EQ(kShapeBox, read.GetModules().shape.type);
    EXPECT_TRUE(read.GetModules().noise.GetEnabled());
}

// Both reads of the first half of the fuzzer's base body stop at its end; what they leave is in
// range and whole.
TEST_F(ParticleSystemStoredFormTest, ATruncatedRecordLeavesTheSystemInRangeAndWhole)
{
    const ObjectBody& body = ParticleSystemStreamFuzzBase();
    // A copy, since the base body is shared and stays const; the type tree still describes the
    // full record while the bytes end halfway.
    const std::vector<uint8_t> half(body.bytes.begin(), body.bytes.begin() + body.bytes.size() / 2);
    for (bool converting : {false, true})
    {
        ParticleSystem& read = NewSystem();
        StoredBytes stored(half);
        const uint64_t end = converting ? stored.ReadConverting(read, *body.tree) : stored.ReadBinary(read);
        EXPECT_LE(end, half.size()) << converting;
        read.CheckConsistency();
        const ParticleSystemReadOnlyState& s = read.GetReadOnlyState();
        // The length stands near the front of the record, before the cut, so its stored 3 has to
        // arrive in both reads.
        EXPECT_EQ(3.0f, s.lengthInSec) << converting;
        EXPECT_LE(s.startDelay.GetMode(), kMinMaxCurveTwoScalars) << converting;
        EXPECT_GE(s.scalingMode, 0);
        EXPECT_LE(s.scalingMode, 2);
        EXPECT_GE(read.GetModules().shape.type, 0);
        EXPECT_LT(read.GetModules().shape.type, kShapeTypeCount);
        // Evaluating the curve reaches into its data, so a curve left half read would show here.
        EXPECT_TRUE(std::isfinite(read.GetModules().initial.startSize.Evaluate(0.5f, 0.5f))) << converting;
        DeleteObject(&read);
    }
}
