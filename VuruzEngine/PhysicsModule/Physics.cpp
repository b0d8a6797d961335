#include "VuruzEngine/PhysicsModule/Physics.h"
#include <limits>
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Runtime/Export/InternalCalls/InternalCallWrappers.h"
#include "VuruzEngine/PhysicsModule/PhysicsModuleImage.h"
#include "VuruzEngine/PhysicsModule/PhysicsRays.h"
#include "VuruzEngine/PhysicsModule/QueryTriggerInteraction.h"

namespace
{
constexpr float kInfinity = std::numeric_limits<float>::infinity();
} // namespace

VuruzEngine_PhysicsScene Physics_get_defaultPhysicsScene()
{
    VuruzEngine_PhysicsScene scene{};
    Binding::Physics_get_defaultPhysicsScene_Injected::Call(&scene);
    return scene;
}

bool Physics_Raycast(VuruzEngine_Vector3 origin, VuruzEngine_Vector3 direction, float maxDistance, int32_t layerMask,
                     int32_t queryTriggerInteraction)
{
    VuruzEngine_PhysicsScene scene = Physics_get_defaultPhysicsScene();
    return PhysicsScene_Raycast(&scene, origin, direction, maxDistance, layerMask, queryTriggerInteraction);
}

bool Physics_Raycast(VuruzEngine_Vector3 origin, VuruzEngine_Vector3 direction, float maxDistance, int32_t layerMask)
{
    return Physics_Raycast(origin, direction, maxDistance, layerMask, kManagedQueryTriggerUseGlobal);
}

bool Physics_Raycast(VuruzEngine_Vector3 origin, VuruzEngine_Vector3 direction, float maxDistance)
{
    return Physics_Raycast(origin, direction, maxDistance, kPhysicsDefaultRaycastLayers);
}

bool Physics_Raycast(VuruzEngine_Vector3 origin, VuruzEngine_Vector3 direction)
{
    return Physics_Raycast(origin, direction, kInfinity);
}

bool Physics_Raycast(VuruzEngine_Vector3 origin, VuruzEngine_Vector3 direction, VuruzEngine_RaycastHit* hitInfo,
                     float maxDistance, int32_t layerMask, int32_t queryTriggerInteraction)
{
    VuruzEngine_PhysicsScene scene = Physics_get_defaultPhysicsScene();
    return PhysicsScene_Raycast(&scene, origin, direction, hitInfo, maxDistance, layerMask, queryTriggerInteraction);
}

bool Physics_Raycast(VuruzEngine_Vector3 origin, VuruzEngine_Vector3 direction, VuruzEngine_RaycastHit* hitInfo,
                     float maxDistance, int32_t layerMask)
{
    return Physics_Raycast(origin, direction, hitInfo, maxDistance, layerMask, kManagedQueryTriggerUseGlobal);
}

bool Physics_Raycast(VuruzEngine_Vector3 origin, VuruzEngine_Vector3 direction, VuruzEngine_RaycastHit* hitInfo,
                     float maxDistance)
{
    return Physics_Raycast(origin, direction, hitInfo, maxDistance, kPhysicsDefaultRaycastLayers);
}

bool Physics_Raycast(VuruzEngine_Vector3 origin, VuruzEngine_Vector3 direction, VuruzEngine_RaycastHit* hitInfo)
{
    return Physics_Raycast(origin, direction, hitInfo, kInfinity);
}

bool Physics_Raycast(VuruzEngine_Ray ray, float maxDistance, int32_t layerMask, int32_t queryTriggerInteraction)
{
    return Physics_Raycast(ray.m_Origin, ray.m_Direction, maxDistance, layerMask, queryTriggerInteraction);
}

bool Physics_Raycast(VuruzEngine_Ray ray, float maxDistance, int32_t layerMask)
{
    return Physics_Raycast(ray, maxDistance, layerMask, kManagedQueryTriggerUseGlobal);
}

bool Physics_Raycast(VuruzEngine_Ray ray, float maxDistance)
{
    return Physics_Raycast(ray, maxDistance, kPhysicsDefaultRaycastLayers);
}

bool Physics_Raycast(VuruzEngine_Ray ray)
{
    return Physics_Raycast(ray, kInfinity);
}

bool Physics_Raycast(VuruzEngine_Ray ray, VuruzEngine_RaycastHit* hitInfo, float maxDistance, int32_t layerMask,
                     int32_t queryTriggerInteraction)
{
    return Physics_Raycast(ray.m_Origin, ray.m_Direction, hitInfo, maxDistance, layerMask, queryTriggerInteraction);
}

