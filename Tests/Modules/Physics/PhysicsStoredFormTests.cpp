/*
 * Fills physics settings or a rigidbody, writes them to a stored body of a chosen version, reads
 * that into a fresh object and checks which values arrive. The writers return the bytes together
 * with a type tree, and ReadBack loads them through the tree or as plain binary. Later versions
 * must carry values unchanged, while older ones have to be turned into the current fields. The
 * objects that Make produces are kept in one list and deleted at teardown, before the base fixture
 * shuts the kit down.
 */
#include <memory>
#include <vector>
#include "Tests/Modules/Physics/PhysicsTestSupport.h"
#include "Tests/Runtime/Serialize/ObjectRoundTripSupport.h"
#include "Tools/DataTool/Physics/PhysicsManagerWriter.h"
#include "Tools/DataTool/Physics/RigidbodyWriter.h"

namespace
{
// Owns what Make and ReadBack return, so a test can hold plain references, even to settings inside
// a read object, until teardown.
class PhysicsStoredFormTest : public PhysicsKitTest
{
protected:
    // The list goes first because the base teardown cleans up the kit and the object unit, which
    // these objects should not outlive.
    void TearDown() override
    {
        for (Object* made : m_Made)
            DeleteObject(made);
        m_Made.clear();
        PhysicsKitTest::TearDown();
    }

    template <class T> T& Make(const Vuruz::Type& type)
    {
        // The static_cast below does no check, so T must be the class that `type` describes.
        Object* object = Produce(&type, &type, 0, kMemBaseObject, kCreateObjectDefault);
        m_Made.push_back(object);
        return *static_cast<T*>(object);
    }

    // A fresh object read from `body`: through its type tree unless `binary`.
    template <class T> T& ReadBack(const ObjectBody& body, const Vuruz::Type& type, bool binary = false)
    {
        T& read = Make<T>(type);
        StoredBytes stored(body.bytes);
        // The returned end must equal the size of the body: a reader that skips a trailing field
        // or runs past the data fails here, even when the values a test looks at are right.
        const uint64_t end = binary ? stored.ReadBinary(read) : stored.ReadConverting(read, *body.tree);
        EXPECT_EQ(body.bytes.size(), end);
        return read;
    }

    PhysicsManager& Settings() { return Make<PhysicsManager>(TypeRecords::PhysicsManager); }

