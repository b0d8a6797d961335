/*
 * Drives the settings panel and its dialog through two animators and fills their labels from the
 * translation table. Awake publishes the panel in a static, and the opened event is static too, so
 * option buttons can subscribe without holding a panel. Open sets the texts and tells the
 * subscribers before it starts the animation. ReplayUnlock leaves a pending flag in GameFlags,
 * which CloseDialog reads to hand over to the chapter menu. The option button functions and
 * SettingsOptionButton_Click call each other, and HoldsOptionButton keeps that from going round in
 * circles.
 */
#include "Game/SettingsPanel.h"
#include "Game/ChapterMenu.h"
#include "Game/GameAnalytics.h"
#include "Game/GameFlags.h"
#include "Game/GameImage.h"
#include "Game/SettingsOptionButton.h"
#include "Game/TranslationTable.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "VuruzEngine/CoreModule/Component.h"
#include "VuruzEngine/CoreModule/GameObject.h"
#include "VuruzEngine/CoreModule/Object.h"
#include "VuruzEngine/CoreModule/SubscriberInvocation.h"

// One parameter name serves both animators, so the panel's and the dialog's controllers each need
// a bool called this.
const char* const kSettingsOpenParameter = "Open";
// Indexed by labelChoice: off shows row "120", on shows row "121".
const char* const kSettingsLabelKeys[2] = {"120", "121"};
// Indexed by the action number given to OpenDialog: ReplayUnlock passes 0 and shows row "122",
// ShowDialogD passes 3 and shows row "125".
const char* const kSettingsDialogKeys[4] = {"122", "123", "124", "125"};
const char* const kSettingsEvents[3] = {"replay_unlock", "settings_b", "settings_c"};

namespace
{
// Bounds the loops over optionButtons: entries past the third are ignored, and a shorter array is
// allowed because OptionButton gives null beyond its end.
constexpr int32_t kOptionButtonCount = 3;

// Buttons may subscribe before any panel's Awake, so each access makes sure the class is
// initialised before its statics are touched.
SettingsPanel_StaticFields* Statics()
{
    scripting_runtime_class_init(VO2ROD_CLASS(SettingsPanel));
    return VO2ROD_STATICS(SettingsPanel);
}

System_MulticastDelegate* AsDelegate(System_Action* action)
{
    return reinterpret_cast<System_MulticastDelegate*>(action);
}

// Gives the address of the field and not its value: delegates are immutable, so adding or removing
// a handler has to store a new one.
System_MulticastDelegate** Handlers()
{
    return reinterpret_cast<System_MulticastDelegate**>(&Statics()->opened);
}

// A panel without this animator still works; only the movement is missing.
void SetBool(VuruzEngine_Animator* animator, bool open)
{
    if (animator != nullptr)
        Animator_SetBool(animator, scripting_string_new(kSettingsOpenParameter), open);
}

void ShowText(VuruzEngine_UI_Text* label, const char* key)
{
    if (label != nullptr)
        Text_set_text(label, TranslationTable_GetRowText(TranslationTable_get_Instance(), scripting_string_new(key)));
}

// The action is used as an index without a check and has to be from 0 to 3.
void OpenDialog(SettingsPanel* self, int action)
{
    SetBool(self->dialogAnimator, true);
    ShowText(self->dialogLabel, kSettingsDialogKeys[action]);
}

// Null stands for a missing array, an index past its end and an empty slot alike. With two buttons
// assigned, index 2 gives null. The index must not be negative.
SettingsOptionButton* OptionButton(SettingsPanel* self, int32_t index)
{
    if (self->optionButtons == nullptr || index >= scripting_array_length(self->optionButtons))
        return nullptr;
    return *static_cast<SettingsOptionButton**>(scripting_array_element_address(
        self->optionButtons, sizeof(SettingsOptionButton*), static_cast<uintptr_t>(index)));
}
} // namespace

SettingsPanel* SettingsPanel_get_Instance()
{
    return Statics()->s_Instance;
}

void SettingsPanel_add_opened(System_Action* value)
{
    // The flag chooses the direction: true adds the handler, false takes it out.
    UpdateSubscriberField(Handlers(), AsDelegate(value), true, VO2ROD_CLASS(System_Action));
}

