/*
 * Casts rays through the default scene's handle and checks what they hit, how far away, and which
 * colliders are left out. Each test places its own floor, balls, boxes or meshes and then queries
 * without running a step, so shapes must be visible to queries once created. Raycast fills in the
 * nearest hit, RaycastTest answers yes or no and RaycastAll appends the hits it finds; where a
 * test calls several, they must agree.
 */
#include "Modules/Physics/PhysicsSceneHandle.h"
#include "Tests/Modules/Physics/PhysicsBodyTestSupport.h"

namespace
{
// Starts at height 10 and points straight down, so the distance to a surface at height y is 10 -
// y.
const Ray kDown(Vector3f(0.0f, 10.0f, 0.0f), Vector3f(0.0f, -1.0f, 0.0f));
constexpr float kFar = 100.0f;
// -1 has all bits set, so the mask lets every layer through.
constexpr int32_t kAllLayers = -1;

class SceneQueryTest : public PhysicsBodyTest
{
protected:
    static PhysicsSceneHandle Scene() { return Manager().GetDefaultPhysicsScene(); }
    // Places a ball without a body and creates its shape at once, ready for a query in the same
    // test.
    SphereCollider& Ball(const char* name, const Vector3f& position)
    {
        SphereCollider& sphere = Add<SphereCollider>(NewObject(name, position));
        sphere.Create();
        return sphere;
    }
};

TEST_F(SceneQueryTest, ARayDownOntoTheFloorReportsItsTopFace)
{
    BoxCollider& floor = Floor();
    floor.Create();
    RaycastHit hit{};
    ASSERT_TRUE(Scene().Raycast(kDown, kFar, hit, kAllLayers, kQueryTriggerUseGlobal));
    EXPECT_NEAR(10.0f, hit.m_Distance, 1e-4f);
    EXPECT_NEAR(0.0f, hit.m_Point.y, 1e-4f);
    EXPECT_NEAR(1.0f, hit.m_Normal.y, 1e-5f);
    // A box has no triangles to name, so the face id is all ones, unlike the mesh hits below.
    EXPECT_EQ(0xffffffffu, hit.m_FaceID);
    EXPECT_EQ(floor.GetInstanceID(), hit.m_Collider);
    EXPECT_TRUE(Scene().RaycastTest(kDown, kFar, kAllLayers, kQueryTriggerUseGlobal));
    // The floor is 10 away, so a ray of length 9 ends above it, while an infinite length has to be
    // accepted as a valid range.
    EXPECT_FALSE(Scene().RaycastTest(kDown, 9.0f, kAllLayers, kQueryTriggerUseGlobal));
    EXPECT_TRUE(Scene().RaycastTest(kDown, std::numeric_limits<float>::infinity(), kAllLayers,
                                    kQueryTriggerUseGlobal));
}

TEST_F(SceneQueryTest, AMeshHitNamesTheSourceTriangle)
{
    // The diagonal from corner 0 to corner 2 splits the quad along x = z. Triangle 0 covers x > z
    // and triangle 1 covers x < z, so (2, -3) must report 0 and (-2, 3) must report 1, following
    // the order of the index list.
    Mesh& quad = NewMesh({{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}}, {0, 2, 1, 0, 3, 2});
    Add<MeshCollider>(NewObject("Quad", Vector3f(0, 0, 0))).SetMesh(&quad);
    const struct
    {
        float x, z;
        uint32_t triangle;
    } cases[] = {{2.0f, -3.0f, 0u}, {-2.0f, 3.0f, 1u}};
    for (const auto& c : cases)
    {
        RaycastHit hit{};
        ASSERT_TRUE(Scene().Raycast(Ray(Vector3f(c.x, 10.0f, c.z), Vector3f(0, -1, 0)), kFar, hit, kAllLayers,
                                    kQueryTriggerUseGlobal));
        EXPECT_EQ(c.triangle, hit.m_FaceID) << c.x << "," << c.z;
        EXPECT_NEAR(10.0f, hit.m_Distance, 1e-4f);
    }
}

TEST_F(SceneQueryTest, ARayFromInsideABoxHitsWhatLiesBehindIt)
{
    BoxCollider& box = Add<BoxCollider>(NewObject("Box", Vector3f(0, 0, 0)));
    // The box reaches from -1 to 1 on each axis, so a ray from the origin starts inside it and the
    // box is not reported.
    box.SetSize(Vector3f(2, 2, 2));
    box.Create();
    SphereCollider& behind = Ball("Behind", Vector3f(0, 0, 5));
    const Ray ray(Vector3f(0, 0, 0), Vector3f(0, 0, 1));
    RaycastHit hit{};
    ASSERT_TRUE(Scene().Raycast(ray, kFar, hit, kAllLayers, kQueryTriggerUseGlobal));
    EXPECT_EQ(behind.GetInstanceID(), hit.m_Collider);
    // The ball's centre is at z = 5 and its radius is 0.5, so its near side is 4.5 away.
    EXPECT_NEAR(4.5f, hit.m_Distance, 1e-4f);
    dynamic_array<RaycastHit> all(kMemTempAlloc);
    Scene().RaycastAll(ray, kFar, kAllLayers, kQueryTriggerUseGlobal, all);
    ASSERT_EQ(1u, all.size());
    EXPECT_EQ(behind.GetInstanceID(), all[0].m_Collider);
}

TEST_F(SceneQueryTest, TriggersAreHitByTheInteractionOrTheGlobalSetting)
{
    Ball("Trigger", Vector3f(0, 0, 0)).SetIsTrigger(true);
    // The global setting matters only for kQueryTriggerUseGlobal. The last two rows set it against
    // the explicit choice, and the explicit choice wins.
    const struct
    {
        QueryTriggerInteraction interaction;
        bool globalSetting;
        bool hit;
    } cases[] = {{kQueryTriggerUseGlobal, true, true},  {kQueryTriggerUseGlobal, false, false},
                 {kQueryTriggerIgnore, true, false},    {kQueryTriggerCollide, false, true}};
    for (const auto& c : cases)
    {
        // Changed between queries without touching the collider, so the setting has to be looked
        // up when the query runs.
        Manager().GetSettings().m_QueriesHitTriggers = c.globalSetting;
        RaycastHit hit{};
        EXPECT_EQ(c.hit, Scene().Raycast(kDown, kFar, hit, kAllLayers, c.interaction))
            << c.interaction << " " << c.globalSetting;
        EXPECT_EQ(c.hit, Scene().RaycastTest(kDown, kFar, kAllLayers, c.interaction));
    }
}

TEST_F(SceneQueryTest, LayerMaskAndDetectCollisionsHideColliders)
{
    SphereCollider& layered = Ball("Layered", Vector3f(0, 4, 0));
    layered.GetGameObject().SetLayer(3);
    // Ball already created the shape on the old layer, so it is created again now that the layer
    // is 3.
    layered.Create();
    Rigidbody& body = NewBody("Body", Vector3f(0, 0, 0));
    body.SetIsKinematic(true);
    SphereCollider& onBody = Add<SphereCollider>(body.GetGameObject());
    onBody.Create();

    RaycastHit hit{};
    ASSERT_TRUE(Scene().Raycast(kDown, kFar, hit, kAllLayers, kQueryTriggerUseGlobal));
    EXPECT_EQ(layered.GetInstanceID(), hit.m_Collider);
    // The mask clears bit 3, so the nearer ball at height 4 is passed over and the ray reaches the
    // one on the body.
    ASSERT_TRUE(Scene().Raycast(kDown, kFar, hit, ~(1 << 3), kQueryTriggerUseGlobal));
    EXPECT_EQ(onBody.GetInstanceID(), hit.m_Collider);
    body.SetDetectCollisions(false);
    // The layered ball is masked out and the body's ball is switched off, which leaves nothing to
    // hit.
    EXPECT_FALSE(Scene().Raycast(kDown, kFar, hit, ~(1 << 3), kQueryTriggerUseGlobal));
    // A collider without a body is not affected by another body's setting.
    EXPECT_TRUE(Scene().RaycastTest(kDown, kFar, 1 << 3, kQueryTriggerUseGlobal));
}

TEST_F(SceneQueryTest, AnUnknownSceneGivesNoHitAndLeavesTheOutputAlone)
{
    Floor().Create();
    RaycastHit hit{};
    // No real hit has a negative distance, so finding -7 afterwards proves that the failed query
    // did not write to `hit`.
    hit.m_Distance = -7.0f;
    // The floor lies in the ray's path in the default scene, so falling back to that scene for an
    // unknown handle would show up as a hit.
    const PhysicsSceneHandle unknown{Manager().GetDefaultPhysicsSceneHandle() + 1000};
    EXPECT_FALSE(unknown.Raycast(kDown, kFar, hit, kAllLayers, kQueryTriggerUseGlobal));
    EXPECT_FALSE(unknown.RaycastTest(kDown, kFar, kAllLayers, kQueryTriggerUseGlobal));
    dynamic_array<RaycastHit> all(kMemTempAlloc);
    unknown.RaycastAll(kDown, kFar, kAllLayers, kQueryTriggerUseGlobal, all);
    EXPECT_TRUE(all.empty());
    EXPECT_EQ(-7.0f, hit.m_Distance);
}
} // namespace
