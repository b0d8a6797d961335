#pragma once
#include "Platform/VO2ROD/ClassDefinition.h"
#include "UI/EventSystems/BaseEventData.h"
#include "UI/EventSystems/PointerEventData.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"

// Typeset.TYP_ScrollbarEventHandler: records whether the object it sits on is selected.
struct Typeset_TYP_ScrollbarEventHandler
{
    VuruzEngine_MonoBehaviour base;
    bool isSelected;
};
VO2ROD_DECLARE_CLASS(Typeset_TYP_ScrollbarEventHandler);

void TYP_ScrollbarEventHandler_ctor(Typeset_TYP_ScrollbarEventHandler* self);
void TYP_ScrollbarEventHandler_OnSelect(Typeset_TYP_ScrollbarEventHandler* self,
                                        VuruzEngine_EventSystems_BaseEventData* eventData);
void TYP_ScrollbarEventHandler_OnDeselect(Typeset_TYP_ScrollbarEventHandler* self,
                                          VuruzEngine_EventSystems_BaseEventData* eventData);
// Logs only; the selection is the select and deselect events' business.
void TYP_ScrollbarEventHandler_OnPointerClick(Typeset_TYP_ScrollbarEventHandler* self,
                                              VuruzEngine_EventSystems_PointerEventData* eventData);
