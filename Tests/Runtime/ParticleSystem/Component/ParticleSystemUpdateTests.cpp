/*
 * Drives whole particle systems through frames, immediate updates, direct emission, replayed
 * batches and Simulate, then compares the particle store, the playback state and the emission
 * generator with values worked out by hand. A typical test takes an emitter from the fixture, sets
 * module curves, calls Play and then advances time or emits. Tests that call EmitAtTime or
 * EmitQueued themselves build a ParticleSystemUpdateData first, since those calls work on it.
 * Process-wide state such as the playing flag and the quality settings pointer is changed by some
 * tests, so they set it back or clear it before they end.
 */
#include <cmath>
#include <cstring>
#include <string>
#include <vector>
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/QualitySettings.h"
#include "Runtime/ParticleSystem/ParticleSystemEmitParams.h"
#include "Runtime/ParticleSystem/ParticleSystemManager.h"
#include "Runtime/ParticleSystem/ParticleSystemUpdateData.h"
#include "Runtime/ParticleSystem/ParticleSystemUpdateStages.h"
#include "Runtime/Transform/Transform.h"
#include "Tests/Runtime/Logging/TestLogRecorder.h"
#include "Tests/Runtime/ParticleSystem/Component/ParticleFrameTestSupport.h"

namespace
{
class ParticleSystemUpdateTest : public ParticleFrameTest
{
};

// The emission generator after n draws from the seed: the time emission draws once per sub-step.
Rand AfterDraws(uint32_t seed, int n)
{
    // The drawn values are dropped; what counts is how far the generator's state has moved, which
    // turns a number of draws into something a test can compare.
    Rand state = Rand::FromSeed(seed);
    for (int i = 0; i < n; ++i)
        state.Get();
    return state;
}

bool SameState(const Rand& a, const Rand& b)
{
    // Comparing the four state words shows a draw too many or too few, which a single output value
    // might hide.
    return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}
} // namespace

TEST_F(ParticleSystemUpdateTest, OwedTimeIsCutIntoSubStepsByTheMaximumStepAndLongDebtsInLongerOnes)
{
    // 0.1 s does not fit in three steps of 0.03, so it is cut into four equal ones of 0.025. The
    // 0.02 s below is already under the maximum and stays whole.
    EXPECT_FLOAT_EQ(0.025f, ParticleSystem::GetStepSize(false, false, 0.1f));
    EXPECT_FLOAT_EQ(0.02f, ParticleSystem::GetStepSize(false, false, 0.02f));
    // With the first flag set, the size no longer depends on the 1 s owed: it is 0.02 while not
    // playing and the project's fixed timestep while playing. The flag is global, so it is set
    // back to true before the emitters below run.
    SetIsPlaying(false);
    EXPECT_FLOAT_EQ(0.02f, ParticleSystem::GetStepSize(true, false, 1.0f));
    SetIsPlaying(true);
    EXPECT_FLOAT_EQ(m_Time->GetFixedTimestep(), ParticleSystem::GetStepSize(true, false, 1.0f));

    // Each sub-step that emits draws once. 12 s owed at steps of 0.03: sub-steps of min(duration, 1)
    // down to 10 s, kept down to 5 s, then steps of 0.03 (the last one shorter).
    const struct
    {
        float duration;
        float owed;
        // For duration 0.25 and 12 s owed: 2 s at 0.25 make 8 steps, the next 5 s make 20, and the
        // last 5 s at 0.03 make 166.7, rounded up to 167. Duration 2 is capped at 1 s a step,
        // giving 2 and 5 before the same 167.
        int subSteps;
    } cases[] = {{5.0f, 0.1f, 4}, {0.25f, 12.0f, 8 + 20 + 167}, {2.0f, 12.0f, 2 + 5 + 167}};
    for (const auto& c : cases)
    {
        ParticleSystem& system = NewEmitter("steps");
        system.GetReadOnlyState().lengthInSec = c.duration;
        system.Play();
        system.UpdateImmediate(0, c.owed);
        // The expected state starts from 7, so it matches only while the fixture seeds its
        // emitters with 7. A sub-step count off by one leaves the two generators one draw apart.
        EXPECT_TRUE(SameState(AfterDraws(7, c.subSteps), system.GetState().emissionState.random))
            << c.duration << " " << c.owed;
        // The debt must be used up as well as cut correctly; the tolerance allows for the rounding
        // left by repeated float subtraction.
        EXPECT_LT(system.GetState().timeToSimulate, 1e-5f);
    }
}

