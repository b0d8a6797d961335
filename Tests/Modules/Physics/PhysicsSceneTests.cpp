/*
 * Tests the scene from three sides: the pair filter as a plain function, the settings that shape a
 * kit scene, and the lists of bodies used for pose capture and release. Settings live in the
 * shared manager and take effect when a scene is created, so the tests write them before creating
 * one, and the first fixture resets them before and after each test. The filter test needs no
 * running kit. The pose tests build on a fixture that supplies bodies and a default scene.
 */
#include <gtest/gtest.h>
#include <vector>
#include "Modules/Physics/RigidbodyInterpolationNode.h"
#include "Platform/PhysicsKit/PxRigidActor.h"
#include "Platform/PhysicsKit/PxScene.h"
#include "Runtime/Jobs/JobSystem.h"
#include "Tests/Modules/Physics/PhysicsTestSupport.h"

namespace
{
using physx::PxFilterData;

// The two report sets differ only in bit 0x8, which the stay report adds to the enter report.
constexpr uint32_t kStayReport = 0x21c;
constexpr uint32_t kEnterReport = 0x214;

// Packs the first word with the layer in the low 8 bits and the report bits above it: layer 0 with
// report 0x214 gives 0x21400. A layer of 256 or more would spill into the report. The flags go
// into the third word.
PxFilterData Shape(uint32_t layer, uint32_t report = 0, uint32_t flags = 0)
{
    return PxFilterData(layer | (report << 8), 0, flags, 0);
}

class PhysicsSceneTest : public ::testing::Test
{
protected:
    void SetUp() override { GetPhysicsManager().ResetSettings(); }
    void TearDown() override { GetPhysicsManager().ResetSettings(); }
};

TEST_F(PhysicsSceneTest, TheFilterShaderDecidesPairsFromTheirFilterWords)
{
    // Set for one order of the layers only; the swapped case below shows that the rule holds both
    // ways.
    GetPhysicsManager().SetIgnoreLayerCollision(3, 5, true);
    const uint32_t trigger = physx::eFILTER_TRIGGER;
    const struct
    {
        const char* name;
        uint32_t attributes0;
        PxFilterData data0;
        uint32_t attributes1;
        PxFilterData data1;
        uint32_t result;
        // The report bits of a shape are added to the base flags. For the trigger 0x414 | 0x21c is
        // 0x61c, for the enter report 0x401 | 0x214 is 0x615. The base for a trigger lacks bit 0x1
        // of the plain 0x401, and a continuous match adds 0x800 to give 0xc01.
        uint32_t pairFlags;
    } cases[] = {
        {"plain contact", 0, Shape(0), 1, Shape(0), physx::eFILTER_DEFAULT, 0x401},
        {"ignored layers", 0, Shape(3), 1, Shape(5), physx::eSUPPRESS, 0},
        {"ignored layers swapped", 0, Shape(5), 1, Shape(3), physx::eSUPPRESS, 0},
        {"collisions off on A", 0, Shape(0, 0, 0x10), 1, Shape(0), physx::eSUPPRESS, 0},
        {"collisions off on B", 0, Shape(0), 1, Shape(0, 0, 0x10), physx::eSUPPRESS, 0},
        {"both marked", 0, Shape(0, 0, 0x20), 1, Shape(0, 0, 0x20), physx::eSUPPRESS, 0},
        {"one marked", 0, Shape(0, 0, 0x20), 1, Shape(0), physx::eFILTER_DEFAULT, 0x401},
        {"trigger with stay", trigger, Shape(0), 1, Shape(0, kStayReport), physx::eFILTER_DEFAULT, 0x414 | kStayReport},
        {"enter reports", 0, Shape(0, kEnterReport), 1, Shape(0), physx::eFILTER_DEFAULT, 0x401 | kEnterReport},
        {"continuous meets 0x1", 0, Shape(0, 0, 0x4), 1, Shape(0, 0, 0x1), physx::eFILTER_DEFAULT, 0xc01},
        {"continuous dynamic meets 0x2", 0, Shape(0, 0, 0x2), 1, Shape(0, 0, 0x8), physx::eFILTER_DEFAULT, 0xc01},
        {"continuous alone", 0, Shape(0, 0, 0x4), 1, Shape(0), physx::eFILTER_DEFAULT, 0x401},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        uint32_t pairFlags = 0;
        // The constant block is null with size 0, so the ignored layers cannot come from it and
        // have to be looked up elsewhere.
        EXPECT_EQ(c.result,
                  SimulationFilterShader(c.attributes0, c.data0, c.attributes1, c.data1, pairFlags, nullptr, 0));
        // Pair flags matter only for a pair that is kept; the 0 listed for suppressed pairs is not
        // compared.
        if (c.result == physx::eFILTER_DEFAULT)
        {
            EXPECT_EQ(c.pairFlags, pairFlags);
        }
    }
}

TEST_F(PhysicsSceneTest, RegionBroadPhaseCutsTheWorldBoundsAndSweepAndPruneMakesNoRegions)
{
    InitializePhysicsKit();
    PhysicsManager& manager = GetPhysicsManager();
    manager.GetSettings().m_BroadphaseType = 1;
    manager.GetSettings().m_WorldSubdivisions = 4;
    const int32_t regions = manager.CreatePhysicsScene();
    // Four subdivisions along each of two axes make 4 * 4 = 16 regions. The scene's own list and
    // the kit's count must agree.
    EXPECT_EQ(16u, manager.GetPhysicsSceneFromHandle(regions)->GetBroadPhaseRegions().size());
    EXPECT_EQ(16u, manager.GetPhysicsSceneFromHandle(regions)->GetKitScene()->getNbBroadPhaseRegions());
    // Written after the first scene exists, to be picked up by the next one created.
    manager.GetSettings().m_BroadphaseType = 0;
    const int32_t sweep = manager.CreatePhysicsScene();
    EXPECT_EQ(0u, manager.GetPhysicsSceneFromHandle(sweep)->GetBroadPhaseRegions().size());
    manager.DestroyPhysicsScene(regions);
    manager.DestroyPhysicsScene(sweep);
    CleanupPhysicsKit();
}

TEST_F(PhysicsSceneTest, SceneSettingsReachTheKitScene)
{
    PhysicsManager& manager = GetPhysicsManager();
    // All of this must precede start-up, because start-up creates the default scene from these
    // settings.
    manager.GetSettings().m_Gravity = Vector3f(0.0f, -5.0f, 1.0f);
    manager.GetSettings().m_ContactPairsMode = 3;
    manager.GetSettings().m_EnableEnhancedDeterminism = true;
    manager.GetSettings().m_FrictionType = 2;
    InitializePhysicsKit();
    physx::PxScene& scene = *manager.GetDefaultPhysicsScenePtr()->GetKitScene();
    EXPECT_EQ(-5.0f, scene.getGravity().y);
    EXPECT_EQ(1.0f, scene.getGravity().z);
    // Contact pairs mode 3 shows up as both kinematic pair flags. The comparison is for equality,
    // so an extra flag fails as well as a missing one.
    const uint32_t expected = physx::eENABLE_PCM | physx::eEXCLUDE_KINEMATICS_FROM_ACTIVE_ACTORS |
                              physx::eSCENE_ENABLE_CCD | physx::eENABLE_KINEMATIC_PAIRS |
                              physx::eENABLE_KINEMATIC_STATIC_PAIRS | physx::eENABLE_ENHANCED_DETERMINISM;
    EXPECT_EQ(expected, scene.getFlags());
    EXPECT_EQ(physx::PxFrictionType::eTWO_DIRECTIONAL, scene.getFrictionType());
    CleanupPhysicsKit();
}

class PhysicsScenePoseTest : public PhysicsKitTest
{
};

TEST_F(PhysicsScenePoseTest, PoseCaptureClearsEverySkipFlagAndRecordsOnlyInterpolatingBodies)
{
    CreateJobQueue("Job", "Worker", 3);
    std::vector<Rigidbody*> bodies;
    for (int i = 0; i < 600; ++i)
    {
        // Each body stands at x = i, so a recorded position tells which body it came from.
        Rigidbody& body = NewBody("Body", Vector3f(static_cast<float>(i), 1.0f, 0.0f));
        body.SetInterpolation(i % 3 == 0 ? Rigidbody::kExtrapolate : Rigidbody::kInterpolate);
        body.GetInterpolationNode().m_Skip = true;
        // No body stands at x = -1, so this value still being there means nothing was recorded.
        body.GetInterpolationNode().m_PreviousPosition = Vector3f(-1.0f, -1.0f, -1.0f);
        bodies.push_back(&body);
    }
    JobFence fence;
    DefaultScene().CapturePreviousPoses(fence);
    // The capture may run on the workers, so the nodes can be read only after the fence is synced.
    SyncFence(fence);
    for (int i = 0; i < 600; ++i)
    {
        SCOPED_TRACE(i);
        const RigidbodyInterpolationNode& node = bodies[i]->GetInterpolationNode();
        EXPECT_FALSE(node.m_Skip);
        // Body 3 extrapolates and keeps -1; body 4 interpolates and records 4. The skip flag is
        // cleared for both.
        const float expectedX = i % 3 == 0 ? -1.0f : static_cast<float>(i);
        EXPECT_EQ(expectedX, node.m_PreviousPosition.x);
    }
    DestroyJobQueue();
}

TEST_F(PhysicsScenePoseTest, ReleaseUnlinksEveryBodyAndAnEmptySceneIsReset)
{
    Rigidbody& body = NewBody("Body", Vector3f(0.0f, 1.0f, 0.0f));
    body.SetInterpolation(Rigidbody::kInterpolate);
    EXPECT_FALSE(DefaultScene().IsEmpty());
    EXPECT_EQ(1u, DefaultScene().GetInterpolationList().Count());
    DefaultScene().Release();
    // The body still exists at this point; releasing the scene takes it out of the lists but does
    // not destroy it.
    EXPECT_TRUE(DefaultScene().GetInterpolationList().IsEmpty());
    EXPECT_FALSE(body.GetDepthLink().IsLinked());
    EXPECT_TRUE(DefaultScene().IsEmpty());
    // With no bodies linked the scene counts as empty, and after the reset it must have a kit
    // scene to work with.
    Manager().ResetEmptyScenes();
    EXPECT_NE(nullptr, DefaultScene().GetKitScene());
}
} // namespace
