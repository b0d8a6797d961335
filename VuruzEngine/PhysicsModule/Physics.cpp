#include "VuruzEngine/PhysicsModule/Physics.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Runtime/Export/InternalCalls/InternalCallWrappers.h"
#include "VuruzEngine/PhysicsModule/PhysicsModuleImage.h"
#include "VuruzEngine/PhysicsModule/PhysicsRays.h"
#include "VuruzEngine/PhysicsModule/RaycastHit.h"

VuruzEngine_PhysicsScene Physics_get_defaultPhysicsScene()
{
    VuruzEngine_PhysicsScene scene;
    Binding::Physics_get_defaultPhysicsScene_Injected::Call(&scene);
    return scene;
}

ScriptingArray* Physics_RaycastAll(VuruzEngine_Ray ray, float maxDistance, int32_t layerMask,
                                   int32_t queryTriggerInteraction)
{
    VuruzEngine_PhysicsScene scene = Physics_get_defaultPhysicsScene();
    return Binding::Physics_Internal_RaycastAll_Injected::Call(&scene, &ray, maxDistance, layerMask,
                                                               queryTriggerInteraction);
}

ScriptingArray* Physics_RaycastAll(VuruzEngine_Vector3 origin, VuruzEngine_Vector3 direction, float maxDistance,
                                   int32_t layerMask, int32_t queryTriggerInteraction)
{
    VuruzEngine_Ray ray;
    if (!MakeQueryRay(origin, direction, ray))
        return scripting_array_new(VO2ROD_CLASS(VuruzEngine_RaycastHit), sizeof(VuruzEngine_RaycastHit), 0);
    return Physics_RaycastAll(ray, maxDistance, layerMask, queryTriggerInteraction);
}

VO2ROD_CLASS_BEGIN(VuruzEngine_Physics, VUZ_PHYSICS_MODULE_IMAGE, "VuruzEngine", "Physics", VO2ROD_DEF(System_Object),
                   kTypeAttrPublic)
VO2ROD_CLASS_END()
