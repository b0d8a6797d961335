/*
 * Backs the managed value type that describes one raycast hit: access to its object, a validity
 * test, a reset and a text form. The methods work on the caller's value through a pointer, so a
 * reset changes that value in place. The text form depends on the validity test, because it calls
 * into the hit's raycaster.
 */
#include "UI/EventSystems/RaycastResult.h"
#include <string>
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "UI/EventSystems/BaseRaycaster.h"
#include "UI/EventSystems/UIBehaviour.h"
#include "UI/EventSystems/UIText.h"

VuruzEngine_GameObject* RaycastResult_get_gameObject(VuruzEngine_EventSystems_RaycastResult* self)
{
    return self->m_GameObject;
}

void RaycastResult_set_gameObject(VuruzEngine_EventSystems_RaycastResult* self, VuruzEngine_GameObject* value)
{
    self->m_GameObject = value;
}

// Either one missing makes the hit invalid, so setting only the object on an empty result is not
// enough.
bool RaycastResult_get_isValid(VuruzEngine_EventSystems_RaycastResult* self)
{
    return UIExists(self->module) && UIExists(self->m_GameObject);
}

void RaycastResult_Clear(VuruzEngine_EventSystems_RaycastResult* self)
{
    *self = VuruzEngine_EventSystems_RaycastResult{};
    // Has to follow the assignment, which would zero it again. A cleared result thus differs from
    // a default one in its normal, yet both are invalid because object and module are null.
    self->worldNormal = VuruzEngine_Vector3{0.0f, 1.0f, 0.0f};
}

ScriptingString* RaycastResult_ToString(VuruzEngine_EventSystems_RaycastResult* self)
{
    // Guards the priority calls further down, which need a live module.
    if (!RaycastResult_get_isValid(self))
        return scripting_string_new("");
    std::string text;
    text += "Name: " + UIText::Of(self->m_GameObject) + "\n";
    text += "module: " + UIText::Of(self->module) + "\n";
    text += "distance: " + UIText::Of(self->distance) + "\n";
    text += "index: " + UIText::Of(self->index) + "\n";
    text += "depth: " + std::to_string(self->depth) + "\n";
    text += "worldNormal: " + UIText::Of(self->worldNormal) + "\n";
    text += "worldPosition: " + UIText::Of(self->worldPosition) + "\n";
    text += "screenPosition: " + UIText::Of(self->screenPosition) + "\n";
    // Asked of the raycaster at the time of the call; the two priorities are not stored in the
    // hit.
    text += "module.sortOrderPriority: " + std::to_string(BaseRaycaster_CallSortOrderPriority(self->module)) + "\n";
    text += "module.renderOrderPriority: " + std::to_string(BaseRaycaster_CallRenderOrderPriority(self->module)) + "\n";
    text += "sortingLayer: " + std::to_string(self->sortingLayer) + "\n";
    text += "sortingOrder: " + std::to_string(self->sortingOrder);
    return scripting_string_new(text.c_str());
}

// Registered as a value type, so the struct starts directly with its fields and has no object
// header.
VO2ROD_VALUETYPE_BEGIN(VuruzEngine_EventSystems_RaycastResult, VUZ_UI_LIBRARY_IMAGE, "VuruzEngine.EventSystems",
                       "RaycastResult", kTypeAttrPublic)
    VO2ROD_FIELD(m_GameObject, "VuruzEngine.GameObject", kFieldAttrPrivate);
    VO2ROD_FIELD(module, "VuruzEngine.EventSystems.BaseRaycaster", kFieldAttrPublic);
    VO2ROD_FIELD(distance, "System.Single", kFieldAttrPublic);
    // A float on both sides although it holds a count; the registered type has to match the native
    // field.
    VO2ROD_FIELD(index, "System.Single", kFieldAttrPublic);
    VO2ROD_FIELD(depth, "System.Int32", kFieldAttrPublic);
    VO2ROD_FIELD(sortingLayer, "System.Int32", kFieldAttrPublic);
    VO2ROD_FIELD(sortingOrder, "System.Int32", kFieldAttrPublic);
    VO2ROD_FIELD(worldPosition, "VuruzEngine.Vector3", kFieldAttrPublic);
    VO2ROD_FIELD(worldNormal, "VuruzEngine.Vector3", kFieldAttrPublic);
    VO2ROD_FIELD(screenPosition, "VuruzEngine.Vector2", kFieldAttrPublic);
    // The special-name flag marks these methods as property accessors.
    const uint32_t accessor = kMethodAttrPublic | kMethodAttrSpecialName;
    VO2ROD_METHOD("get_gameObject", RaycastResult_get_gameObject, "VuruzEngine.GameObject", "", accessor);
    VO2ROD_METHOD("set_gameObject", RaycastResult_set_gameObject, "System.Void", "VuruzEngine.GameObject", accessor);
    VO2ROD_METHOD("get_isValid", RaycastResult_get_isValid, "System.Boolean", "", accessor);
    VO2ROD_METHOD("Clear", RaycastResult_Clear, "System.Void", "", kMethodAttrPublic);
    VO2ROD_METHOD("ToString", RaycastResult_ToString, "System.String", "", kMethodAttrPublic | kMethodAttrVirtual);
VO2ROD_CLASS_END()
