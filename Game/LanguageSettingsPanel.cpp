/*
 * Lets the player pick a language in a panel and applies the pick when the panel closes. A pick
 * only stores a column through SetChosen; Close then runs Apply, which compares it with the
 * applied column and, if they differ, updates the translation table, saves, notifies the
 * subscribers and sends the analytics event, in that order. The column number ties the toggles,
 * the names and the translation table together. The subscriber list is static, so it belongs to
 * the class and not to one panel.
 */
#include "Game/LanguageSettingsPanel.h"
#include <string>
#include "Game/GameAnalytics.h"
#include "Game/GameImage.h"
#include "Game/ProgressStore.h"
#include "Game/TranslationTable.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "VuruzEngine/CoreModule/Object.h"
#include "VuruzEngine/CoreModule/SubscriberInvocation.h"

const char* const kLanguagePanelOpenParameter = "Open";

namespace
{
// The position is the language's column, so English is column 2, and moving an entry would give
// columns the wrong names. A list shorter than kLanguageCount would leave null entries at its end.
const char* const kLanguageNames[kLanguageCount] = {"TraditionalChinese", "SimplifiedChinese", "English", "French",
                                                    "German",             "Japanese",          "Korean",  "Russian",
                                                    "Portuguese",         "Italian"};

LanguageSettingsPanel_StaticFields* Statics()
{
    // The class must be initialized before its static storage is used, so the code below reaches
    // the subscriber list through this function.
    scripting_runtime_class_init(VO2ROD_CLASS(LanguageSettingsPanel));
    return VO2ROD_STATICS(LanguageSettingsPanel);
}

System_MulticastDelegate* AsDelegate(System_Action* action)
{
    return reinterpret_cast<System_MulticastDelegate*>(action);
}

System_MulticastDelegate** Handlers()
{
    // Gives the address of the field rather than its value, so that adding or removing a
    // subscriber can replace the stored delegate.
    return reinterpret_cast<System_MulticastDelegate**>(&Statics()->languageChanged);
}

void SetOpenBool(LanguageSettingsPanel* self, bool open)
{
    // Without an animator the panel still opens and closes logically; only the animation is
    // skipped.
    if (self->panelAnimator != nullptr)
        Animator_SetBool(self->panelAnimator, scripting_string_new(kLanguagePanelOpenParameter), open);
}

VuruzEngine_UI_Toggle* ToggleOf(LanguageSettingsPanel* self, int32_t column)
{
    // Covers a scene with fewer toggles than languages: with 8 toggles, column 9 gives null. A
    // negative column is not caught here, so the caller has to rule it out first.
    if (self->languageToggles == nullptr || column >= scripting_array_length(self->languageToggles))
        return nullptr;
    return *static_cast<VuruzEngine_UI_Toggle**>(scripting_array_element_address(
        self->languageToggles, sizeof(VuruzEngine_UI_Toggle*), static_cast<uintptr_t>(column)));
}
} // namespace

const char* LanguageName(int32_t column)
{
    // Gives null for a column out of range, which callers must handle.
    return column >= 0 && column < kLanguageCount ? kLanguageNames[column] : nullptr;
}

void LanguageSettingsPanel_add_languageChanged(System_Action* value)
{
    // The flag chooses the direction: true adds the handler, and the remove accessor passes false
    // to the same function.
    UpdateSubscriberField(Handlers(), AsDelegate(value), true, VO2ROD_CLASS(System_Action));
}

void LanguageSettingsPanel_remove_languageChanged(System_Action* value)
{
    UpdateSubscriberField(Handlers(), AsDelegate(value), false, VO2ROD_CLASS(System_Action));
}

void LanguageSettingsPanel_RaiseLanguageChanged()
{
    InvokeSubscribersOrRaise(AsDelegate(Statics()->languageChanged), nullptr);
}

void LanguageSettingsPanel_Start(LanguageSettingsPanel* self)
{
    LanguageSettingsPanel_RefreshToggles(self);
}

// Switching the toggle on runs its change event, which the scene wires to SetChosen: the chosen and
// the applied column then agree, so closing the panel untouched applies nothing.
void LanguageSettingsPanel_RefreshToggles(LanguageSettingsPanel* self)
{
    const int32_t column = TranslationTable_GetLanguage(TranslationTable_get_Instance());
    // This range test also keeps negative columns away from ToggleOf.
    if (column >= 0 && column < kLanguageCount)
    {
        VuruzEngine_UI_Toggle* toggle = ToggleOf(self, column);
        // Skips a column that has no toggle, since ToggleOf may return null.
        if (EngineObject_op_Implicit(reinterpret_cast<VuruzEngine_Object*>(toggle)))
            Toggle_set_isOn(toggle, true);
    }
    // Recorded even when no toggle was switched on, so it follows the translation table in any
    // case.
    self->appliedLanguage = column;
}

