#include "VuruzEngine/PhysicsModule/PhysicsScene.h"
#include "Runtime/Export/InternalCalls/InternalCallWrappers.h"
#include "VuruzEngine/CoreModule/Ray.h"
#include "VuruzEngine/PhysicsModule/PhysicsModuleImage.h"
#include "VuruzEngine/PhysicsModule/PhysicsRays.h"

static_assert(sizeof(VuruzEngine_PhysicsScene) == 4, "a scene is its handle");

bool PhysicsScene_Raycast(VuruzEngine_PhysicsScene* self, VuruzEngine_Vector3 origin, VuruzEngine_Vector3 direction,
                          float maxDistance, int32_t layerMask, int32_t queryTriggerInteraction)
{
    VuruzEngine_Ray ray;
    if (!MakeQueryRay(origin, direction, ray))
        return false;
    return Binding::PhysicsScene_Internal_RaycastTest_Injected::Call(self, &ray, maxDistance, layerMask,
                                                                     queryTriggerInteraction) != 0;
}

bool PhysicsScene_Raycast(VuruzEngine_PhysicsScene* self, VuruzEngine_Vector3 origin, VuruzEngine_Vector3 direction,
                          VuruzEngine_RaycastHit* hitInfo, float maxDistance, int32_t layerMask,
                          int32_t queryTriggerInteraction)
{
    *hitInfo = VuruzEngine_RaycastHit{};
    VuruzEngine_Ray ray;
    if (!MakeQueryRay(origin, direction, ray))
        return false;
    return Binding::PhysicsScene_Internal_Raycast_Injected::Call(self, &ray, maxDistance, hitInfo, layerMask,
                                                                 queryTriggerInteraction) != 0;
}

VO2ROD_VALUETYPE_BEGIN(VuruzEngine_PhysicsScene, VUZ_PHYSICS_MODULE_IMAGE, "VuruzEngine", "PhysicsScene",
                       kTypeAttrPublic | kTypeAttrSequentialLayout)
    VO2ROD_FIELD(m_Handle, "System.Int32", kFieldAttrPrivate);
VO2ROD_CLASS_END()