TEST_F(ParticleSystemUpdateTest, APausedSystemKeepsItsParticlesAndBounds)
{
    ParticleSystem& system = NewEmitter("paused");
    system.GetModules().emission.m_Data.rateOverTime.Reset(kMinMaxCurveScalar, 50.0f);
    system.Play();
    for (int i = 0; i < 5; ++i)
        Frame(0.1f);
    // Without a living particle the comparisons below would match two empty arrays and prove
    // nothing.
    ASSERT_GT(system.GetParticleCount(), 0u);
    // The state is written directly, so the system keeps its place with the manager and the next
    // Frame runs with it still registered. The index check at the end confirms that place.
    system.GetState().playState = kParticleSystemPaused;
    // A copy is needed because the store's own array is what a frame would change. Axis 2 is the
    // direction of flight, so a particle that moved would show it here.
    const std::vector<float> before(system.GetParticles().position[2].begin(), system.GetParticles().position[2].end());
    const Vector3f boundsMax = system.GetState().boundsMax;
    Frame(0.1f);
    const ParticleFloatArray& z = system.GetParticles().position[2];
    EXPECT_EQ(before, std::vector<float>(z.begin(), z.end()));
    EXPECT_EQ(boundsMax, system.GetState().boundsMax);
    EXPECT_GE(system.GetManagerIndex(), 0);
}

TEST_F(ParticleSystemUpdateTest, RingBufferModesDecideWhoAgesOutAndWhoIsOverwritten)
{
    // Mode 1: ages stop just below 100 and nobody dies.
    ParticleSystem& kept = NewEmitter("kept");
    kept.GetReadOnlyState().ringBufferMode = 1;
    kept.GetModules().initial.startLifetime.Reset(kMinMaxCurveScalar, 1.0f);
    kept.Play();
    kept.Emit(3);
    // Three seconds against a lifetime of 1 s would take the ages to 300 percent, were they not
    // held. The expected value is the largest float below 100, so the particles stay short of the
    // age that counts as dead.
    kept.UpdateImmediate(0, 3.0f);
    ASSERT_EQ(3u, kept.GetParticleCount());
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(99.999992f, kept.GetParticles().agePercent[i]);

    // Mode 1 at limit 4: the 5th and 6th overwrite slots 0 and 1, which are offered to the death
    // sub-emitters first.
    ParticleSystem& ring = NewEmitter("ring");
    ParticleSystem& deaths = NewEmitter("deaths");
    ParticleSystemEmissionData& burst = deaths.GetModules().emission.m_Data;
    // One certain burst of one particle makes the death emitter a counter: each particle offered
    // to it adds exactly one.
    burst.m_BurstCount = 1;
    burst.m_Bursts[0].countCurve.Reset(kMinMaxCurveScalar, 1.0f);
    burst.m_Bursts[0].probability = 1.0f;
    AddSubEmitter(ring, deaths, kSubEmitterDeath);
    ring.GetReadOnlyState().ringBufferMode = 1;
    ring.GetModules().initial.maxNumParticles = 4;
    ring.Play();
    // A step of 0 s keeps ages out of the picture, so the particles lost here are lost to
    // overwriting. PrepareUpdate comes before the direct emission, which works on the same data.
    ParticleSystemUpdateData data(ring, 0.0f);
    ring.PrepareUpdate(data);
    ring.EmitAtTime(data, 0, 6, 0.0f, 0.0f, 0.0f);
    EXPECT_EQ(4u, ring.GetParticleCount());
    // Six particles go into four slots: 0 to 3 fill up, then 0 and 1 are overwritten. The index is
    // left at 2, the next slot to be overwritten.
    EXPECT_EQ(2, ring.GetState().ringBufferIndex);
    EXPECT_EQ(2u, deaths.GetParticleCount());
}

