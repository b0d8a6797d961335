#pragma once
#include <cstdint>
#include "Typeset/Widgets/DropdownOptions.h"
#include "UI/Controls/Toggle.h"
#include "UI/Selectables/Selectable.h"
#include "UI/Widgets/Image.h"
#include "VuruzEngine/CoreModule/TweenRunner.h"
#include "VuruzEngine/CoreModule/TweenFloat.h"
#include "VuruzEngine/CoreModule/VuruzEventGeneric.h"

struct Typeset_TYP_Text;
struct Typeset_TYP_Dropdown_ListItem;
struct VuruzEngine_Canvas;

constexpr const char kTypesetDropdownMenuPath[] = "UI/Typeset Dropdown";

// Typeset.TYP_Dropdown/DropdownEvent: invoked with the new index.
struct Typeset_TYP_Dropdown_DropdownEvent
{
    VuruzEngine_Events_VuruzEvent_1<int32_t> base;
};
VO2ROD_DECLARE_CLASS(Typeset_TYP_Dropdown_DropdownEvent);

typedef TweenRunnerOf<Typeset_FloatTween> TYP_DropdownFadeRunner;

// Typeset.TYP_Dropdown: a selectable that shows the chosen option in a canvas text and an image and,
// when clicked or submitted, opens a list cloned from its (inactive) template: one toggle per option
// inside a scroll view, on a canvas sorted above everything, over a clear blocker that closes the list
// when touched. The list fades in and out in real time. Main thread only.
struct Typeset_TYP_Dropdown
{
    VuruzEngine_UI_Selectable base;
    VuruzEngine_RectTransform* m_Template;
    Typeset_TYP_Text* m_CaptionText;
    VuruzEngine_UI_Image* m_CaptionImage;
    Typeset_TYP_Text* m_ItemText;
    VuruzEngine_UI_Image* m_ItemImage;
    int32_t m_Value;
    Typeset_TYP_Dropdown_OptionList* m_Options;
    Typeset_TYP_Dropdown_DropdownEvent* m_OnValueChanged;
    // Run-time state, never saved.
    VuruzEngine_GameObject* m_DropdownList; // open or still fading out
    VuruzEngine_GameObject* m_Blocker;
    ManagedList<Typeset_TYP_Dropdown_ListItem*>* m_Items;
    TYP_DropdownFadeRunner* m_AlphaTweenRunner;
    bool validTemplate;
};
VO2ROD_DECLARE_CLASS(Typeset_TYP_Dropdown);
VO2ROD_MANAGED_TYPE(Typeset_TYP_Dropdown*, "Typeset.TYP_Dropdown", Typeset_TYP_Dropdown);

struct Typeset_TYP_Dropdown_StaticFields
{
    Typeset_TYP_Dropdown_OptionData* s_NoOptionData; // shown while there are no options
};

void TYP_Dropdown_ctor(Typeset_TYP_Dropdown* self);
// Each of these stores, then refreshes the caption.
void TYP_Dropdown_set_template(Typeset_TYP_Dropdown* self, VuruzEngine_RectTransform* value);
void TYP_Dropdown_set_captionText(Typeset_TYP_Dropdown* self, Typeset_TYP_Text* value);
void TYP_Dropdown_set_captionImage(Typeset_TYP_Dropdown* self, VuruzEngine_UI_Image* value);
void TYP_Dropdown_set_itemText(Typeset_TYP_Dropdown* self, Typeset_TYP_Text* value);
void TYP_Dropdown_set_itemImage(Typeset_TYP_Dropdown* self, VuruzEngine_UI_Image* value);
TYP_DropdownOptions* TYP_Dropdown_get_options(Typeset_TYP_Dropdown* self);
void TYP_Dropdown_set_options(Typeset_TYP_Dropdown* self, TYP_DropdownOptions* value);
int32_t TYP_Dropdown_get_value(Typeset_TYP_Dropdown* self);
// Clamped to the options; the event fires once with the stored value. Without options nothing
// happens, in play or not; in play an unchanged index does nothing either.
void TYP_Dropdown_set_value(Typeset_TYP_Dropdown* self, int32_t value);
void TYP_Dropdown_AddOptions(Typeset_TYP_Dropdown* self, TYP_DropdownOptions* options);
void TYP_Dropdown_AddTextOptions(Typeset_TYP_Dropdown* self, ManagedList<ScriptingString*>* options);
void TYP_Dropdown_AddSpriteOptions(Typeset_TYP_Dropdown* self, ManagedList<VuruzEngine_Sprite*>* options);
void TYP_Dropdown_ClearOptions(Typeset_TYP_Dropdown* self);
// The caption shows the option at the clamped value; the stored value stays.
void TYP_Dropdown_RefreshShownValue(Typeset_TYP_Dropdown* self);
bool TYP_Dropdown_IsOpen(Typeset_TYP_Dropdown* self);
// Validates the template until it passes (an error per failed attempt), then opens the list.
void TYP_Dropdown_Show(Typeset_TYP_Dropdown* self);
// Fades the list out and destroys it 0.15 s of real time later; the blocker goes at once.
void TYP_Dropdown_Hide(Typeset_TYP_Dropdown* self);
void TYP_Dropdown_OnSelectItem(Typeset_TYP_Dropdown* self, VuruzEngine_UI_Toggle* toggle);
void TYP_Dropdown_Awake(Typeset_TYP_Dropdown* self);
void TYP_Dropdown_OnPointerClick(Typeset_TYP_Dropdown* self, VuruzEngine_EventSystems_PointerEventData* eventData);
void TYP_Dropdown_OnSubmit(Typeset_TYP_Dropdown* self, VuruzEngine_EventSystems_BaseEventData* eventData);
void TYP_Dropdown_OnCancel(Typeset_TYP_Dropdown* self, VuruzEngine_EventSystems_BaseEventData* eventData);