void SettingsPanel_remove_opened(System_Action* value)
{
    UpdateSubscriberField(Handlers(), AsDelegate(value), false, VO2ROD_CLASS(System_Action));
}

void SettingsPanel_Awake(SettingsPanel* self)
{
    Statics()->s_Instance = self;
}

void SettingsPanel_OnDestroy(SettingsPanel* self)
{
    // The static outlives the chapter menu's scene; callers reaching for the panel after it unloads
    // must find none rather than a destroyed one. A newer panel that already woke keeps its place.
    SettingsPanel_StaticFields* statics = Statics();
    if (statics->s_Instance == self)
        statics->s_Instance = nullptr;
}

// isOpen is set first, so a subscriber that asks for it during the notification already sees the
// panel as open.
void SettingsPanel_Open(SettingsPanel* self)
{
    self->isOpen = true;
    SettingsPanel_RefreshLabel(self);
    InvokeSubscribersOrRaise(AsDelegate(Statics()->opened), nullptr);
    SetBool(self->panelAnimator, true);
}

// Subscribers are not told of closing; the opened event has no counterpart here.
void SettingsPanel_Close(SettingsPanel* self)
{
    self->isOpen = false;
    SetBool(self->panelAnimator, false);
}

// A change of labelChoice does not show by itself. It appears with the next call of this, which
// Open makes each time.
void SettingsPanel_RefreshLabel(SettingsPanel* self)
{
    ShowText(self->toggleLabel, kSettingsLabelKeys[self->labelChoice ? 1 : 0]);
}

void SettingsPanel_ReplayUnlock(SettingsPanel* self)
{
    GameAnalytics_SendSettingsEvent(scripting_string_new(kSettingsEvents[0]));
    // Set before the dialog opens, so the flag is there by the time CloseDialog looks at it.
    GameFlags_SetChapterUnlockPending(true);
    OpenDialog(self, 0);
}

void SettingsPanel_ActionB(SettingsPanel* self)
{
    GameAnalytics_SendSettingsEvent(scripting_string_new(kSettingsEvents[1]));
    OpenDialog(self, 1);
}

void SettingsPanel_ActionC(SettingsPanel*)
{
    GameAnalytics_SendSettingsEvent(scripting_string_new(kSettingsEvents[2]));
}

void SettingsPanel_ShowDialogD(SettingsPanel* self)
{
    OpenDialog(self, 3);
}

void SettingsPanel_CloseDialog(SettingsPanel* self)
{
    SetBool(self->dialogAnimator, false);
    // The flag decides, not the dialog that was open: closing the one from ActionB also leads to
    // the unlock while the flag is pending. It is not cleared here.
    if (GameFlags_get_ChapterUnlockPending() && self->menu != nullptr)
        ChapterMenu_CloseSettingsAndShowUnlock(self->menu);
}

void SettingsPanel_RunOptionButtons(SettingsPanel* self)
{
    for (int32_t i = 0; i < kOptionButtonCount; ++i)
    {
        SettingsOptionButton* button = OptionButton(self, i);
        // The engine's conversion is also false for a destroyed object, whose pointer is not null;
        // a plain null test would let it through to Click.
        if (EngineObject_op_Implicit(reinterpret_cast<VuruzEngine_Object*>(button)))
            SettingsOptionButton_Click(button);
    }
}

// The field holds a component while activity belongs to its game object, hence the detour. A run
// of the three buttons may come here three times; hiding a hidden group changes nothing.
void SettingsPanel_HideOptionGroup(SettingsPanel* self)
{
    if (EngineObject_op_Implicit(reinterpret_cast<VuruzEngine_Object*>(self->optionGroup)))
        GameObject_SetActive(reinterpret_cast<VuruzEngine_GameObject*>(Component_get_gameObject(self->optionGroup)),
                             false);
}

bool SettingsPanel_HoldsOptionButton(SettingsPanel* self, SettingsOptionButton* button)
{
    // OptionButton gives null for empty slots, so without the null test a null button would count
    // as held whenever a slot is empty.
    for (int32_t i = 0; i < kOptionButtonCount; ++i)
        if (button != nullptr && OptionButton(self, i) == button)
            return true;
    return false;
}

bool SettingsPanel_get_IsOpen(SettingsPanel* self)
{
    return self->isOpen;
}

