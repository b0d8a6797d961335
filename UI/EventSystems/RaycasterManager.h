#pragma once
#include "Platform/VO2ROD/CorlibList.h"
#include "UI/EventSystems/BaseRaycaster.h"

VO2ROD_MANAGED_TYPE(VuruzEngine_EventSystems_BaseRaycaster*, "VuruzEngine.EventSystems.BaseRaycaster",
                    VuruzEngine_EventSystems_BaseRaycaster);

// VuruzEngine.EventSystems.RaycasterManager: the enabled raycasters in registration order.
struct VuruzEngine_EventSystems_RaycasterManager
{
    ScriptingObject header;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_EventSystems_RaycasterManager);
struct VuruzEngine_EventSystems_RaycasterManager_StaticFields
{
    ManagedList<VuruzEngine_EventSystems_BaseRaycaster*>* s_Raycasters;
};

// No duplicates: a listed raycaster stays listed once.
void RaycasterManager_AddRaycaster(VuruzEngine_EventSystems_BaseRaycaster* raycaster);
// The registry's own list.
ManagedList<VuruzEngine_EventSystems_BaseRaycaster*>* RaycasterManager_GetRaycasters();
void RaycasterManager_RemoveRaycasters(VuruzEngine_EventSystems_BaseRaycaster* raycaster);
