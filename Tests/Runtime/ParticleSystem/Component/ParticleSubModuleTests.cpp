#include <cstring>
#include <vector>
#include "Runtime/ParticleSystem/Modules/SubModuleTransfer.h"
#include "Runtime/ParticleSystem/ParticleSystemUpdateData.h"
#include "Tests/Runtime/ParticleSystem/Component/ParticleFrameTestSupport.h"
#include "Tests/Runtime/Serialize/ObjectRoundTripSupport.h"
#include "Tests/Runtime/Serialize/TransferFunctions/StreamTestSupport.h"

namespace
{
// The module as older data kept it: six fixed references instead of the list.
struct SixReferenceSubModule
{
    bool enabled = true;
    PPtr<ParticleSystem> references[6];
    static const char* GetTypeString() { return "SubModule"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        static const char* const kNames[6] = {"subEmitterBirth",     "subEmitterBirth1", "subEmitterCollision",
                                              "subEmitterCollision1", "subEmitterDeath",  "subEmitterDeath1"};
        transfer.SetVersion(1);
        transfer.Transfer(enabled, "enabled");
        transfer.Align();
        for (int k = 0; k < 6; ++k)
            transfer.Transfer(references[k], kNames[k]);
    }
};

class ParticleSubModuleTest : public ParticleFrameTest
{
protected:
    InstanceIDReferenceHooks m_References;
};
} // namespace

TEST_F(ParticleSubModuleTest, SixOldReferencesBecomeTheList)
{
    ParticleSystem& child = NewEmitter("Sparks");
    SixReferenceSubModule deathOnly;
    deathOnly.references[4] = PPtr<ParticleSystem>(&child);
    SixReferenceSubModule none;
    for (SixReferenceSubModule* old : {&deathOnly, &none})
    {
        TypeTree tree;
        GenerateTree(*old, tree);
        SubModule module;
        ASSERT_TRUE(ReadConverting(tree, WriteStream(*old), module));
        ASSERT_EQ(1u, module.subEmitters.size());
        const SubEmitterData& entry = module.subEmitters[0];
        EXPECT_EQ(old == &none ? 0 : child.GetInstanceID(), entry.emitter);
        EXPECT_EQ(old == &none ? 0 : 2, entry.type);
        EXPECT_EQ(0, entry.properties);
        EXPECT_EQ(1.0f, entry.emitProbability);
        // The one empty entry names no system, so the list counts nothing.
        EXPECT_EQ(old == &none ? 0u : 1u, module.GetSubEmittersCount());
    }
}

// A type beyond the last is written as held and kept in range in memory; a count the bytes left
// cannot hold fails the read and leaves the list empty.
TEST_F(ParticleSubModuleTest, WritesTheHeldTypeAndRefusesCountsPastTheEnd)
{
    SubModule module;
    SubEmitterData entry;
    entry.type = 7;
    module.subEmitters.push_back(entry);
    std::vector<uint8_t> bytes = WriteStream(module);
    EXPECT_EQ(4, module.subEmitters[0].type);
    // enabled and its padding, the count, the reference (4 + 8 bytes), then the type.
    int32_t written = 0;
    std::memcpy(&written, bytes.data() + 4 + 4 + 12, 4);
    EXPECT_EQ(7, written);

    const int32_t huge = 0x10000000;
    std::memcpy(bytes.data() + 4, &huge, 4);
    SubModule read;
    TestLogRecorder log;
    EXPECT_FALSE(ReadStream(bytes, read));
    EXPECT_TRUE(read.subEmitters.empty());
}

// Repeated pairs of system and type count once; the same system under two types counts under each.
TEST_F(ParticleSubModuleTest, DistinctSubEmittersPerSystemAndType)
{
    ParticleSystem& parent = NewEmitter("Parent");
    ParticleSystem& child = NewEmitter("Child");
    const struct
    {
        int32_t types[2];
        size_t found;
        size_t deaths;
    } cases[] = {{{2, 2}, 1, 1}, {{2, 1}, 2, 1}};
    for (const auto& c : cases)
    {
        SubModule& sub = parent.GetModules().sub;
        sub.subEmitters.clear();
        AddSubEmitter(parent, child, c.types[0]);
        AddSubEmitter(parent, child, c.types[1]);
        ParticleSystem* systems[2] = {};
        size_t counts[SubModule::kTypeCount];
        EXPECT_EQ(c.found, sub.GetSubEmitterSystems(systems, nullptr, nullptr, counts));
        EXPECT_EQ(c.deaths, counts[kSubEmitterDeath]);
        EXPECT_EQ(&child, systems[0]);

        ParticleSystemUpdateData data(parent, 0.0f);
        data.PrepareSubEmitters();
        EXPECT_EQ(c.found, data.subEmitterCount);
        ASSERT_NE(nullptr, data.GetSubEmitter(kSubEmitterDeath, 0));
        EXPECT_EQ(&child, data.GetSubEmitter(kSubEmitterDeath, 0)->system);
        EXPECT_EQ(nullptr, data.GetSubEmitter(kSubEmitterDeath, 1));
    }
    // An inactive child is left out, and a module that is off lists nothing.
    child.GetGameObject().SetActive(false);
    ParticleSystem* systems[2] = {};
    size_t counts[SubModule::kTypeCount];
    EXPECT_EQ(0u, parent.GetModules().sub.GetSubEmitterSystems(systems, nullptr, nullptr, counts));
    child.GetGameObject().SetActive(true);
    parent.GetModules().sub.SetEnabled(false);
    EXPECT_EQ(0u, parent.GetModules().sub.GetSubEmitterSystems(systems, nullptr, nullptr, counts));
}

// A living parent particle feeds its birth sub-emitter at the child's rate, inside the child's
// window: a looping child for the whole second, one of 0.5 s only for its first half.
TEST_F(ParticleSubModuleTest, BirthSubEmittersFollowTheChildsRateAndDuration)
{
    const struct
    {
        bool looping;
        float expected;
    } cases[] = {{true, 10.0f}, {false, 5.0f}};
    for (const auto& c : cases)
    {
        ParticleSystem& parent = NewEmitter("Comet");
        ParticleSystem& child = NewEmitter("Tail");
        child.GetReadOnlyState().looping = c.looping;
        child.GetReadOnlyState().lengthInSec = 0.5f;
        child.GetModules().emission.m_Data.rateOverTime.Reset(kMinMaxCurveScalar, 10.0f);
        child.GetModules().initial.startLifetime.Reset(kMinMaxCurveScalar, 10.0f);
        AddSubEmitter(parent, child, kSubEmitterBirth);
        parent.Play();
        parent.Emit(1);
        for (int frame = 0; frame < 10; ++frame)
            Frame(0.1f);
        ParticleSystem::SyncAllJobs();
        EXPECT_NEAR(c.expected, static_cast<float>(child.GetParticleCount()), 1.0f) << c.looping;
        DestroyObjectInternal(&parent.GetGameObject());
        DestroyObjectInternal(&child.GetGameObject());
    }
}
