/*
 * Checks what happens to 2D physics settings and materials when they are loaded from stored bytes:
 * older versions and field names are converted, values are clamped, and a short layer matrix is
 * filled up. MakeSource gives a settings object with default values, a test changes some fields,
 * and ReadBack writes it out, reads it into a new object and wakes that. Waking also copies values
 * into the solver's globals and the default scene's world, so the last object woken or reset
 * determines what those hold.
 */
#include <cmath>
#include <memory>
#include "Modules/Physics2D/PhysicsMaterial2D.h"
#include "Tests/Modules/Physics2D/Components/Physics2DTestSupport.h"
#include "Tests/Runtime/Logging/TestLogRecorder.h"
#include "Tests/Runtime/Serialize/ObjectRoundTripSupport.h"
#include "Tools/DataTool/Physics2D/Physics2DSettingsWriter.h"

namespace
{
class Physics2DSettingsLoad : public Physics2DTest
{
protected:
    void TearDown() override
    {
        // Every object a helper creates is put in this list before it is filled, so it is deleted
        // here even if a check fails midway. The objects go before the base fixture is taken down.
        for (Object* made : m_Made)
            DeleteObject(made);
        Physics2DTest::TearDown();
    }

    // A fresh object read back from the stored form of `source`, then woken as after loading.
    Physics2DSettings* ReadBack(Physics2DSettings& source, int version, bool oldNames, bool converting = true)
    {
        const ObjectBody body = MakePhysics2DSettingsBody(source, version, oldNames);
        Physics2DSettings* read = MakeSettings();
        m_Made.push_back(read);
        StoredBytes stored(body.bytes);
        // The converting read is given the type tree of the stored data, so it can handle version
        // 3 and the older names. The binary read gets no tree and is used here only with version 4
        // and current names. Either way the read must end exactly at the last byte.
        const uint64_t end = converting ? stored.ReadConverting(*read, *body.tree) : stored.ReadBinary(*read);
        EXPECT_EQ(body.bytes.size(), end);
        read->AwakeFromLoad(kAwakeFromLoadDidLoad);
        return read;
    }

    Physics2DSettings* MakeSource()
    {
        Physics2DSettings* source = MakeSettings();
        m_Made.push_back(source);
        source->ResetFields();
        return source;
    }

