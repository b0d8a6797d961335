#pragma once
#include "UI/Controls/Toggle.h"
#include "UI/EventSystems/PointerEventData.h"
#include "UI/Widgets/Image.h"
#include "VuruzEngine/CoreModule/RectTransform.h"

struct Typeset_TYP_Text;

// Typeset.TYP_Dropdown/ListItem: the behaviour on each item of an open text dropdown. The pointer
// over an item makes it the selected object; a cancel on it closes the list.
struct Typeset_TYP_Dropdown_ListItem
{
    VuruzEngine_MonoBehaviour base;
    Typeset_TYP_Text* m_Text;
    VuruzEngine_UI_Image* m_Image;
    VuruzEngine_RectTransform* m_RectTransform;
    VuruzEngine_UI_Toggle* m_Toggle;
};
VO2ROD_DECLARE_CLASS(Typeset_TYP_Dropdown_ListItem);
VO2ROD_MANAGED_TYPE(Typeset_TYP_Dropdown_ListItem*, "Typeset.TYP_Dropdown/ListItem", Typeset_TYP_Dropdown_ListItem);

void TYP_ListItem_OnPointerEnter(Typeset_TYP_Dropdown_ListItem* self,
                                 VuruzEngine_EventSystems_PointerEventData* eventData);
void TYP_ListItem_OnCancel(Typeset_TYP_Dropdown_ListItem* self, VuruzEngine_EventSystems_BaseEventData* eventData);
