#pragma once
#include "Platform/VO2ROD/CorlibDelegateTypes.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"

// LanguageSettingsPanel: the menu's language choice. For now only its language-changed event, which
// every localised label listens to; the panel raises it once it has applied and saved a new column.
struct LanguageSettingsPanel
{
    VuruzEngine_MonoBehaviour base;
};
struct LanguageSettingsPanel_StaticFields
{
    System_Action* languageChanged;
};
VO2ROD_DECLARE_CLASS(LanguageSettingsPanel);

void LanguageSettingsPanel_add_languageChanged(System_Action* value);
void LanguageSettingsPanel_remove_languageChanged(System_Action* value);
// Calls the handlers in order; the first handler's exception stops the rest and goes on to the caller.
void LanguageSettingsPanel_RaiseLanguageChanged();
