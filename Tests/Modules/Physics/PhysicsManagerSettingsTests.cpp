/*
 * Checks the PhysicsManager settings that need no scene: the layer collision matrix, the solver
 * iteration limits and the contact offset. The manager is one global object, so the fixture resets
 * its settings before and after each case to keep changes from leaking. A set bit in a matrix row
 * means the two layers collide, and GetIgnoreLayerCollision reports the opposite.
 */
#include <gtest/gtest.h>
#include "Tests/Modules/Physics/PhysicsTestSupport.h"

namespace
{
class PhysicsManagerSettingsTest : public ::testing::Test
{
protected:
    void SetUp() override { GetPhysicsManager().ResetSettings(); }
    void TearDown() override { GetPhysicsManager().ResetSettings(); }
};

TEST_F(PhysicsManagerSettingsTest, LayersOutsideTheRangeLogAndAnswerFalse)
{
    // Either index may be the bad one, too low or too high. 32 is the first value past the end.
    const int pairs[][2] = {{32, 0}, {0, -1}, {-1, 5}, {3, 32}};
    for (const auto& pair : pairs)
    {
        SCOPED_TRACE(pair[0]);
        // Made anew for each pair, so exactly one error has to come from each call.
        CapturedPhysicsLog log;
        EXPECT_FALSE(GetPhysicsManager().GetIgnoreLayerCollision(pair[0], pair[1]));
        ASSERT_EQ(1u, log.Records().size());
        EXPECT_EQ("layer numbers must be between 0 and 31", log.Records()[0].message);
        EXPECT_EQ(kLogModeError, log.Records()[0].mode);
    }
    for (int i = 0; i < 32; ++i)
        for (int j = 0; j < 32; ++j)
            ASSERT_FALSE(GetPhysicsManager().GetIgnoreLayerCollision(i, j)) << i << " " << j;
}

TEST_F(PhysicsManagerSettingsTest, AShortStoredMatrixCollidesOnTheMissingRowsAndExtraRowsAreIgnored)
{
    PhysicsManager& manager = GetPhysicsManager();
    // Row 0 lacks only bit 4, so layer 0 ignores layer 4 alone; row 1 is empty, so layer 1 ignores
    // everything. The 30 rows not given count as all ones.
    const uint32_t shortRows[] = {~(1u << 4), 0u};
    manager.SetLayerCollisionMatrix(shortRows, 2);
    EXPECT_TRUE(manager.GetIgnoreLayerCollision(0, 4));
    EXPECT_FALSE(manager.GetIgnoreLayerCollision(0, 5));
    EXPECT_TRUE(manager.GetIgnoreLayerCollision(1, 9));
    // Includes j = 1, although row 1 is empty: a stored matrix is taken row by row as given and
    // not mirrored.
    for (int j = 0; j < 32; ++j)
        EXPECT_FALSE(manager.GetIgnoreLayerCollision(31, j)) << j;

    uint32_t longRows[40];
    for (uint32_t& row : longRows)
        row = 0xffffffffu;
    longRows[31] = ~1u;
    // Row 32 lies past the last layer. The last check below would fail if it wrapped round to row
    // 0, or if the earlier gap at bit 4 had survived.
    longRows[32] = 0u;
    manager.SetLayerCollisionMatrix(longRows, 40);
    EXPECT_TRUE(manager.GetIgnoreLayerCollision(31, 0));
    EXPECT_FALSE(manager.GetIgnoreLayerCollision(31, 1));
    EXPECT_FALSE(manager.GetIgnoreLayerCollision(0, 4));
}

TEST_F(PhysicsManagerSettingsTest, IgnoringALayerPairIsSymmetric)
{
    PhysicsManager& manager = GetPhysicsManager();
    manager.SetIgnoreLayerCollision(3, 8, true);
    EXPECT_TRUE(manager.GetIgnoreLayerCollision(3, 8));
    EXPECT_TRUE(manager.GetIgnoreLayerCollision(8, 3));
    EXPECT_FALSE(manager.GetIgnoreLayerCollision(3, 9));
    // Cleared with the layers swapped, which must undo both directions of the earlier call.
    manager.SetIgnoreLayerCollision(8, 3, false);
    EXPECT_FALSE(manager.GetIgnoreLayerCollision(3, 8));
}

TEST_F(PhysicsManagerSettingsTest, SolverIterationsAreClampedToOneTo255)
{
    // Each pair is the input and the expected result; 255 and 256 test both sides of the upper
    // limit.
    const int32_t cases[][2] = {{0, 1}, {1000, 255}, {-7, 1}, {6, 6}, {255, 255}, {256, 255}};
    PhysicsManager& manager = GetPhysicsManager();
    for (const auto& c : cases)
    {
        manager.SetDefaultSolverIterations(c[0]);
        manager.SetDefaultSolverVelocityIterations(c[0]);
        EXPECT_EQ(c[1], manager.GetSettings().m_DefaultSolverIterations) << c[0];
        EXPECT_EQ(c[1], manager.GetSettings().m_DefaultSolverVelocityIterations) << c[0];
    }
}

TEST_F(PhysicsManagerSettingsTest, TheContactOffsetMustBePositiveOnceTheKitIsLoaded)
{
    // The class start-ups of another fixture of the program may have loaded the kit: the case starts
    // without it and leaves it as it found it.
    const bool wasLoaded = IsPhysicsKitLoaded();
    if (wasLoaded)
        CleanupPhysicsKit();
    PhysicsManager& manager = GetPhysicsManager();
    manager.SetDefaultContactOffset(0.5f);
    // Without the kit the setter has no effect, even for a valid 0.5: the value stays at the 0.01
    // left by the reset.
    EXPECT_EQ(0.01f, manager.GetSettings().m_DefaultContactOffset);
    InitializePhysicsKit();
    {
        CapturedPhysicsLog log;
        // With the kit loaded, zero is refused with a message and the old value is kept.
        manager.SetDefaultContactOffset(0.0f);
        EXPECT_EQ(1u, log.Count("The default contact offset must be greater than zero"));
    }
    EXPECT_EQ(0.01f, manager.GetSettings().m_DefaultContactOffset);
    manager.SetDefaultContactOffset(0.5f);
    EXPECT_EQ(0.5f, manager.GetSettings().m_DefaultContactOffset);
    // The checks above use EXPECT, so a failure does not return early and the kit's earlier state
    // is still restored.
    CleanupPhysicsKit();
    if (wasLoaded)
        InitializePhysicsKit();
}
} // namespace