    std::vector<Object*> m_Made;
};

TEST_F(PhysicsStoredFormTest, TheCurrentRecordRoundTripsEveryField)
{
    PhysicsManager& source = Settings();
    PhysicsManager::Settings& s = source.GetSettings();
    // The 0.25 and 12 used here differ from the 0.005 and 6 that a fresh object shows in the test
    // without the kit, so a field that was not read cannot pass by luck.
    s.m_Gravity = Vector3f(0.0f, -5.0f, 1.0f);
    s.m_SleepThreshold = 0.25f;
    s.m_DefaultContactOffset = 0.5f;
    s.m_DefaultSolverIterations = 12;
    s.m_QueriesHitBackfaces = true;
    s.m_ContactsGeneration = 0;
    s.m_AutoSyncTransforms = true;
    s.m_WorldBoundsExtent = Vector3f(1.0f, 2.0f, 3.0f);
    s.m_EnableUnifiedHeightmaps = false;
    source.SetIgnoreLayerCollision(3, 9, true);
    // The same version 10 body has to give equal results through the type tree and through the
    // direct binary path.
    for (bool binary : {false, true})
    {
        SCOPED_TRACE(binary);
        const PhysicsManager& read =
            ReadBack<PhysicsManager>(MakePhysicsManagerBody(source, 10), TypeRecords::PhysicsManager, binary);
        const PhysicsManager::Settings& r = read.GetSettings();
        EXPECT_EQ(Vector3f(0.0f, -5.0f, 1.0f), r.m_Gravity);
        EXPECT_EQ(0.25f, r.m_SleepThreshold);
        EXPECT_EQ(0.5f, r.m_DefaultContactOffset);
        EXPECT_EQ(12, r.m_DefaultSolverIterations);
        EXPECT_TRUE(r.m_QueriesHitBackfaces);
        EXPECT_EQ(0, r.m_ContactsGeneration);
        EXPECT_TRUE(r.m_AutoSyncTransforms);
        EXPECT_EQ(Vector3f(1.0f, 2.0f, 3.0f), r.m_WorldBoundsExtent);
        EXPECT_FALSE(r.m_EnableUnifiedHeightmaps);
        // The pair was set as (3, 9) and is asked for as (9, 3), so the layer table must be
        // symmetric. The neighbour (9, 4) shows that the set bit has not spread or shifted.
        EXPECT_TRUE(read.GetIgnoreLayerCollision(9, 3));
        EXPECT_FALSE(read.GetIgnoreLayerCollision(9, 4));
    }
}

TEST_F(PhysicsStoredFormTest, OlderVersionsReadIntoTheCurrentSettings)
{
    struct Case
    {
        int version;
        bool enablePCM;
        int32_t generation;
        bool autoSync;
    };
    // The source holds generation 0 and auto sync false. At version 3 the enablePCM flag decides
    // the generation: true reads as 1, false as 0. At 7, 8 and 10 the flag is true, yet the stored
    // 0 comes through. Auto sync reads as true at 3 and 7 whatever the source says, and takes the
    // stored false at 8 and 10.
    const Case cases[] = {
        {3, true, 1, true}, {3, false, 0, true}, {7, true, 0, true}, {8, true, 0, false}, {10, true, 0, false},
    };
    PhysicsManager& source = Settings();
    source.GetSettings().m_ContactsGeneration = 0;
    source.GetSettings().m_AutoSyncTransforms = false;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.version);
        const PhysicsManager::Settings& read =
            ReadBack<PhysicsManager>(MakePhysicsManagerBody(source, c.version, c.enablePCM), TypeRecords::PhysicsManager)
                .GetSettings();
        EXPECT_EQ(c.generation, read.m_ContactsGeneration);
        EXPECT_EQ(c.autoSync, read.m_AutoSyncTransforms);
    }
}

TEST_F(PhysicsStoredFormTest, TheFirstVersionKeepsTheTriggerFlagUnderItsOldName)
{
    PhysicsManager& source = Settings();
    source.GetSettings().m_QueriesHitTriggers = false;
    EXPECT_FALSE(ReadBack<PhysicsManager>(MakePhysicsManagerBody(source, 1), TypeRecords::PhysicsManager)
                     .GetSettings()
                     .m_QueriesHitTriggers);
}

TEST_F(PhysicsStoredFormTest, StoredIterationCountsAreClampedToOneTo255)
{
    // Each pair is position iterations, then velocity iterations. The first two rows swap 0 and
    // 1000 so that both fields meet both limits; -7 and 256 add a negative count and the first
    // value above the range.
    const int32_t stored[][2] = {{0, 1000}, {1000, 0}, {-7, 256}};
    const int32_t expected[][2] = {{1, 255}, {255, 1}, {1, 255}};
    for (size_t i = 0; i < 3; ++i)
    {
        PhysicsManager& source = Settings();
        // Written straight into the settings struct, so no setter can clamp the value before it is
        // stored and the clamping has to happen on reading.
        source.GetSettings().m_DefaultSolverIterations = stored[i][0];
        source.GetSettings().m_DefaultSolverVelocityIterations = stored[i][1];
        const PhysicsManager::Settings& read =
            ReadBack<PhysicsManager>(MakePhysicsManagerBody(source, 10), TypeRecords::PhysicsManager).GetSettings();
        EXPECT_EQ(expected[i][0], read.m_DefaultSolverIterations) << i;
        EXPECT_EQ(expected[i][1], read.m_DefaultSolverVelocityIterations) << i;
    }
}