// Changes the flag alone, with no animation and no notification; Open and Close do the whole
// change.
void SettingsPanel_set_IsOpen(SettingsPanel* self, bool value)
{
    self->isOpen = value;
}

VO2ROD_CLASS_BEGIN(SettingsPanel, VUZ_GAME_IMAGE, "", "SettingsPanel", VO2ROD_DEF(VuruzEngine_MonoBehaviour),
                   kTypeAttrPublic)
    VO2ROD_FIELD(menu, "ChapterMenu", kFieldAttrPublic);
    VO2ROD_FIELD(toggleLabel, "VuruzEngine.UI.Text", kFieldAttrPublic);
    VO2ROD_FIELD(dialogLabel, "VuruzEngine.UI.Text", kFieldAttrPublic);
    VO2ROD_FIELD(optionGroup, "VuruzEngine.Component", kFieldAttrPublic);
    VO2ROD_FIELD(optionButtons, "SettingsOptionButton[]", kFieldAttrPublic);
    VO2ROD_FIELD(panelAnimator, "VuruzEngine.Animator", kFieldAttrPublic);
    VO2ROD_FIELD(dialogAnimator, "VuruzEngine.Animator", kFieldAttrPublic);
    VO2ROD_FIELD(isOpen, "System.Boolean", kFieldAttrPrivate);
    VO2ROD_FIELD(labelChoice, "System.Boolean", kFieldAttrPublic);
    // Within this block the alias hides the Statics function above and names the struct for the
    // two static fields.
    typedef SettingsPanel_StaticFields Statics;
    VO2ROD_STATIC_FIELD(Statics, s_Instance, "SettingsPanel", kFieldAttrPrivate | kFieldAttrStatic);
    VO2ROD_STATIC_FIELD(Statics, opened, "System.Action", kFieldAttrPrivate | kFieldAttrStatic);
    const uint32_t accessor = kMethodAttrPublic | kMethodAttrStatic | kMethodAttrSpecialName;
    VO2ROD_METHOD("add_opened", SettingsPanel_add_opened, "System.Void", "System.Action", accessor);
    VO2ROD_METHOD("remove_opened", SettingsPanel_remove_opened, "System.Void", "System.Action", accessor);
    VO2ROD_METHOD("Awake", SettingsPanel_Awake, "System.Void", "", kMethodAttrPrivate);
    VO2ROD_METHOD("OnDestroy", SettingsPanel_OnDestroy, "System.Void", "", kMethodAttrPrivate);
    VO2ROD_METHOD("Open", SettingsPanel_Open, "System.Void", "", kMethodAttrPublic);
    VO2ROD_METHOD("Close", SettingsPanel_Close, "System.Void", "", kMethodAttrPublic);
    VO2ROD_METHOD("RefreshLabel", SettingsPanel_RefreshLabel, "System.Void", "", kMethodAttrPublic);
    VO2ROD_METHOD("ReplayUnlock", SettingsPanel_ReplayUnlock, "System.Void", "", kMethodAttrPublic);
    VO2ROD_METHOD("ActionB", SettingsPanel_ActionB, "System.Void", "", kMethodAttrPublic);
    VO2ROD_METHOD("ActionC", SettingsPanel_ActionC, "System.Void", "", kMethodAttrPublic);
    VO2ROD_METHOD("ShowDialogD", SettingsPanel_ShowDialogD, "System.Void", "", kMethodAttrPublic);
    VO2ROD_METHOD("CloseDialog", SettingsPanel_CloseDialog, "System.Void", "", kMethodAttrPublic);
    VO2ROD_METHOD("RunOptionButtons", SettingsPanel_RunOptionButtons, "System.Void", "", kMethodAttrPublic);
    VO2ROD_METHOD("HideOptionGroup", SettingsPanel_HideOptionGroup, "System.Void", "", kMethodAttrPublic);
    VO2ROD_METHOD("get_IsOpen", SettingsPanel_get_IsOpen, "System.Boolean", "", kMethodAttrPublic | kMethodAttrSpecialName);
    VO2ROD_METHOD("set_IsOpen", SettingsPanel_set_IsOpen, "System.Void", "System.Boolean",
                  kMethodAttrPublic | kMethodAttrSpecialName);
VO2ROD_CLASS_END()
