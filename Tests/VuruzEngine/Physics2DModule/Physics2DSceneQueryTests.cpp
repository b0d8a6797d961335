/*
 * Builds a box collider in a live scene, sends rays and points at it, and checks the hits against
 * positions worked out by hand. Queries go in through the Physics2D functions, or straight to
 * PhysicsQuery2D for the overlap, and hits are resolved back to script wrappers that must be the
 * very objects made for the box. One test needs no scene: it compares the memory layout of the two
 * contact filter structs, on which passing a filter by pointer depends.
 */
#include <gtest/gtest.h>
#include <cstddef>
#include "Modules/Physics2D/ContactFilter.h"
#include "Modules/Physics2D/PhysicsManager2D.h"
#include "Modules/Physics2D/PhysicsQuery2D.h"
#include "Modules/Physics2D/Public/BoxCollider2D.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Runtime/Transform/Transform.h"
#include "Tests/Modules/Physics2D/Bindings/ManagedPhysics2DTest.h"
#include "VuruzEngine/Physics2DModule/ContactFilter2D.h"
#include "VuruzEngine/Physics2DModule/Physics2D.h"
#include "VuruzEngine/Physics2DModule/RaycastHit2D.h"

// The managed queries through the real bindings into the engine's 2D physics, on a scene made in code.
namespace
{
class Physics2DSceneQueryTest : public ManagedPhysics2DTest
{
protected:
    // A 2 by 2 box centred at (3, 0), at depth z.
    BoxCollider2D& NewBox(float z)
    {
        // With the size set below, the box covers x from 2 to 4 and y from -1 to 1. The expected
        // values in the tests follow from these edges.
        GameObject& gameObject = NewGameObject("Box", Vector3f(3.0f, 0.0f, z));
        AddComponent(gameObject, &TypeRecords::BoxCollider2D, nullptr, nullptr);
        BoxCollider2D& box = *gameObject.QueryComponent<BoxCollider2D>();
        box.SetSize(Vector2f(2.0f, 2.0f));
        return box;
    }
};

TEST_F(Physics2DSceneQueryTest, TheManagedFilterIsReadInPlaceAsTheEnginesFilter)
{
    // The engine reads the script struct's memory directly as its own type, so a field moved on
    // one side alone would be misread without any error. Size and offsets must change together.
    EXPECT_EQ(sizeof(ContactFilter), sizeof(VuruzEngine_ContactFilter2D));
    EXPECT_EQ(offsetof(ContactFilter, m_UseOutsideNormalAngle),
              offsetof(VuruzEngine_ContactFilter2D, m_UseOutsideNormalAngle));
    EXPECT_EQ(offsetof(ContactFilter, m_LayerMask), offsetof(VuruzEngine_ContactFilter2D, m_LayerMask));
    EXPECT_EQ(offsetof(ContactFilter, m_MaxNormalAngle), offsetof(VuruzEngine_ContactFilter2D, m_MaxNormalAngle));
    // Six one-byte flags are padded to 8 bytes, and five four-byte values follow: 8 + 20 = 28.
    EXPECT_EQ(28u, VO2ROD_CLASS(VuruzEngine_ContactFilter2D)->nativeSize);
}

TEST_F(Physics2DSceneQueryTest, ARayThroughABoxAnswersItsColliderPointNormalAndTransform)
{
    BoxCollider2D& box = NewBox(0.0f);
    // Fetched before the query, so the hit's collider can be compared with this wrapper by
    // identity.
    ScriptingObject* boxWrapper = GetOrCreateScriptingWrapper(&box);
    ASSERT_NE(nullptr, boxWrapper);

    // The ray runs right at height 0.5 and meets the left face at x = 2. That gives a distance of
    // 2 and a normal pointing back along -x.
    VuruzEngine_RaycastHit2D hit = Physics2D_Raycast(VuruzEngine_Vector2{0.0f, 0.5f}, VuruzEngine_Vector2{1.0f, 0.0f});
    EXPECT_EQ(box.GetInstanceID(), hit.m_Collider);
    EXPECT_EQ(boxWrapper, reinterpret_cast<ScriptingObject*>(RaycastHit2D_get_collider(&hit)));
    EXPECT_NEAR(2.0f, RaycastHit2D_get_point(&hit).x, 0.02f);
    EXPECT_NEAR(0.5f, RaycastHit2D_get_point(&hit).y, 1e-4f);
    EXPECT_NEAR(-1.0f, RaycastHit2D_get_normal(&hit).x, 1e-4f);
    EXPECT_NEAR(0.0f, RaycastHit2D_get_normal(&hit).y, 1e-4f);
    EXPECT_NEAR(2.0f, RaycastHit2D_get_distance(&hit), 0.02f);
    // No body: the collider's own transform.
    EXPECT_EQ(nullptr, RaycastHit2D_get_rigidbody(&hit));
    EXPECT_EQ(GetOrCreateScriptingWrapper(box.GetGameObject().QueryComponent<Transform>()),
              RaycastHit2D_get_transform(&hit));

    // Pointing away, or too short to reach, hits nothing.
    hit = Physics2D_Raycast(VuruzEngine_Vector2{0.0f, 0.5f}, VuruzEngine_Vector2{-1.0f, 0.0f});
    EXPECT_EQ(0, hit.m_Collider);
    EXPECT_EQ(nullptr, RaycastHit2D_get_collider(&hit));
    EXPECT_EQ(nullptr, RaycastHit2D_get_transform(&hit));
    // A reach of 1.5 ends before the face at x = 2.
    hit = Physics2D_Raycast(VuruzEngine_Vector2{0.0f, 0.5f}, VuruzEngine_Vector2{1.0f, 0.0f}, 1.5f);
    EXPECT_EQ(0, hit.m_Collider);
    // Layer 2 ("Ignore Raycast") is outside the default mask.
    box.GetGameObject().SetLayer(2);
    // The same ray as the first query, which hit; only the layer has changed since.
    hit = Physics2D_Raycast(VuruzEngine_Vector2{0.0f, 0.5f}, VuruzEngine_Vector2{1.0f, 0.0f});
    EXPECT_EQ(0, hit.m_Collider);
}

TEST_F(Physics2DSceneQueryTest, APointInsideTheBoxAnswersItAndOneOutsideNothing)
{
    BoxCollider2D& box = NewBox(2.0f);
    PhysicsScene2D* scene = GetPhysicsManager2D()->GetDefaultPhysicsScene();
    ASSERT_NE(nullptr, scene);
    dynamic_array<Collider2D*> found;
    // The point (3.5, -0.5) lies within both ranges of the box, while x = 5.5 in the second query
    // is past its right edge at 4.
    EXPECT_EQ(1,
              PhysicsQuery2D::OverlapPoint(scene, Vector2f(3.5f, -0.5f), ContactFilter::Everything(), nullptr, found));
    ASSERT_EQ(1u, found.size());
    EXPECT_EQ(&box, found[0]);
    found.clear();
    EXPECT_EQ(0,
              PhysicsQuery2D::OverlapPoint(scene, Vector2f(5.5f, 0.0f), ContactFilter::Everything(), nullptr, found));

    // The touch road: a camera ray down the depth axis through the point.
    VuruzEngine_Ray inside{VuruzEngine_Vector3{3.5f, -0.5f, -10.0f}, VuruzEngine_Vector3{0.0f, 0.0f, 1.0f}};
    VuruzEngine_RaycastHit2D hit = Physics2D_GetRayIntersection(inside, 100.0f, kPhysics2DDefaultRaycastLayers);
    EXPECT_EQ(GetOrCreateScriptingWrapper(&box), reinterpret_cast<ScriptingObject*>(RaycastHit2D_get_collider(&hit)));
    VuruzEngine_Ray outside{VuruzEngine_Vector3{5.5f, 0.0f, -10.0f}, VuruzEngine_Vector3{0.0f, 0.0f, 1.0f}};
    hit = Physics2D_GetRayIntersection(outside, 100.0f, kPhysics2DDefaultRaycastLayers);
    EXPECT_EQ(nullptr, RaycastHit2D_get_collider(&hit));
    // Short of the box's depth.
    hit = Physics2D_GetRayIntersection(inside, 5.0f, kPhysics2DDefaultRaycastLayers);
    EXPECT_EQ(nullptr, RaycastHit2D_get_collider(&hit));

    // No distance or mask is given, so the defaults have to reach the box and include its layer.
    ScriptingArray* all = Physics2D_GetRayIntersectionAll(inside);
    ASSERT_NE(nullptr, all);
    EXPECT_EQ(1, scripting_array_length(all));
    ScriptingArray* results =
        scripting_array_new(VO2ROD_CLASS(VuruzEngine_RaycastHit2D), sizeof(VuruzEngine_RaycastHit2D), 2);
    // The array has room for two hits but one is found; the return value says how many entries
    // count.
    EXPECT_EQ(1, Physics2D_GetRayIntersectionNonAlloc(inside, results));
    EXPECT_EQ(0, Physics2D_GetRayIntersectionNonAlloc(outside, results));
}
} // namespace
