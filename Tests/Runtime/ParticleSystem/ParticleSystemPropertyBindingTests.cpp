#include <gtest/gtest.h>
#include <vector>
#include <zlib.h>
#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <set>
#include <string>
#include <thread>
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/EngineMessages.h"
#include "Runtime/BaseClasses/IParticleSystem.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/ModuleInterfaceRegistry.h"
#include "Runtime/BaseClasses/NativeClassRegistration.h"
#include "Runtime/BaseClasses/TypeManager.h"
#include "Runtime/Jobs/JobSystem.h"
#include "Runtime/Jobs/ScheduleJobs.h"
#include "Runtime/ParticleSystem/ParticleSystem.h"
#include "Runtime/ParticleSystem/ParticleSystemManager.h"
#include "Runtime/ParticleSystem/ParticleSystemModules.h"
#include "Runtime/ParticleSystem/ParticleSystemPropertyBinding.h"
#include "Runtime/ParticleSystem/ParticlesModule.h"
#include "Runtime/Utilities/RegisterStaticInitialization.h"
#include "Tests/Fixtures/Animation/RecordingAnimation.h"
#include "Tests/Fixtures/Objects/DeleteAllObjects.h"

namespace
{
// Brings the class system up from nothing, and the order matters: types are registered before they
// are initialised, and the message handler is ready before the classes run their own start-up.
// That last step is where the particle system registers its binding.
void StartClasses()
{
    RunStaticInitializers();
    // Clears what an earlier start may have left, so that each test begins with an empty object
    // unit.
    CleanupObjectUnit();
    InitializeObjectUnit();
    RegisterNativeClassesByModule();
    TypeManager::Get().InitializeAllTypes();
    FinalizeEngineMessages();
    GetMessageHandler().SetRootType(&TypeRecords::Object);
    GetMessageHandler().Initialize();
    TypeManager::Get().CallInitializeClass();
}

void StopClasses()
{
    // Objects go first, while their types and the message handler still exist.
    DeleteAllObjects();
    TypeManager::Get().CallCleanupClass();
    GetMessageHandler().Cleanup();
    CleanupObjectUnit();
}

class ParticleSystemPropertyBindingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Has to come before StartClasses: with no animation interface at class start-up, no
        // binding is made.
        SetIAnimation(&m_Animation);
        StartClasses();
        m_Binding = GetParticleSystemPropertyBinding();
        // A fatal failure here ends SetUp and skips the test body, but TearDown still runs.
        ASSERT_NE(nullptr, m_Binding);
        // The fixture does not delete the system itself; StopClasses removes it together with all
        // other objects.
        m_System = static_cast<ParticleSystem*>(Produce(ParticleSystem::GetStaticType(), ParticleSystem::GetStaticType(),
                                                        0, kMemBaseObject, kCreateObjectDefault));
    }
    void TearDown() override
    {
        StopClasses();
        // The interface points at a member of this fixture, so it must be cleared before the
        // fixture is destroyed. The classes are stopped before that, with the interface still set.
        SetIAnimation(nullptr);
    }

    // Goes from text to bound curve in one step and returns false when the text does not bind.
    bool Bind(const char* text, BoundCurve& bound, bool isReference = false)
    {
        return BindCurve(*m_Binding, *m_System, text, bound, isReference);
    }

    RecordingAnimation m_Animation;
    ParticleSystemPropertyBinding* m_Binding = nullptr;
    ParticleSystem* m_System = nullptr;
};

// An independent reference value from zlib. The inner call with a null buffer returns the required
// starting value, and the cast to signed matches the type in which the table keeps its hashes.
int32_t ZlibHash(const char* text)
{
    return static_cast<int32_t>(
        crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(text), static_cast<uInt>(std::strlen(text))));
}

TEST_F(ParticleSystemPropertyBindingTest, ClassStartUpRegistersTheBindingForParticleSystems)
{
    // The renderers the shape reads register bindings of their own; the system registers exactly one.
    std::vector<size_t> ours;
    for (size_t i = 0; i < m_Animation.registrations.size(); ++i)
        if (m_Animation.registrations[i].type == ParticleSystem::GetStaticType())
            ours.push_back(i);
    // Fatal, because the next checks index the first element.
    ASSERT_EQ(1u, ours.size());
    EXPECT_EQ(27, m_Animation.registrations[ours[0]].kind);
    EXPECT_EQ(m_Binding, m_Animation.registrations[ours[0]].binding);
}

