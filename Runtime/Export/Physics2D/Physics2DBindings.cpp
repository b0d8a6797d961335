/*
 * Connects managed 2D physics calls to the native scene queries, bodies, colliders and joints.
 * Queries turn the scene argument into a handle or a scene pointer, copy their vector arguments
 * and run in PhysicsQuery2D; hits come back as one record, in the caller's array or in a new
 * array. Component calls find the native object from self and forward to one method. The small
 * helpers at the top hold the shared rules for reading arguments and checking arrays.
 */
#include <cstring>
#include "Modules/Physics2D/AnchoredJoint2D.h"
#include "Modules/Physics2D/ContactFilter.h"
#include "Modules/Physics2D/Joint2D.h"
#include "Modules/Physics2D/Physics2DSettings.h"
#include "Modules/Physics2D/PhysicsManager2D.h"
#include "Modules/Physics2D/PhysicsQuery2D.h"
#include "Modules/Physics2D/Public/Collider2D.h"
#include "Modules/Physics2D/Public/PolygonCollider2D.h"
#include "Modules/Physics2D/Public/Rigidbody2D.h"
#include "Runtime/Export/InternalCalls/InternalCallDeclarations.h"
#include "Runtime/Scripting/BindingArguments.h"
#include "Runtime/Scripting/BindingResults.h"
#include "Runtime/Scripting/ScriptingExceptions.h"
#include "Runtime/Scripting/ScriptingWrapper.h"

// The 26 internal calls of 2D physics. Structure arguments are read in full before anything is
// written: managed callers may pass one value as both. Hit arrays are filled in place, at most their
// length of records (the queries take the array's element block and its length as the capacity, so no
// write-back can run past the managed array).

namespace
{
// Serves both as the byte count for single results and as the element size of hit arrays, so the
// managed and native records must be equally large.
constexpr size_t kHitSize = sizeof(RaycastHit2D);

const char kModuleImage[] = "VuruzEngine.Physics2DModule.dll";

// Used in two ways: as the element class of a new array, and, with the result dropped, as a check
// before an existing array is filled.
ScriptingClassPtr HitClass()
{
    return GetRequiredElementClass(kModuleImage, "VuruzEngine", "RaycastHit2D");
}

// A scene crosses the call as a structure that starts with a 32-bit handle; only those four bytes
// are read.
int32_t SceneHandle(const void* scene)
{
    int32_t handle;
    std::memcpy(&handle, scene, sizeof(handle));
    return handle;
}

// Gives null when there is no 2D physics manager, so the query receiving the pointer has to accept
// null.
PhysicsScene2D* SceneOf(const void* scene)
{
    PhysicsManager2D* manager = GetPhysicsManager2D();
    return manager != nullptr ? manager->GetPhysicsScene(SceneHandle(scene)) : nullptr;
}

// Returns a copy, which lets a caller pass the same memory as argument and result.
Vector2f ReadVector2(const void* value)
{
    return *static_cast<const Vector2f*>(value);
}

Vector3f ReadVector3(const void* value)
{
    return *static_cast<const Vector3f*>(value);
}

// An empty array has no element 0 to take the address of, so length 0 yields null. The query then
// gets null together with a capacity of 0.
RaycastHit2D* HitsOf(ScriptingArrayPtr array, uint32_t length)
{
    return length > 0 ? static_cast<RaycastHit2D*>(scripting_array_element_address(array, kHitSize, 0)) : nullptr;
}

// Comes first in the calls that take an array, since a null one must raise before its length or
// elements are touched.
uint32_t LengthOf(ScriptingArrayPtr array)
{
    if (array == nullptr)
        RaiseNullReferenceException();
    return scripting_array_length_u32(array);
}
} // namespace

void InternalCalls::PhysicsScene2D_Raycast_Internal_Injected(void* scene, void* origin, void* direction, float distance,
                                                             void* contactFilter, void* result)
{
    const ContactFilter filter = *static_cast<const ContactFilter*>(contactFilter);
    const RaycastHit2D hit =
        PhysicsQuery2D::Raycast(SceneHandle(scene), ReadVector2(origin), ReadVector2(direction), distance, filter);
    // Copied whether or not anything was hit, so the caller's old record is always replaced. The
    // hit is complete in a local before this write, so result may overlap origin or direction.
    std::memcpy(result, &hit, kHitSize);
}

