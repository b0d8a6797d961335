#pragma once
#include "Platform/VO2ROD/CorlibList.h"
#include "UI/EventSystems/UIBehaviour.h"

struct VuruzEngine_UI_Toggle;

// VuruzEngine.UI.ToggleGroup: links toggles so that at most one is on, and, without switch-off,
// that one always is. Members are the enabled, active toggles that name the group.
struct VuruzEngine_UI_ToggleGroup
{
    VuruzEngine_EventSystems_UIBehaviour base;
    bool m_AllowSwitchOff;
    ManagedList<VuruzEngine_UI_Toggle*>* m_Toggles;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_UI_ToggleGroup);
VO2ROD_MANAGED_TYPE(VuruzEngine_UI_ToggleGroup*, "VuruzEngine.UI.ToggleGroup", VuruzEngine_UI_ToggleGroup);

void ToggleGroup_ctor(VuruzEngine_UI_ToggleGroup* self);
bool ToggleGroup_get_allowSwitchOff(VuruzEngine_UI_ToggleGroup* self);
void ToggleGroup_set_allowSwitchOff(VuruzEngine_UI_ToggleGroup* self, bool value);
// Turns every other member off, each with its event; a toggle that is not a member raises the
// argument error.
void ToggleGroup_NotifyToggleOn(VuruzEngine_UI_ToggleGroup* self, VuruzEngine_UI_Toggle* toggle);
void ToggleGroup_RegisterToggle(VuruzEngine_UI_ToggleGroup* self, VuruzEngine_UI_Toggle* toggle);
void ToggleGroup_UnregisterToggle(VuruzEngine_UI_ToggleGroup* self, VuruzEngine_UI_Toggle* toggle);
bool ToggleGroup_AnyTogglesOn(VuruzEngine_UI_ToggleGroup* self);
// The members that are on, in list order, read when the sequence is walked.
ScriptingObject* ToggleGroup_ActiveToggles(VuruzEngine_UI_ToggleGroup* self);
// Every member off even without switch-off; the setting is the same afterwards.
void ToggleGroup_SetAllTogglesOff(VuruzEngine_UI_ToggleGroup* self);