TEST_F(ParticleSystemPropertyBindingTest, AttributeIsTheCrcOfTheText)
{
    const struct
    {
        const char* text;
        int32_t hash;
    } cases[] = {
        {"ColorModule.enabled", 1573479557},
        {"InitialModule.startSize.scalar", -656881241},
        {"looping", 925582877},
    };
    for (const auto& c : cases)
    {
        animcore::GenericBinding curve;
        EXPECT_TRUE(m_Binding->GenerateBinding(core::string(c.text), false, curve)) << c.text;
        // Compared as signed numbers: a hash with its top bit set is negative, as for the start
        // size text. The fixed numbers and the zlib result check the attribute independently of
        // each other.
        EXPECT_EQ(c.hash, static_cast<int32_t>(curve.attribute)) << c.text;
        EXPECT_EQ(c.hash, ZlibHash(c.text)) << c.text;
    }
}

TEST_F(ParticleSystemPropertyBindingTest, TableHoldsEveryTextOnceSortedByHash)
{
    ASSERT_EQ(339u, m_Binding->GetEntryCount());
    std::set<int32_t> distinct;
    for (size_t i = 0; i < m_Binding->GetEntryCount(); ++i)
    {
        const ParticlePropertyEntry& entry = m_Binding->GetEntry(i);
        distinct.insert(entry.hash);
        // The first entry has no predecessor, and i - 1 would wrap round for the unsigned 0.
        if (i > 0)
        {
            // Strictly less, so two texts with the same hash would fail here as well as a wrong
            // order.
            EXPECT_LT(m_Binding->GetEntry(i - 1).hash, entry.hash);
        }
        // Compares addresses: Find must return the table's own entry and not merely an equal one.
        EXPECT_EQ(&entry, m_Binding->Find(entry.hash));
    }
    EXPECT_EQ(339u, distinct.size());
}

TEST_F(ParticleSystemPropertyBindingTest, OnlyRegisteredTextsBind)
{
    // Matching is exact. Letter case counts, main settings such as looping take no module prefix,
    // a curve for references is refused even when its text is known, and burst paths end at
    // data[7], the last of eight slots.
    const struct
    {
        const char* text;
        bool isReference;
        bool binds;
    } cases[] = {
        {"looping", false, true},
        {"InitialModule.looping", false, false},
        {"colormodule.enabled", false, false},
        {"ColorModule.Enabled", false, false},
        {"ColorModule.enabled", true, false},
        {"VelocityModule.orbitalOffsetZ.minScalar", false, true},
        {"EmissionModule.m_Bursts.Array.data[7].probability", false, true},
        {"EmissionModule.m_Bursts.Array.data[8].probability", false, false},
    };
    for (const auto& c : cases)
    {
        BoundCurve bound;
        EXPECT_EQ(c.binds, Bind(c.text, bound, c.isReference)) << c.text;
    }
}

TEST_F(ParticleSystemPropertyBindingTest, BoolAndFloatSettingsCarryTheirTypes)
{
    animcore::GenericBinding curve;
    BoundCurve bound;
    ASSERT_TRUE(m_Binding->GenerateBinding(core::string("ShapeModule.alignToDirection"), false, curve));
    // The returned type is compared by address with the shared type record. It tells the caller
    // whether the curve drives a switch or a number.
    EXPECT_EQ(&TypeRecords::PseudoType_bool, m_Binding->BindValue(*m_System, curve, bound));
    ASSERT_TRUE(m_Binding->GenerateBinding(core::string("ShapeModule.angle"), false, curve));
    EXPECT_EQ(&TypeRecords::PseudoType_float, m_Binding->BindValue(*m_System, curve, bound));
}