TEST_F(ParticleSystemUpdateTest, EmissionStopsAtTheLimitWithoutDroppingParticlesAboveALoweredOne)
{
    ParticleSystem& system = NewEmitter("limit");
    system.Play();
    system.Emit(995);
    // 995 alive leaves room for 5 of these 10 under the limit of 1000; the rest are dropped. The
    // next call finds no room at all.
    system.Emit(10);
    EXPECT_EQ(1000u, system.GetParticleCount());
    system.Emit(10);
    EXPECT_EQ(1000u, system.GetParticleCount());
    // The limit lowered while the particles live: nothing is added and nothing goes.
    system.GetModules().initial.maxNumParticles = 4;
    system.Emit(3);
    EXPECT_EQ(1000u, system.GetParticleCount());
    ParticleSystemEmitParams params;
    std::memset(&params, 0, sizeof(params));
    // With 1000 alive and a limit of 4 the room left is negative. Taken as an unsigned number it
    // would be huge and let this large request through, so the count must stay exactly where it
    // was.
    system.EmitWithParams(params, 1000000);
    EXPECT_EQ(1000u, system.GetParticleCount());
}

TEST_F(ParticleSystemUpdateTest, ABatchIsSpreadBackOverItsSpanByTheEmissionSpacing)
{
    ParticleSystem& system = NewEmitter("spread");
    system.GetModules().initial.startLifetime.Reset(kMinMaxCurveScalar, 1.0f);
    system.GetModules().initial.startSpeed.Reset(kMinMaxCurveScalar, 10.0f);
    system.Play();
    // The spacing is a fraction of the step: 0.25 of 0.1 s puts the four particles 0.025 s apart.
    // The carry is cleared so that no remainder shifts the first one.
    system.GetState().emissionState.inverseAmount = 0.25f;
    system.GetState().emissionState.fractionalCarry = 0.0f;
    ParticleSystemUpdateData data(system, 0.1f);
    system.EmitAtTime(data, 4, 4, 0.1f, 0.1f, 0.0f);
    ASSERT_EQ(4u, system.GetParticleCount());
    const float ages[] = {0.0000001f, 0.025f, 0.05f, 0.075f};
    for (size_t i = 0; i < 4; ++i)
    {
        // With a lifetime of 1 s, an age in seconds times 100 is the age in percent; at speed 10
        // the distance flown is the age times 10. The particle aged 0.05 s therefore stands at 5
        // percent and z 0.5.
        EXPECT_NEAR(ages[i] * 100.0f, system.GetParticles().agePercent[i], 1e-5f) << i;
        // Older particles have flown further along the emitter's forward axis.
        EXPECT_NEAR(ages[i] * 10.0f, system.GetParticles().position[2][i], 1e-5f) << i;
    }
}

