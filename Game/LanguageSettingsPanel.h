#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibDelegateTypes.h"
#include "UI/Controls/Toggle.h"
#include "VuruzEngine/AnimationModule/Animator.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"

// LanguageSettingsPanel: the menu's language choice, one toggle per column of the translation table.
// The scene wires each toggle's change event to SetChosen with its column; closing the panel applies
// the choice, and only a new column is saved and announced to every localised label.
struct LanguageSettingsPanel
{
    VuruzEngine_MonoBehaviour base;
    VuruzEngine_Animator* panelAnimator;
    ScriptingArray* languageToggles; // VuruzEngine.UI.Toggle[], in column order
    bool isOpen;
    int32_t chosenLanguage;
    int32_t appliedLanguage;
};
struct LanguageSettingsPanel_StaticFields
{
    System_Action* languageChanged;
};
VO2ROD_DECLARE_CLASS(LanguageSettingsPanel);

constexpr int32_t kLanguageCount = 10;
// The open bool of the panel's animator.
extern const char* const kLanguagePanelOpenParameter;
// The name the language event gives each column; null past the last.
const char* LanguageName(int32_t column);

void LanguageSettingsPanel_add_languageChanged(System_Action* value);
void LanguageSettingsPanel_remove_languageChanged(System_Action* value);
// Calls the handlers in order; the first handler's exception stops the rest and goes on to the caller.
void LanguageSettingsPanel_RaiseLanguageChanged();

void LanguageSettingsPanel_Start(LanguageSettingsPanel* self);
void LanguageSettingsPanel_RefreshToggles(LanguageSettingsPanel* self);
void LanguageSettingsPanel_SetChosen(LanguageSettingsPanel* self, int32_t column);
void LanguageSettingsPanel_Open(LanguageSettingsPanel* self);
void LanguageSettingsPanel_Close(LanguageSettingsPanel* self);
void LanguageSettingsPanel_Apply(LanguageSettingsPanel* self);
bool LanguageSettingsPanel_get_IsOpen(LanguageSettingsPanel* self);
void LanguageSettingsPanel_set_IsOpen(LanguageSettingsPanel* self, bool value);
