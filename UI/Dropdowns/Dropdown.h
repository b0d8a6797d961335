#pragma once
#include <cstdint>
#include "UI/Controls/Toggle.h"
#include "UI/Dropdowns/DropdownOptions.h"
#include "UI/Selectables/Selectable.h"
#include "UI/Text/Text.h"
#include "UI/Widgets/Image.h"
#include "VuruzEngine/CoreModule/TweenRunner.h"
#include "VuruzEngine/CoreModule/TweenFloat.h"
#include "VuruzEngine/CoreModule/VuruzEventGeneric.h"

struct VuruzEngine_UI_DropdownItem;

// VuruzEngine.UI.Dropdown/DropdownEvent: called with the new value.
struct VuruzEngine_UI_Dropdown_DropdownEvent
{
    VuruzEngine_Events_VuruzEvent_1<int32_t> base;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_UI_Dropdown_DropdownEvent);

typedef TweenRunnerOf<VuruzEngine_UI_CoroutineTween_FloatTween> DropdownFadeDriver;

// VuruzEngine.UI.Dropdown: shows the chosen option and, on a click or a submit, a list cloned from
// its template, one toggle per option, drawn above everything in a canvas of its own with a blocker
// behind it that closes the list on a click anywhere else. Main thread only.
struct VuruzEngine_UI_Dropdown
{
    VuruzEngine_UI_Selectable base;
    VuruzEngine_RectTransform* m_Template;
    VuruzEngine_UI_Text* m_CaptionText;
    VuruzEngine_UI_Image* m_CaptionImage;
    VuruzEngine_UI_Text* m_ItemText;
    VuruzEngine_UI_Image* m_ItemImage;
    int32_t m_Value;
    VuruzEngine_UI_Dropdown_OptionDataList* m_Options;
    VuruzEngine_UI_Dropdown_DropdownEvent* m_OnValueChanged;
    VuruzEngine_GameObject* m_Dropdown; // the shown (or closing) list
    VuruzEngine_GameObject* m_Blocker;
    ManagedList<VuruzEngine_UI_DropdownItem*>* m_Items;
    DropdownFadeDriver* m_AlphaTweenRunner;
    bool validTemplate;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_UI_Dropdown);

struct VuruzEngine_UI_Dropdown_StaticFields
{
    VuruzEngine_UI_Dropdown_OptionData* s_NoOptionData; // shown while there are no options
};

// The list's destruction once its fade-out has run: one wait in real time, then the list goes.
struct VuruzEngine_UI_Dropdown_DelayedDestroyDropdownList
{
    ScriptingObject header;
    int32_t m_State; // 0 before the wait, 1 after it, -1 finished
    ScriptingObject* m_Current;
    VuruzEngine_UI_Dropdown* m_Dropdown;
    float delay;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_UI_Dropdown_DelayedDestroyDropdownList);

// The listener an item's toggle calls: it carries the toggle, whose new state is not needed.
struct VuruzEngine_UI_Dropdown_ItemSelection
{
    ScriptingObject header;
    VuruzEngine_UI_Dropdown* m_Dropdown;
    VuruzEngine_UI_Toggle* m_Toggle;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_UI_Dropdown_ItemSelection);

void Dropdown_ctor(VuruzEngine_UI_Dropdown* self);
void Dropdown_set_template(VuruzEngine_UI_Dropdown* self, VuruzEngine_RectTransform* value);
void Dropdown_set_captionText(VuruzEngine_UI_Dropdown* self, VuruzEngine_UI_Text* value);
void Dropdown_set_captionImage(VuruzEngine_UI_Dropdown* self, VuruzEngine_UI_Image* value);
void Dropdown_set_itemText(VuruzEngine_UI_Dropdown* self, VuruzEngine_UI_Text* value);
void Dropdown_set_itemImage(VuruzEngine_UI_Dropdown* self, VuruzEngine_UI_Image* value);
DropdownOptionList* Dropdown_get_options(VuruzEngine_UI_Dropdown* self);
void Dropdown_set_options(VuruzEngine_UI_Dropdown* self, DropdownOptionList* value);
int32_t Dropdown_get_value(VuruzEngine_UI_Dropdown* self);
// Ignored without options or when unchanged; clamped to the options, then the event fires once.
void Dropdown_set_value(VuruzEngine_UI_Dropdown* self, int32_t value);
void Dropdown_AddOptions(VuruzEngine_UI_Dropdown* self, DropdownOptionList* options);
// One option per string, without image.
void Dropdown_AddTextOptions(VuruzEngine_UI_Dropdown* self, ManagedList<ScriptingString*>* options);
void Dropdown_ClearOptions(VuruzEngine_UI_Dropdown* self);
// The caption shows the option at the clamped value; the stored value stays.
void Dropdown_RefreshShownValue(VuruzEngine_UI_Dropdown* self);
// Builds the list from the template, validating the template until it passes.
void Dropdown_Show(VuruzEngine_UI_Dropdown* self);
// Fades the list out and destroys it after the fade; the blocker goes at once.
void Dropdown_Hide(VuruzEngine_UI_Dropdown* self);
void Dropdown_OnSelectItem(VuruzEngine_UI_Dropdown* self, VuruzEngine_UI_Toggle* toggle);

void Dropdown_Awake(VuruzEngine_UI_Dropdown* self);
void Dropdown_Start(VuruzEngine_UI_Dropdown* self);
void Dropdown_OnPointerClick(VuruzEngine_UI_Dropdown* self, VuruzEngine_EventSystems_PointerEventData* eventData);
void Dropdown_OnSubmit(VuruzEngine_UI_Dropdown* self, VuruzEngine_EventSystems_BaseEventData* eventData);
void Dropdown_OnCancel(VuruzEngine_UI_Dropdown* self, VuruzEngine_EventSystems_BaseEventData* eventData);