// Queued records come back with the ages their particles have reached: spaced ones further back,
// whole records already dead not at all.
TEST_F(ParticleSystemUpdateTest, QueuedEmissionsReplayWithTheAgesTheyReached)
{
    ParticleSystem& system = NewEmitter("replay");
    InitialModule& initial = system.GetModules().initial;
    initial.startLifetime.Reset(kMinMaxCurveScalar, 5.0f);
    initial.startSpeed.Reset(kMinMaxCurveScalar, 2.0f);
    system.Play();
    dynamic_array<ParticleSystemEmissionBatch>& queued = system.GetState().deferredEmissions;
    // Judged by the ages expected below, the second value is the time since the batch was emitted
    // and the fourth the spacing, so three particles come back at 0.5, 0.6 and 0.7 s.
    queued.push_back(ParticleSystemEmissionBatch{0.0f, 0.5f, 0.0f, 0.1f, 3, 3});
    // 9 s is past the 5 s lifetime, so these four never reach the store: of the nine queued
    // particles five are left.
    queued.push_back(ParticleSystemEmissionBatch{0.0f, 9.0f, 0.0f, 0.0f, 4, 0});
    queued.push_back(ParticleSystemEmissionBatch{0.0f, 1.0f, 0.0f, 0.0f, 2, 0});
    ParticleSystemUpdateData data(system, 0.0f);
    EmitQueued(data);
    EXPECT_TRUE(queued.empty());
    const float ages[] = {0.5f, 0.6f, 0.7f, 1.0f, 1.0f};
    ASSERT_EQ(5u, system.GetParticleCount());
    for (size_t i = 0; i < 5; ++i)
    {
        // A lifetime of 5 s makes each second worth 20 percent, so 0.7 s is 14 percent. At speed 2
        // the same particle has flown 1.4 units.
        EXPECT_NEAR(ages[i] * 20.0f, system.GetParticles().agePercent[i], 1e-4f) << i;
        EXPECT_NEAR(ages[i] * 2.0f, system.GetParticles().position[2][i], 1e-5f) << i;
    }
}

// A lifetime of 0 is kept just above it, lower on the replay road than on the ordinary one.
TEST_F(ParticleSystemUpdateTest, AZeroLifetimeIsRaisedFurtherOnTheReplayRoad)
{
    ParticleSystem& system = NewEmitter("zero");
    system.GetModules().initial.startLifetime.Reset(kMinMaxCurveScalar, 0.0f);
    system.Play();
    // The record has no elapsed time, because any noticeable age would exceed the tiny lifetime
    // and the particle would count as dead.
    system.GetState().deferredEmissions.push_back(ParticleSystemEmissionBatch{0.0f, 0.0f, 0.0f, 0.0f, 1, 0});
    ParticleSystemUpdateData data(system, 0.0f);
    EmitQueued(data);
    ASSERT_EQ(1u, system.GetParticleCount());
    // The store holds the reciprocal, which is why 0 cannot be kept. Here the lifetime becomes
    // 0.000001 s, while the ordinary emission below gives 0.00001 s and so a reciprocal ten times
    // smaller.
    EXPECT_FLOAT_EQ(1000000.0f, system.GetParticles().invStartLifetime[0]);
    system.Emit(1);
    ASSERT_EQ(2u, system.GetParticleCount());
    EXPECT_FLOAT_EQ(100000.0f, system.GetParticles().invStartLifetime[1]);
}

// The emitter's travel between frames emits rateOverDistance particles a unit, spread back over the
// frame; an emitter that stands still emits none. Moving the transform stands in for the renderer's
// change pass, which marks the cached transform stale.
TEST_F(ParticleSystemUpdateTest, TravelEmitsByDistanceAndStandingStillEmitsNothing)
{
    ParticleSystem& system = NewEmitter("travel");
    system.GetModules().emission.m_Data.rateOverDistance.Reset(kMinMaxCurveScalar, 10.0f);
    Transform& transform = *system.GetGameObject().QueryComponent<Transform>();
    system.Play();
    // A frame at rest comes first, so the travel that follows is measured from a known position
    // and the rate over distance alone is seen to emit nothing.
    Frame(0.1f);
    EXPECT_EQ(0u, system.GetParticleCount());
    for (int frame = 1; frame <= 8; ++frame)
    {
        // Half a unit a frame at 10 particles a unit gives 5 a frame and 40 over the eight frames.
        // The check allows one either way for the fraction carried between frames.
        transform.SetPosition(Vector3f(0.5f * frame, 0.0f, 0.0f));
        system.GetState().transformSettingsChanged = true;
        Frame(0.1f);
    }
    const size_t travelled = system.GetParticleCount();
    EXPECT_NEAR(40.0, static_cast<double>(travelled), 1.0);
    const ParticleFloatArray& age = system.GetParticles().agePercent;
    // Neighbours from the same frame must differ in age; equal ages would mean that the frame's
    // particles had been born together at its end.
    EXPECT_NE(age[travelled - 1], age[travelled - 2]);
    for (int frame = 0; frame < 3; ++frame)
    {
        // The cached transform is marked stale again without a move, so the unchanged count comes
        // from zero travel and not from a transform that was never read again.
        system.GetState().transformSettingsChanged = true;
        Frame(0.1f);
    }
    EXPECT_EQ(travelled, system.GetParticleCount());
}

