/*
 * Builds the class records of the handler interfaces: a marker without methods, then one interface
 * for each entry of the included kinds list, which extends the marker and declares one abstract
 * method. Each entry's Data word is pasted onto UI_EVENT_DATA_ to pick the parameter's type name.
 */
#include "UI/EventSystems/EventSystemHandlers.h"
#include "Platform/VO2ROD/ClassDefinition.h"

// The kinds below refer to this interface by its full name, so both spellings must agree.
VO2ROD_INTERFACE_BEGIN(VuruzEngine_EventSystems_IEventSystemHandler, VUZ_UI_LIBRARY_IMAGE, "VuruzEngine.EventSystems",
                       "IEventSystemHandler", kTypeAttrPublic)
VO2ROD_CLASS_END()

#define UI_EVENT_DATA_Pointer "VuruzEngine.EventSystems.PointerEventData"
#define UI_EVENT_DATA_Axis "VuruzEngine.EventSystems.AxisEventData"
#define UI_EVENT_DATA_Base "VuruzEngine.EventSystems.BaseEventData"
#define UI_EVENT_KIND(Name, Method, Data, TriggerType, Getter)                                                \
    VO2ROD_INTERFACE_BEGIN(VuruzEngine_EventSystems_I##Name##Handler, VUZ_UI_LIBRARY_IMAGE,                  \
                           "VuruzEngine.EventSystems", "I" #Name "Handler", kTypeAttrPublic)                 \
        builder.Interface("VuruzEngine.EventSystems.IEventSystemHandler");                                   \
        VO2ROD_ABSTRACT_METHOD(#Method, "System.Void", UI_EVENT_DATA_##Data, kMethodAttrPublic);               \
    VO2ROD_CLASS_END()
#include "UI/EventSystems/EventHandlerKinds.inc"
#undef UI_EVENT_KIND
