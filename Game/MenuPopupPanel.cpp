/*
 * Opens and closes the pop-up by setting isOpen and then the animator's open bool through
 * SetPanelOpenBool, a helper shared with the switch panel. Both references are optional: without
 * an animator or a transform the flag still changes.
 */
#include "Game/MenuPopupPanel.h"
#include "Game/GameImage.h"
#include "Game/LevelManager.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "VuruzEngine/CoreModule/Transform.h"

void SetPanelOpenBool(VuruzEngine_Animator* animator, bool open)
{
    if (animator != nullptr)
        Animator_SetBool(animator, scripting_string_new(kClearOpenParameter), open);
}

void MenuPopupPanel_Open(Game_MenuPopupPanel* self)
{
    self->isOpen = true;
    // The place is set before the animator is told to open, so opening starts from restPosition
    // wherever the pop-up was left; Close does not move it.
    if (self->panelTransform != nullptr)
        Transform_set_localPosition(self->panelTransform, self->restPosition);
    SetPanelOpenBool(self->animator, true);
}

void MenuPopupPanel_Close(Game_MenuPopupPanel* self)
{
    self->isOpen = false;
    SetPanelOpenBool(self->animator, false);
}

VO2ROD_CLASS_BEGIN(Game_MenuPopupPanel, VUZ_GAME_IMAGE, "", "MenuPopupPanel", VO2ROD_DEF(VuruzEngine_MonoBehaviour),
                   kTypeAttrPublic)
    VO2ROD_FIELD(animator, "VuruzEngine.Animator", kFieldAttrPublic);
    VO2ROD_FIELD(panelTransform, "VuruzEngine.Transform", kFieldAttrPublic);
    VO2ROD_FIELD(restPosition, "VuruzEngine.Vector3", kFieldAttrPublic);
    VO2ROD_FIELD(isOpen, "System.Boolean", kFieldAttrPrivate);
    VO2ROD_METHOD("Open", MenuPopupPanel_Open, "System.Void", "", kMethodAttrPublic);
    VO2ROD_METHOD("Close", MenuPopupPanel_Close, "System.Void", "", kMethodAttrPublic);
VO2ROD_CLASS_END()
