/*
 * Tests the block that holds all modules of a particle system: its defaults, its reset, the memory
 * behind its curves and gradients, its stored form, and the loading of the module interface. The
 * fixture prepares the common string table and the memory manager before each test. Memory tests
 * count live blocks under the particle label, and one uses an allocator that refuses a chosen
 * request to interrupt construction. The storage test wraps the block in a small record, so the
 * type tree, the writer and both readers go through the same Transfer.
 */
#include <gtest/gtest.h>
#include <new>
#include <string>
#include <vector>
#include "Runtime/BaseClasses/ModuleInterfaceRegistry.h"
#include "Runtime/ParticleSystem/ParticleSystemModulesTransfer.h"
#include "Runtime/ParticleSystem/ParticlesModule.h"
#include "Tests/Fixtures/Allocator/LiveBlockCounter.h"
#include "Tests/Runtime/Serialize/TransferFunctions/StreamTestSupport.h"
#include "Tests/Runtime/Serialize/TransferFunctions/TypeTreeTestSupport.h"

namespace
{
class ParticleSystemModulesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureCommonStringTable();
        // Label routing, so that the particle label's blocks can be counted.
        MemoryManager& memory = GetMemoryManager();
        // The manager is shared by the whole process, so it may be running already from an earlier
        // test and must not be initialised twice.
        if (!memory.IsInitialized())
            memory.ThreadInitialize(1 << 20);
    }
};

// The block stands in for a whole system record here.
struct ModulesRecord
{
    // Not owned: the block has to outlive the record.
    ParticleSystemModules* modules;
    static const char* GetTypeString() { return "ParticleSystem"; }
    // A template, so that one walk over the modules serves building the tree, writing and reading.
    template <class TransferFunction> void Transfer(TransferFunction& transfer) { modules->Transfer(transfer); }
};

// Refuses the particle label's allocation of the given number, counting from 1.
class FailingParticleAllocator : public LiveBlockCounter
{
public:
    explicit FailingParticleAllocator(int failing) : LiveBlockCounter(kMemParticles), m_Left(failing) {}
    void* Allocate(size_t size, size_t alignment) override
    {
        // The count drops before it is compared, so 1 refuses the very first request. Afterwards
        // it runs below 0 and later requests succeed. A refused request never reaches the base
        // class and is not counted as live.
        if (--m_Left == 0)
            throw std::bad_alloc();
        return LiveBlockCounter::Allocate(size, alignment);
    }

private:
    int m_Left;
};
} // namespace

TEST_F(ParticleSystemModulesTest, NewBlockEnablesOnlyInitialShapeAndEmission)
{
    ParticleSystemModules modules;
    std::vector<int> enabled;
    for (int i = 0; i < ParticleSystemModules::kModuleCount; ++i)
        if (modules.GetModule(i)->GetEnabled())
            enabled.push_back(i);
    EXPECT_EQ((std::vector<int>{0, 1, 2}), enabled);
    EXPECT_EQ(&modules.customData, modules.GetModule(21));
    // Index 21 is the last module. One past it gives null rather than a pointer outside the block.
    EXPECT_EQ(nullptr, modules.GetModule(22));
}

TEST_F(ParticleSystemModulesTest, ModulesStartAtTheirDefaults)
{
    ParticleSystemModules modules;
    EXPECT_EQ(1000, modules.initial.maxNumParticles);
    EXPECT_EQ(5.0f, modules.initial.startLifetime.Evaluate(0.0f, 0.0f));
    EXPECT_EQ(kMinMaxGradientGradient, modules.color.gradient.GetMode());
    EXPECT_EQ(30.0f, modules.uv.fps);
    EXPECT_EQ(kMinMaxCurveCurve, modules.uv.frameOverTime.GetMode());
    // The default curve aims at 0.9999 rather than 1, so halfway through it gives 0.49995.
    EXPECT_NEAR(0.9999f * 0.5f, modules.uv.frameOverTime.Evaluate(0.5f, 0.0f), 1e-6f);
    EXPECT_EQ(0.0f, modules.velocity.radial.GetScalar());
    EXPECT_EQ(1.0f, modules.velocity.speedModifier.GetScalar());
    // The clamp's limits keep the constructor's constant.
    EXPECT_EQ(1.0f, modules.clampVelocity.magnitude.GetScalar());
    EXPECT_EQ(0.0f, modules.clampVelocity.drag.GetScalar());
    EXPECT_EQ(1.0f, modules.collision.m_Bounce.GetScalar());
    EXPECT_FLOAT_EQ(0.2f, modules.trail.minVertexDistance);
    EXPECT_EQ(0xFFFFFFFFu, modules.externalForces.influenceMask);
    EXPECT_EQ(1, modules.trigger.inside);
    EXPECT_EQ(20, modules.lights.maxLights);
    EXPECT_EQ(1812433254u, modules.lights.random.z);
    EXPECT_EQ(1900727103u, modules.force.random.w[3]);
}

