#pragma once
#include "Platform/VO2ROD/CorlibGeneric.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"
#include "VuruzEngine/CoreModule/UILibraryImage.h"
#include "VuruzEngine/CoreModule/Vector2.h"
#include "VuruzEngine/CoreModule/Vector3.h"

struct VuruzEngine_EventSystems_BaseRaycaster;

// VuruzEngine.EventSystems.RaycastResult: one hit under a pointer. The empty result is all zero.
struct VuruzEngine_EventSystems_RaycastResult
{
    VuruzEngine_GameObject* m_GameObject;
    VuruzEngine_EventSystems_BaseRaycaster* module;
    float distance;
    float index; // the result count when the hit was appended
    int32_t depth;
    int32_t sortingLayer;
    int32_t sortingOrder;
    VuruzEngine_Vector3 worldPosition;
    VuruzEngine_Vector3 worldNormal;
    VuruzEngine_Vector2 screenPosition;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_EventSystems_RaycastResult);
VO2ROD_MANAGED_TYPE(VuruzEngine_EventSystems_RaycastResult, "VuruzEngine.EventSystems.RaycastResult",
                    VuruzEngine_EventSystems_RaycastResult);

VuruzEngine_GameObject* RaycastResult_get_gameObject(VuruzEngine_EventSystems_RaycastResult* self);
void RaycastResult_set_gameObject(VuruzEngine_EventSystems_RaycastResult* self, VuruzEngine_GameObject* value);
// The module and the object are both live.
bool RaycastResult_get_isValid(VuruzEngine_EventSystems_RaycastResult* self);
// Every field zero, except a normal pointing up.
void RaycastResult_Clear(VuruzEngine_EventSystems_RaycastResult* self);
// Empty when not valid.
ScriptingString* RaycastResult_ToString(VuruzEngine_EventSystems_RaycastResult* self);