// Fills the caller's array and allocates no new one. The returned number comes straight from the
// query.
int32_t InternalCalls::PhysicsScene2D_RaycastNonAlloc_Internal_Injected(void* scene, void* origin, void* direction,
                                                                        float distance, void* contactFilter,
                                                                        ScriptingArrayPtr results)
{
    const uint32_t length = LengthOf(results);
    // Looked up first, so a missing class leaves the array untouched.
    HitClass();
    const ContactFilter filter = *static_cast<const ContactFilter*>(contactFilter);
    // An array of 8 passes the address of its first record and a capacity of 8.
    return PhysicsQuery2D::RaycastNonAlloc(SceneHandle(scene), ReadVector2(origin), ReadVector2(direction), distance,
                                           filter, HitsOf(results, length), static_cast<int>(length));
}

// Unlike the 2D raycast, this takes a three-dimensional origin and direction, and a layer mask in
// place of a contact filter.
void InternalCalls::PhysicsScene2D_GetRayIntersection_Internal_Injected(void* scene, void* origin, void* direction,
                                                                        float distance, int32_t layerMask,
                                                                        void* result)
{
    const RaycastHit2D hit = PhysicsQuery2D::GetRayIntersection(SceneHandle(scene), ReadVector3(origin),
                                                                ReadVector3(direction), distance, layerMask);
    std::memcpy(result, &hit, kHitSize);
}

int32_t InternalCalls::PhysicsScene2D_GetRayIntersectionNonAlloc_Internal_Injected(void* scene, void* origin,
                                                                                   void* direction, float distance,
                                                                                   int32_t layerMask,
                                                                                   ScriptingArrayPtr results)
{
    const uint32_t length = LengthOf(results);
    // Called only for its check; it must stay ahead of the query, which writes into the array.
    HitClass();
    // This query takes the resolved scene, not the handle, and expects the distance last, after
    // the array and its capacity.
    return PhysicsQuery2D::GetRayIntersectionInto(SceneOf(scene), ReadVector3(origin), ReadVector3(direction),
                                                  layerMask, HitsOf(results, length), static_cast<int>(length),
                                                  distance);
}

void InternalCalls::Physics2D_get_defaultPhysicsScene_Injected(void* result)
{
    PhysicsManager2D* manager = GetPhysicsManager2D();
    // Handle 0 is reported when there is no manager. Only the four handle bytes are written to
    // result.
    const int32_t handle = manager != nullptr ? manager->GetDefaultPhysicsSceneHandle() : 0;
    std::memcpy(result, &handle, sizeof(handle));
}

ScriptingBool InternalCalls::Physics2D_get_queriesHitTriggers()
{
    Physics2DSettings* settings = GetPhysics2DSettingsPtr();
    // Missing settings read as false.
    return settings != nullptr && settings->m_QueriesHitTriggers ? 1 : 0;
}

ScriptingArrayPtr InternalCalls::Physics2D_GetRayIntersectionAll_Internal_Injected(void* scene, void* origin,
                                                                                   void* direction, float distance,
                                                                                   int32_t layerMask)
{
    // Kept before the query, so a missing class stops the call before any hits are gathered.
    ScriptingClassPtr hitClass = HitClass();
    const dynamic_array<RaycastHit2D> hits = PhysicsQuery2D::GetRayIntersectionAll(
        SceneHandle(scene), ReadVector3(origin), ReadVector3(direction), distance, layerMask);
    // The native list dies with this call; the managed array receives its own copy of the records.
    return CreateScriptingArrayOfValues(hits.data(), hits.size(), kHitSize, hitClass);
}

void InternalCalls::Rigidbody2D_get_position_Injected(ScriptingObjectPtr self, void* result)
{
    *static_cast<Vector2f*>(result) = GetRequiredEngineObject<Rigidbody2D>(self).GetPosition();
}

void InternalCalls::Rigidbody2D_set_position_Injected(ScriptingObjectPtr self, void* value)
{
    // The vector is copied out of the caller's memory before the body is changed.
    GetRequiredEngineObject<Rigidbody2D>(self).SetPosition(ReadVector2(value));
}

float InternalCalls::Rigidbody2D_get_rotation(ScriptingObjectPtr self)
{
    // A single float is returned directly, so no result pointer is needed, unlike the position
    // getter.
    return GetRequiredEngineObject<Rigidbody2D>(self).GetRotation();
}

void InternalCalls::Rigidbody2D_set_rotation(ScriptingObjectPtr self, float degrees)
{
    // The angle is forwarded without conversion, so the native side has to work in degrees too.
    GetRequiredEngineObject<Rigidbody2D>(self).SetRotation(degrees);
}

void InternalCalls::Rigidbody2D_MovePosition_Injected(ScriptingObjectPtr self, void* position)
{
    // Forwards to MovePosition, not to SetPosition as the property setter does.
    GetRequiredEngineObject<Rigidbody2D>(self).MovePosition(ReadVector2(position));
}

