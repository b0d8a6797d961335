#pragma once
#include "UI/Selectables/Selectable.h"
#include "UI/Text/Text.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"

// SettingsOptionButton: one of the settings panel's option buttons, or, with handOver on, a button
// elsewhere that runs the panel's three. The options are store features this build does not offer,
// so every opening of the panel shows the enabled buttons as unavailable.
struct SettingsOptionButton
{
    VuruzEngine_MonoBehaviour base;
    bool handOver;
    VuruzEngine_UI_Selectable* button;
    VuruzEngine_UI_Text* label;
};
VO2ROD_DECLARE_CLASS(SettingsOptionButton);

extern const char* const kOptionUnavailableKey;

void SettingsOptionButton_OnEnable(SettingsOptionButton* self);
void SettingsOptionButton_OnDisable(SettingsOptionButton* self);
// A hand-over button that is one of the panel's own three hides the group instead: running the three
// would come back to it.
void SettingsOptionButton_Click(SettingsOptionButton* self);
void SettingsOptionButton_ShowUnavailable(SettingsOptionButton* self);
