/*
 * Declares the native types of the handler interfaces by expanding one shared list of kinds, so a
 * kind added to that list gets its struct and class declarations here without further edits.
 */
#pragma once
#include "Platform/VO2ROD/CorlibGeneric.h"
#include "VuruzEngine/CoreModule/UILibraryImage.h"

// VuruzEngine.EventSystems.IEventSystemHandler, the marker of every handler interface, and the
// seventeen handler interfaces; a component receives a kind by implementing its interface.
struct VuruzEngine_EventSystems_IEventSystemHandler
{
    // An interface has no fields of its own, so the struct covers just the header common to
    // objects.
    ScriptingObject header;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_EventSystems_IEventSystemHandler);

// Only Name is used in this expansion. The macro is undefined afterwards so that other files can
// expand the same list differently.
#define UI_EVENT_KIND(Name, Method, Data, TriggerType, Getter)                                                \
    struct VuruzEngine_EventSystems_I##Name##Handler                                                         \
    {                                                                                                        \
        ScriptingObject header;                                                                              \
    };                                                                                                       \
    VO2ROD_DECLARE_CLASS(VuruzEngine_EventSystems_I##Name##Handler);                                         \
    VO2ROD_MANAGED_TYPE(VuruzEngine_EventSystems_I##Name##Handler*, "VuruzEngine.EventSystems.I" #Name "Handler", \
                        VuruzEngine_EventSystems_I##Name##Handler);
#include "UI/EventSystems/EventHandlerKinds.inc"
#undef UI_EVENT_KIND
