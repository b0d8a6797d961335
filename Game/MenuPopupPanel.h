#pragma once
#include "Platform/VO2ROD/CorlibGeneric.h"
#include "VuruzEngine/AnimationModule/Animator.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"
#include "VuruzEngine/CoreModule/Vector3.h"

// MenuPopupPanel: the menu's pop-up, put back at its rest place each time it opens.
struct Game_MenuPopupPanel
{
    VuruzEngine_MonoBehaviour base;
    VuruzEngine_Animator* animator;
    VuruzEngine_Transform* panelTransform;
    VuruzEngine_Vector3 restPosition;
    bool isOpen;
};
VO2ROD_DECLARE_CLASS(Game_MenuPopupPanel);
VO2ROD_MANAGED_TYPE(Game_MenuPopupPanel*, "MenuPopupPanel", Game_MenuPopupPanel);

void MenuPopupPanel_Open(Game_MenuPopupPanel* self);
void MenuPopupPanel_Close(Game_MenuPopupPanel* self);
// Raises or lowers the open bool that every menu panel's animator shares.
void SetPanelOpenBool(VuruzEngine_Animator* animator, bool open);
