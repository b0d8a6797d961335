/*
 * Lets one object state its own layout sizes or leave its parent group's layout. The included
 * field table is expanded several times, with a different macro each time, into the constructor's
 * defaults, the accessors, the getter records and the class definition, so these stay in step. A
 * setter that changes a field notes it for the size records, then marks the rect through
 * LayoutElement_SetDirty. The layout calculations are empty because the getters answer straight
 * from the fields.
 */
#include "UI/Layout/LayoutElement.h"
#include <cstddef>
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "UI/Core/LayoutRebuilder.h"
#include "UI/Core/LayoutSizeRecords.h"
#include "VuruzEngine/CoreModule/Component.h"
#include "VuruzEngine/CoreModule/PropertySetHelper.h"
#include "VuruzEngine/CoreModule/RectTransform.h"
#include "VuruzEngine/CoreModule/UILibraryImage.h"

namespace
{
typedef VuruzEngine_UI_LayoutElement Element;

// Bound to both CalculateLayoutInput methods below, so a single address has to be registered as
// plain.
void Nothing(Element*)
{
}

void LayoutElement_OnEnable(Element* self)
{
    // Noted apart from the mark, since LayoutElement_SetDirty returns early for an inactive
    // element or a plain transform and the records hear of the change even then.
    LayoutSizeRecords_NoteChange();
    UIBehaviour_Hook(&self->base);
    LayoutElement_SetDirty(self);
}

void LayoutElement_OnDisable(Element* self)
{
    LayoutSizeRecords_NoteChange();
    // Marked before the base hook, the reverse of LayoutElement_OnEnable, so the mark comes ahead
    // of whatever the base does on disable.
    LayoutElement_SetDirty(self);
    UIBehaviour_Hook(&self->base);
}
} // namespace

void LayoutElement_ctor(Element* self)
{
// The table's defaults go in before the base constructor runs, the order C# gives field
// initialisers.
#define LAYOUT_ELEMENT_FIELD(member, managedType, CType, defaultValue, property) self->member = defaultValue;
#include "UI/Layout/LayoutElementFields.inc"
#undef LAYOUT_ELEMENT_FIELD
    UIBehaviour_ctor(&self->base);
}

// Setting a field to the value it already holds returns before the note and the mark, so repeated
// assignments ask for no rebuild.
#define LAYOUT_ELEMENT_FIELD(member, managedType, CType, defaultValue, property) \
    CType LayoutElement_get_##property(Element* self)                             \
    {                                                                             \
        return self->member;                                                      \
    }                                                                             \
    void LayoutElement_set_##property(Element* self, CType value)                 \
    {                                                                             \
        if (!PropertySetHelper_SetStruct(self->member, value))                    \
            return;                                                               \
        LayoutSizeRecords_NoteChange();                                           \
        LayoutElement_SetDirty(self);                                             \
    }
#include "UI/Layout/LayoutElementFields.inc"
#undef LAYOUT_ELEMENT_FIELD

namespace
{
// The getters answer the fields, which change only through the setters or a load, never within a
// layout rebuild; the calculations do nothing.
const bool s_PlainMethodsRegistered = []
{
    LayoutSizeRecords_AddPlainMethod(reinterpret_cast<const void*>(&Nothing));
// Each getter is recorded with its field's offset and size, so a caller that has resolved the
// getter, such as IgnoresLayout in LayoutGroup.cpp, can read the field without a call. A getter
// that did more than return its field could not be listed here.
#define LAYOUT_ELEMENT_FIELD(member, managedType, CType, defaultValue, property)                                       \
    LayoutSizeRecords_AddFieldGetter(reinterpret_cast<const void*>(&LayoutElement_get_##property),                     \
                                     offsetof(Element, member), sizeof(CType));
#include "UI/Layout/LayoutElementFields.inc"
#undef LAYOUT_ELEMENT_FIELD
    return true;
}();
} // namespace

void LayoutElement_SetDirty(Element* self)
{
    if (!UIBehaviour_CallIsActive(self))
        return;
    ScriptingObject* transform = Component_get_transform(reinterpret_cast<VuruzEngine_Component*>(self));
    // A plain transform has no layout to mark.
    if (transform == nullptr ||
        !scripting_class_is_subclass_of(scripting_object_get_class(transform), VO2ROD_CLASS(VuruzEngine_RectTransform)))
        return;
    LayoutRebuilder_MarkLayoutForRebuild(reinterpret_cast<VuruzEngine_RectTransform*>(transform));
}

VO2ROD_CLASS_BEGIN(VuruzEngine_UI_LayoutElement, VUZ_UI_LIBRARY_IMAGE, "VuruzEngine.UI", "LayoutElement",
                   VO2ROD_DEF(VuruzEngine_EventSystems_UIBehaviour), kTypeAttrPublic)
    builder.Interface("VuruzEngine.UI.ILayoutElement");
    // The interface a layout group looks up on its children when it decides which of them take
    // part.
    builder.Interface("VuruzEngine.UI.ILayoutIgnorer");
    const uint32_t virtProp = kMethodAttrPublic | kMethodAttrVirtual | kMethodAttrSpecialName;
// FieldAttribute names no field, so it has to follow directly the VO2ROD_FIELD it belongs to.
#define LAYOUT_ELEMENT_FIELD(member, managedType, CType, defaultValue, property)                                   \
    VO2ROD_FIELD(member, managedType, kFieldAttrPrivate);                                                            \
    builder.FieldAttribute("VuruzEngine.SerializeField");                                                            \
    VO2ROD_METHOD("get_" #property, LayoutElement_get_##property, managedType, "", virtProp);                      \
    VO2ROD_METHOD("set_" #property, LayoutElement_set_##property, "System.Void", managedType, virtProp);
#include "UI/Layout/LayoutElementFields.inc"
#undef LAYOUT_ELEMENT_FIELD
    const uint32_t virt = kMethodAttrPublic | kMethodAttrVirtual;
    const uint32_t message = kMethodAttrFamily | kMethodAttrVirtual;
    VO2ROD_METHOD(".ctor", LayoutElement_ctor, "System.Void", "", kMethodAttrFamily | kMethodAttrSpecialName);
    VO2ROD_METHOD("CalculateLayoutInputHorizontal", Nothing, "System.Void", "", virt);
    VO2ROD_METHOD("CalculateLayoutInputVertical", Nothing, "System.Void", "", virt);
    VO2ROD_METHOD("SetDirty", LayoutElement_SetDirty, "System.Void", "", kMethodAttrFamily);
    VO2ROD_METHOD("OnEnable", LayoutElement_OnEnable, "System.Void", "", message);
    VO2ROD_METHOD("OnDisable", LayoutElement_OnDisable, "System.Void", "", message);
    // This message and the two after it are bound straight to LayoutElement_SetDirty, without a
    // UIBehaviour_Hook call. Marking both before and after a parent change covers the layout being
    // left and the one being joined.
    VO2ROD_METHOD("OnTransformParentChanged", LayoutElement_SetDirty, "System.Void", "", message);
    VO2ROD_METHOD("OnDidApplyAnimationProperties", LayoutElement_SetDirty, "System.Void", "", message);
    VO2ROD_METHOD("OnBeforeTransformParentChanged", LayoutElement_SetDirty, "System.Void", "", message);
VO2ROD_CLASS_END()