TEST_F(ParticleSystemUpdateTest, TheEstimateCoversTheRateAndTheBurstsWithinOneLifetime)
{
    ParticleSystem& system = NewEmitter("estimate");
    system.GetModules().emission.m_Data.rateOverTime.Reset(kMinMaxCurveScalar, 10.0f);
    // 10 a second over a lifetime of 5 s leaves at most 50 alive.
    EXPECT_EQ(50u, system.EstimateMaxParticles());
    ParticleSystemEmissionData& emission = system.GetModules().emission.m_Data;
    emission.m_BurstCount = 3;
    const float times[] = {0.0f, 1.0f, 9.0f};
    for (int i = 0; i < 3; ++i)
    {
        emission.m_Bursts[i].time = times[i];
        emission.m_Bursts[i].countCurve.Reset(kMinMaxCurveScalar, 30.0f);
    }
    // The bursts at 0 and 1 s fall within one lifetime and add 30 each to the 50 from the rate,
    // giving 110. The one at 9 s adds nothing.
    EXPECT_EQ(110u, system.EstimateMaxParticles());
}

TEST_F(ParticleSystemUpdateTest, SimulatePausesAndAnotherPlayRestartsWithTheSameDelayForTheSameSeed)
{
    ParticleSystem& system = NewEmitter("playback", 0);
    system.GetModules().emission.m_Data.rateOverTime.Reset(kMinMaxCurveScalar, 20.0f);
    system.Simulate(kParticleSimulateFixedSteps | kParticleSimulateRestart, 1.0f);
    EXPECT_EQ(kParticleSystemPaused, system.GetState().playState);
    // Simulate leaves the system paused and off the manager's list, so frames do not advance it
    // until Play.
    EXPECT_EQ(-1, system.GetManagerIndex());
    EXPECT_GT(system.GetParticleCount(), 0u);

    MinMaxCurve& delay = system.GetReadOnlyState().startDelay;
    delay.Reset(kMinMaxCurveTwoScalars, 3.0f);
    delay.SetMinScalar(1.0f);
    // The flag asks the next Play for a fresh run, so the delay comes from the range of 1 to 3 set
    // just above.
    system.GetState().needRestart = true;
    system.Play();
    const float firstDelay = system.GetState().delayRemaining;
    // Part of the delay has to run off first. Otherwise the equality after the second Play would
    // also hold if Play had left the value alone.
    Frame(0.5f);
    EXPECT_LT(system.GetState().delayRemaining, firstDelay);
    EXPECT_GE(firstDelay, 1.0f);
    EXPECT_LE(firstDelay, 3.0f);
    // Playing again restarts: time back to 0, the same delay, the living particles stay.
    const size_t alive = system.GetParticleCount();
    system.Play();
    EXPECT_EQ(0.0f, system.GetState().playbackTime);
    // Exact equality is meant: the delay is random within its range, but the same seed must give
    // the same draw.
    EXPECT_EQ(firstDelay, system.GetState().delayRemaining);
    EXPECT_EQ(alive, system.GetParticleCount());
}

