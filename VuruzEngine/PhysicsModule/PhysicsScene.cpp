/*
 * Runs ray queries against one physics scene and gives the scene handle its equality, hash and
 * text forms. Both Raycast forms first turn origin and direction into a ray through MakeQueryRay;
 * when that succeeds they go on to the static Internal forms, which hand the engine the addresses
 * of their by-value copies. The description at the end registers the handle field and the three
 * object overrides.
 */
#include "VuruzEngine/PhysicsModule/PhysicsScene.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Runtime/Export/InternalCalls/InternalCallWrappers.h"
#include "VuruzEngine/CoreModule/FormatHelper.h"
#include "VuruzEngine/PhysicsModule/PhysicsModuleImage.h"
#include "VuruzEngine/PhysicsModule/PhysicsRays.h"

static_assert(sizeof(VuruzEngine_PhysicsScene) == 4, "a scene is its handle");

namespace
{
// PhysicsScene_Equals is overloaded; this gives the method table one unambiguous function, and the
// parameter type selects the object form.
bool BoxedEquals(VuruzEngine_PhysicsScene* self, ScriptingObject* other)
{
    return PhysicsScene_Equals(self, other);
}
} // namespace

bool PhysicsScene_Equals(VuruzEngine_PhysicsScene* self, VuruzEngine_PhysicsScene other)
{
    return self->m_Handle == other.m_Handle;
}

bool PhysicsScene_Equals(VuruzEngine_PhysicsScene* self, ScriptingObject* other)
{
    // Null is tested before the class is read from it. The class must match exactly before
    // unboxing, since the cast takes the payload for a scene: a boxed Int32 of 5 is not equal to a
    // scene with handle 5.
    if (other == nullptr || scripting_object_get_class(other) != VO2ROD_CLASS(VuruzEngine_PhysicsScene))
        return false;
    return PhysicsScene_Equals(self, *static_cast<VuruzEngine_PhysicsScene*>(scripting_object_unbox(other)));
}

int32_t PhysicsScene_GetHashCode(VuruzEngine_PhysicsScene* self)
{
    // Equality compares the handle alone, so equal scenes have equal hashes, as hash containers
    // need.
    return self->m_Handle;
}

ScriptingString* PhysicsScene_ToString(VuruzEngine_PhysicsScene* self)
{
    return FormatHelper_Format(scripting_string_new("({0})"), BoxInt32(self->m_Handle));
}

bool PhysicsScene_Raycast(VuruzEngine_PhysicsScene* self, VuruzEngine_Vector3 origin, VuruzEngine_Vector3 direction,
                          float maxDistance, int32_t layerMask, int32_t queryTriggerInteraction)
{
    VuruzEngine_Ray ray;
    // The ray may be read only after true. A direction of (0, 0, 5) has length 5 and becomes (0,
    // 0, 1), so maxDistance is not scaled by the direction's length.
    if (!MakeQueryRay(origin, direction, ray))
        return false;
    return PhysicsScene_Internal_RaycastTest(*self, ray, maxDistance, layerMask, queryTriggerInteraction);
}

bool PhysicsScene_Raycast(VuruzEngine_PhysicsScene* self, VuruzEngine_Vector3 origin, VuruzEngine_Vector3 direction,
                          VuruzEngine_RaycastHit* hitInfo, float maxDistance, int32_t layerMask,
                          int32_t queryTriggerInteraction)
{
    *hitInfo = VuruzEngine_RaycastHit{};
    VuruzEngine_Ray ray;
    // This can fail only after the clear above, so a direction that is too short leaves an empty
    // record, not the hit of an earlier query.
    if (!MakeQueryRay(origin, direction, ray))
        return false;
    return PhysicsScene_Internal_Raycast(*self, ray, maxDistance, hitInfo, layerMask, queryTriggerInteraction);
}

bool PhysicsScene_Internal_RaycastTest(VuruzEngine_PhysicsScene physicsScene, VuruzEngine_Ray ray, float maxDistance,
                                       int32_t layerMask, int32_t queryTriggerInteraction)
{
    // The engine answers with an integer; anything but 0 counts as a hit.
    return Binding::PhysicsScene_Internal_RaycastTest_Injected::Call(&physicsScene, &ray, maxDistance, layerMask,
                                                                     queryTriggerInteraction) != 0;
}

bool PhysicsScene_Internal_Raycast(VuruzEngine_PhysicsScene physicsScene, VuruzEngine_Ray ray, float maxDistance,
                                   VuruzEngine_RaycastHit* hit, int32_t layerMask, int32_t queryTriggerInteraction)
{
    return Binding::PhysicsScene_Internal_Raycast_Injected::Call(&physicsScene, &ray, maxDistance, hit, layerMask,
                                                                 queryTriggerInteraction) != 0;
}

VO2ROD_VALUETYPE_BEGIN(VuruzEngine_PhysicsScene, VUZ_PHYSICS_MODULE_IMAGE, "VuruzEngine", "PhysicsScene",
                       kTypeAttrPublic | kTypeAttrSequentialLayout)
    VO2ROD_FIELD(m_Handle, "System.Int32", kFieldAttrPrivate);
    // Boxed scenes (hash containers, composite formatting) reach these through the method table.
    VO2ROD_METHOD("Equals", BoxedEquals, "System.Boolean", "System.Object", kMethodAttrPublic | kMethodAttrVirtual);
    VO2ROD_METHOD("GetHashCode", PhysicsScene_GetHashCode, "System.Int32", "",
                  kMethodAttrPublic | kMethodAttrVirtual);
    VO2ROD_METHOD("ToString", PhysicsScene_ToString, "System.String", "", kMethodAttrPublic | kMethodAttrVirtual);
VO2ROD_CLASS_END()
