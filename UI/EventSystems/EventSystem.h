#pragma once
#include "Platform/VO2ROD/CorlibList.h"
#include "UI/EventSystems/BaseEventData.h"
#include "UI/EventSystems/BaseRaycaster.h"
#include "UI/EventSystems/UIBehaviour.h"

struct VuruzEngine_EventSystems_BaseInputModule;
VO2ROD_DECLARE_CLASS(VuruzEngine_EventSystems_BaseInputModule);
VO2ROD_MANAGED_TYPE(VuruzEngine_EventSystems_BaseInputModule*, "VuruzEngine.EventSystems.BaseInputModule",
                    VuruzEngine_EventSystems_BaseInputModule);

// VuruzEngine.EventSystems.EventSystem: runs the current input module each frame, owns the
// selection and raycasts every registered raycaster for a pointer.
struct VuruzEngine_EventSystems_EventSystem
{
    VuruzEngine_EventSystems_UIBehaviour base;
    ManagedList<VuruzEngine_EventSystems_BaseInputModule*>* m_InputModules;
    VuruzEngine_EventSystems_BaseInputModule* m_CurrentInputModule;
    VuruzEngine_GameObject* m_FirstSelected;
    bool m_SendNavigationEvents;
    int32_t m_DragThreshold;
    VuruzEngine_GameObject* m_CurrentSelected;
    bool m_HasFocus;
    bool m_SelectionGuard;
    VuruzEngine_EventSystems_BaseEventData* m_DefaultEventData;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_EventSystems_EventSystem);
VO2ROD_MANAGED_TYPE(VuruzEngine_EventSystems_EventSystem*, "VuruzEngine.EventSystems.EventSystem",
                    VuruzEngine_EventSystems_EventSystem);

struct VuruzEngine_EventSystems_EventSystem_StaticFields
{
    // The enabled event systems in the order they were enabled; the first is the current one.
    ManagedList<VuruzEngine_EventSystems_EventSystem*>* s_EventSystems;
};

void EventSystem_ctor(VuruzEngine_EventSystems_EventSystem* self);
VuruzEngine_EventSystems_EventSystem* EventSystem_get_current();
// Moves an enabled system to the front; any other changes nothing.
void EventSystem_set_current(VuruzEngine_EventSystems_EventSystem* value);
bool EventSystem_get_sendNavigationEvents(VuruzEngine_EventSystems_EventSystem* self);
void EventSystem_set_sendNavigationEvents(VuruzEngine_EventSystems_EventSystem* self, bool value);
int32_t EventSystem_get_pixelDragThreshold(VuruzEngine_EventSystems_EventSystem* self);
void EventSystem_set_pixelDragThreshold(VuruzEngine_EventSystems_EventSystem* self, int32_t value);
VuruzEngine_EventSystems_BaseInputModule* EventSystem_get_currentInputModule(VuruzEngine_EventSystems_EventSystem* self);
VuruzEngine_GameObject* EventSystem_get_firstSelectedGameObject(VuruzEngine_EventSystems_EventSystem* self);
void EventSystem_set_firstSelectedGameObject(VuruzEngine_EventSystems_EventSystem* self, VuruzEngine_GameObject* value);
VuruzEngine_GameObject* EventSystem_get_currentSelectedGameObject(VuruzEngine_EventSystems_EventSystem* self);
bool EventSystem_get_isFocused(VuruzEngine_EventSystems_EventSystem* self);
bool EventSystem_get_alreadySelecting(VuruzEngine_EventSystems_EventSystem* self);
// The live, active input modules of the game object, in component order.
void EventSystem_UpdateModules(VuruzEngine_EventSystems_EventSystem* self);
// Sends deselect to the old selection and select to the new; refused while a change is under way.
void EventSystem_SetSelectedGameObject(VuruzEngine_EventSystems_EventSystem* self, VuruzEngine_GameObject* selected,
                                       VuruzEngine_EventSystems_BaseEventData* pointer);
void EventSystem_SetSelectedGameObject(VuruzEngine_EventSystems_EventSystem* self, VuruzEngine_GameObject* selected);
// The hits of every active raycaster, first the one the pointer is over.
void EventSystem_RaycastAll(VuruzEngine_EventSystems_EventSystem* self,
                            VuruzEngine_EventSystems_PointerEventData* eventData, UIRaycastResults* raycastResults);
// Negative when a comes first.
int32_t EventSystem_RaycastComparer(VuruzEngine_EventSystems_RaycastResult* a,
                                    VuruzEngine_EventSystems_RaycastResult* b);
bool EventSystem_IsPointerOverGameObject(VuruzEngine_EventSystems_EventSystem* self, int32_t pointerId);
void EventSystem_OnEnable(VuruzEngine_EventSystems_EventSystem* self);
void EventSystem_OnDisable(VuruzEngine_EventSystems_EventSystem* self);
void EventSystem_OnApplicationFocus(VuruzEngine_EventSystems_EventSystem* self, bool hasFocus);
// The per-frame step of the current event system.
void EventSystem_Update(VuruzEngine_EventSystems_EventSystem* self);
ScriptingString* EventSystem_ToString(VuruzEngine_EventSystems_EventSystem* self);
