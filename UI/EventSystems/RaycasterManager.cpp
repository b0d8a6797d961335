/*
 * Keeps the one global list of raycasters, without duplicates. Every access goes through the
 * getter, which makes sure the list exists first.
 */
#include "UI/EventSystems/RaycasterManager.h"
#include "Platform/VO2ROD/ClassDefinition.h"

namespace
{
void RaycasterManager_cctor()
{
    VO2ROD_STATICS(VuruzEngine_EventSystems_RaycasterManager)->s_Raycasters =
        List_New<VuruzEngine_EventSystems_BaseRaycaster*>();
}
} // namespace

ManagedList<VuruzEngine_EventSystems_BaseRaycaster*>* RaycasterManager_GetRaycasters()
{
    // Triggers the static constructor if it has not run yet; without it the list could still be
    // null.
    scripting_runtime_class_init(VO2ROD_CLASS(VuruzEngine_EventSystems_RaycasterManager));
    // This is the live list, not a copy, so changes by a caller affect everyone.
    return VO2ROD_STATICS(VuruzEngine_EventSystems_RaycasterManager)->s_Raycasters;
}

void RaycasterManager_AddRaycaster(VuruzEngine_EventSystems_BaseRaycaster* raycaster)
{
    ManagedList<VuruzEngine_EventSystems_BaseRaycaster*>* raycasters = RaycasterManager_GetRaycasters();
    // Adding twice leaves one entry, so one removal is enough.
    if (!List_Contains(raycasters, raycaster))
        List_Add(raycasters, raycaster);
}

void RaycasterManager_RemoveRaycasters(VuruzEngine_EventSystems_BaseRaycaster* raycaster)
{
    ManagedList<VuruzEngine_EventSystems_BaseRaycaster*>* raycasters = RaycasterManager_GetRaycasters();
    // An unregistered raycaster is simply ignored.
    if (List_Contains(raycasters, raycaster))
        List_Remove(raycasters, raycaster);
}

VO2ROD_CLASS_BEGIN(VuruzEngine_EventSystems_RaycasterManager, VUZ_UI_LIBRARY_IMAGE, "VuruzEngine.EventSystems",
                   "RaycasterManager", VO2ROD_DEF(System_Object),
                   kTypeAttrNotPublic | kTypeAttrSealed | kTypeAttrAbstract)
    VO2ROD_STATIC_FIELD(VuruzEngine_EventSystems_RaycasterManager_StaticFields, s_Raycasters,
                        "System.Collections.Generic.List`1<VuruzEngine.EventSystems.BaseRaycaster>",
                        kFieldAttrPrivate | kFieldAttrStatic | kFieldAttrInitOnly);
    builder.ClassConstructor(&RaycasterManager_cctor);
VO2ROD_CLASS_END()