TEST_F(ParticleSystemUpdateTest, APrewarmTooLongForItsStepsLogsAndStaysStopped)
{
    ParticleSystem& system = NewEmitter("prewarm");
    system.GetReadOnlyState().prewarm = true;
    // Floats near 1e9 lie 64 apart, so taking a step of a few hundredths of a second off such a
    // time would leave it unchanged and a loop counting it down would not end.
    system.GetModules().initial.startLifetime.Reset(kMinMaxCurveScalar, 1e9f);
    // The recorder has to be in place before Simulate, which is the call that logs.
    TestLogRecorder log;
    system.Simulate(kParticleSimulateFixedSteps | kParticleSimulateRestart, 0.0f);
    const std::vector<TestLogRecorder::Entry> entries = log.Entries();
    ASSERT_EQ(1u, entries.size());
    EXPECT_EQ("Precision issue while prewarming particle system - 'Duration' or 'Start Lifetime' is likely a too "
              "large value.",
              entries[0].message);
    EXPECT_EQ(system.GetInstanceID(), entries[0].instanceID);
    // Other than after a successful Simulate, the state is stopped and not paused, and nothing has
    // been emitted.
    EXPECT_EQ(kParticleSystemStopped, system.GetState().playState);
    EXPECT_EQ(0u, system.GetParticleCount());
}

TEST_F(ParticleSystemUpdateTest, WorldCollisionBudgetIsSharedByQualityAndParticleCount)
{
    const size_t counts[] = {3, 20, 9};
    ParticleSystem* systems[3];
    for (int i = 0; i < 3; ++i)
    {
        systems[i] = &NewEmitter("budget");
        CollisionModule& collision = systems[i]->GetModules().collision;
        collision.SetEnabled(true);
        collision.type = 1;
        collision.quality = i < 2 ? 1 : 0;
        systems[i]->Play();
        systems[i]->Emit(static_cast<int32_t>(counts[i]));
    }
    // Quality 0 takes its count outside the budget; the pair shares 10 as 5 and 5, then the second
    // takes what the first could not use.
    ParticleSystem::DistributeRaycastBudget(10);
    EXPECT_EQ(3, systems[0]->GetRaycastBudget());
    // The first system can use 3 of the 10, which leaves 7 for the second, still short of its 20
    // particles. The third gets its full count of 9.
    EXPECT_EQ(7, systems[1]->GetRaycastBudget());
    EXPECT_EQ(9, systems[2]->GetRaycastBudget());
}

// The frame's budget comes from the current quality level only when there is one: a settings file
// without levels, or an index past them, leaves the default budget.
TEST_F(ParticleSystemUpdateTest, TheFrameBudgetReadsOnlyAQualityLevelThatExists)
{
    ParticleSystem& system = NewEmitter("budget");
    CollisionModule& collision = system.GetModules().collision;
    collision.SetEnabled(true);
    collision.type = 1;
    collision.quality = 1;
    system.Play();
    // 20 particles are more than either budget expected below, so the result shows the budget and
    // not the particle count.
    system.Emit(20);
    Object* object = Produce(QualitySettings::GetStaticType(), QualitySettings::GetStaticType(), 0, kMemDefault,
                             kCreateObjectDefault);
    object->ResetFields();
    QualitySettings& settings = static_cast<QualitySettings&>(*object);
    SetManagerPtrInContext(ManagerContext::kQualitySettings, &settings);
    // Level 2 is the one level given a budget of its own, so a result of 12 proves that this entry
    // was read.
    settings.GetLevelsForUpdate()[2].particleRaycastBudget = 12;
    const struct
    {
        size_t levels;
        int32_t current;
        int32_t budget;
    } cases[] = {{6, 2, 12}, {6, 6, 4}, {6, -1, 4}, {0, 0, 4}};
    // The cases share one settings object and run in order. The empty one comes last because
    // resizing to 0 discards the level that holds the 12.
    for (const auto& c : cases)
    {
        settings.GetLevelsForUpdate().resize(c.levels);
        // Nothing past the levels to read by chance.
        settings.GetLevelsForUpdate().shrink_to_fit();
        settings.SetCurrentIndex(c.current);
        ParticleSystem::DistributeRaycastBudget();
        EXPECT_EQ(c.budget, system.GetRaycastBudget()) << c.levels << " levels, current " << c.current;
    }
    // The context holds a plain pointer, so it is cleared before the object goes; the other order
    // would leave it pointing at a destroyed object.
    SetManagerPtrInContext(ManagerContext::kQualitySettings, nullptr);
    DestroySingleObject(object);
}

