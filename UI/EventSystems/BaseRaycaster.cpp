/*
 * Implements the common part of raycasters: joining and leaving the raycaster manager as the
 * component is enabled and disabled, default priorities, and a text dump. The casting itself and
 * the event camera are abstract and come from subclasses. The Call functions dispatch by method
 * name on the receiver's class, so code holding only a base pointer gets the subclass's answers,
 * and ToString relies on them for that reason.
 */
#include "UI/EventSystems/BaseRaycaster.h"
#include <climits>
#include <string>
#include "Platform/VO2ROD/ClassDefinition.h"
#include "UI/EventSystems/ManagedVirtualCall.h"
#include "UI/EventSystems/RaycasterManager.h"
#include "UI/EventSystems/UIText.h"

void BaseRaycaster_ctor(VuruzEngine_EventSystems_BaseRaycaster* self)
{
    UIBehaviour_ctor(&self->base);
}

int32_t BaseRaycaster_get_priority(VuruzEngine_EventSystems_BaseRaycaster*)
{
    return 0;
}

// The smallest 32-bit value, -2147483648, so a real order given by a subclass compares higher,
// including negative ones. The render order default below works the same way.
int32_t BaseRaycaster_get_sortOrderPriority(VuruzEngine_EventSystems_BaseRaycaster*)
{
    return INT_MIN;
}

int32_t BaseRaycaster_get_renderOrderPriority(VuruzEngine_EventSystems_BaseRaycaster*)
{
    return INT_MIN;
}

// The base hook runs first and registration second; OnDisable undoes them in the opposite order,
// so the raycaster is out of the manager before its base hook runs.
void BaseRaycaster_OnEnable(VuruzEngine_EventSystems_BaseRaycaster* self)
{
    UIBehaviour_Hook(&self->base);
    RaycasterManager_AddRaycaster(self);
}

void BaseRaycaster_OnDisable(VuruzEngine_EventSystems_BaseRaycaster* self)
{
    RaycasterManager_RemoveRaycasters(self);
    UIBehaviour_Hook(&self->base);
}

// Reads the camera and both orders through the dispatchers, so a subclass's overrides appear in
// the text. With the defaults in place the last two lines each end in -2147483648. The lines are
// separated by newlines, with none after the last.
ScriptingString* BaseRaycaster_ToString(VuruzEngine_EventSystems_BaseRaycaster* self)
{
    const std::string text = "Name: " + UIText::Of(UIGameObjectOf(self)) + "\n" +
                             "eventCamera: " + UIText::Of(BaseRaycaster_CallEventCamera(self)) + "\n" +
                             "sortOrderPriority: " + std::to_string(BaseRaycaster_CallSortOrderPriority(self)) + "\n" +
                             "renderOrderPriority: " + std::to_string(BaseRaycaster_CallRenderOrderPriority(self));
    return scripting_string_new(text.c_str());
}

void BaseRaycaster_CallRaycast(VuruzEngine_EventSystems_BaseRaycaster* self,
                               VuruzEngine_EventSystems_PointerEventData* eventData, UIRaycastResults* results)
{
    // Raycast is abstract and has no C++ body whose type could be taken with decltype, so the
    // pointer type is spelled out. It must match the parameters registered below, with the
    // receiver first; the 2 counts only the event data and the result list.
    typedef void (*Fn)(void*, VuruzEngine_EventSystems_PointerEventData*, UIRaycastResults*);
    UI_VIRTUAL(Fn, self, VO2ROD_CLASS(VuruzEngine_EventSystems_BaseRaycaster), "Raycast", 2)(self, eventData, results);
}

VuruzEngine_Camera* BaseRaycaster_CallEventCamera(VuruzEngine_EventSystems_BaseRaycaster* self)
{
    typedef VuruzEngine_Camera* (*Fn)(void*);
    return UI_VIRTUAL(Fn, self, VO2ROD_CLASS(VuruzEngine_EventSystems_BaseRaycaster), "get_eventCamera", 0)(self);
}

int32_t BaseRaycaster_CallSortOrderPriority(VuruzEngine_EventSystems_BaseRaycaster* self)
{
    typedef int32_t (*Fn)(void*);
    return UI_VIRTUAL(Fn, self, VO2ROD_CLASS(VuruzEngine_EventSystems_BaseRaycaster), "get_sortOrderPriority", 0)(self);
}

// Calling BaseRaycaster_get_renderOrderPriority directly would give the base default even for a
// subclass that overrides it.
int32_t BaseRaycaster_CallRenderOrderPriority(VuruzEngine_EventSystems_BaseRaycaster* self)
{
    typedef int32_t (*Fn)(void*);
    return UI_VIRTUAL(Fn, self, VO2ROD_CLASS(VuruzEngine_EventSystems_BaseRaycaster), "get_renderOrderPriority",
                      0)(self);
}

// The class is abstract, and a concrete raycaster has to supply Raycast and get_eventCamera; the
// other virtual methods have usable defaults. The registered names are the ones the Call functions
// look up, so a rename must be made in both places.
VO2ROD_CLASS_BEGIN(VuruzEngine_EventSystems_BaseRaycaster, VUZ_UI_LIBRARY_IMAGE, "VuruzEngine.EventSystems",
                   "BaseRaycaster", VO2ROD_DEF(VuruzEngine_EventSystems_UIBehaviour), kTypeAttrPublic | kTypeAttrAbstract)
    const uint32_t property = kMethodAttrPublic | kMethodAttrVirtual | kMethodAttrSpecialName;
    VO2ROD_METHOD(".ctor", BaseRaycaster_ctor, "System.Void", "", kMethodAttrFamily | kMethodAttrSpecialName);
    VO2ROD_ABSTRACT_METHOD("Raycast", "System.Void",
                           "VuruzEngine.EventSystems.PointerEventData,"
                           "System.Collections.Generic.List`1<VuruzEngine.EventSystems.RaycastResult>",
                           kMethodAttrPublic);
    VO2ROD_ABSTRACT_METHOD("get_eventCamera", "VuruzEngine.Camera", "", kMethodAttrPublic | kMethodAttrSpecialName);
    VO2ROD_METHOD("get_priority", BaseRaycaster_get_priority, "System.Int32", "", property);
    VO2ROD_METHOD("get_sortOrderPriority", BaseRaycaster_get_sortOrderPriority, "System.Int32", "", property);
    VO2ROD_METHOD("get_renderOrderPriority", BaseRaycaster_get_renderOrderPriority, "System.Int32", "", property);
    VO2ROD_METHOD("ToString", BaseRaycaster_ToString, "System.String", "", kMethodAttrPublic | kMethodAttrVirtual);
    VO2ROD_METHOD("OnEnable", BaseRaycaster_OnEnable, "System.Void", "", kMethodAttrFamily | kMethodAttrVirtual);
    VO2ROD_METHOD("OnDisable", BaseRaycaster_OnDisable, "System.Void", "", kMethodAttrFamily | kMethodAttrVirtual);
VO2ROD_CLASS_END()
