#pragma once
#include <cstdint>
#include "UI/EventSystems/UIBehaviour.h"

// VuruzEngine.UI.LayoutElement: overrides the layout sizes of its object (a negative value has no
// say) or takes the object out of its parent group's layout.
struct VuruzEngine_UI_LayoutElement
{
    VuruzEngine_EventSystems_UIBehaviour base;
#define LAYOUT_ELEMENT_FIELD(member, managedType, CType, defaultValue, property) CType member;
#include "UI/Layout/LayoutElementFields.inc"
#undef LAYOUT_ELEMENT_FIELD
};
VO2ROD_DECLARE_CLASS(VuruzEngine_UI_LayoutElement);

void LayoutElement_ctor(VuruzEngine_UI_LayoutElement* self);
// Each setter stores only a change, then marks the layout.
#define LAYOUT_ELEMENT_FIELD(member, managedType, CType, defaultValue, property) \
    CType LayoutElement_get_##property(VuruzEngine_UI_LayoutElement* self);       \
    void LayoutElement_set_##property(VuruzEngine_UI_LayoutElement* self, CType value);
#include "UI/Layout/LayoutElementFields.inc"
#undef LAYOUT_ELEMENT_FIELD
void LayoutElement_SetDirty(VuruzEngine_UI_LayoutElement* self);