void LanguageSettingsPanel_SetChosen(LanguageSettingsPanel* self, int32_t column)
{
    // Nothing is applied yet, so only the last pick before closing counts: with column 2 applied,
    // picking 3 and then 2 again changes nothing.
    self->chosenLanguage = column;
}

void LanguageSettingsPanel_Open(LanguageSettingsPanel* self)
{
    self->isOpen = true;
    SetOpenBool(self, true);
}

void LanguageSettingsPanel_Close(LanguageSettingsPanel* self)
{
    // Runs before the flag falls, so a languageChanged handler that asks still finds the panel
    // open.
    LanguageSettingsPanel_Apply(self);
    self->isOpen = false;
    SetOpenBool(self, false);
}

void LanguageSettingsPanel_Apply(LanguageSettingsPanel* self)
{
    if (self->chosenLanguage == self->appliedLanguage)
        return;
    // Updated before the handlers run, so a handler that calls Apply again returns at the
    // comparison above instead of repeating the change.
    self->appliedLanguage = self->chosenLanguage;
    // The table changes first, because the save is given no column and the subscribers are told
    // only that something changed, not which language is now set.
    TranslationTable_SetLanguage(TranslationTable_get_Instance(), self->chosenLanguage);
    ProgressStore_SaveLanguage(ProgressStore_get_Instance());
    LanguageSettingsPanel_RaiseLanguageChanged();
    const char* name = LanguageName(self->chosenLanguage);
    // A column without a name is reported as its number, for example -1 as the text "-1". The
    // temporary string lives until the end of this whole expression, so its characters are still
    // valid when the scripting string is made.
    GameAnalytics_SendLanguageEvent(
        scripting_string_new(name != nullptr ? name : std::to_string(self->chosenLanguage).c_str()));
}

bool LanguageSettingsPanel_get_IsOpen(LanguageSettingsPanel* self)
{
    return self->isOpen;
}

void LanguageSettingsPanel_set_IsOpen(LanguageSettingsPanel* self, bool value)
{
    // Sets the flag alone: unlike Open and Close, it neither moves the animator nor applies a
    // pending choice.
    self->isOpen = value;
}

VO2ROD_CLASS_BEGIN(LanguageSettingsPanel, VUZ_GAME_IMAGE, "", "LanguageSettingsPanel", VO2ROD_DEF(VuruzEngine_MonoBehaviour),
                   kTypeAttrPublic)
    VO2ROD_FIELD(panelAnimator, "VuruzEngine.Animator", kFieldAttrPublic);
    VO2ROD_FIELD(languageToggles, "VuruzEngine.UI.Toggle[]", kFieldAttrPublic);
    VO2ROD_FIELD(isOpen, "System.Boolean", kFieldAttrPrivate);
    VO2ROD_FIELD(chosenLanguage, "System.Int32", kFieldAttrPrivate);
    VO2ROD_FIELD(appliedLanguage, "System.Int32", kFieldAttrPrivate);
    typedef LanguageSettingsPanel_StaticFields Statics;
    VO2ROD_STATIC_FIELD(Statics, languageChanged, "System.Action", kFieldAttrPrivate | kFieldAttrStatic);
    const uint32_t accessor = kMethodAttrPublic | kMethodAttrStatic | kMethodAttrSpecialName;
    VO2ROD_METHOD("add_languageChanged", LanguageSettingsPanel_add_languageChanged, "System.Void", "System.Action",
                  accessor);
    VO2ROD_METHOD("remove_languageChanged", LanguageSettingsPanel_remove_languageChanged, "System.Void",
                  "System.Action", accessor);
    VO2ROD_METHOD("Start", LanguageSettingsPanel_Start, "System.Void", "", kMethodAttrPrivate);
    VO2ROD_METHOD("RefreshToggles", LanguageSettingsPanel_RefreshToggles, "System.Void", "", kMethodAttrPublic);
    // Public and registered with an integer argument, so a toggle's event can pass its column.
    VO2ROD_METHOD("SetChosen", LanguageSettingsPanel_SetChosen, "System.Void", "System.Int32", kMethodAttrPublic);
    VO2ROD_METHOD("Open", LanguageSettingsPanel_Open, "System.Void", "", kMethodAttrPublic);
    VO2ROD_METHOD("Close", LanguageSettingsPanel_Close, "System.Void", "", kMethodAttrPublic);
    VO2ROD_METHOD("Apply", LanguageSettingsPanel_Apply, "System.Void", "", kMethodAttrPublic);
    VO2ROD_METHOD("get_IsOpen", LanguageSettingsPanel_get_IsOpen, "System.Boolean", "",
                  kMethodAttrPublic | kMethodAttrSpecialName);
    VO2ROD_METHOD("set_IsOpen", LanguageSettingsPanel_set_IsOpen, "System.Void", "System.Boolean",
                  kMethodAttrPublic | kMethodAttrSpecialName);
VO2ROD_CLASS_END()
