/*
 * Checks which force sources an ExternalForcesModule collects and who owns the data behind them.
 * Fields enter through ForceFieldRegistry, wind through a WindManager, and GatherForceSources
 * turns both into ForceSourceEntry values. A field's entry holds a reference on its
 * ForceFieldData, so a gathering that found something is followed by ReleaseForceSources, and the
 * tests read refCount to see that the balance holds. Gathering also refreshes a field's cached
 * flow voxels when its texture reference has changed, which can give the field a new block.
 */
#include <gtest/gtest.h>
#include <cmath>
#include "PlatformDependent/iPhonePlayer/WindManager.h"
#include "Runtime/Graphics/Texture/Texture3D.h"
#include "Runtime/ParticleSystem/ForceFieldData.h"
#include "Runtime/ParticleSystem/ForceFieldRegistry.h"
#include "Runtime/ParticleSystem/IParticleSystemForceField.h"
#include "Runtime/ParticleSystem/Modules/ExternalForcesModule.h"
#include "Tests/Runtime/BaseClasses/GameObjectTestFixture.h"
#include "Tests/Runtime/Logging/TestLogRecorder.h"

namespace
{
// A force-field component as the registry knows it: a game object and one data block.
class FieldDouble : public IParticleSystemForceField
{
public:
    // Create hands over one reference, which the destructor gives back; the counts in the tests
    // start from this 1.
    explicit FieldDouble(GameObject* gameObject) : m_GameObject(gameObject), m_Data(ForceFieldData::Create(kMemParticles)) {}
    ~FieldDouble() override { m_Data->Release(); }
    GameObject* GetGameObjectPtr() const override { return m_GameObject; }
    ForceFieldData* GetForceFieldData() const override { return m_Data; }
    // Only swaps the pointer. The caller drops the old block's reference and hands over one on the
    // new block, which the destructor then releases.
    void SetForceFieldData(ForceFieldData* data) override { m_Data = data; }

private:
    GameObject* m_GameObject;
    ForceFieldData* m_Data;
};

class ExternalForcesGatherTest : public GameObjectTest
{
protected:
    void SetUp() override
    {
        // The base fixture comes up first and goes down last, so the registry lives wholly inside
        // it.
        GameObjectTest::SetUp();
        ForceFieldRegistry::Create();
    }
    void TearDown() override
    {
        ForceFieldRegistry::Destroy();
        GameObjectTest::TearDown();
    }

    GameObject& OnLayer(const char* name, uint32_t layer, bool active = true)
    {
        GameObject& gameObject = NewGameObject(name, false, active);
        gameObject.SetLayer(layer);
        return gameObject;
    }

