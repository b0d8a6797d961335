/*
 * Opens and closes the panel by keeping two things in step: isOpen, the state that IsOpen reports,
 * and the animator's open bool, which drives what is seen. Opening the settings is a separate path
 * that touches neither and goes through the SettingsPanel instance.
 */
#include "Game/MenuPanelSwitch.h"
#include "Game/GameAnalytics.h"
#include "Game/GameImage.h"
#include "Game/MenuPopupPanel.h"
#include "Game/SettingsPanel.h"
#include "Platform/VO2ROD/ClassDefinition.h"

const char* const kSettingsMenuEvent = "settings";

void MenuPanelSwitch_Open(Game_MenuPanelSwitch* self)
{
    self->isOpen = true;
    SetPanelOpenBool(self->animator, true);
}

void MenuPanelSwitch_Close(Game_MenuPanelSwitch* self)
{
    self->isOpen = false;
    SetPanelOpenBool(self->animator, false);
}

void MenuPanelSwitch_OpenSettings(Game_MenuPanelSwitch*)
{
    // Sent before the lookup, so the event goes out even when no SettingsPanel is registered.
    GameAnalytics_SendMenuEvent(scripting_string_new(kSettingsMenuEvent));
    // The settings live in the same scene; the panel registers itself when it wakes.
    if (SettingsPanel* settings = SettingsPanel_get_Instance())
        SettingsPanel_Open(settings);
}

// A null panel counts as closed, so callers need no check of their own.
bool MenuPanelSwitch_IsOpen(Game_MenuPanelSwitch* panel)
{
    return panel != nullptr && panel->isOpen;
}

VO2ROD_CLASS_BEGIN(Game_MenuPanelSwitch, VUZ_GAME_IMAGE, "", "MenuPanelSwitch", VO2ROD_DEF(VuruzEngine_MonoBehaviour),
                   kTypeAttrPublic)
    VO2ROD_FIELD(animator, "VuruzEngine.Animator", kFieldAttrPublic);
    VO2ROD_FIELD(isOpen, "System.Boolean", kFieldAttrPrivate);
    VO2ROD_METHOD("Open", MenuPanelSwitch_Open, "System.Void", "", kMethodAttrPublic);
    VO2ROD_METHOD("Close", MenuPanelSwitch_Close, "System.Void", "", kMethodAttrPublic);
    VO2ROD_METHOD("OpenSettings", MenuPanelSwitch_OpenSettings, "System.Void", "", kMethodAttrPublic);
VO2ROD_CLASS_END()
