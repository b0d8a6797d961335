#include "Typeset/ScrollbarEventHandler.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Typeset/TypesetImage.h"
#include "VuruzEngine/CoreModule/Debug.h"

namespace
{
void Say(const char* text)
{
    Debug_Log(reinterpret_cast<ScriptingObject*>(scripting_string_new(text)));
}
} // namespace

void TYP_ScrollbarEventHandler_ctor(Typeset_TYP_ScrollbarEventHandler* self)
{
    self->isSelected = false;
}

void TYP_ScrollbarEventHandler_OnSelect(Typeset_TYP_ScrollbarEventHandler* self,
                                        VuruzEngine_EventSystems_BaseEventData*)
{
    Say("Scrollbar selected.");
    self->isSelected = true;
}

void TYP_ScrollbarEventHandler_OnDeselect(Typeset_TYP_ScrollbarEventHandler* self,
                                          VuruzEngine_EventSystems_BaseEventData*)
{
    Say("Scrollbar deselected.");
    self->isSelected = false;
}

void TYP_ScrollbarEventHandler_OnPointerClick(Typeset_TYP_ScrollbarEventHandler*,
                                              VuruzEngine_EventSystems_PointerEventData*)
{
    Say("Scrollbar clicked.");
}

VO2ROD_CLASS_BEGIN(Typeset_TYP_ScrollbarEventHandler, VUZ_TYPESET_IMAGE, "Typeset", "TYP_ScrollbarEventHandler",
                   VO2ROD_DEF(VuruzEngine_MonoBehaviour), kTypeAttrPublic)
    builder.Interface("VuruzEngine.EventSystems.IPointerClickHandler");
    builder.Interface("VuruzEngine.EventSystems.ISelectHandler");
    builder.Interface("VuruzEngine.EventSystems.IDeselectHandler");
    VO2ROD_FIELD(isSelected, "System.Boolean", kFieldAttrPublic);
    const uint32_t handler = kMethodAttrPublic | kMethodAttrVirtual | kMethodAttrNewSlot;
    VO2ROD_METHOD(".ctor", TYP_ScrollbarEventHandler_ctor, "System.Void", "",
                  kMethodAttrPublic | kMethodAttrSpecialName);
    VO2ROD_METHOD("OnPointerClick", TYP_ScrollbarEventHandler_OnPointerClick, "System.Void",
                  "VuruzEngine.EventSystems.PointerEventData", handler);
    VO2ROD_METHOD("OnSelect", TYP_ScrollbarEventHandler_OnSelect, "System.Void",
                  "VuruzEngine.EventSystems.BaseEventData", handler);
    VO2ROD_METHOD("OnDeselect", TYP_ScrollbarEventHandler_OnDeselect, "System.Void",
                  "VuruzEngine.EventSystems.BaseEventData", handler);
VO2ROD_CLASS_END()
