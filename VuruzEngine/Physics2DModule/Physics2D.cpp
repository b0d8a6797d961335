/*
 * Answers ray queries against the default 2D physics scene. Short overloads fill in defaults and
 * pass to a longer one or straight to the scene's methods, and the function that ends such a chain
 * fetches the scene handle. From there a call goes through the PhysicsScene2D functions to the
 * engine, except for the all-hits intersection, which has its own binding here. The class
 * definition registers three of the queries for lookup by name, along with a constructor that
 * creates the static list.
 */
#include "VuruzEngine/Physics2DModule/Physics2D.h"
#include <limits>
#include "Runtime/Export/InternalCalls/InternalCallWrappers.h"
#include "VuruzEngine/Physics2DModule/Physics2DModuleImage.h"

namespace
{
// As a distance this goes to the engine unchanged; as a depth bound the contact filter first turns
// it into a finite extreme.
constexpr float kInfinity = std::numeric_limits<float>::infinity();

void Physics2D_cctor()
{
    // Registered below as the class constructor, so the list exists once that has run.
    VO2ROD_STATICS(VuruzEngine_Physics2D)->m_LastDisabledRigidbody2D = List_New<VuruzEngine_Rigidbody2D*>();
}
} // namespace

VuruzEngine_PhysicsScene2D Physics2D_get_defaultPhysicsScene()
{
    VuruzEngine_PhysicsScene2D scene{};
    Binding::Physics2D_get_defaultPhysicsScene_Injected::Call(&scene);
    return scene;
}

VuruzEngine_RaycastHit2D Physics2D_Raycast(VuruzEngine_Vector2 origin, VuruzEngine_Vector2 direction)
{
    // Kept in a local because the scene's methods take a pointer to the handle; it has to outlive
    // the call below.
    VuruzEngine_PhysicsScene2D scene = Physics2D_get_defaultPhysicsScene();
    // The integer mask selects the overload that builds a filter without depth limits. Its value
    // is ~(1 << 2) = -5, every bit set but bit 2.
    return PhysicsScene2D_Raycast(&scene, origin, direction, kInfinity, kPhysics2DDefaultRaycastLayers);
}

VuruzEngine_RaycastHit2D Physics2D_Raycast(VuruzEngine_Vector2 origin, VuruzEngine_Vector2 direction, float distance)
{
    VuruzEngine_PhysicsScene2D scene = Physics2D_get_defaultPhysicsScene();
    return PhysicsScene2D_Raycast(&scene, origin, direction, distance, kPhysics2DDefaultRaycastLayers);
}

VuruzEngine_RaycastHit2D Physics2D_Raycast(VuruzEngine_Vector2 origin, VuruzEngine_Vector2 direction, float distance,
                                           int32_t layerMask)
{
    // The filter's depth test is still switched on, but the infinite bounds become the lowest and
    // the largest finite float, so the range spans every finite depth.
    return Physics2D_Raycast(origin, direction, distance, layerMask, -kInfinity, kInfinity);
}

VuruzEngine_RaycastHit2D Physics2D_Raycast(VuruzEngine_Vector2 origin, VuruzEngine_Vector2 direction, float distance,
                                           int32_t layerMask, float minDepth)
{
    // A minDepth of 2 gives a range from 2 up to the largest finite float.
    return Physics2D_Raycast(origin, direction, distance, layerMask, minDepth, kInfinity);
}

VuruzEngine_RaycastHit2D Physics2D_Raycast(VuruzEngine_Vector2 origin, VuruzEngine_Vector2 direction, float distance,
                                           int32_t layerMask, float minDepth, float maxDepth)
{
    const VuruzEngine_PhysicsScene2D scene = Physics2D_get_defaultPhysicsScene();
    // Goes to the internal function directly, because the scene's overload that takes a mask has
    // no depth arguments. Depths given in the wrong order are swapped while the filter is built.
    return PhysicsScene2D_Raycast_Internal(scene, origin, direction, distance,
                                           ContactFilter2D_CreateLegacyFilter(layerMask, minDepth, maxDepth));
}

int32_t Physics2D_Raycast(VuruzEngine_Vector2 origin, VuruzEngine_Vector2 direction,
                          VuruzEngine_ContactFilter2D contactFilter, ScriptingArray* results)
{
    return Physics2D_Raycast(origin, direction, contactFilter, results, kInfinity);
}

int32_t Physics2D_Raycast(VuruzEngine_Vector2 origin, VuruzEngine_Vector2 direction,
                          VuruzEngine_ContactFilter2D contactFilter, ScriptingArray* results, float distance)
{
    VuruzEngine_PhysicsScene2D scene = Physics2D_get_defaultPhysicsScene();
    // The distance moves ahead of the filter in this call. The caller's filter is passed on as it
    // is: the consistency pass is not run on this path, so ranges written straight into the fields
    // reach the engine unsorted.
    return PhysicsScene2D_Raycast(&scene, origin, direction, distance, contactFilter, results);
}

VuruzEngine_RaycastHit2D Physics2D_GetRayIntersection(VuruzEngine_Ray ray, float distance, int32_t layerMask)
{
    VuruzEngine_PhysicsScene2D scene = Physics2D_get_defaultPhysicsScene();
    return PhysicsScene2D_GetRayIntersection(&scene, ray, distance, layerMask);
}