    // Field entries in the result hold references, so the caller has to pass it to
    // ReleaseForceSources when done.
    dynamic_array<ForceSourceEntry> Gather(const ExternalForcesModule& module)
    {
        dynamic_array<ForceSourceEntry> sources(kMemTempJobAlloc);
        // Starting at -1 shows that the call really writes the time, even when that time is 0.
        float windTime = -1.0f;
        module.GatherForceSources(sources, windTime);
        EXPECT_EQ(0.0f, windTime);
        return sources;
    }
};

TEST_F(ExternalForcesGatherTest, FiltersTakeEachActingFieldOnce)
{
    FieldDouble masked(&OnLayer("masked", 3));
    FieldDouble listedOnly(&OnLayer("listed", 5));
    // On the right layer but inactive, so no filter may take it, not even the list that names it
    // as 13.
    FieldDouble sleeping(&OnLayer("sleeping", 3, false));
    // Has no game object, hence no layer to match.
    FieldDouble loose(nullptr);
    ForceFieldRegistry::AddLayerMaskField(masked);
    ForceFieldRegistry::AddLayerMaskField(sleeping);
    ForceFieldRegistry::AddLayerMaskField(loose);
    ForceFieldRegistry::AddInstance(11, masked);
    // Known by id only and on layer 5, so just the list can reach it.
    ForceFieldRegistry::AddInstance(12, listedOnly);
    ForceFieldRegistry::AddInstance(13, sleeping);

    ExternalForcesModule module;
    module.influenceMask = 1u << 3;
    // 11 and 12 appear twice and 99 belongs to no field; the list still yields just two sources.
    for (int32_t id : {11, 12, 11, 99, 13, 12})
        module.influenceList.push_back(ForceFieldReference{id});
    const struct
    {
        int32_t filter;
        std::vector<ForceFieldData*> expected;
    } cases[] = {
        {kFilterByLayerMask, {masked.GetForceFieldData()}},
        {kFilterByList, {std::min(masked.GetForceFieldData(), listedOnly.GetForceFieldData()),
                         std::max(masked.GetForceFieldData(), listedOnly.GetForceFieldData())}},
        // The masked field is in the list too: taken once, by the mask.
        {kFilterByLayerMaskAndList, {masked.GetForceFieldData(), listedOnly.GetForceFieldData()}},
    };
    for (const auto& c : cases)
    {
        module.influenceFilter = c.filter;
        dynamic_array<ForceSourceEntry> sources = Gather(module);
        std::vector<ForceFieldData*> got;
        for (const ForceSourceEntry& entry : sources)
            got.push_back(entry.data);
        // The list's fields come in address order, not the list's.
        if (c.filter == kFilterByList)
            std::sort(got.begin(), got.end());
        EXPECT_EQ(c.expected, got) << c.filter;
        // One reference from the field and one from its entry; a field taken twice would show 3.
        for (ForceFieldData* data : got)
            EXPECT_EQ(2, data->refCount.load());
        ExternalForcesModule::ReleaseForceSources(sources);
        EXPECT_EQ(1, masked.GetForceFieldData()->refCount.load());
        // Releasing also gives back the array's storage, not just its entries.
        EXPECT_EQ(0u, sources.capacity());
    }
    // An empty mask matches no layer.
    module.influenceMask = 0;
    module.influenceFilter = kFilterByLayerMask;
    EXPECT_TRUE(Gather(module).empty());
}

TEST_F(ExternalForcesGatherTest, WindStrengthCarriesThePulseAndOnlyTheMaskGathersWind)
{
    // The manager is not handed to the module; the gathering finds the sources added to it by
    // itself.
    WindManager manager;
    WindSource calm, pulsing, hidden;
    calm.mainStrength = 2.0f;
    pulsing.mainStrength = 2.0f;
    pulsing.pulseMagnitude = 1.0f;
    pulsing.pulseFrequency = 3.0f;
    pulsing.mode = WindSource::kSpherical;
    pulsing.radius = 4.0f;
    manager.AddSource(calm);
    manager.AddSource(pulsing);
    manager.AddSource(hidden);
    // Added and taken out again, so two sources remain.
    manager.RemoveSource(hidden);

    ExternalForcesModule module;
    dynamic_array<ForceSourceEntry> sources = Gather(module);
    ASSERT_EQ(2u, sources.size());
    EXPECT_EQ(kWindSourceShape, sources[0].kind);
    EXPECT_EQ(2.0f, sources[0].windStrength);
    EXPECT_EQ(WindSource::kDirectional, sources[0].windMode);
    // At time 0 the three cosines are 1: 1 + 3 x 0.333.
    EXPECT_FLOAT_EQ(1.999f * 2.0f, sources[1].windStrength);
    EXPECT_EQ(WindSource::kSpherical, sources[1].windMode);
    EXPECT_EQ(4.0f, sources[1].windRadius);
    ExternalForcesModule::ReleaseForceSources(sources);

    // With the list alone nothing is gathered, though both wind sources are still there.
    module.influenceFilter = kFilterByList;
    EXPECT_TRUE(Gather(module).empty());
    // Both sources were declared after the manager and are destroyed before it, so they are taken
    // out while they still exist.
    manager.RemoveSource(calm);
    manager.RemoveSource(pulsing);
}

TEST_F(ExternalForcesGatherTest, ANewFlowTextureUnsharesTheBlockARunningUpdateHolds)
{
    FieldDouble field(&OnLayer("field", 0));
    ForceFieldRegistry::AddLayerMaskField(field);
    ForceFieldData* first = field.GetForceFieldData();
    first->flowVoxels.resize_initialized(8);
    // 2 x 2 x 2 matches the 8 voxels set above.
    first->flowWidth = first->flowHeight = first->flowDepth = 2;
    // Marks the cache as current, so the first gathering returns this very block.
    first->cachedFlowTextureID = 0;

    ExternalForcesModule module;
    dynamic_array<ForceSourceEntry> running = Gather(module);
    ASSERT_EQ(1u, running.size());
    EXPECT_EQ(first, running[0].data);

    // A reference to nothing: the next gathering reads a fresh, empty cache.
    first->flowTexture = 4242;
    // The block is shared with the running update, so the refresh must put its result in a new one
    // instead of changing voxels in use.
    dynamic_array<ForceSourceEntry> next = Gather(module);
    ASSERT_EQ(1u, next.size());
    ForceFieldData* fresh = field.GetForceFieldData();
    EXPECT_NE(first, fresh);
    EXPECT_EQ(fresh, next[0].data);
    // The id is noted although no texture was found, which keeps the next gathering from
    // refreshing again.
    EXPECT_EQ(4242, fresh->cachedFlowTextureID);
    EXPECT_TRUE(fresh->flowVoxels.empty());
    EXPECT_EQ(0, fresh->flowWidth + fresh->flowHeight + fresh->flowDepth);
    // The earlier update still reads its own block, now held by it alone.
    EXPECT_EQ(8u, first->flowVoxels.size());
    EXPECT_EQ(1, first->refCount.load());
    // This drops the last reference to the first block, so that pointer must not be read from here
    // on.
    ExternalForcesModule::ReleaseForceSources(running);
    ExternalForcesModule::ReleaseForceSources(next);
    EXPECT_EQ(1, fresh->refCount.load());
    // Unchanged reference: no second refresh, the block stays.
    dynamic_array<ForceSourceEntry> again = Gather(module);
    EXPECT_EQ(fresh, field.GetForceFieldData());
    ExternalForcesModule::ReleaseForceSources(again);
}

TEST_F(ExternalForcesGatherTest, TheFlowCacheHoldsTheTexelsOrStillAirWhenTheyCannotBeRead)
{
    Texture3D& texture = *static_cast<Texture3D*>(
        Produce(Texture3D::GetStaticType(), Texture3D::GetStaticType(), 0, kMemBaseObject, kCreateObjectDefault));
    // 2 x 1 x 4 makes 8 texels of 4 bytes each.
    ASSERT_TRUE(texture.InitTexture(2, 1, 4, kTexFormatRGBA32, false));
    // The first byte of each texel, the red one, is 255 and the others are 0.
    for (size_t i = 0; i < 8 * 4; ++i)
        texture.GetData()[i] = static_cast<uint8_t>(i % 4 == 0 ? 255 : 0);
    FieldDouble field(&OnLayer("field", 0));
    ForceFieldRegistry::AddLayerMaskField(field);
    // Differs from the cached id, which is what sets off the read.
    field.GetForceFieldData()->flowTexture = texture.GetInstanceID();
    ExternalForcesModule module;
    dynamic_array<ForceSourceEntry> sources = Gather(module);
    const ForceFieldData* read = field.GetForceFieldData();
    ASSERT_EQ(8u, read->flowVoxels.size());
    EXPECT_EQ(2, read->flowWidth);
    EXPECT_EQ(1, read->flowHeight);
    EXPECT_EQ(4, read->flowDepth);
    // Index 7 is the last voxel, so a copy that stops short would show here.
    EXPECT_EQ(1.0f, read->flowVoxels[7].r);
    EXPECT_EQ(0.0f, read->flowVoxels[7].g);
    ExternalForcesModule::ReleaseForceSources(sources);

    // Pixels gone: the read fails, the sizes stay and every voxel is still air.
    texture.DropPixelsKeepLayout();
    // The texture keeps its id, so the cached one has to be changed for a second read to happen.
    field.GetForceFieldData()->cachedFlowTextureID = 0;
    TestLogRecorder log;
    sources = Gather(module);
    // Fetched again, since a refresh may replace the field's block.
    read = field.GetForceFieldData();
    ASSERT_EQ(8u, read->flowVoxels.size());
    EXPECT_EQ(4, read->flowDepth);
    for (const ColorRGBAf& voxel : read->flowVoxels)
        EXPECT_EQ(0.0f, voxel.r + voxel.g + voxel.b + voxel.a);
    // The failed read logs one message, not one per voxel.
    ASSERT_EQ(1u, log.Entries().size());
    EXPECT_EQ("Texture has no data", log.Entries()[0].message);
    ExternalForcesModule::ReleaseForceSources(sources);
}

TEST_F(ExternalForcesGatherTest, AShapeOutOfRangeIsNeverTakenForWind)
{
    FieldDouble field(&OnLayer("field", 0));
    field.GetForceFieldData()->shape = -1;
    ForceFieldRegistry::AddLayerMaskField(field);
    ExternalForcesModule module;
    dynamic_array<ForceSourceEntry> sources = Gather(module);
    ASSERT_EQ(1u, sources.size());
    EXPECT_NE(kWindSourceShape, sources[0].kind);
    ExternalForcesModule::ReleaseForceSources(sources);
    // Back to 1: the release treated the entry as a field's and dropped its reference.
    EXPECT_EQ(1, field.GetForceFieldData()->refCount.load());
}
} // namespace
