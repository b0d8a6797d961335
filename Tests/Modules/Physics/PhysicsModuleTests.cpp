/*
 * Drives the physics module through the two interfaces it publishes, with real colliders and
 * bodies made by the helpers of the base fixture. The module is loaded on top of the base fixture
 * and unloaded before it goes. The interface pointers are fetched anew at each use, because they
 * turn null once the module is unloaded. Overlap hits come back through a callback, ray hits
 * through records that are then resolved to a game object.
 */
#include <cmath>
#include <vector>
#include "Modules/Physics/PhysicsModule.h"
#include "Modules/Physics/RaycastHit.h"
#include "Modules/Physics/Ray.h"
#include "Runtime/BaseClasses/IRaycast.h"
#include "Runtime/BaseClasses/ModuleInterfaceRegistry.h"
#include "Tests/Modules/Physics/PhysicsBodyTestSupport.h"

namespace
{
// Keeps each report, repeats included, so a collider reported twice makes the comparison with the
// expected list fail.
class Collected : public OverlapHitCallback
{
public:
    void OnHit(Collider* collider, const physx::PxOverlapHit&) override { colliders.push_back(collider); }
    std::vector<Collider*> colliders;
};

class PhysicsModuleTest : public PhysicsBodyTest
{
protected:
    void SetUp() override
    {
        PhysicsBodyTest::SetUp();
        PhysicsModuleLoad();
    }
    void TearDown() override
    {
        PhysicsModuleUnload();
        PhysicsBodyTest::TearDown();
    }
    // Dereferences without a check, so call it only between load and unload.
    static IPhysics& Physics() { return *GetIPhysics(); }
    static int32_t Scene() { return Manager().GetDefaultPhysicsSceneHandle(); }
};

TEST_F(PhysicsModuleTest, TheInterfacesExistOnlyWhileTheModuleIsLoaded)
{
    EXPECT_NE(nullptr, GetIPhysics());
    EXPECT_NE(nullptr, GetIRaycast());
    PhysicsModuleUnload();
    EXPECT_EQ(nullptr, GetIPhysics());
    EXPECT_EQ(nullptr, GetIRaycast());
    // TearDown unloads once more, so the module is loaded again here to keep the calls paired.
    PhysicsModuleLoad();
    EXPECT_NE(nullptr, GetIPhysics());
}

TEST_F(PhysicsModuleTest, OverlapBoxHearsOnlyOfWhatTheLayerMaskAndTriggerRuleLetThrough)
{
    // The first three spheres have their centres within 0.5 of the origin, where the box is
    // placed; the one at x = 30 is out of its reach.
    SphereCollider& plain = Add<SphereCollider>(NewObject("Plain", Vector3f(0, 0, 0)));
    plain.Create();
    SphereCollider& trigger = Add<SphereCollider>(NewObject("Trigger", Vector3f(0.5f, 0, 0)));
    trigger.SetIsTrigger(true);
    trigger.Create();
    SphereCollider& layered = Add<SphereCollider>(NewObject("Layered", Vector3f(-0.5f, 0, 0)));
    layered.GetGameObject().SetLayer(4);
    layered.Create();
    Add<SphereCollider>(NewObject("Far", Vector3f(30, 0, 0))).Create();

    const struct
    {
        // A mask of -1 has every bit set and lets all layers through. ~(1 << 4) clears only bit 4,
        // the layer given to the third sphere.
        int32_t layerMask;
        int32_t interaction;
        std::vector<Collider*> expected;
    } cases[] = {{-1, kQueryTriggerCollide, {&plain, &trigger, &layered}},
                 {-1, kQueryTriggerIgnore, {&plain, &layered}},
                 {~(1 << 4), kQueryTriggerCollide, {&plain, &trigger}}};
    for (const auto& c : cases)
    {
        Collected collected;
        // The result is false even though colliders are found, so the findings must be read from
        // the callback and not from the return value.
        EXPECT_FALSE(Physics().OverlapBox(Scene(), Vector3f(0, 0, 0), Vector3f(1, 1, 1), Quaternionf::identity(),
                                          c.layerMask, c.interaction, collected));
        std::vector<Collider*> found = collected.colliders;
        // Both lists are sorted by address, which leaves the order of the reports open.
        std::sort(found.begin(), found.end());
        std::vector<Collider*> expected = c.expected;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(expected, found) << c.layerMask << " " << c.interaction;
    }
    Collected none;
    // A handle 1000 past the default one names no scene, so the callback must stay silent.
    EXPECT_FALSE(Physics().OverlapBox(Scene() + 1000, Vector3f(0, 0, 0), Vector3f(1, 1, 1), Quaternionf::identity(),
                                      -1, kQueryTriggerCollide, none));
    EXPECT_TRUE(none.colliders.empty());
}

TEST_F(PhysicsModuleTest, ColliderGeometryIsTheWorldVolume)
{
    GameObject& boxObject = NewObject("Box", Vector3f(1, 2, 3));
    // The scale stretches both the offset and the size: centre x is 1 + 2 * 0.5 = 2, size x is 1 *
    // 2 = 2, and size z stays 3 * 1 = 3.
    boxObject.QueryComponent<Transform>()->SetLocalScale(Vector3f(2, 1, 1));
    BoxCollider& box = Add<BoxCollider>(boxObject);
    box.SetSize(Vector3f(1, 2, 3));
    box.SetCenter(Vector3f(0.5f, 0, 0));
    GameObject& ballObject = NewObject("Ball", Vector3f(0, 0, 0));
    // A sphere stays round under uneven scale by taking the largest absolute factor: 2 * 0.5 *
    // |-3| = 3 on each axis checked.
    ballObject.QueryComponent<Transform>()->SetLocalScale(Vector3f(1, -3, 2));
    SphereCollider& ball = Add<SphereCollider>(ballObject);
    ball.SetRadius(0.5f);
    CapsuleCollider& capsule = Add<CapsuleCollider>(NewObject("Capsule", Vector3f(0, 0, 0)));
    capsule.SetDirection(0);

    ColliderGeometry geometry{};
    // Create() is not called on any of the three colliders, so the geometry must not depend on
    // that call.
    ASSERT_TRUE(Physics().GetColliderGeometry(&box, geometry));
    EXPECT_EQ(kColliderGeometryBox, geometry.kind);
    EXPECT_FLOAT_EQ(2.0f, geometry.center.x);
    EXPECT_FLOAT_EQ(2.0f, geometry.size.x);
    EXPECT_FLOAT_EQ(3.0f, geometry.size.z);
    EXPECT_EQ(nullptr, geometry.mesh);

    ASSERT_TRUE(Physics().GetColliderGeometry(&ball, geometry));
    EXPECT_EQ(kColliderGeometrySphere, geometry.kind);
    EXPECT_FLOAT_EQ(3.0f, geometry.size.x);
    EXPECT_FLOAT_EQ(3.0f, geometry.size.y);

    ASSERT_TRUE(Physics().GetColliderGeometry(&capsule, geometry));
    EXPECT_EQ(kColliderGeometryCapsule, geometry.kind);
    // Size is in the capsule's own space, 1 across and 2 along its Y, and the rotation alone
    // carries the direction.
    EXPECT_FLOAT_EQ(1.0f, geometry.size.x);
    EXPECT_FLOAT_EQ(2.0f, geometry.size.y);
    // The capsule's local Y goes along the world X.
    const Vector3f axis = RotateVectorByQuat(geometry.rotation, Vector3f(0, 1, 0));
    // The sign is dropped because the axis may point either way along X.
    EXPECT_NEAR(1.0f, std::fabs(axis.x), 1e-5f);

    EXPECT_FALSE(Physics().GetColliderGeometry(nullptr, geometry));
}

TEST_F(PhysicsModuleTest, TheRaycastInterfaceNamesTheBodysGameObject)
{
    Floor().Create();
    Rigidbody& body = NewBody("Body", Vector3f(0, 3, 0));
    body.SetIsKinematic(true);
    GameObject& child = NewObject("Child", Vector3f(0, 3, 0));
    child.QueryComponent<Transform>()->SetParent(body.GetTransformPtr(), true);
    Add<SphereCollider>(child).Create();
    Add<SphereCollider>(body.GetGameObject()).Create();

    RaycastHit hit{};
    const Ray down(Vector3f(0, 10, 0), Vector3f(0, -1, 0));
    ASSERT_TRUE(GetIRaycast()->Raycast(Scene(), down, -1, kQueryTriggerUseGlobal, hit, 100.0f));
    // The ray runs through the child's sphere and the body's own. Whichever is hit first, the
    // answer is the object that holds the body, not the one that holds the collider.
    EXPECT_EQ(&body.GetGameObject(), GetIRaycast()->GetHitGameObject(hit));
    dynamic_array<RaycastHit> all(kMemTempAlloc);
    GetIRaycast()->RaycastAll(Scene(), down, -1, kQueryTriggerUseGlobal, all, 100.0f);
    // The floor and the two spheres count separately; colliders of one body are not merged into
    // one hit.
    EXPECT_EQ(3u, all.size());
    RaycastHit gone = hit;
    // A hit whose collider id is 0 resolves to null rather than to the object hit before.
    gone.m_Collider = 0;
    EXPECT_EQ(nullptr, GetIRaycast()->GetHitGameObject(gone));
}
} // namespace