// A mesh shape places only on geometry it holds, which the frame's update and a script's emission
// take for the call and let go after it.
TEST_F(ParticleSystemUpdateTest, AMeshShapePlacesOnItsVerticesInFramesAndScriptEmissions)
{
    Mesh& mesh = *static_cast<Mesh*>(
        Produce(&TypeRecords::Mesh, &TypeRecords::Mesh, 0, kMemBaseObject, kCreateObjectDefault));
    mesh.ResetFields();
    const std::vector<Vector3f> vertices = {{10, 0, 0}, {11, 0, 0}, {12, 0, 0}};
    const uint32_t indices[] = {0, 1, 2};
    mesh.SetVertices(vertices.data(), 3);
    mesh.SetIndicesFromScript(0, kPrimitiveTriangles, indices, 3, true, 0);
    mesh.SetIsReadable(true);

    ParticleSystem& system = NewEmitter("on mesh");
    ShapeModule& shape = system.GetModules().shape;
    shape.SetEnabled(true);
    shape.type = kShapeMesh;
    // The shape refers to the mesh by instance ID, so the mesh has to stay alive until the last
    // emission and is deleted at the end of the test.
    shape.m_Mesh.SetInstanceID(mesh.GetInstanceID());
    shape.m_MeshSpawn.mode = 1;
    system.GetModules().emission.m_Data.rateOverTime.Reset(kMinMaxCurveScalar, 50.0f);
    system.Play();
    for (int i = 0; i < 3; ++i)
        Frame(0.1f);
    const size_t fromFrames = system.GetParticleCount();
    ASSERT_GT(fromFrames, 0u);
    system.Emit(3);
    ASSERT_EQ(fromFrames + 3, system.GetParticleCount());
    const ParticleFloatArray& x = system.GetParticles().position[0];
    // The comparison is exact because the vertices sit at x 10, 11 and 12: a point between two of
    // them, or one left at the origin, fails.
    for (size_t i = 0; i < x.size(); ++i)
        EXPECT_TRUE(x[i] == 10.0f || x[i] == 11.0f || x[i] == 12.0f) << i << ": " << x[i];
    DeleteObject(&mesh);
}

TEST_F(ParticleSystemUpdateTest, CustomDataIsKeptForItsStreamsAndWrittenInEachStep)
{
    ParticleSystem& system = NewEmitter("custom");
    CustomDataModule& custom = system.GetModules().customData;
    custom.SetEnabled(true);
    custom.mode[1] = kCustomDataVector;
    // One component is in use, so component 0 takes the 2.5 while component 1 must stay at 0.
    custom.vectorComponentCount[1] = 1;
    custom.vector[1][0].Reset(kMinMaxCurveScalar, 2.5f);
    system.Play();
    system.Emit(5);
    system.UpdateImmediate(0, 0.05f);
    const ParticleStorage& particles = system.GetParticles();
    ASSERT_GT(particles.count(), 0u);
    EXPECT_FALSE(particles.usesCustomData[0]) << "a disabled stream keeps no arrays";
    // This stops the test before the loop, which reads arrays that exist only for a stream in use.
    ASSERT_TRUE(particles.usesCustomData[1]);
    for (size_t i = 0; i < particles.count(); ++i)
    {
        EXPECT_EQ(2.5f, particles.customData[1][0][i]) << i;
        EXPECT_EQ(0.0f, particles.customData[1][1][i]) << i;
    }
}
