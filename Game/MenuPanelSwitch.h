#pragma once
#include "Platform/VO2ROD/CorlibGeneric.h"
#include "VuruzEngine/AnimationModule/Animator.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"

// MenuPanelSwitch: the panel of the menu's switches, from which the settings open. While it is open
// the chapter buttons take no taps and the chapter panel stays open.
struct Game_MenuPanelSwitch
{
    VuruzEngine_MonoBehaviour base;
    VuruzEngine_Animator* animator;
    bool isOpen;
};
VO2ROD_DECLARE_CLASS(Game_MenuPanelSwitch);
VO2ROD_MANAGED_TYPE(Game_MenuPanelSwitch*, "MenuPanelSwitch", Game_MenuPanelSwitch);

extern const char* const kSettingsMenuEvent;

void MenuPanelSwitch_Open(Game_MenuPanelSwitch* self);
void MenuPanelSwitch_Close(Game_MenuPanelSwitch* self);
void MenuPanelSwitch_OpenSettings(Game_MenuPanelSwitch* self);
// Null or closed.
bool MenuPanelSwitch_IsOpen(Game_MenuPanelSwitch* panel);