bool Physics_Raycast(VuruzEngine_Ray ray, VuruzEngine_RaycastHit* hitInfo, float maxDistance, int32_t layerMask)
{
    return Physics_Raycast(ray, hitInfo, maxDistance, layerMask, kManagedQueryTriggerUseGlobal);
}

bool Physics_Raycast(VuruzEngine_Ray ray, VuruzEngine_RaycastHit* hitInfo, float maxDistance)
{
    return Physics_Raycast(ray, hitInfo, maxDistance, kPhysicsDefaultRaycastLayers);
}

bool Physics_Raycast(VuruzEngine_Ray ray, VuruzEngine_RaycastHit* hitInfo)
{
    return Physics_Raycast(ray, hitInfo, kInfinity);
}

ScriptingArray* Physics_RaycastAll(VuruzEngine_Vector3 origin, VuruzEngine_Vector3 direction, float maxDistance,
                                   int32_t layerMask, int32_t queryTriggerInteraction)
{
    VuruzEngine_Ray ray;
    if (!MakeQueryRay(origin, direction, ray))
        return scripting_array_new(VO2ROD_CLASS(VuruzEngine_RaycastHit), sizeof(VuruzEngine_RaycastHit), 0);
    return Physics_Internal_RaycastAll(Physics_get_defaultPhysicsScene(), ray, maxDistance, layerMask,
                                       queryTriggerInteraction);
}

ScriptingArray* Physics_RaycastAll(VuruzEngine_Vector3 origin, VuruzEngine_Vector3 direction, float maxDistance,
                                   int32_t layerMask)
{
    return Physics_RaycastAll(origin, direction, maxDistance, layerMask, kManagedQueryTriggerUseGlobal);
}

ScriptingArray* Physics_RaycastAll(VuruzEngine_Vector3 origin, VuruzEngine_Vector3 direction, float maxDistance)
{
    return Physics_RaycastAll(origin, direction, maxDistance, kPhysicsDefaultRaycastLayers);
}

ScriptingArray* Physics_RaycastAll(VuruzEngine_Vector3 origin, VuruzEngine_Vector3 direction)
{
    return Physics_RaycastAll(origin, direction, kInfinity);
}

ScriptingArray* Physics_RaycastAll(VuruzEngine_Ray ray, float maxDistance, int32_t layerMask,
                                   int32_t queryTriggerInteraction)
{
    return Physics_RaycastAll(ray.m_Origin, ray.m_Direction, maxDistance, layerMask, queryTriggerInteraction);
}

ScriptingArray* Physics_RaycastAll(VuruzEngine_Ray ray, float maxDistance, int32_t layerMask)
{
    return Physics_RaycastAll(ray, maxDistance, layerMask, kManagedQueryTriggerUseGlobal);
}

ScriptingArray* Physics_RaycastAll(VuruzEngine_Ray ray, float maxDistance)
{
    return Physics_RaycastAll(ray, maxDistance, kPhysicsDefaultRaycastLayers);
}

ScriptingArray* Physics_RaycastAll(VuruzEngine_Ray ray)
{
    return Physics_RaycastAll(ray, kInfinity);
}

ScriptingArray* Physics_Internal_RaycastAll(VuruzEngine_PhysicsScene physicsScene, VuruzEngine_Ray ray,
                                            float maxDistance, int32_t layerMask, int32_t queryTriggerInteraction)
{
    return Binding::Physics_Internal_RaycastAll_Injected::Call(&physicsScene, &ray, maxDistance, layerMask,
                                                               queryTriggerInteraction);
}

namespace
{
// The overloads that callers find by reflection, each under one name of its own here.
bool RaycastForHit(VuruzEngine_Ray ray, VuruzEngine_RaycastHit* hitInfo, float maxDistance, int32_t layerMask)
{
    return Physics_Raycast(ray, hitInfo, maxDistance, layerMask);
}
ScriptingArray* RaycastAllHits(VuruzEngine_Ray ray, float maxDistance, int32_t layerMask)
{
    return Physics_RaycastAll(ray, maxDistance, layerMask);
}
} // namespace

VO2ROD_CLASS_BEGIN(VuruzEngine_Physics, VUZ_PHYSICS_MODULE_IMAGE, "VuruzEngine", "Physics", VO2ROD_DEF(System_Object),
                   kTypeAttrPublic)
    const uint32_t query = kMethodAttrPublic | kMethodAttrStatic;
    VO2ROD_METHOD("Raycast", RaycastForHit, "System.Boolean",
                  "VuruzEngine.Ray,VuruzEngine.RaycastHit&,System.Single,System.Int32", query);
    VO2ROD_METHOD("RaycastAll", RaycastAllHits, "VuruzEngine.RaycastHit[]", "VuruzEngine.Ray,System.Single,System.Int32",
                  query);
VO2ROD_CLASS_END()
