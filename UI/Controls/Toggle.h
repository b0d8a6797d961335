#pragma once
#include <cstdint>
#include "UI/Controls/ToggleGroup.h"
#include "UI/Selectables/Selectable.h"
#include "VuruzEngine/CoreModule/VuruzEventGeneric.h"

// VuruzEngine.UI.Toggle/ToggleTransition.
enum UIToggleTransition : int32_t
{
    kToggleTransitionNone = 0,
    kToggleTransitionFade = 1,
};
struct VuruzEngine_UI_Toggle_ToggleTransition
{
    int32_t value__;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_UI_Toggle_ToggleTransition);

// VuruzEngine.UI.Toggle/ToggleEvent: called with the new state.
struct VuruzEngine_UI_Toggle_ToggleEvent
{
    VuruzEngine_Events_VuruzEvent_1<bool> base;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_UI_Toggle_ToggleEvent);

// VuruzEngine.UI.Toggle: an on/off switch that a tap or a submit flips; its check mark fades in or
// out. Main thread only.
struct VuruzEngine_UI_Toggle
{
    VuruzEngine_UI_Selectable base;
    int32_t toggleTransition;
    VuruzEngine_UI_Graphic* graphic;
    VuruzEngine_UI_ToggleGroup* m_Group;
    VuruzEngine_UI_Toggle_ToggleEvent* onValueChanged;
    bool m_IsOn;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_UI_Toggle);
VO2ROD_MANAGED_TYPE(VuruzEngine_UI_Toggle*, "VuruzEngine.UI.Toggle", VuruzEngine_UI_Toggle);

void Toggle_ctor(VuruzEngine_UI_Toggle* self);
VuruzEngine_UI_ToggleGroup* Toggle_get_group(VuruzEngine_UI_Toggle* self);
// Leaves the old group, joins the new one when active and, when on, turns its other members off.
void Toggle_set_group(VuruzEngine_UI_Toggle* self, VuruzEngine_UI_ToggleGroup* value);
bool Toggle_get_isOn(VuruzEngine_UI_Toggle* self);
void Toggle_set_isOn(VuruzEngine_UI_Toggle* self, bool value);
// A group without switch-off keeps its only member that is on, and still replays and reports it.
void Toggle_Set(VuruzEngine_UI_Toggle* self, bool value, bool sendCallback);
void Toggle_SetToggleGroup(VuruzEngine_UI_Toggle* self, VuruzEngine_UI_ToggleGroup* newGroup, bool setMemberValue);
void Toggle_PlayEffect(VuruzEngine_UI_Toggle* self, bool instant);
void Toggle_OnPointerClick(VuruzEngine_UI_Toggle* self, VuruzEngine_EventSystems_PointerEventData* eventData);
void Toggle_OnSubmit(VuruzEngine_UI_Toggle* self, VuruzEngine_EventSystems_BaseEventData* eventData);
void Toggle_OnEnable(VuruzEngine_UI_Toggle* self);
void Toggle_OnDisable(VuruzEngine_UI_Toggle* self);
void Toggle_Start(VuruzEngine_UI_Toggle* self);
void Toggle_OnDidApplyAnimationProperties(VuruzEngine_UI_Toggle* self);
