/*
 * Wraps a 2D physics scene handle and runs ray queries against it. The methods taking a pointer
 * unpack the scene, build a filter from a layer mask where none is given, and call an internal
 * function. The internal functions take values and pass the engine the addresses of those copies,
 * with hits coming back through an out parameter or in the caller's array. Equality, hash and text
 * all rest on the handle alone.
 */
#include "VuruzEngine/Physics2DModule/PhysicsScene2D.h"
#include <limits>
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Runtime/Export/InternalCalls/InternalCallWrappers.h"
#include "VuruzEngine/CoreModule/FormatHelper.h"
#include "VuruzEngine/Physics2DModule/Physics2DModuleImage.h"

// The engine is given the scene's address, so a second field would change the layout it reads.
static_assert(sizeof(VuruzEngine_PhysicsScene2D) == 4, "a scene is its handle");

namespace
{
constexpr float kInfinity = std::numeric_limits<float>::infinity();

// Gives the overload taking an object a name of its own, so that the method table entry is
// unambiguous.
bool BoxedEquals(VuruzEngine_PhysicsScene2D* self, ScriptingObject* other)
{
    return PhysicsScene2D_Equals(self, other);
}
} // namespace

bool PhysicsScene2D_Equals(VuruzEngine_PhysicsScene2D* self, VuruzEngine_PhysicsScene2D other)
{
    return self->m_Handle == other.m_Handle;
}

bool PhysicsScene2D_Equals(VuruzEngine_PhysicsScene2D* self, ScriptingObject* other)
{
    // The null test comes first, so the class lookup gets a real object. The class must match
    // exactly: a boxed Int32 of 7 does not equal a scene whose handle is 7.
    if (other == nullptr || scripting_object_get_class(other) != VO2ROD_CLASS(VuruzEngine_PhysicsScene2D))
        return false;
    // Reading the unboxed memory as a scene is valid only because the class was checked above. The
    // dereferenced value then selects the overload that compares handles.
    return PhysicsScene2D_Equals(self, *static_cast<VuruzEngine_PhysicsScene2D*>(scripting_object_unbox(other)));
}

int32_t PhysicsScene2D_GetHashCode(VuruzEngine_PhysicsScene2D* self)
{
    // Equal scenes have equal handles and so equal hashes, which hash containers depend on; change
    // this together with Equals.
    return self->m_Handle;
}

ScriptingString* PhysicsScene2D_ToString(VuruzEngine_PhysicsScene2D* self)
{
    // The handle is boxed because the formatter works on objects. A handle of 3 gives "(3)".
    return FormatHelper_Format(scripting_string_new("({0})"), BoxInt32(self->m_Handle));
}

VuruzEngine_RaycastHit2D PhysicsScene2D_Raycast(VuruzEngine_PhysicsScene2D* self, VuruzEngine_Vector2 origin,
                                                VuruzEngine_Vector2 direction, float distance, int32_t layerMask)
{
    // The infinite depths are replaced by finite extremes while the filter is built, which also
    // reads the project's trigger setting for this query.
    return PhysicsScene2D_Raycast_Internal(*self, origin, direction, distance,
                                           ContactFilter2D_CreateLegacyFilter(layerMask, -kInfinity, kInfinity));
}

VuruzEngine_RaycastHit2D PhysicsScene2D_Raycast(VuruzEngine_PhysicsScene2D* self, VuruzEngine_Vector2 origin,
                                                VuruzEngine_Vector2 direction, float distance,
                                                VuruzEngine_ContactFilter2D contactFilter)
{
    // Takes the filter as given, so neither the trigger setting nor the consistency pass is
    // applied on the way.
    return PhysicsScene2D_Raycast_Internal(*self, origin, direction, distance, contactFilter);
}

int32_t PhysicsScene2D_Raycast(VuruzEngine_PhysicsScene2D* self, VuruzEngine_Vector2 origin,
                               VuruzEngine_Vector2 direction, float distance, VuruzEngine_ContactFilter2D contactFilter,
                               ScriptingArray* results)
{
    // The array belongs to the caller and is filled in place; the engine's count is returned
    // unchanged.
    return PhysicsScene2D_RaycastNonAlloc_Internal(*self, origin, direction, distance, contactFilter, results);
}