TEST_F(PhysicsStoredFormTest, WithoutTheKitStoredIterationsAndSleepThresholdAreNotTaken)
{
    PhysicsManager& source = Settings();
    source.GetSettings().m_DefaultSolverIterations = 40;
    source.GetSettings().m_SleepThreshold = 0.5f;
    // The body is written while the kit still runs, so reading is the only step that happens
    // without it.
    const ObjectBody body = MakePhysicsManagerBody(source, 10);
    // The base teardown calls this again, so cleanup has to bear being run twice.
    CleanupPhysicsKit();
    const PhysicsManager::Settings& read = ReadBack<PhysicsManager>(body, TypeRecords::PhysicsManager).GetSettings();
    // The bytes hold 40 and 0.5, but the object keeps its own 6 and 0.005. ReadBack still expects
    // the whole body to be consumed, so the two fields are read past and not applied.
    EXPECT_EQ(6, read.m_DefaultSolverIterations);
    EXPECT_EQ(0.005f, read.m_SleepThreshold);
}

TEST_F(PhysicsStoredFormTest, ALoadedManagerInItsSlotIsTheOneEveryoneReaches)
{
    PhysicsManager& loaded = Settings();
    SetManagerPtrInContext(ManagerContext::kPhysicsManager, &loaded);
    EXPECT_EQ(&loaded, &GetPhysicsManager());
    // The default scene made before the load is still found through it.
    EXPECT_NE(nullptr, GetPhysicsManager().GetDefaultPhysicsScenePtr());
    // The slot must be emptied before teardown deletes `loaded`; otherwise the base teardown would
    // reset settings through a dangling manager.
    SetManagerPtrInContext(ManagerContext::kPhysicsManager, nullptr);
    EXPECT_NE(&loaded, &GetPhysicsManager());
}

TEST_F(PhysicsStoredFormTest, BodiesRoundTripAndTheFirstVersionFreezesAllRotation)
{
    Rigidbody& source = Make<Rigidbody>(TypeRecords::Rigidbody);
    source.SetMass(3.5f);
    source.SetDrag(0.25f);
    source.SetUseGravity(false);
    source.SetInterpolation(Rigidbody::kExtrapolate);
    source.SetConstraints(Rigidbody::kFreezePositionY | Rigidbody::kFreezeRotationX);
    source.SetCollisionDetectionMode(Rigidbody::kContinuousDynamic);
    for (bool binary : {false, true})
    {
        // Version 2 stores the constraint mask itself, so the mix of a position and a rotation
        // axis comes back bit for bit.
        const Rigidbody& read = ReadBack<Rigidbody>(MakeRigidbodyBody(source, 2), TypeRecords::Rigidbody, binary);
        EXPECT_EQ(3.5f, read.GetMass());
        EXPECT_EQ(0.25f, read.GetDrag());
        EXPECT_FALSE(read.GetUseGravity());
        EXPECT_EQ(Rigidbody::kExtrapolate, read.GetInterpolation());
        EXPECT_EQ(uint32_t(Rigidbody::kFreezePositionY | Rigidbody::kFreezeRotationX), read.GetConstraints());
        EXPECT_EQ(Rigidbody::kContinuousDynamic, read.GetCollisionDetectionMode());
    }
    // Version 1 cannot express single axes: the frozen x rotation comes back as 112 = 16 + 32 +
    // 64, all three rotation bits, and the frozen y position is lost. With only the position
    // frozen, the mask below reads as 0.
    EXPECT_EQ(112u, ReadBack<Rigidbody>(MakeRigidbodyBody(source, 1), TypeRecords::Rigidbody).GetConstraints());
    source.SetConstraints(Rigidbody::kFreezePositionY);
    EXPECT_EQ(0u, ReadBack<Rigidbody>(MakeRigidbodyBody(source, 1), TypeRecords::Rigidbody).GetConstraints());
}
} // namespace
