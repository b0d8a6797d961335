#pragma once
#include "Platform/VO2ROD/CorlibDelegateTypes.h"
#include "UI/Text/Text.h"
#include "VuruzEngine/AnimationModule/Animator.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"

struct Game_ChapterMenu;
struct SettingsOptionButton;

// SettingsPanel: the chapter menu's settings screen and its dialog. The replay action turns the
// pending chapter unlock back on, so closing its dialog replays the newest chapter's unlock.
struct SettingsPanel
{
    VuruzEngine_MonoBehaviour base;
    Game_ChapterMenu* menu;
    VuruzEngine_UI_Text* toggleLabel;
    VuruzEngine_UI_Text* dialogLabel;
    VuruzEngine_Component* optionGroup;
    ScriptingArray* optionButtons; // SettingsOptionButton[3]
    VuruzEngine_Animator* panelAnimator;
    VuruzEngine_Animator* dialogAnimator;
    bool isOpen;
    bool labelChoice;
};
struct SettingsPanel_StaticFields
{
    SettingsPanel* s_Instance;
    System_Action* opened;
};
VO2ROD_DECLARE_CLASS(SettingsPanel);

extern const char* const kSettingsOpenParameter;
// Translation keys: the toggle label's two texts, the four dialog texts.
extern const char* const kSettingsLabelKeys[2];
extern const char* const kSettingsDialogKeys[4];
// The settings analytics events of the first three dialog actions.
extern const char* const kSettingsEvents[3];

SettingsPanel* SettingsPanel_get_Instance();
void SettingsPanel_add_opened(System_Action* value);
void SettingsPanel_remove_opened(System_Action* value);
void SettingsPanel_Awake(SettingsPanel* self);
void SettingsPanel_OnDestroy(SettingsPanel* self);
void SettingsPanel_Open(SettingsPanel* self);
void SettingsPanel_Close(SettingsPanel* self);
void SettingsPanel_RefreshLabel(SettingsPanel* self);
void SettingsPanel_ReplayUnlock(SettingsPanel* self);
void SettingsPanel_ActionB(SettingsPanel* self);
void SettingsPanel_ActionC(SettingsPanel* self);
void SettingsPanel_ShowDialogD(SettingsPanel* self);
void SettingsPanel_CloseDialog(SettingsPanel* self);
void SettingsPanel_RunOptionButtons(SettingsPanel* self);
void SettingsPanel_HideOptionGroup(SettingsPanel* self);
// Whether the button is one of the three the panel runs.
bool SettingsPanel_HoldsOptionButton(SettingsPanel* self, SettingsOptionButton* button);
bool SettingsPanel_get_IsOpen(SettingsPanel* self);
void SettingsPanel_set_IsOpen(SettingsPanel* self, bool value);