VuruzEngine_RaycastHit2D PhysicsScene2D_GetRayIntersection(VuruzEngine_PhysicsScene2D* self, VuruzEngine_Ray ray,
                                                           float distance, int32_t layerMask)
{
    // The ray's 3D origin and direction are passed separately, and the plain layer mask goes along
    // without a contact filter.
    return PhysicsScene2D_GetRayIntersection_Internal(*self, ray.m_Origin, ray.m_Direction, distance, layerMask);
}

int32_t PhysicsScene2D_GetRayIntersection(VuruzEngine_PhysicsScene2D* self, VuruzEngine_Ray ray, float distance,
                                          ScriptingArray* results, int32_t layerMask)
{
    // The mask and the array change places here: this method takes the results first, the internal
    // function the mask.
    return PhysicsScene2D_GetRayIntersectionNonAlloc_Internal(*self, ray.m_Origin, ray.m_Direction, distance,
                                                              layerMask, results);
}

VuruzEngine_RaycastHit2D PhysicsScene2D_Raycast_Internal(VuruzEngine_PhysicsScene2D physicsScene,
                                                         VuruzEngine_Vector2 origin, VuruzEngine_Vector2 direction,
                                                         float distance, VuruzEngine_ContactFilter2D contactFilter)
{
    // Starts zeroed, so the caller gets an all-zero hit if the engine writes nothing into it.
    VuruzEngine_RaycastHit2D hit{};
    // Scene, vectors, filter and hit go by address, the distance by value. The pointers refer to
    // this call's parameters and local, so they must not be kept after it returns.
    Binding::PhysicsScene2D_Raycast_Internal_Injected::Call(&physicsScene, &origin, &direction, distance,
                                                            &contactFilter, &hit);
    return hit;
}

int32_t PhysicsScene2D_RaycastNonAlloc_Internal(VuruzEngine_PhysicsScene2D physicsScene, VuruzEngine_Vector2 origin,
                                                VuruzEngine_Vector2 direction, float distance,
                                                VuruzEngine_ContactFilter2D contactFilter, ScriptingArray* results)
{
    // No hit record is needed here, since the hits go into the array and the count is the return
    // value.
    return Binding::PhysicsScene2D_RaycastNonAlloc_Internal_Injected::Call(&physicsScene, &origin, &direction,
                                                                           distance, &contactFilter, results);
}

VuruzEngine_RaycastHit2D PhysicsScene2D_GetRayIntersection_Internal(VuruzEngine_PhysicsScene2D physicsScene,
                                                                    VuruzEngine_Vector3 origin,
                                                                    VuruzEngine_Vector3 direction, float distance,
                                                                    int32_t layerMask)
{
    // Zeroed for the same reason as in the 2D raycast: the result is defined even when nothing is
    // written.
    VuruzEngine_RaycastHit2D hit{};
    Binding::PhysicsScene2D_GetRayIntersection_Internal_Injected::Call(&physicsScene, &origin, &direction, distance,
                                                                       layerMask, &hit);
    return hit;
}

int32_t PhysicsScene2D_GetRayIntersectionNonAlloc_Internal(VuruzEngine_PhysicsScene2D physicsScene,
                                                           VuruzEngine_Vector3 origin, VuruzEngine_Vector3 direction,
                                                           float distance, int32_t layerMask, ScriptingArray* results)
{
    // Here the mask is passed by value, where the raycast bindings take the address of a whole
    // filter.
    return Binding::PhysicsScene2D_GetRayIntersectionNonAlloc_Internal_Injected::Call(
        &physicsScene, &origin, &direction, distance, layerMask, results);
}

VO2ROD_VALUETYPE_BEGIN(VuruzEngine_PhysicsScene2D, VUZ_PHYSICS2D_MODULE_IMAGE, "VuruzEngine", "PhysicsScene2D",
                       kTypeAttrPublic | kTypeAttrSequentialLayout)
    VO2ROD_FIELD(m_Handle, "System.Int32", kFieldAttrPrivate);
    // Boxed scenes (hash containers, composite formatting) reach these through the method table.
    VO2ROD_METHOD("Equals", BoxedEquals, "System.Boolean", "System.Object", kMethodAttrPublic | kMethodAttrVirtual);
    // Registered along with Equals so that both overrides stay in step for boxed scenes.
    VO2ROD_METHOD("GetHashCode", PhysicsScene2D_GetHashCode, "System.Int32", "",
                  kMethodAttrPublic | kMethodAttrVirtual);
    VO2ROD_METHOD("ToString", PhysicsScene2D_ToString, "System.String", "", kMethodAttrPublic | kMethodAttrVirtual);
VO2ROD_CLASS_END()