ScriptingArray* Physics2D_GetRayIntersectionAll(VuruzEngine_Ray ray)
{
    // Passing all three arguments picks the overload that makes the engine call; the shorter forms
    // merely supply defaults.
    return Physics2D_GetRayIntersectionAll(ray, kInfinity, kPhysics2DDefaultRaycastLayers);
}

ScriptingArray* Physics2D_GetRayIntersectionAll(VuruzEngine_Ray ray, float distance)
{
    return Physics2D_GetRayIntersectionAll(ray, distance, kPhysics2DDefaultRaycastLayers);
}

ScriptingArray* Physics2D_GetRayIntersectionAll(VuruzEngine_Ray ray, float distance, int32_t layerMask)
{
    // The binding takes no ray, so it is split into its origin and direction, each passed exactly
    // as stored.
    return Physics2D_GetRayIntersectionAll_Internal(Physics2D_get_defaultPhysicsScene(), ray.m_Origin,
                                                    ray.m_Direction, distance, layerMask);
}

ScriptingArray* Physics2D_GetRayIntersectionAll_Internal(VuruzEngine_PhysicsScene2D physicsScene,
                                                         VuruzEngine_Vector3 origin, VuruzEngine_Vector3 direction,
                                                         float distance, int32_t layerMask)
{
    // The addresses are those of this call's own copies, so they are valid until it returns and
    // the caller's values stay untouched.
    return Binding::Physics2D_GetRayIntersectionAll_Internal_Injected::Call(&physicsScene, &origin, &direction,
                                                                            distance, layerMask);
}

int32_t Physics2D_GetRayIntersectionNonAlloc(VuruzEngine_Ray ray, ScriptingArray* results)
{
    return Physics2D_GetRayIntersectionNonAlloc(ray, results, kInfinity, kPhysics2DDefaultRaycastLayers);
}

int32_t Physics2D_GetRayIntersectionNonAlloc(VuruzEngine_Ray ray, ScriptingArray* results, float distance)
{
    return Physics2D_GetRayIntersectionNonAlloc(ray, results, distance, kPhysics2DDefaultRaycastLayers);
}

int32_t Physics2D_GetRayIntersectionNonAlloc(VuruzEngine_Ray ray, ScriptingArray* results, float distance,
                                             int32_t layerMask)
{
    VuruzEngine_PhysicsScene2D scene = Physics2D_get_defaultPhysicsScene();
    // The results array comes before the layer mask here, while the internal function behind this
    // call takes the mask first.
    return PhysicsScene2D_GetRayIntersection(&scene, ray, distance, results, layerMask);
}

namespace
{
// The overloads that callers find by reflection, each under one name of its own here.
VuruzEngine_RaycastHit2D RaycastFromOrigin(VuruzEngine_Vector2 origin, VuruzEngine_Vector2 direction, float distance,
                                           int32_t layerMask)
{
    // A plain function name identifies one overload, where the address of the overloaded name
    // would be ambiguous in the registration below.
    return Physics2D_Raycast(origin, direction, distance, layerMask);
}
ScriptingArray* RayIntersectionAll(VuruzEngine_Ray ray, float distance, int32_t layerMask)
{
    return Physics2D_GetRayIntersectionAll(ray, distance, layerMask);
}
int32_t RayIntersectionNonAlloc(VuruzEngine_Ray ray, ScriptingArray* results, float distance, int32_t layerMask)
{
    return Physics2D_GetRayIntersectionNonAlloc(ray, results, distance, layerMask);
}
} // namespace

VO2ROD_CLASS_BEGIN(VuruzEngine_Physics2D, VUZ_PHYSICS2D_MODULE_IMAGE, "VuruzEngine", "Physics2D",
                   VO2ROD_DEF(System_Object), kTypeAttrPublic)
    VO2ROD_STATIC_FIELD(VuruzEngine_Physics2D_StaticFields, m_LastDisabledRigidbody2D,
                        "System.Collections.Generic.List`1<VuruzEngine.Rigidbody2D>",
                        kFieldAttrPrivate | kFieldAttrStatic);
    builder.ClassConstructor(&Physics2D_cctor);
    const uint32_t query = kMethodAttrPublic | kMethodAttrStatic;
    // The registered name stays the shared one, and the type list tells which overload is meant.
    // That list must match the wrapper's parameters in number and order.
    VO2ROD_METHOD("Raycast", RaycastFromOrigin, "VuruzEngine.RaycastHit2D",
                  "VuruzEngine.Vector2,VuruzEngine.Vector2,System.Single,System.Int32", query);
    VO2ROD_METHOD("GetRayIntersectionAll", RayIntersectionAll, "VuruzEngine.RaycastHit2D[]",
                  "VuruzEngine.Ray,System.Single,System.Int32", query);
    VO2ROD_METHOD("GetRayIntersectionNonAlloc", RayIntersectionNonAlloc, "System.Int32",
                  "VuruzEngine.Ray,VuruzEngine.RaycastHit2D[],System.Single,System.Int32", query);
VO2ROD_CLASS_END()