TEST_F(ParticleSystemPropertyBindingTest, WritesReachTheNamedSetting)
{
    ParticleSystemModules& m = m_System->GetModules();
    // Each row holds the value written and the value that must be kept. Integers lose their
    // fraction before use, so 4.7 cycles become 4, while 12.7 bursts are held at the limit of 8.
    // Settings that may not be 0, such as fps and the start lifetime, stop at 0.0001. The external
    // forces multiplier keeps its -3, as it has no lower limit at 0.
    const struct
    {
        const char* text;
        float value;
        float stored;
        // Reads the module's field directly, so a setter and getter that agree on the wrong field
        // are still caught.
        std::function<float()> read;
    } cases[] = {
        {"VelocityModule.orbitalOffsetY.scalar", 3.0f, 3.0f, [&] { return m.velocity.orbitalOffsetY.GetScalar(); }},
        {"InitialModule.startSize.minScalar", 0.25f, 0.25f, [&] { return m.initial.startSize.GetMinScalar(); }},
        {"InitialModule.startColor.maxColor.g", 0.5f, 0.5f, [&] { return m.initial.startColor.maxColor.g; }},
        {"ShapeModule.arc.speed.scalar", 4.0f, 4.0f, [&] { return m.shape.arc.speed.GetScalar(); }},
        {"ShapeModule.m_Scale.y", 2.5f, 2.5f, [&] { return m.shape.m_Scale.y; }},
        {"EmissionModule.m_Bursts.Array.data[3].cycleCount", 4.7f, 4.0f,
         [&] { return static_cast<float>(m.emission.m_Data.m_Bursts[3].cycleCount); }},
        {"simulationSpeed", 2.0f, 2.0f, [&] { return m_System->GetSimulationSpeed(); }},
        {"startDelay", 1.5f, 1.5f, [&] { return m_System->GetStartDelay(); }},
        // Kept within the setting's bounds.
        {"EmissionModule.m_BurstCount", 12.7f, 8.0f, [&] { return float(m.emission.m_Data.m_BurstCount); }},
        {"EmissionModule.m_BurstCount", 3.9f, 3.0f, [&] { return float(m.emission.m_Data.m_BurstCount); }},
        {"EmissionModule.m_Bursts.Array.data[2].cycleCount", -4.0f, 0.0f,
         [&] { return float(m.emission.m_Data.m_Bursts[2].cycleCount); }},
        {"EmissionModule.rateOverTime.scalar", -5.0f, 0.0f, [&] { return m.emission.m_Data.rateOverTime.GetScalar(); }},
        {"UVModule.fps", 0.0f, 0.0001f, [&] { return m.uv.fps; }},
        {"ColorBySpeedModule.range.x", -1.0f, 0.0f, [&] { return m.colorBySpeed.range.x; }},
        {"InitialModule.startLifetime.minScalar", 0.0f, 0.0001f, [&] { return m.initial.startLifetime.GetMinScalar(); }},
        {"InitialModule.startLifetime.scalar", 0.0f, 0.0001f, [&] { return m.initial.startLifetime.GetScalar(); }},
        {"InitialModule.startRotation.scalar", 5000.0f, 1745.3292f, [&] { return m.initial.startRotation.GetScalar(); }},
        {"InitialModule.startSize.minScalar", -3.0f, 0.0f, [&] { return m.initial.startSize.GetMinScalar(); }},
        {"simulationSpeed", 250.0f, 100.0f, [&] { return m_System->GetSimulationSpeed(); }},
        {"simulationSpeed", -1.0f, 0.0f, [&] { return m_System->GetSimulationSpeed(); }},
        {"ClampVelocityModule.dampen", 2.0f, 1.0f, [&] { return m.clampVelocity.dampen; }},
        {"TriggerModule.radiusScale", 0.0f, 0.0001f, [&] { return m.trigger.radiusScale; }},
        {"ShapeModule.arc.value", 400.0f, 360.0f, [&] { return m.shape.arc.value; }},
        {"ShapeModule.arc.spread", -1.0f, 0.0f, [&] { return m.shape.arc.spread; }},
        {"ExternalForcesModule.multiplier", -3.0f, -3.0f, [&] { return m.externalForces.multiplier; }},
    };
    // All rows write to the same system, so a later row for the same setting starts from what the
    // earlier one stored.
    for (const auto& c : cases)
    {
        BoundCurve bound;
        ASSERT_TRUE(Bind(c.text, bound)) << c.text;
        m_Binding->SetFloatValue(bound, c.value);
        EXPECT_FLOAT_EQ(c.stored, c.read()) << c.text;
        // The curve must report the value that was kept and not the one written: 2 written to
        // dampen reads back as 1.
        EXPECT_FLOAT_EQ(c.read(), m_Binding->GetFloatValue(bound)) << c.text;
    }
    // The neighbour of the orbital offset stays.
    EXPECT_EQ(0.0f, m.velocity.orbitalY.GetScalar());
}