TEST_F(ParticleSystemModulesTest, EmissionStartsAtTenPerSecondWithBlankBursts)
{
    ParticleSystemModules modules;
    const ParticleSystemEmissionData& data = modules.emission.m_Data;
    EXPECT_EQ(10.0f, data.rateOverTime.Evaluate(0.3f, 0.3f));
    EXPECT_EQ(0.0f, data.rateOverDistance.Evaluate(0.3f, 0.3f));
    EXPECT_EQ(0, data.m_BurstCount);
    // The loop covers the whole array although the burst count is 0: slots beyond the count hold
    // defaults too, so raising the count exposes usable bursts.
    for (const ParticleSystemEmissionBurst& burst : data.m_Bursts)
    {
        EXPECT_EQ(0.0f, burst.time);
        EXPECT_EQ(30.0f, burst.countCurve.GetScalar());
        EXPECT_EQ(1, burst.cycleCount);
        EXPECT_FLOAT_EQ(0.01f, burst.repeatInterval);
        EXPECT_EQ(1.0f, burst.probability);
    }
}

TEST_F(ParticleSystemModulesTest, ResetRestoresEveryModule)
{
    ParticleSystemModules modules;
    modules.shape.type = kShapeBox;
    modules.trail.SetEnabled(true);
    modules.emission.m_Data.m_BurstCount = 3;
    // Slot 7 lies beyond the count of 3, so the reset has to cover every slot and not just those
    // in use.
    modules.emission.m_Data.m_Bursts[7].cycleCount = 9;
    // A mode change goes deeper than a plain value, and the reset must bring the mode back to
    // scalar as well.
    modules.velocity.x.Reset(kMinMaxCurveTwoCurves, 4.0f);
    modules.ResetToDefaults();
    EXPECT_EQ(kShapeCone, modules.shape.type);
    EXPECT_FALSE(modules.trail.GetEnabled());
    EXPECT_EQ(0, modules.emission.m_Data.m_BurstCount);
    EXPECT_EQ(1, modules.emission.m_Data.m_Bursts[7].cycleCount);
    EXPECT_EQ(kMinMaxCurveScalar, modules.velocity.x.GetMode());
}

TEST_F(ParticleSystemModulesTest, DestroyingTheBlockFreesTheCurveBlocksOfLaterModeChanges)
{
    // The counter must exist before the block is built, or the block's first allocations would be
    // missed.
    const LiveBlockCounter blocks(kMemParticles);
    ParticleSystemModules* modules = new ParticleSystemModules();
    const size_t built = blocks.GetLiveCount();
    // Construction allocates by itself, so this baseline shows that the counter sees the block's
    // memory before the final 0 is trusted to mean freed.
    EXPECT_LT(0u, built);
    // These changes allocate after construction, in a module's curve, in a burst slot beyond the
    // count and in a gradient. The block must own what they add.
    modules->velocity.x.Reset(kMinMaxCurveTwoCurves, 2.0f);
    modules->emission.m_Data.m_Bursts[7].countCurve.Reset(kMinMaxCurveCurve, 1.0f);
    modules->trail.colorOverTrail.Reset(kMinMaxGradientTwoGradients);
    EXPECT_LT(built, blocks.GetLiveCount());
    // The block lives on the heap so that it can be destroyed here, while the counter is still
    // there to be read.
    delete modules;
    EXPECT_EQ(0u, blocks.GetLiveCount());
}