    std::vector<Object*> m_Made;
};

TEST_F(Physics2DSettingsLoad, VersionThreeTurnsAutoSyncOnAndTheCurrentVersionKeepsIt)
{
    Physics2DSettings* source = MakeSource();
    EXPECT_FALSE(source->m_AutoSyncTransforms);
    source->m_VelocityIterations = 12;
    // The source has auto sync off, so the value true can come only from the version 3 conversion.
    // Other fields, such as the 12 iterations, pass through unchanged.
    EXPECT_TRUE(ReadBack(*source, 3, false)->m_AutoSyncTransforms);
    EXPECT_EQ(12, ReadBack(*source, 3, false)->m_VelocityIterations);
    EXPECT_FALSE(ReadBack(*source, 4, false)->m_AutoSyncTransforms);
    source->m_AutoSyncTransforms = true;
    EXPECT_TRUE(ReadBack(*source, 4, false, false)->m_AutoSyncTransforms);
}

TEST_F(Physics2DSettingsLoad, OlderFieldNamesReadIntoTheCurrentFieldsAndTheOffsetIsClamped)
{
    Physics2DSettings* source = MakeSource();
    source->m_DefaultContactOffset = 5.0f;
    source->m_QueriesHitTriggers = false;
    source->m_QueriesStartInColliders = false;
    const Physics2DSettings* read = ReadBack(*source, 3, true);
    // The offset is kept between 0.0001 and 1, so 5 becomes 1 and, further down, 0 becomes 0.0001.
    // The solver's p2_polygonRadius takes the clamped value.
    EXPECT_EQ(1.0f, read->m_DefaultContactOffset);
    EXPECT_EQ(1.0f, p2_polygonRadius);
    EXPECT_FALSE(read->m_QueriesHitTriggers);
    EXPECT_FALSE(read->m_QueriesStartInColliders);

    source->m_DefaultContactOffset = 0.0f;
    ReadBack(*source, 4, false);
    EXPECT_EQ(0.0001f, p2_polygonRadius);
}

TEST_F(Physics2DSettingsLoad, StoredValuesAreClampedOnLoad)
{
    struct Case
    {
        int32_t stored;
        int32_t loaded;
    };
    // Job sizes are held between 1 and 1000000; a value inside that range, like 7, is kept.
    const Case jobCases[] = {{-5, 1}, {0, 1}, {7, 7}, {2000000, 1000000}};
    for (const Case& c : jobCases)
    {
        Physics2DSettings* source = MakeSource();
        source->m_JobOptions.m_IslandSolverContactsPerJob = c.stored;
        source->m_JobOptions.m_InterpolationPosesPerJob = c.stored;
        const Physics2DSettings* read = ReadBack(*source, 4, false);
        EXPECT_EQ(c.loaded, read->m_JobOptions.m_IslandSolverContactsPerJob) << c.stored;
        EXPECT_EQ(c.loaded, read->m_JobOptions.m_InterpolationPosesPerJob) << c.stored;
        EXPECT_EQ(c.loaded, p2_jobOptions.m_IslandSolverContactsPerJob) << c.stored;
    }
    // Iteration counts have a lower bound of 1, and 500 passes unchanged.
    const Case iterationCases[] = {{0, 1}, {-3, 1}, {500, 500}};
    for (const Case& c : iterationCases)
    {
        Physics2DSettings* source = MakeSource();
        source->m_VelocityIterations = c.stored;
        source->m_PositionIterations = c.stored;
        const Physics2DSettings* read = ReadBack(*source, 4, false);
        EXPECT_EQ(c.loaded, read->m_VelocityIterations);
        EXPECT_EQ(c.loaded, read->m_PositionIterations);
    }
    Physics2DSettings* source = MakeSource();
    source->m_TimeToSleep = -1.0f;
    source->m_MaxTranslationSpeed = 5e6f;
    // Comparisons with NaN are false, so a clamp can easily let it through. Here it has to load as
    // the lower bound.
    source->m_BaumgarteScale = std::nanf("");
    const Physics2DSettings* read = ReadBack(*source, 4, false);
    EXPECT_EQ(0.0001f, read->m_TimeToSleep);
    EXPECT_EQ(1000000.0f, read->m_MaxTranslationSpeed);
    EXPECT_EQ(0.0001f, read->m_BaumgarteScale);
}

TEST_F(Physics2DSettingsLoad, ApplyingReplacesTheSolverStartValues)
{
    // The solver's own start values before any settings.
    p2ResetGlobals();
    EXPECT_EQ(10, p2_jobOptions.m_NewContactsPerJob);
    EXPECT_EQ(250, p2_jobOptions.m_ClearFlagsPerJob);
    Physics2DSettings* source = MakeSource();
    EXPECT_EQ(30, p2_jobOptions.m_NewContactsPerJob);
    EXPECT_EQ(200, p2_jobOptions.m_ClearFlagsPerJob);
    EXPECT_EQ(200, p2_jobOptions.m_ClearBodyForcesPerJob);
    // The limits reach the solver in radians and with their squares worked out: 6.2831855 is a
    // full turn and its square 39.47842, 8 degrees are multiplied by π / 180, and 10000 is 100
    // squared.
    EXPECT_FLOAT_EQ(6.2831855f, p2_maxRotation);
    EXPECT_FLOAT_EQ(39.47842f, p2_maxRotationSquared);
    EXPECT_FLOAT_EQ(8.0f * 0.017453292f, p2_maxAngularCorrection);
    EXPECT_FLOAT_EQ(10000.0f, p2_maxTranslationSquared);

    source->m_Gravity = Vector2f(1.0f, 2.0f);
    ReadBack(*source, 4, false);
    const p2Vec2 gravity = GetPhysicsManager2D()->GetDefaultPhysicsScene()->GetWorld()->GetGravity();
    EXPECT_EQ(1.0f, gravity.x);
    EXPECT_EQ(2.0f, gravity.y);
}

TEST_F(Physics2DSettingsLoad, ShortStoredLayerMatrixCollidesOnTheMissingLayers)
{
    for (bool converting : {true, false})
    {
        Physics2DSettings* source = MakeSource();
        // The resize leaves the three entries without defined values, so the loop writes them. A
        // zero entry has no bit set, which means that layer collides with nothing; the 29 entries
        // added on load must have their bits set.
        source->m_LayerCollisionMatrix.resize_uninitialized(3, true);
        for (uint32_t& entry : source->m_LayerCollisionMatrix)
            entry = 0;
        const Physics2DSettings* read = ReadBack(*source, 4, false, converting);
        ASSERT_EQ(32u, read->m_LayerCollisionMatrix.size());
        for (int layer = 0; layer < 32; ++layer)
        {
            EXPECT_EQ(layer < 3, read->GetIgnoreLayerCollision(layer, 7)) << layer;
            EXPECT_EQ(layer < 3, read->GetIgnoreLayerCollision(layer, 31)) << layer;
        }
    }
}

TEST_F(Physics2DSettingsLoad, LayerQuestionReadsOnlyTheFirstLayersEntry)
{
    // Clears one bit in entry 3 only. The question (3, 5) reads that entry and reports ignore,
    // while (5, 3) reads entry 5, where the bit is still set.
    m_Settings->m_LayerCollisionMatrix[3] &= ~(1u << 5);
    EXPECT_TRUE(m_Settings->GetIgnoreLayerCollision(3, 5));
    EXPECT_FALSE(m_Settings->GetIgnoreLayerCollision(5, 3));
    EXPECT_FALSE(m_Settings->GetIgnoreLayerCollision(3, 4));
}

TEST_F(Physics2DSettingsLoad, OutOfRangeLayersLogAndCollide)
{
    const int cases[][2] = {{32, 0}, {0, 32}, {-1, 4}, {4, -1}};
    for (const auto& c : cases)
    {
        // A new recorder for each pair, so the expected count of 1 covers this call alone.
        TestLogRecorder log;
        EXPECT_FALSE(m_Settings->GetIgnoreLayerCollision(c[0], c[1]));
        EXPECT_EQ(1u, log.Count("Failed GetIgnoreLayerCollision : layer numbers must be between 0 and 31"))
            << c[0] << ", " << c[1];
    }
}

TEST_F(Physics2DSettingsLoad, MaterialSurfaceValuesAreClampedAndMixed)
{
    PhysicsMaterial2D* source = static_cast<PhysicsMaterial2D*>(
        Produce(&TypeRecords::PhysicsMaterial2D, &TypeRecords::PhysicsMaterial2D, 0, kMemDefault, kCreateObjectDefault));
    m_Made.push_back(source);
    EXPECT_EQ(0.4f, source->friction);
    EXPECT_EQ(0.0f, source->bounciness);
    source->SetName("Ice");
    source->friction = -1.0f;
    source->bounciness = 200000.0f;
    // The bytes are taken with -1 and 200000 in the fields; after the read, CheckConsistency
    // brings them to the bounds 0 and 100000.
    const ObjectBody body = MakeObjectBody(static_cast<Object&>(*source));
    for (bool converting : {true, false})
    {
        PhysicsMaterial2D* read = static_cast<PhysicsMaterial2D*>(Produce(
            &TypeRecords::PhysicsMaterial2D, &TypeRecords::PhysicsMaterial2D, 0, kMemDefault, kCreateObjectDefault));
        m_Made.push_back(read);
        StoredBytes stored(body.bytes);
        EXPECT_EQ(body.bytes.size(), converting ? stored.ReadConverting(*read, *body.tree) : stored.ReadBinary(*read));
        read->CheckConsistency();
        EXPECT_STREQ("Ice", read->GetName());
        EXPECT_EQ(0.0f, read->friction);
        EXPECT_EQ(100000.0f, read->bounciness);
    }
    // Friction is the geometric mean: the root of 0.4 × 0.9 = 0.36 is 0.6. Bounciness is mixed
    // differently, since a geometric mean of 0 and 0.5 would be 0.
    EXPECT_FLOAT_EQ(0.6f, MixFriction2D(0.4f, 0.9f));
    EXPECT_EQ(0.5f, MixRestitution2D(0.0f, 0.5f));
}
} // namespace