void InternalCalls::Rigidbody2D_MoveRotation(ScriptingObjectPtr self, float degrees)
{
    GetRequiredEngineObject<Rigidbody2D>(self).MoveRotation(degrees);
}

void InternalCalls::Rigidbody2D_set_velocity_Injected(ScriptingObjectPtr self, void* velocity)
{
    GetRequiredEngineObject<Rigidbody2D>(self).SetVelocity(ReadVector2(velocity));
}

void InternalCalls::Rigidbody2D_set_gravityScale(ScriptingObjectPtr self, float scale)
{
    GetRequiredEngineObject<Rigidbody2D>(self).SetGravityScale(scale);
}

void InternalCalls::Rigidbody2D_set_bodyType(ScriptingObjectPtr self, int32_t type)
{
    // The type crosses as a plain integer and is passed on as it came; the second argument is
    // fixed at false for this call.
    GetRequiredEngineObject<Rigidbody2D>(self).SetBodyType(type, false);
}

void InternalCalls::Rigidbody2D_set_freezeRotation(ScriptingObjectPtr self, ScriptingBool freeze)
{
    // Compared with zero because a managed boolean arrives as an integer: 1 and 2 both mean true.
    GetRequiredEngineObject<Rigidbody2D>(self).SetFreezeRotation(freeze != 0);
}

void InternalCalls::Rigidbody2D_set_simulated(ScriptingObjectPtr self, ScriptingBool simulated)
{
    // The second argument is fixed at true here, so managed code cannot choose it.
    GetRequiredEngineObject<Rigidbody2D>(self).SetSimulated(simulated != 0, true);
}

void InternalCalls::Rigidbody2D_AddForce_Injected(ScriptingObjectPtr self, void* force, int32_t mode)
{
    // The force mode is passed on as the integer it arrived as, so managed and native mode values
    // must agree.
    GetRequiredEngineObject<Rigidbody2D>(self).AddForce(ReadVector2(force), mode);
}

void InternalCalls::Collider2D_set_isTrigger(ScriptingObjectPtr self, ScriptingBool trigger)
{
    GetRequiredEngineObject<Collider2D>(self).SetIsTrigger(trigger != 0);
}

void InternalCalls::Collider2D_get_offset_Injected(ScriptingObjectPtr self, void* result)
{
    *static_cast<Vector2f*>(result) = GetRequiredEngineObject<Collider2D>(self).GetOffset();
}

void InternalCalls::Collider2D_set_offset_Injected(ScriptingObjectPtr self, void* offset)
{
    GetRequiredEngineObject<Collider2D>(self).SetOffset(ReadVector2(offset));
}

ScriptingObjectPtr InternalCalls::Collider2D_get_attachedRigidbody(ScriptingObjectPtr self)
{
    Rigidbody2D* body = GetRequiredEngineObject<Collider2D>(self).GetAttachedRigidbody(true);
    // A collider without a body gives managed null; the check keeps a null body away from the
    // wrapper lookup.
    return body != nullptr ? GetOrCreateScriptingWrapper(body) : nullptr;
}

// Replaces one path of the polygon with the points of a managed array. The points are first copied
// into a native path, so the polygon never holds a pointer into managed memory.
void InternalCalls::PolygonCollider2D_SetPath_Internal(ScriptingObjectPtr self, int32_t index,
                                                       ScriptingArrayPtr points)
{
    PolygonCollider2D& polygon = GetRequiredEngineObject<PolygonCollider2D>(self);
    const uint32_t length = LengthOf(points);
    Polygon2D::Path copy(length);
    // The copy is skipped for an empty array, which has no element 0; SetPath still receives the
    // empty path. Three points copy 3 * sizeof(Vector2f) bytes.
    if (length > 0)
        std::memcpy(copy.data(), scripting_array_element_address(points, sizeof(Vector2f), 0),
                    length * sizeof(Vector2f));
    // Going through uint32_t avoids sign extension: with a 64-bit size_t, index -1 arrives as
    // 4294967295, not as the largest size_t.
    polygon.SetPath(static_cast<size_t>(static_cast<uint32_t>(index)), copy);
}

ScriptingObjectPtr InternalCalls::Joint2D_get_connectedBody(ScriptingObjectPtr self)
{
    Rigidbody2D* body = GetRequiredEngineObject<Joint2D>(self).GetConnectedBody();
    // A joint may have no connected body, which managed code sees as null.
    return body != nullptr ? GetOrCreateScriptingWrapper(body) : nullptr;
}

void InternalCalls::AnchoredJoint2D_get_connectedAnchor_Injected(ScriptingObjectPtr self, void* result)
{
    *static_cast<Vector2f*>(result) = GetRequiredEngineObject<AnchoredJoint2D>(self).GetConnectedAnchor();
}