TEST_F(ParticleSystemModulesTest, AFailedModuleTakesTheModulesBuiltBeforeItDown)
{
    // Refusing the first, second or third request stops the construction at different points, each
    // with a different amount already built.
    for (int failing = 1; failing <= 3; ++failing)
    {
        SCOPED_TRACE(failing);
        FailingParticleAllocator allocator(failing);
        // The destructor of an object whose constructor throws never runs. Only the members
        // already completed are destroyed, so these must release their own memory for the count to
        // return to 0.
        EXPECT_THROW(ParticleSystemModules modules, std::bad_alloc);
        EXPECT_EQ(0u, allocator.GetLiveCount());
    }
}

TEST_F(ParticleSystemModulesTest, RecordsAreStoredWithTheTrailAfterTheLights)
{
    ParticleSystemModules modules;
    ModulesRecord record{&modules};
    TypeTree tree;
    GenerateTree(record, tree);
    std::vector<std::string> names;
    // Visits the direct children of the root, one for each module.
    for (TypeTreeIterator node = TypeTreeIterator(&tree, 0).Children(); !node.IsNull(); node = node.Next())
    {
        EXPECT_STREQ(node.Name(), node.Type());
        // Each module's record begins with its switch, ahead of the module's own settings.
        EXPECT_STREQ("enabled", node.Children().Name());
        names.push_back(node.Name());
    }
    // The order is part of the stored form: the plain stream read below gets no tree, so only the
    // position of the bytes tells which module they belong to.
    const std::vector<std::string> expected = {"InitialModule",      "ShapeModule",          "EmissionModule",
                                               "SizeModule",         "RotationModule",       "ColorModule",
                                               "UVModule",           "VelocityModule",       "InheritVelocityModule",
                                               "ForceModule",        "ExternalForcesModule", "ClampVelocityModule",
                                               "NoiseModule",        "SizeBySpeedModule",    "RotationBySpeedModule",
                                               "ColorBySpeedModule", "CollisionModule",      "TriggerModule",
                                               "SubModule",          "LightsModule",         "TrailModule",
                                               "CustomDataModule"};
    EXPECT_EQ(expected, names);

    // The shape's record reads back through both kinds, the rest keep their switches.
    modules.shape.type = kShapeBox;
    modules.shape.m_Scale = Vector3f(2, 3, 4);
    modules.trail.SetEnabled(true);
    modules.emission.SetEnabled(false);
    const std::vector<uint8_t> bytes = WriteStream(record);
    // Fresh blocks start with the trail off and emission on, the reverse of what was written, so
    // the checks below cannot pass on defaults.
    ParticleSystemModules streamed, converted;
    ModulesRecord streamedRecord{&streamed}, convertedRecord{&converted};
    ASSERT_TRUE(ReadStream(bytes, streamedRecord));
    // Takes the same bytes, but finds the fields through the tree that describes them.
    ASSERT_TRUE(ReadConverting(tree, bytes, convertedRecord));
    for (const ParticleSystemModules* read : {&streamed, &converted})
    {
        EXPECT_EQ(kShapeBox, read->shape.type);
        EXPECT_EQ(Vector3f(2, 3, 4), read->shape.m_Scale);
        EXPECT_TRUE(read->trail.GetEnabled());
        EXPECT_FALSE(read->emission.GetEnabled());
        EXPECT_FALSE(read->lights.GetEnabled());
    }
}

TEST_F(ParticleSystemModulesTest, LoadingTwiceMakesOneModuleAndUnloadingPublishesNone)
{
    LoadParticleSystemModule();
    IParticleSystem* const first = GetIParticleSystem();
    ASSERT_NE(nullptr, first);
    // A second load must keep the module already published, since callers may hold the pointer
    // from the first.
    LoadParticleSystemModule();
    EXPECT_EQ(first, GetIParticleSystem());
    // One unload undoes both loads, so loads are not counted. The further unload finds nothing
    // published and must leave it that way.
    UnloadParticleSystemModule();
    EXPECT_EQ(nullptr, GetIParticleSystem());
    UnloadParticleSystemModule();
    EXPECT_EQ(nullptr, GetIParticleSystem());
}
