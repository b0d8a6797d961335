/*
 * Shows a button as unavailable whenever the settings panel opens and sends its clicks to the
 * panel. Enabling subscribes ShowUnavailable to the panel's opened event and disabling takes it
 * off, so only enabled buttons react. A click either runs the panel's own option buttons or hides
 * their group.
 */
#include "Game/SettingsOptionButton.h"
#include "Game/GameImage.h"
#include "Game/LocalizedFont.h"
#include "Game/SettingsPanel.h"
#include "Game/TranslationTable.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/ManagedException.h"
#include "Platform/VO2ROD/ScriptingAPI.h"

const char* const kOptionUnavailableKey = "126";

namespace
{
// The panel clears its static when it is destroyed, so a click with no panel around ends in this
// managed exception.
SettingsPanel* RequirePanel()
{
    SettingsPanel* panel = SettingsPanel_get_Instance();
    if (panel == nullptr)
        RaiseCorlibException("System", "NullReferenceException", "no SettingsPanel has woken");
    return panel;
}
} // namespace

// The event is static, so a button may subscribe before any panel has woken.
void SettingsOptionButton_OnEnable(SettingsOptionButton* self)
{
    SettingsPanel_add_opened(LocalizedFont_LanguageHandler(self, "ShowUnavailable"));
}

// Removal matches by target and method, so a fresh handler takes out the one enabling added.
void SettingsOptionButton_OnDisable(SettingsOptionButton* self)
{
    SettingsPanel_remove_opened(LocalizedFont_LanguageHandler(self, "ShowUnavailable"));
}

void SettingsOptionButton_Click(SettingsOptionButton* self)
{
    SettingsPanel* panel = RequirePanel();
    // Buttons run by RunOptionButtons are the panel's own, so their clicks take the else branch
    // whatever their handOver says. One click on an outside hand-over button therefore ends with
    // the group hidden.
    if (self->handOver && !SettingsPanel_HoldsOptionButton(panel, self))
        SettingsPanel_RunOptionButtons(panel);
    else
        SettingsPanel_HideOptionGroup(panel);
}

// Either reference may be left empty. Nothing in this class makes the button interactable again.
void SettingsOptionButton_ShowUnavailable(SettingsOptionButton* self)
{
    if (self->button != nullptr)
        Selectable_set_interactable(self->button, false);
    if (self->label != nullptr)
        Text_set_text(self->label, TranslationTable_GetRowText(TranslationTable_get_Instance(),
                                                                 scripting_string_new(kOptionUnavailableKey)));
}

VO2ROD_CLASS_BEGIN(SettingsOptionButton, VUZ_GAME_IMAGE, "", "SettingsOptionButton",
                   VO2ROD_DEF(VuruzEngine_MonoBehaviour), kTypeAttrPublic)
    VO2ROD_FIELD(handOver, "System.Boolean", kFieldAttrPublic);
    VO2ROD_FIELD(button, "VuruzEngine.UI.Selectable", kFieldAttrPublic);
    VO2ROD_FIELD(label, "VuruzEngine.UI.Text", kFieldAttrPublic);
    VO2ROD_METHOD("OnEnable", SettingsOptionButton_OnEnable, "System.Void", "", kMethodAttrPrivate);
    VO2ROD_METHOD("OnDisable", SettingsOptionButton_OnDisable, "System.Void", "", kMethodAttrPrivate);
    VO2ROD_METHOD("Click", SettingsOptionButton_Click, "System.Void", "", kMethodAttrPublic);
    VO2ROD_METHOD("ShowUnavailable", SettingsOptionButton_ShowUnavailable, "System.Void", "", kMethodAttrPublic);
VO2ROD_CLASS_END()