TEST_F(ParticleSystemPropertyBindingTest, BoolWritesTurnOnAboveATinyMagnitude)
{
    ParticleSystemModules& m = m_System->GetModules();
    // The size of the value decides and not its sign: 0.0005 counts as off, while -0.002 and -0.5
    // turn the setting on. Rows for one setting run in order, so the 0 for damping has to undo the
    // row before it.
    const struct
    {
        const char* text;
        float value;
        bool set;
        std::function<bool()> read;
    } cases[] = {
        {"ColorModule.enabled", 0.0005f, false, [&] { return m.color.GetEnabled(); }},
        {"ColorModule.enabled", -0.5f, true, [&] { return m.color.GetEnabled(); }},
        {"ForceModule.enabled", 0.0005f, false, [&] { return m.force.GetEnabled(); }},
        {"ForceModule.enabled", -0.002f, true, [&] { return m.force.GetEnabled(); }},
        {"ForceModule.randomizePerFrame", 0.002f, true, [&] { return m.force.randomizePerFrame; }},
        // Damping alone turns on at any value but 0.
        {"NoiseModule.damping", 0.0005f, true, [&] { return m.noise.damping; }},
        {"NoiseModule.damping", 0.0f, false, [&] { return m.noise.damping; }},
        {"looping", 0.0005f, false, [&] { return m_System->GetLooping(); }},
    };
    for (const auto& c : cases)
    {
        BoundCurve bound;
        ASSERT_TRUE(Bind(c.text, bound)) << c.text;
        m_Binding->SetFloatValue(bound, c.value);
        EXPECT_EQ(c.set, c.read()) << c.text << " " << c.value;
        // A switch reads back as exactly 1 or 0, whatever was written: -0.5 comes back as 1.
        EXPECT_EQ(c.set ? 1.0f : 0.0f, m_Binding->GetFloatValue(bound)) << c.text;
    }
}

TEST_F(ParticleSystemPropertyBindingTest, ARangeWriteKeepsTheOtherEndAndTheCurveFollowsItsKeptScalar)
{
    ParticleSystemModules& m = m_System->GetModules();
    // Both ends of the range live in one pair, so a write to x that rebuilt the pair could lose
    // this 5.
    m.colorBySpeed.range.y = 5.0f;
    BoundCurve bound;
    ASSERT_TRUE(Bind("ColorBySpeedModule.range.x", bound));
    // The range cannot start below 0, so -2 is stored as 0.
    m_Binding->SetFloatValue(bound, -2.0f);
    EXPECT_EQ(0.0f, m.colorBySpeed.range.x);
    EXPECT_EQ(5.0f, m.colorBySpeed.range.y);
    ASSERT_TRUE(Bind("EmissionModule.rateOverTime.scalar", bound));
    m_Binding->SetFloatValue(bound, -5.0f);
    // Checks the evaluated curve and not just its scalar. If the curve were built from the value
    // as written, it would give -5 here while the scalar reads 0.
    EXPECT_EQ(0.0f, m.emission.m_Data.rateOverTime.Evaluate(0.5f, 0.0f));
}

TEST_F(ParticleSystemPropertyBindingTest, AnIndexPastAModulesPropertiesReadsZeroAndWritesNothing)
{
    const float before = m_System->GetSimulationSpeed();
    // Goes through every entry, so the bindings object behind each text is tried with indices on
    // both sides of its valid range.
    for (size_t i = 0; i < m_Binding->GetEntryCount(); ++i)
    {
        const IParticleSystemModulePropertyBindings* bindings = m_Binding->GetEntry(i).bindings;
        EXPECT_EQ(0.0f, bindings->GetFloatValue(*m_System, 99));
        bindings->SetFloatValue(*m_System, 99, 7.0f);
        // A negative index must be refused too, since a check against the upper end alone would
        // let it through.
        bindings->SetFloatValue(*m_System, -1, 7.0f);
    }
    // A write that slipped through would leave its 7 in a setting. One main setting and one module
    // setting are sampled.
    EXPECT_EQ(before, m_System->GetSimulationSpeed());
    EXPECT_EQ(0.0f, m_System->GetModules().initial.randomizeRotationDirection);
}

