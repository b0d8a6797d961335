/*
 * A table test for the engine calls behind the 2D and 3D physics wrappers. Three things meet in
 * each row: the signature constant a wrapper carries, the same signature written out by hand, and
 * the address of the native function. The single test walks the table, compares the two texts,
 * then asks the runtime to resolve the wrapper's text and compares the address it gets. A new
 * physics wrapper is covered by adding a row, with no change to the test.
 */
#include <gtest/gtest.h>
#include "Platform/VO2ROD/InternalCallMap.h"
#include "Runtime/Export/InternalCalls/InternalCallDeclarations.h"
#include "Runtime/Export/InternalCalls/InternalCallWrappers.h"
#include "Tests/VuruzEngine/CoreModule/CoreModuleTestRuntime.h"

// Every internal call the two physics modules make, by the text their members are written against:
// the wrapper's signature must be that text, and must resolve to the engine's own implementation (not
// a stub and not another row's function).
namespace
{
// One wrapper under test. The strings and the function live for the whole program, so plain
// pointers are enough.
struct Row
{
    // Taken from the Binding constant, so it follows the wrapper when that changes, while the
    // expected text beside it stays put and shows the difference.
    const char* wrapperSignature;
    const char* expected;
    // Stored as an untyped address because the functions have different parameter lists and are
    // compared here, not called.
    const void* native;
};

// Builds a row from one id, pasting it into the name of the signature constant and using it again
// for the function. For Physics2D_get_queriesHitTriggers that gives
// Binding::Physics2D_get_queriesHitTriggers_Signature and
// InternalCalls::Physics2D_get_queriesHitTriggers. A mistyped id therefore fails to compile
// instead of pairing two unrelated entries. The id must name a function without overloads, since
// the cast gives the compiler nothing to choose one by.
#define PHYSICS_ROW(id, text)                                                                                          \
    {                                                                                                                  \
        Binding::id##_Signature, text, reinterpret_cast<const void*>(&InternalCalls::id)                               \
    }

// Texts have the form Namespace.Class::Method(parameters), with full type names, commas without
// spaces, & for by-reference and [] for arrays. The receiver of an instance method is not listed,
// so Rigidbody2D::get_rotation() has empty parentheses. Long texts are split into adjacent
// literals that the compiler joins, so the comma between two parameters must stand at the end of
// one piece or the start of the next, and a stray space at a split would break the match.
const Row kRows[] = {
    PHYSICS_ROW(Physics2D_get_defaultPhysicsScene_Injected,
                "VuruzEngine.Physics2D::get_defaultPhysicsScene_Injected(VuruzEngine.PhysicsScene2D&)"),
    PHYSICS_ROW(Physics2D_get_queriesHitTriggers, "VuruzEngine.Physics2D::get_queriesHitTriggers()"),
    PHYSICS_ROW(
        PhysicsScene2D_Raycast_Internal_Injected,
        "VuruzEngine.PhysicsScene2D::Raycast_Internal_Injected(VuruzEngine.PhysicsScene2D&,VuruzEngine.Vector2&,"
        "VuruzEngine.Vector2&,System.Single,VuruzEngine.ContactFilter2D&,VuruzEngine.RaycastHit2D&)"),
    PHYSICS_ROW(PhysicsScene2D_RaycastNonAlloc_Internal_Injected,
                "VuruzEngine.PhysicsScene2D::RaycastNonAlloc_Internal_Injected(VuruzEngine.PhysicsScene2D&,"
                "VuruzEngine.Vector2&,VuruzEngine.Vector2&,System.Single,VuruzEngine.ContactFilter2D&,"
                "VuruzEngine.RaycastHit2D[])"),
    PHYSICS_ROW(PhysicsScene2D_GetRayIntersection_Internal_Injected,
                "VuruzEngine.PhysicsScene2D::GetRayIntersection_Internal_Injected(VuruzEngine.PhysicsScene2D&,"
                "VuruzEngine.Vector3&,VuruzEngine.Vector3&,System.Single,System.Int32,VuruzEngine.RaycastHit2D&)"),
    PHYSICS_ROW(PhysicsScene2D_GetRayIntersectionNonAlloc_Internal_Injected,
                "VuruzEngine.PhysicsScene2D::GetRayIntersectionNonAlloc_Internal_Injected(VuruzEngine.PhysicsScene2D&,"
                "VuruzEngine.Vector3&,VuruzEngine.Vector3&,System.Single,System.Int32,VuruzEngine.RaycastHit2D[])"),
    PHYSICS_ROW(Physics2D_GetRayIntersectionAll_Internal_Injected,
                "VuruzEngine.Physics2D::GetRayIntersectionAll_Internal_Injected(VuruzEngine.PhysicsScene2D&,"
                "VuruzEngine.Vector3&,VuruzEngine.Vector3&,System.Single,System.Int32)"),
    PHYSICS_ROW(Rigidbody2D_get_position_Injected,
                "VuruzEngine.Rigidbody2D::get_position_Injected(VuruzEngine.Vector2&)"),
    PHYSICS_ROW(Rigidbody2D_set_position_Injected,
                "VuruzEngine.Rigidbody2D::set_position_Injected(VuruzEngine.Vector2&)"),
    PHYSICS_ROW(Rigidbody2D_get_rotation, "VuruzEngine.Rigidbody2D::get_rotation()"),
    PHYSICS_ROW(Rigidbody2D_set_rotation, "VuruzEngine.Rigidbody2D::set_rotation(System.Single)"),
    PHYSICS_ROW(Rigidbody2D_MovePosition_Injected,
                "VuruzEngine.Rigidbody2D::MovePosition_Injected(VuruzEngine.Vector2&)"),
    PHYSICS_ROW(Rigidbody2D_MoveRotation, "VuruzEngine.Rigidbody2D::MoveRotation(System.Single)"),
    PHYSICS_ROW(Rigidbody2D_set_velocity_Injected,
                "VuruzEngine.Rigidbody2D::set_velocity_Injected(VuruzEngine.Vector2&)"),
    PHYSICS_ROW(Rigidbody2D_set_gravityScale, "VuruzEngine.Rigidbody2D::set_gravityScale(System.Single)"),
    PHYSICS_ROW(Rigidbody2D_set_bodyType, "VuruzEngine.Rigidbody2D::set_bodyType(VuruzEngine.RigidbodyType2D)"),
    PHYSICS_ROW(Rigidbody2D_set_freezeRotation, "VuruzEngine.Rigidbody2D::set_freezeRotation(System.Boolean)"),
    PHYSICS_ROW(Rigidbody2D_set_simulated, "VuruzEngine.Rigidbody2D::set_simulated(System.Boolean)"),
    PHYSICS_ROW(Rigidbody2D_AddForce_Injected,
                "VuruzEngine.Rigidbody2D::AddForce_Injected(VuruzEngine.Vector2&,VuruzEngine.ForceMode2D)"),
    PHYSICS_ROW(Collider2D_set_isTrigger, "VuruzEngine.Collider2D::set_isTrigger(System.Boolean)"),
    PHYSICS_ROW(Collider2D_get_offset_Injected, "VuruzEngine.Collider2D::get_offset_Injected(VuruzEngine.Vector2&)"),
    PHYSICS_ROW(Collider2D_set_offset_Injected, "VuruzEngine.Collider2D::set_offset_Injected(VuruzEngine.Vector2&)"),
    PHYSICS_ROW(Collider2D_get_attachedRigidbody, "VuruzEngine.Collider2D::get_attachedRigidbody()"),
    PHYSICS_ROW(PolygonCollider2D_SetPath_Internal,
                "VuruzEngine.PolygonCollider2D::SetPath_Internal(System.Int32,VuruzEngine.Vector2[])"),
    PHYSICS_ROW(Joint2D_get_connectedBody, "VuruzEngine.Joint2D::get_connectedBody()"),
    PHYSICS_ROW(AnchoredJoint2D_get_connectedAnchor_Injected,
                "VuruzEngine.AnchoredJoint2D::get_connectedAnchor_Injected(VuruzEngine.Vector2&)"),
    PHYSICS_ROW(Physics_get_defaultPhysicsScene_Injected,
                "VuruzEngine.Physics::get_defaultPhysicsScene_Injected(VuruzEngine.PhysicsScene&)"),
    PHYSICS_ROW(Physics_Internal_RaycastAll_Injected,
                "VuruzEngine.Physics::Internal_RaycastAll_Injected(VuruzEngine.PhysicsScene&,VuruzEngine.Ray&,"
                "System.Single,System.Int32,VuruzEngine.QueryTriggerInteraction)"),
    PHYSICS_ROW(PhysicsScene_Internal_RaycastTest_Injected,
                "VuruzEngine.PhysicsScene::Internal_RaycastTest_Injected(VuruzEngine.PhysicsScene&,VuruzEngine.Ray&,"
                "System.Single,System.Int32,VuruzEngine.QueryTriggerInteraction)"),
    PHYSICS_ROW(PhysicsScene_Internal_Raycast_Injected,
                "VuruzEngine.PhysicsScene::Internal_Raycast_Injected(VuruzEngine.PhysicsScene&,VuruzEngine.Ray&,"
                "System.Single,VuruzEngine.RaycastHit&,System.Int32,VuruzEngine.QueryTriggerInteraction)"),
    PHYSICS_ROW(Rigidbody_get_position_Injected, "VuruzEngine.Rigidbody::get_position_Injected(VuruzEngine.Vector3&)"),
    PHYSICS_ROW(Rigidbody_set_position_Injected, "VuruzEngine.Rigidbody::set_position_Injected(VuruzEngine.Vector3&)"),
    PHYSICS_ROW(Rigidbody_get_rotation_Injected,
                "VuruzEngine.Rigidbody::get_rotation_Injected(VuruzEngine.Quaternion&)"),
    PHYSICS_ROW(Rigidbody_set_rotation_Injected,
                "VuruzEngine.Rigidbody::set_rotation_Injected(VuruzEngine.Quaternion&)"),
    PHYSICS_ROW(Rigidbody_MovePosition_Injected, "VuruzEngine.Rigidbody::MovePosition_Injected(VuruzEngine.Vector3&)"),
    PHYSICS_ROW(Rigidbody_MoveRotation_Injected,
                "VuruzEngine.Rigidbody::MoveRotation_Injected(VuruzEngine.Quaternion&)"),
};
#undef PHYSICS_ROW

// Comparing addresses catches what the texts cannot. Rigidbody's get_position_Injected and
// set_position_Injected both take one Vector3&, so if they were registered the wrong way round the
// signatures would still match and only the resolved function would differ.
TEST(PhysicsWrapperList, EveryWrapperHasItsTextAndResolvesToItsNativeImplementation)
{
    // Fatal on failure: without a running runtime every lookup below would be meaningless.
    ASSERT_TRUE(EnsureCoreModuleTestRuntime());
    for (const Row& row : kRows)
    {
        // Adds the row's text to any failure, since two differing addresses alone would not tell
        // which wrapper is meant.
        SCOPED_TRACE(row.expected);
        // Non-fatal, like the next check, so one run reports every bad row. The macro compares
        // characters; comparing the two pointers would test the identity of the literals.
        EXPECT_STREQ(row.expected, row.wrapperSignature);
        // Looks up the wrapper's own text, not the expected one, because that is the text under
        // test. An unresolved call gives a mismatch too, since the address of a function is never
        // null.
        EXPECT_EQ(row.native, runtime_resolve_internal_call(row.wrapperSignature));
    }
}
} // namespace
