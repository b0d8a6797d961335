#pragma once
#include "UI/Controls/Toggle.h"
#include "UI/EventSystems/PointerEventData.h"
#include "UI/Text/Text.h"
#include "UI/Widgets/Image.h"
#include "VuruzEngine/CoreModule/RectTransform.h"

// VuruzEngine.UI.DropdownItem: the component on each item of a shown list. Hovering an item moves
// the keyboard selection to it; cancelling on it closes the list.
struct VuruzEngine_UI_DropdownItem
{
    VuruzEngine_MonoBehaviour base;
    VuruzEngine_UI_Text* m_Text;
    VuruzEngine_UI_Image* m_Image;
    VuruzEngine_RectTransform* m_RectTransform;
    VuruzEngine_UI_Toggle* m_Toggle;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_UI_DropdownItem);
VO2ROD_MANAGED_TYPE(VuruzEngine_UI_DropdownItem*, "VuruzEngine.UI.DropdownItem", VuruzEngine_UI_DropdownItem);

void DropdownItem_OnPointerEnter(VuruzEngine_UI_DropdownItem* self,
                                 VuruzEngine_EventSystems_PointerEventData* eventData);
void DropdownItem_OnCancel(VuruzEngine_UI_DropdownItem* self, VuruzEngine_EventSystems_BaseEventData* eventData);