TEST_F(ParticleSystemPropertyBindingTest, CollisionLightAndTrailSettingsStoreWithinTheirRanges)
{
    // Covers lower limits of 0 and 0.0001, an upper limit of 1, and switches, where 0.5 turns on
    // and reads as 1 while 0.0005 stays off.
    const struct
    {
        const char* path;
        float written;
        float read;
    } cases[] = {
        {"CollisionModule.colliderForce", 3.0f, 3.0f},
        {"CollisionModule.minKillSpeed", -2.0f, 0.0f},
        {"CollisionModule.radiusScale", 0.0f, 0.0001f},
        {"CollisionModule.collidesWithDynamic", 0.5f, 1.0f},
        {"LightsModule.ratio", 2.0f, 1.0f},
        {"LightsModule.alphaAffectsIntensity", 1.0f, 1.0f},
        {"TrailModule.shadowBias", -1.0f, 0.0f},
        {"TrailModule.dieWithParticles", 0.0005f, 0.0f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.path);
        BoundCurve bound;
        ASSERT_TRUE(Bind(c.path, bound));
        m_Binding->SetFloatValue(bound, c.written);
        // Reads through the curve, so it sees the stored value after limiting. The two checks
        // after the loop look at the fields themselves.
        EXPECT_EQ(c.read, m_Binding->GetFloatValue(bound));
    }
    EXPECT_EQ(1.0f, m_System->GetModules().lights.ratio);
    // The text and the field differ in name: alphaAffectsIntensity is stored in the intensity
    // switch.
    EXPECT_TRUE(m_System->GetModules().lights.intensity);
}

TEST_F(ParticleSystemPropertyBindingTest, UnboundCurveReadsZeroAndIgnoresWrites)
{
    BoundCurve bound;
    // The suffix makes this a different text with no entry, although the part before it is a valid
    // setting.
    EXPECT_FALSE(Bind("ColorModule.enabled.x", bound));
    bound.targetObject = m_System;
    // The curve is filled in by hand to get past the failed bind. The pointer field carries a hash
    // as an integer and is not an address; 7 is the length of the text. With no entry for that
    // hash, the write does nothing and the read gives 0.
    bound.targetPtr = reinterpret_cast<void*>(intptr_t(ParticleSystemPropertyBinding::HashText("nothing", 7)));
    m_Binding->SetFloatValue(bound, 1.0f);
    EXPECT_EQ(0.0f, m_Binding->GetFloatValue(bound));
}

struct SlowJob
{
    // Atomic, because the worker thread sets it while the test's thread reads it.
    std::atomic<bool> done{false};
    static void Run(void* data)
    {
        // The delay keeps the job unfinished long enough for a missing wait to show as a flag that
        // is still false.
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        static_cast<SlowJob*>(data)->done.store(true);
    }
};

TEST_F(ParticleSystemPropertyBindingTest, SyncAllCompletesTheListedSystemsJobs)
{
    LoadParticleSystemModule();
    IParticleSystem* module = GetIParticleSystem();
    ASSERT_NE(nullptr, module);
    module->SyncAll(); // no listed system yet

    // The queue has to exist before a job is scheduled, and is destroyed only after the job has
    // finished.
    CreateJobQueue("Job", "Worker", 1);
    SlowJob job;
    JobFence fence;
    ScheduleJob(fence, &SlowJob::Run, &job);
    // SyncAll goes through the listed systems, so without this the job would not be waited for.
    m_System->AddToManager();
    // Hands the fence to the system, which makes the slow job look like its running update.
    m_System->SetUpdateJob(fence);
    module->SyncAll();
    EXPECT_TRUE(job.done.load());
    // Takes the system off the list again before TearDown deletes it.
    m_System->RemoveFromManager();
    DestroyJobQueue();
    UnloadParticleSystemModule();
}

// The update job reads the main settings too: their writes wait for it like every other row.
TEST_F(ParticleSystemPropertyBindingTest, MainSettingWritesCompleteTheRunningUpdateFirst)
{
    CreateJobQueue("Job", "Worker", 1);
    for (const char* text : {"looping", "simulationSpeed", "startDelay"})
    {
        // The job lives on the stack of this turn, so it has to be complete before the turn ends.
        SlowJob job;
        JobFence fence;
        ScheduleJob(fence, &SlowJob::Run, &job);
        m_System->SetUpdateJob(fence);
        BoundCurve bound;
        ASSERT_TRUE(Bind(text, bound)) << text;
        // Nothing else here waits for the fence, so the job can only be relied on to be done if
        // the write itself completes it. The value 1 is within the limits of all three settings.
        m_Binding->SetFloatValue(bound, 1.0f);
        EXPECT_TRUE(job.done.load()) << text;
    }
    DestroyJobQueue();
}

// Does not use the fixture, whose SetUp would install an animation interface first.
TEST(ParticleSystemPropertyBindingAbsentTest, NoAnimationModuleMakesNoBinding)
{
    SetIAnimation(nullptr);
    StartClasses();
    // Start-up has to get through without the interface and leave the binding null, which is what
    // callers must check for.
    EXPECT_EQ(nullptr, GetParticleSystemPropertyBinding());
    StopClasses();
}
} // namespace
