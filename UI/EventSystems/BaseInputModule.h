#pragma once
#include "UI/EventSystems/AxisEventData.h"
#include "UI/EventSystems/BaseInput.h"
#include "UI/EventSystems/BaseRaycaster.h"
#include "UI/EventSystems/PointerEventData.h"

struct VuruzEngine_EventSystems_EventSystem;

// VuruzEngine.EventSystems.BaseInputModule: turns raw input into interface events for the event
// system on its game object.
struct VuruzEngine_EventSystems_BaseInputModule
{
    VuruzEngine_EventSystems_UIBehaviour base;
    UIRaycastResults* m_RaycastResultCache;
    VuruzEngine_EventSystems_AxisEventData* m_AxisEventData;
    VuruzEngine_EventSystems_EventSystem* m_EventSystem;
    VuruzEngine_EventSystems_BaseEventData* m_BaseEventData;
    VuruzEngine_EventSystems_BaseInput* m_InputOverride;
    VuruzEngine_EventSystems_BaseInput* m_DefaultInput;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_EventSystems_BaseInputModule);

void BaseInputModule_ctor(VuruzEngine_EventSystems_BaseInputModule* self);
// The override when live, else the object's own plain BaseInput (added when it has none).
VuruzEngine_EventSystems_BaseInput* BaseInputModule_get_input(VuruzEngine_EventSystems_BaseInputModule* self);
VuruzEngine_EventSystems_BaseInput* BaseInputModule_get_inputOverride(VuruzEngine_EventSystems_BaseInputModule* self);
void BaseInputModule_set_inputOverride(VuruzEngine_EventSystems_BaseInputModule* self,
                                       VuruzEngine_EventSystems_BaseInput* value);
VuruzEngine_EventSystems_EventSystem* BaseInputModule_get_eventSystem(VuruzEngine_EventSystems_BaseInputModule* self);
void BaseInputModule_OnEnable(VuruzEngine_EventSystems_BaseInputModule* self);
void BaseInputModule_OnDisable(VuruzEngine_EventSystems_BaseInputModule* self);
// The first hit whose object is live; the empty result when there is none.
VuruzEngine_EventSystems_RaycastResult BaseInputModule_FindFirstRaycast(UIRaycastResults* candidates);
int32_t BaseInputModule_DetermineMoveDirection(float x, float y, float deadZone);
VuruzEngine_GameObject* BaseInputModule_FindCommonRoot(VuruzEngine_GameObject* g1, VuruzEngine_GameObject* g2);
// Exits up to, not including, the common ancestor, child first; then enters the same way.
void BaseInputModule_HandlePointerExitAndEnter(VuruzEngine_EventSystems_BaseInputModule* self,
                                               VuruzEngine_EventSystems_PointerEventData* currentPointerData,
                                               VuruzEngine_GameObject* newEnterTarget);
VuruzEngine_EventSystems_AxisEventData* BaseInputModule_GetAxisEventData(VuruzEngine_EventSystems_BaseInputModule* self,
                                                                        float x, float y, float moveDeadZone);
VuruzEngine_EventSystems_BaseEventData* BaseInputModule_GetBaseEventData(VuruzEngine_EventSystems_BaseInputModule* self);

// The virtual members, as the receiver's class implements them.
struct UIInputModule
{
    static void Process(VuruzEngine_EventSystems_BaseInputModule* module);
    static bool IsPointerOverGameObject(VuruzEngine_EventSystems_BaseInputModule* module, int32_t pointerId);
    static bool ShouldActivateModule(VuruzEngine_EventSystems_BaseInputModule* module);
    static void DeactivateModule(VuruzEngine_EventSystems_BaseInputModule* module);
    static void ActivateModule(VuruzEngine_EventSystems_BaseInputModule* module);
    static void UpdateModule(VuruzEngine_EventSystems_BaseInputModule* module);
    static bool IsModuleSupported(VuruzEngine_EventSystems_BaseInputModule* module);
};

// The base answers, for overrides that extend them.
bool BaseInputModule_ShouldActivateModule(VuruzEngine_EventSystems_BaseInputModule* self);
